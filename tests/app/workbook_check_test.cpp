// arcade workbook check, run as a process: a clean workbook, each kind of problem on its own line
// with sheet, row and column, and files that are no workbook.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/arcade_process.h"
#include "support/workbook_maker.h"

namespace {

namespace fs = std::filesystem;
using test_workbooks::sheet_list;
using test_workbooks::temp_folder;

// Puts workbooks in front of arcade workbook check and compares exit status, stdout and stderr
// with what each should bring. A test edits in-memory sheets, tab-separated text under a sheet
// name, the fixture writes them as a real workbook, and a shell command runs the program on it.
// Problems inside a readable workbook are expected on stdout, one line each and a closing count; a
// file that cannot be read at all gives its message on stderr instead.
struct 结果 {
    int 状态 = -1;
    std::string 输出, 错误;
};

结果 检查(const fs::path& file) {
    temp_folder scratch;
    const std::string command = test_workbooks::quoted(ARCADE_BINARY_DIR "/arcade") + " workbook check " +
                                test_workbooks::quoted(file.string()) + " >" +
                                test_workbooks::quoted((scratch.path() / "out").string()) + " 2>" +
                                test_workbooks::quoted((scratch.path() / "err").string());
    const int raw = std::system(command.c_str());
    // system() returns a wait status, not the exit code: exit 1 arrives as 256 on Linux and
    // WEXITSTATUS turns it into 1. A shell that did not exit normally gives -1, which no test
    // expects. Both texts are read before scratch is destroyed.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test_workbooks::read_text(scratch.path() / "out"),
            test_workbooks::read_text(scratch.path() / "err")};
}

std::vector<std::string> 行(const std::string& 文本) {
    std::vector<std::string> 全部;
    std::istringstream in(文本);
    // getline drops the newline, and a closing one adds no empty entry: two lines that each end in
    // a newline give 2 entries, not 3. The counts and row numbers in the tests rest on this.
    for (std::string l; std::getline(in, l);) 全部.push_back(l);
    return 全部;
}

// The 1-based sheet row of the first line starting with this text.
int 行号(const std::string& 表, const std::string& 开头) {
    const auto 所有行 = 行(表);
    // Index 0 is the header in sheet row 1, so index i is row i + 1. Callers include the tab after
    // the ID, which keeps ID 20 from matching a search for 2.
    for (std::size_t i = 0; i < 所有行.size(); ++i)
        if (所有行[i].rfind(开头, 0) == 0) return static_cast<int>(i) + 1;
    throw std::logic_error("no row " + 开头);
}

class 工作簿检查 : public testing::Test {
protected:
    结果 检查这些(const sheet_list& s) {
        const fs::path file = folder.path() / "全表.xlsx";
        if (!test_workbooks::make(file, s)) throw std::runtime_error("workbook not made");
        return 检查(file);
    }
    // Exit 1, and this exact line among the output.
    void 应报告(const 结果& r, const std::string& 期望) {
        EXPECT_EQ(r.状态, 1);
        const auto 输出 = 行(r.输出);
        EXPECT_NE(std::find(输出.begin(), 输出.end(), 期望), 输出.end()) << "missing: " << 期望 << "\ngot:\n" << r.输出;
    }
    temp_folder folder;
    sheet_list sheets = test_workbooks::real_sheets();
    std::string 文件() const { return (folder.path() / "全表.xlsx").string(); }
};

TEST_F(工作簿检查, TheShippedWorkbookIsClean) {
    const auto r = 检查(test_workbooks::shipped_workbook());
    EXPECT_EQ(r.状态, 0) << r.输出 << r.错误;
    EXPECT_EQ(r.输出, test_workbooks::shipped_workbook().string() + ": 没有问题\n");
}

TEST_F(工作簿检查, AMissingSheetIsOneLine) {
    test_workbooks::remove_sheet(sheets, "活动表");
    const auto r = 检查这些(sheets);
    应报告(r, 文件() + ": 缺少工作表 活动表");
    EXPECT_EQ(行(r.输出).size(), 2u) << r.输出;  // the sheet, and the count
    EXPECT_EQ(行(r.输出).back(), 文件() + ": 1 个问题");
}

