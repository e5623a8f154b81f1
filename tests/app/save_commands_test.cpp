// arcade save dump and arcade save check, run as processes on saves our writer made, on the .NET
// peer's sample, and on files the game cannot load.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <functional>

#include "platform/json_form.h"
#include "services/存档格式.h"
#include "services/存档样本.h"
#include "services/游戏设置数据.h"
#include "support/workbook_maker.h"

namespace {

namespace fs = std::filesystem;
using test_workbooks::quoted;
using test_workbooks::read_text;

// What one run of the arcade gave back. The status stays at -1 when there is no exit status to
// report.
struct 结果 {
    int 状态 = -1;
    std::string 输出, 错误;
};

// Runs the binary through the shell and collects both outputs from files. Every argument and path
// is quoted, so spaces and other special characters reach the arcade unchanged. The two files are
// read while the result is being built, before the temporary folder's object is destroyed.
结果 运行(const std::vector<std::string>& 参数) {
    test_workbooks::temp_folder 临时;
    std::string 命令 = quoted(ARCADE_BINARY_DIR "/arcade");
    for (const auto& a : 参数) 命令.append(" ").append(quoted(a));
    命令.append(" >").append(quoted((临时.path() / "out").string()));
    命令.append(" 2>").append(quoted((临时.path() / "err").string()));
    const int 原始 = std::system(命令.c_str());
    // std::system gives a wait status, not an exit status, so it has to be unpacked first.
    return {WIFEXITED(原始) ? WEXITSTATUS(原始) : -1, read_text(临时.path() / "out"), read_text(临时.path() / "err")};
}

// Writes the files under test into one temporary folder per test. The file name matters: check
// compares its stem with the ID stored in the save.
class 存档命令 : public ::testing::Test {
protected:
    fs::path 写(const std::string& 名字, const std::vector<std::uint8_t>& 字节) {
        const fs::path 文件 = 目录.path() / 名字;
        std::ofstream(文件, std::ios::binary).write(reinterpret_cast<const char*>(字节.data()),
                                                    static_cast<std::streamsize>(字节.size()));
        return 文件;
    }
    // Takes any record type the writer knows, so game saves and settings go the same way.
    template <class T>
    fs::path 写存档(const std::string& 名字, const T& 记录) {
        return 写(名字, 存档格式::写入(记录).字节);
    }
    test_workbooks::temp_folder 目录;
};

// The expected keys are taken from the field list of the type itself, so a field added there is
// expected here without a change to the test. Comparing the lists in order also catches a field
// that is out of place, doubled or missing.
TEST_F(存档命令, DumpShowsEveryFieldInDeclarationOrder) {
    const auto 存档 = 存档样本::晚期存档();
    const auto r = 运行({"save", "dump", 写存档("游戏存档.save", *存档).string()});
    ASSERT_EQ(r.状态, 0) << r.错误;
    const engine::json 文本 = engine::json::parse(r.输出);
    std::vector<std::string> 键;
    for (const auto& [k, v] : 文本.items()) 键.push_back(k);
    std::vector<std::string> 期望{"$class"};
    engine::for_each_field<游戏存档数据>([&](const auto& f) { 期望.emplace_back(f.name); });
    EXPECT_EQ(键, 期望);
    EXPECT_EQ(文本["$class"], "游戏存档数据");
    EXPECT_EQ(文本["钱"], 2'000'000'000);
    // Dates are shown with seven decimals of a second and their kind, so nothing the save holds
    // about them is hidden.
    EXPECT_EQ(文本["登录时间"], "2024-06-02T08:00:00.0000000 Local");
    // JSON keys are text, so the number 1 of the dictionary is looked up as "1".
    const auto& 机 = 文本["设备字典"]["1"][0];
    EXPECT_EQ(机["词条字典"]["灯光"]["类型"], "灯光");
    EXPECT_EQ(机["当前可选词条数组"].size(), 3u);
}

// A record that several places hold is written out once with an $id, and the other places show a
// $ref to that number. This keeps sharing visible: two equal copies would look different from one
// record held twice.
TEST_F(存档命令, DumpMarksRecordsHeldInSeveralPlaces) {
    const auto r = 运行({"save", "dump", 写存档("游戏存档.save", *存档样本::晚期存档()).string()});
    ASSERT_EQ(r.状态, 0) << r.错误;
    const engine::json 文本 = engine::json::parse(r.输出);
    const auto& 第七款 = 文本["游戏字典"]["1"][6];
    ASSERT_TRUE(第七款.contains("$id")) << 第七款;
    EXPECT_EQ(第七款["游戏ID"], 7);
    // The whole element is compared, so the reference must hold nothing besides $ref.
    EXPECT_EQ(文本["本月热门游戏"][0], (engine::json{{"$ref", 第七款["$id"]}}));
    EXPECT_EQ(文本["本月热门游戏"][1]["$ref"], 文本["游戏字典"]["3"][2]["$id"]);
    EXPECT_EQ(文本["当前活动"]["$ref"], 文本["活动列表"][0]["$id"]);
    EXPECT_FALSE(文本["游戏字典"]["1"][1].contains("$id"));  // held once: no mark
}

// The same command serves both kinds of save; the class is found from the stream and not from an
// argument.
TEST_F(存档命令, DumpReadsASettingsRecordToo) {
    const 游戏设置数据 设置(1, "设置");
    const auto r = 运行({"save", "dump", 写存档("游戏设置.save", 设置).string()});
    ASSERT_EQ(r.状态, 0) << r.错误;
    const engine::json 文本 = engine::json::parse(r.输出);
    EXPECT_EQ(文本["$class"], "游戏设置数据");
    EXPECT_EQ(文本["设置字典_int"]["目标帧率"], 60);
    EXPECT_EQ(文本["设置字典_string"]["游戏语言"], "简体中文");
}

TEST_F(存档命令, CheckPassesSavesTheGameCanLoad) {
    const auto 游戏 = 运行({"save", "check", 写存档("游戏存档.save", *存档样本::晚期存档()).string()});
    EXPECT_EQ(游戏.状态, 0) << 游戏.错误;
    // The report names the class, the save's name and its ID before the verdict, so one line is
    // enough to tell which save was checked.
    EXPECT_NE(游戏.输出.find(": 游戏存档数据 \"游戏存档_2024-01-15 09:30:00\" (ID: 游戏存档): 没有问题"), std::string::npos)
        << 游戏.输出;
    // Flags may follow the command.
    const auto 设置 = 运行({"save", "check", 写存档("游戏设置.save", 游戏设置数据(1, "设置")).string(), "--data-dir",
                            目录.path().string(), "--log-level", "warning"});
    EXPECT_EQ(设置.状态, 0) << 设置.错误;
    EXPECT_NE(设置.输出.find("游戏设置数据"), std::string::npos);
    EXPECT_TRUE(设置.错误.empty());
}

// The stored IDs include ones that look like paths and one with a line break. The status stays 0
// because the game repairs the ID itself when it loads the file.
TEST_F(存档命令, CheckReportsAnIdThatDiffersFromTheFileNameAsTheGameWillCorrectIt) {
    // The game loads such a file as the save its name says; the check passes and says so.
    for (const char* 存的ID : {"别的存档", ".", "../../别处", "换\n行"}) {
        auto 存档 = 存档样本::晚期存档();
        存档->存档ID = 存的ID;
        const auto r = 运行({"save", "check", 写存档("游戏存档.save", *存档).string()});
        EXPECT_EQ(r.状态, 0) << 存的ID << r.错误;
        EXPECT_NE(r.输出.find("): 存档ID与文件名不符，游戏读取时会改为 \"游戏存档\"\n"), std::string::npos) << r.输出;
        // The first newline must also be the last character, so an ID with a line break cannot
        // split the report in two.
        EXPECT_EQ(r.输出.find('\n'), r.输出.size() - 1) << "one line, control characters shown escaped: " << r.输出;
    }
}

// Two affix types are removed from one machine and the ID is changed as well, so the report has to
// join both remarks in one line. The types are named in a fixed order, 外设 before 会员, although they
// were erased the other way round.
TEST_F(存档命令, CheckReportsMachinesThatLostAffixTypesAsTheGameWillPutThemBack) {
    auto 存档 = 存档样本::晚期存档();
    设备类& 机器 = *存档->设备字典[1][0];
    机器.词条字典.erase(词条类型::会员);
    机器.词条字典.erase(词条类型::外设);
    存档->存档ID = "别的存档";
    const auto r = 运行({"save", "check", 写存档("游戏存档.save", *存档).string()});
    EXPECT_EQ(r.状态, 0) << r.错误;
    EXPECT_NE(r.输出.find("): 存档ID与文件名不符，游戏读取时会改为 \"游戏存档\"；设备 " + 机器.主机名称 + "（主机ID " +
                          std::to_string(机器.主机ID) + "）缺少词条 外设、会员，游戏读取时会补为 0 级\n"),
              std::string::npos)
        << r.输出;
}

TEST_F(存档命令, CheckReadsTheDotNetPeersSample) {
    // The sample is kept outside these sources, so a machine without it skips the test instead of
    // failing.
    if (存档样本::神谕目录().empty()) GTEST_SKIP() << "the NRBF oracle's folder is missing (set ARCADE_NRBF_ORACLE)";
    const fs::path 样本 = 存档样本::神谕目录() / "game.nrbf";
    EXPECT_EQ(运行({"save", "check", 样本.string()}).状态, 0);
    const auto r = 运行({"save", "dump", 样本.string()});
    ASSERT_EQ(r.状态, 0) << r.错误;
    const engine::json 文本 = engine::json::parse(r.输出);
    EXPECT_EQ(文本["游戏字典"]["1"][0]["游戏名称"], "像素赛车");
    EXPECT_EQ(文本["设备字典"]["1"][0]["每级增加倍率"], 1.15);  // the float's own digits, not 1.149999976…
}

// The game cannot play a save with null where a record belongs, though the file reads; dump still
// shows it, so the hole can be found.
TEST_F(存档命令, CheckRefusesASaveMissingARecord) {
    auto 存档 = 存档样本::晚期存档();
    // Replaces one game by null. The stream is still well formed, so just a check of the content
    // can find it.
    存档->游戏字典[1][0] = nullptr;
    const fs::path 文件 = 写存档("游戏存档.save", *存档);
    const auto r = 运行({"save", "check", 文件.string()});
    EXPECT_EQ(r.状态, 1);
    EXPECT_TRUE(r.输出.empty()) << r.输出;
    // The message gives the exact place, dictionary key and index, so the hole can be looked up in
    // the dump.
    EXPECT_EQ(r.错误, "arcade save check: " + 文件.string() + ": 游戏字典[1][0] 没有记录，游戏无法使用这个存档\n");
    EXPECT_EQ(运行({"save", "dump", 文件.string()}).状态, 0);
}

// Declared early because the two types need each other: a case holds a function that takes the
// fixture, and the fixture's base class takes the case as its parameter.
class 坏存档;

struct 坏文件例 {
    const char* 名称;
    // A function and not a finished path, since the cases are listed before any fixture, and so
    // any temporary folder, exists. The test calls it once its own folder is there.
    std::function<fs::path(坏存档&)> 准备;
    const char* 原因;
};

// Makes the protected helpers of the base public, because the lambdas in the case list are outside
// the class and could not call them otherwise.
class 坏存档 : public 存档命令, public ::testing::WithParamInterface<坏文件例> {
public:
    using 存档命令::写;
    using 存档命令::写存档;
    fs::path 位置() const { return 目录.path(); }
};

// Both commands must refuse the same file in the same form: the command's name, the file, then the
// reason, with nothing on standard output.
TEST_P(坏存档, BothCommandsRefuseWithTheReason) {
    const fs::path 文件 = GetParam().准备(*this);
    for (const char* 命令 : {"check", "dump"}) {
        const auto r = 运行({"save", 命令, 文件.string()});
        EXPECT_EQ(r.状态, 1) << 命令;
        EXPECT_TRUE(r.输出.empty()) << r.输出;
        EXPECT_EQ(r.错误.rfind("arcade save " + std::string(命令) + ": " + 文件.string() + ": ", 0), 0u) << r.错误;
        EXPECT_NE(r.错误.find(GetParam().原因), std::string::npos) << r.错误;
    }
}

std::vector<std::uint8_t> 晚期字节() { return 存档格式::写入(*存档样本::晚期存档()).字节; }

// A stream whose root is what `造` adds to a graph.
template <class F>
std::vector<std::uint8_t> 根为(F 造) {
    // The callback adds nodes to the graph and returns the one to be the root. This gives streams
    // that are valid in themselves but hold something the record writer would not put at the root.
    engine::nrbf::graph 图;
    const engine::nrbf::node_id 根 = 造(图);
    return engine::nrbf::write(图, 根).bytes;
}
const engine::nrbf::type 整数 = engine::nrbf::type::of(engine::nrbf::primitive_type::int32);

// The cases fail at successive stages: opening the file, recognising the format, reading to the
// end, and finding the right kind of root. The truncated file is the first half of a sound save,
// so it begins correctly and then breaks off.
INSTANTIATE_TEST_SUITE_P(
    文件, 坏存档,
    ::testing::Values(
        坏文件例{"Missing", [](坏存档& t) { return t.位置() / "没有.save"; }, "No such file"},
        坏文件例{"AFolder", [](坏存档& t) { return t.位置(); }, "Is a directory"},
        坏文件例{"NotNrbf", [](坏存档& t) { return t.写("文本.save", {'h', 'i'}); }, "not an MS-NRBF stream"},
        坏文件例{"Truncated",
                 [](坏存档& t) {
                     auto 字节 = 晚期字节();
                     字节.resize(字节.size() / 2);
                     return t.写("半个.save", 字节);
                 },
                 "truncated"},
        坏文件例{"AnotherClass",
                 [](坏存档& t) {
                     return t.写("游戏.save", 存档格式::写入(*存档样本::游戏(1, "游戏", 1, 0, 0, true)).字节);
                 },
                 "the stream holds a \"游戏类\", not a \"游戏存档数据\""},
        坏文件例{"RootIsAnArray",
                 [](坏存档& t) {
                     return t.写("数组.save", 根为([](auto& 图) { return 图.add_array(整数, {1, 2, 3}); }));
                 },
                 "the stream's root is int[], not a save record"},
        坏文件例{"RootIsAList",
                 [](坏存档& t) { return t.写("列表.save", 根为([](auto& 图) { return 图.add_list(整数, {7}); })); },
                 "the stream's root is List<int>, not a save record"}),
    [](const auto& info) { return std::string(info.param.名称); });

}  // namespace