TEST_F(工作簿检查, AnUnknownHeaderIsReportedOnceWithItsColumn) {
    auto& 游戏 = test_workbooks::sheet(sheets, "游戏表");
    std::string 新表;
    // 新表 is empty only while the first line is handled, so the header gets the new column name and
    // each later row a value under it. Those values must bring no reports of their own, hence two
    // lines in all.
    for (const auto& l : 行(游戏)) 新表 += l + (新表.empty() ? "\t介绍\n" : "\t好玩\n");
    游戏 = 新表;
    const auto r = 检查这些(sheets);
    应报告(r, 文件() + ": 工作表 游戏表 第1行 F列: 表头 \"介绍\" 不是 游戏类 的字段，此列不会被读取");
    EXPECT_EQ(行(r.输出).size(), 2u) << r.输出;
}

TEST_F(工作簿检查, AnUnconvertibleCellNamesItsRowAndColumn) {
    test_workbooks::replace(sheets, "游戏表", "合金战车\t1\t800", "合金战车\t1\t八百");
    const int 行数 = 行号(test_workbooks::sheet(sheets, "游戏表"), "4\t合金战车");
    const auto r = 检查这些(sheets);
    应报告(r, 文件() + ": 工作表 游戏表 第" + std::to_string(行数) + "行 D列: 字段 游戏价格 不能取值 \"八百\": 不是整数");
}

TEST_F(工作簿检查, ARepeatedIdNamesBothRows) {
    // The row goes last, so its number is the line count, while the lookup from the top finds the
    // earlier row with ID 2.
    test_workbooks::sheet(sheets, "辅助设施表") += "2\t饮水机 二代\t2500\t90\n";
    const auto& 表 = test_workbooks::sheet(sheets, "辅助设施表");
    const auto r = 检查这些(sheets);
    应报告(r, 文件() + ": 工作表 辅助设施表 第" + std::to_string(行(表).size()) + "行: ID 2 与第" +
                  std::to_string(行号(表, "2\t")) + "行重复，后一行会替换前一行");
}

TEST_F(工作簿检查, AContractNamesTheRowOfTheRecordAtFault) {
    test_workbooks::replace(sheets, "员工表", "清洁工", "保洁");
    const auto r = 检查这些(sheets);
    应报告(r, 文件() + ": 工作表 员工表 第" + std::to_string(行号(test_workbooks::sheet(sheets, "员工表"), "2\t")) +
                  "行: 第 2 名员工应为 清洁工，实际为 保洁");
}

TEST_F(工作簿检查, EveryProblemIsItsOwnLineAndCounted) {
    test_workbooks::replace(sheets, "员工表", "清洁工", "保洁");
    test_workbooks::replace(sheets, "辅助设施表", "贩卖机\t500", "贩卖机\t五百");
    test_workbooks::remove_sheet(sheets, "活动表");
    const auto r = 检查这些(sheets);
    const auto 输出 = 行(r.输出);
    ASSERT_EQ(输出.size(), 4u) << r.输出;
    for (const auto& l : 输出) EXPECT_EQ(l.rfind(文件() + ": ", 0), 0u) << l;
    EXPECT_EQ(输出.back(), 文件() + ": 3 个问题");
    EXPECT_TRUE(r.错误.empty()) << r.错误;
}

struct 坏文件例 {
    const char* 名称;
    // Gets the path of a valid workbook, so that a case can be made from real bytes; the others
    // ignore it.
    std::function<std::string(const fs::path& good)> 内容;
    const char* 片段;
};

class 坏文件 : public testing::TestWithParam<坏文件例> {};

TEST_P(坏文件, GetsTheReadersMessageAndStatusOne) {
    temp_folder folder;
    const fs::path good = folder.path() / "好.xlsx";
    ASSERT_TRUE(test_workbooks::make(good, test_workbooks::real_sheets()));
    const fs::path file = folder.path() / "坏.xlsx";
    test_workbooks::write_text(file, GetParam().内容(good));
    const auto r = 检查(file);
    EXPECT_EQ(r.状态, 1);
    EXPECT_TRUE(r.输出.empty()) << r.输出;
    EXPECT_EQ(行(r.错误).size(), 1u) << r.错误;
    EXPECT_EQ(r.错误.rfind("arcade workbook check: " + file.string() + ": ", 0), 0u) << r.错误;
    EXPECT_NE(r.错误.find(GetParam().片段), std::string::npos) << r.错误;
}

INSTANTIATE_TEST_SUITE_P(
    种类, 坏文件,
    testing::Values(坏文件例{"Text", [](const fs::path&) { return std::string("主机ID,主机名称\n1,街机1\n"); }, "not a workbook"},
                    坏文件例{"Empty", [](const fs::path&) { return std::string(); }, "not a workbook"},
                    坏文件例{"TruncatedZip",
                             [](const fs::path& good) {
                                 // A zip keeps its directory at the end. The first two thirds, 600
                                 // of 900 bytes, still begin like a workbook but have lost that
                                 // directory.
                                 const std::string b = test_workbooks::read_text(good);
                                 return b.substr(0, b.size() * 2 / 3);
                             },
                             "xlsx"}),
    [](const auto& info) { return std::string(info.param.名称); });

TEST(工作簿检查文件, AMissingFileSaysSo) {
    const auto r = 检查("/nonexistent/全表.xlsx");
    EXPECT_EQ(r.状态, 1);
    EXPECT_NE(r.错误.find("no such file: /nonexistent/全表.xlsx"), std::string::npos) << r.错误;
}

TEST(工作簿检查文件, AFileFarLargerThanAnyWorkbookIsRefusedUnread) {
    temp_folder folder;
    const fs::path file = folder.path() / "大.xlsx";
    test_workbooks::write_text(file, "");
    // 64 << 20 is 67108864, the largest size allowed, so one byte more is the smallest file that
    // must be refused.
    fs::resize_file(file, (std::uintmax_t{64} << 20) + 1);  // sparse: no disk, and no memory if left unread
    const auto r = 检查(file);
    EXPECT_EQ(r.状态, 1);
    EXPECT_EQ(r.错误, "arcade workbook check: " + file.string() + " has 67108865 bytes, more than the 67108864 allowed\n");
}

TEST_F(工作簿检查, TheGameRefusesWhatTheCheckRefusesAValueOnlyInTheLastCellOfASheet) {
    // Every real row, then one more holding a value only in XFD1048576: a record of defaults.
    nlohmann::json 表 = nlohmann::json::object();
    for (const auto& [名, 内容] : sheets) 表[名] = 内容;
    const fs::path 来源 = folder.path() / "sheets.json";
    test_workbooks::write_text(来源, 表.dump());
    // The script turns cells back into numbers where it can, int before float: 800 becomes an
    // integer and 清洁工 stays text, so the real rows raise no problem of their own. Column 16384 is
    // XFD.
    ASSERT_TRUE(test_workbooks::make_with_openpyxl(
        folder.path() / "数据" / "全表.xlsx",
        "import json\n"
        "def auto(c):\n"
        "    for f in (int, float):\n"
        "        try: return f(c)\n"
        "        except ValueError: pass\n"
        "    return c\n"
        "for name, text in json.load(open('" + 来源.string() + "', encoding='utf-8')).items():\n"
        "    ws = book.create_sheet(name)\n"
        "    for line in text.split('\\n'):\n"
        "        if line: ws.append([auto(c) for c in line.split('\\t')])\n"
        "book['活动表'].cell(row=1048576, column=16384, value='x')\n"));
    // The lone value makes the row a record, and its empty ID cell is the fault, so column A is
    // named and not XFD. The check and the game must both give this same text.
    const std::string 问题 = "工作表 活动表 第1048576行 A列: 字段 活动ID 不能取值 \"\": 不是整数";
    应报告(检查(folder.path() / "数据" / "全表.xlsx"), (folder.path() / "数据" / "全表.xlsx").string() + ": " + 问题);
    // The data folder given here holds the spoiled workbook, and the game is expected to take its
    // tables from there.
    const auto 游戏 = run_arcade_process({"sim", "--seconds", "1", "--data-dir", (folder.path() / "数据").string()});
    EXPECT_EQ(游戏.status, 1);
    EXPECT_NE(游戏.err.find("arcade sim: the game cannot start: 配置表无法使用: " + 问题), std::string::npos) << 游戏.err;
}

}  // namespace
