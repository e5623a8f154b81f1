// 存档管理: where saves go, the cache, the four routines and their messages, the atomic write, an
// unreadable save moved aside instead of being overwritten, and IDs that would leave the folder.
#include "services/存档管理.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>

#include "framework/行为管理.h"
#include "platform/folders.h"
#include "platform/json_form.h"
#include "platform/log.h"
#include "services/存档样本.h"
#include "services/游戏设置数据.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::log_level;

// Gives each test its own data folder and a freshly started manager. Tests that need a second
// start on the same folder drop the world, restart the manager and fetch 管理 again, since the old
// pointer belongs to the previous run.
class 存档管理测试 : public world_test {
protected:
    // The order matters: the old manager is dropped and the data folder set before 单例() is called,
    // because starting the manager creates the folders and tidies what is in them.
    void SetUp() override {
        world_test::SetUp();
        存档管理::重新开始();
        engine::set_data_folder(数据目录.path());
        管理 = 存档管理::单例();
    }
    // The restart comes after the world is torn down, so the next test does not inherit this one's
    // cache or save state.
    void TearDown() override {
        engine::forget_data_folder();
        world_test::TearDown();
        存档管理::重新开始();
    }

    fs::path 存档目录() const { return 数据目录.path() / "存档" / "游戏存档"; }

    // Returns the callback's answer, which works because the save routine finishes inside
    // start_routine. A routine that waited a frame would still leave false here, which is why the
    // delete and create tests call step() themselves.
    bool 保存(std::shared_ptr<游戏存档数据> 存档) {
        bool 结果 = false;
        管理->start_routine(管理->保存存档<游戏存档数据>(std::move(存档), [&](bool 成功) { 结果 = 成功; }));
        return 结果;
    }
    // Reads as record kind T and returns what the callback received. 已回调 tells "called back with
    // null" apart from "not called back", which the null result alone could not show.
    template <class T = 游戏存档数据>
    std::shared_ptr<T> 读取(const std::string& ID) {
        std::shared_ptr<T> 结果;
        bool 已回调 = false;
        管理->start_routine(管理->读取存档<T>(ID, [&](std::shared_ptr<T> r) {
            结果 = std::move(r);
            已回调 = true;
        }));
        EXPECT_TRUE(已回调);
        return 结果;
    }
    // Puts raw bytes in the folder without going through the manager. The stream is a temporary,
    // so it is flushed and closed by the end of the statement and the next read sees the whole
    // content.
    void 写文件(const std::string& 名字, std::string_view 内容) {
        fs::create_directories(存档目录());
        std::ofstream(存档目录() / 名字, std::ios::binary) << 内容;
    }
    // directory_iterator promises no order, so the names are sorted before they are compared with
    // a fixed list.
    std::vector<std::string> 目录内容() const {
        std::vector<std::string> 名;
        for (const auto& e : fs::directory_iterator(存档目录())) 名.push_back(e.path().filename().string());
        std::sort(名.begin(), 名.end());
        return 名;
    }

    test_workbooks::temp_folder 数据目录;
    // Collects log lines for the whole test; loops clear it on each pass so that a match cannot
    // come from an earlier case.
    engine::log_capture 日志;
    存档管理* 管理 = nullptr;
};

TEST_F(存档管理测试, TheFoldersExistOnceItStarts) {
    EXPECT_TRUE(fs::is_directory(存档目录()));
    EXPECT_EQ(管理->存档文件("游戏存档"), 存档目录() / "游戏存档.save");
}

TEST_F(存档管理测试, ASaveWritesTheOneFileAndCachesTheRecord) {
    auto 存档 = 存档样本::晚期存档();
    // Copied before the save, because saving stamps the new time into the caller's own record.
    const auto 之前 = 存档->最后保存时间;
    ASSERT_TRUE(保存(存档));
    EXPECT_EQ(目录内容(), std::vector<std::string>{"游戏存档.save"});
    EXPECT_GT(存档->最后保存时间, 之前);
    // Compares pointers: the cache holds the very record that was passed in, not a copy.
    EXPECT_EQ(管理->存档缓存.find("游戏存档")->second, 存档);
    EXPECT_TRUE(日志.contains(log_level::info, "[存档管理] 成功保存游戏存档: 游戏存档_2024-01-15 09:30:00 (ID: 游戏存档)"));
}

TEST_F(存档管理测试, ASecondReadAnswersFromTheCacheWithTheSameRecord) {
    ASSERT_TRUE(保存(存档样本::晚期存档()));
    // Saving has already cached the record, so the cache must be emptied for the first read to
    // reach the file.
    管理->存档缓存.clear();
    const auto 第一次 = 读取("游戏存档");
    ASSERT_TRUE(第一次);
    EXPECT_TRUE(日志.contains(log_level::info, "[存档管理] 成功读取游戏存档: 游戏存档_2024-01-15 09:30:00 (ID: 游戏存档)"));
    fs::remove(存档目录() / "游戏存档.save");  // the second read must not need the file
    const auto 第二次 = 读取("游戏存档");
    EXPECT_EQ(第二次, 第一次);
    EXPECT_TRUE(日志.contains(log_level::info, "[存档管理] 从缓存读取游戏存档: 游戏存档_2024-01-15 09:30:00 (ID: 游戏存档)"));
}

TEST_F(存档管理测试, AFileReadBackIsAnEqualSaveWithItsHotGamesShared) {
    const auto 原 = 存档样本::晚期存档();
    ASSERT_TRUE(保存(原));
    管理->存档缓存.clear();
    const auto 回 = 读取("游戏存档");
    ASSERT_TRUE(回);
    // A different object with the same JSON form shows that the record was rebuilt from the file
    // rather than handed back from the cache.
    EXPECT_NE(回, 原);
    EXPECT_EQ(engine::to_json_form(*回), engine::to_json_form(*原));
    // The list's entry is compared with the one in 游戏字典, so a reader that rebuilt the hot games as
    // separate objects would fail here.
    EXPECT_EQ((*回->本月热门游戏)[0], 回->游戏字典[1][6]);
}

TEST_F(存档管理测试, AMissingSaveIsReportedAndGivesNothing) {
    EXPECT_EQ(读取("游戏存档"), nullptr);
    EXPECT_TRUE(日志.contains(log_level::warning, "[存档管理] 游戏存档不存在: 游戏存档"));
}

TEST_F(存档管理测试, AnEmptyIdIsAnError) {
    EXPECT_EQ(读取(""), nullptr);
    EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 读取存档失败: 存档ID为空"));
}

TEST_F(存档管理测试, AnUnreadableSaveIsMovedAsideNotLeftToBeOverwritten) {
    const std::string 坏内容 = "这不是存档";
    写文件("游戏存档.save", 坏内容);
    EXPECT_EQ(读取("游戏存档"), nullptr);
    EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 读取游戏存档缓存失败: at byte 1: not an MS-NRBF stream"));
    EXPECT_TRUE(日志.contains(log_level::warning, "[存档管理] 读不出的存档已移到 "));
    // The listing is taken before the next save, so 内容[0] still names the moved file when its
    // bytes are checked at the end.
    const auto 内容 = 目录内容();
    ASSERT_EQ(内容.size(), 1u);
    EXPECT_TRUE(内容[0].starts_with("游戏存档.save.corrupt-")) << 内容[0];
    // The next save of a fresh game leaves the moved file alone.
    ASSERT_TRUE(保存(存档样本::晚期存档()));
    EXPECT_EQ(目录内容().size(), 2u);
    std::ifstream 旧(存档目录() / 内容[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(旧), {}), 坏内容);
}

// The moved file's name carries a time stamp down to the second, so two moves close together may
// want the same name. Two files at the end show that the second move did not replace the first.
TEST_F(存档管理测试, TwoUnreadableSavesInOneSecondBothSurvive) {
    写文件("游戏存档.save", "坏一");
    EXPECT_EQ(读取("游戏存档"), nullptr);
    写文件("游戏存档.save", "坏二");
    EXPECT_EQ(读取("游戏存档"), nullptr);
    EXPECT_EQ(目录内容().size(), 2u);
}

TEST_F(存档管理测试, AFileOfAnotherRecordKindIsNotAGameSave) {
    auto 设置 = std::make_shared<游戏设置数据>(1, "设置");
    设置->存档ID = "游戏存档";  // two kinds with one ID share one file
    管理->start_routine(管理->保存存档<游戏设置数据>(设置));
    // Without this the read would meet the settings record in the cache and the file's class check
    // would not be reached for the reason tested here.
    管理->存档缓存.clear();
    EXPECT_EQ(读取("游戏存档"), nullptr);
    EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 读取游戏存档缓存失败: "));
    // Which classes may appear in a file depends on the kind asked for: a well-formed settings
    // file is refused when read as 游戏存档数据, and is then moved aside like any unreadable save.
    EXPECT_TRUE(日志.contains(log_level::error, "class '游戏设置数据' is not allowed"));
    EXPECT_TRUE(日志.contains(log_level::warning, "读不出的存档已移到"));
}

// The cache is keyed by ID alone and can hold any record kind. An entry of the wrong kind counts
// as a miss: the file is read and its record takes the entry's place.
TEST_F(存档管理测试, ACachedRecordOfAnotherKindIsPassedOverForTheFile) {
    ASSERT_TRUE(保存(存档样本::晚期存档()));
    管理->存档缓存.insert_or_assign("游戏存档", std::make_shared<游戏设置数据>(1, "设置"));
    const auto 读 = 读取("游戏存档");
    ASSERT_TRUE(读);
    EXPECT_TRUE(日志.contains(log_level::info, "[存档管理] 成功读取游戏存档"));
    EXPECT_EQ(管理->存档缓存.find("游戏存档")->second, 读);
}

TEST_F(存档管理测试, IdsThatWouldLeaveTheSaveFolderAreRefused) {
    // Each row pairs an ID with the reason expected in the log. Several break more than one rule,
    // so the rows also fix the order of checks: "../../逃出" is reported for its separator, ".." for
    // containing ".." and not for its leading dot.
    const std::pair<const char*, const char*> 例[] = {
        {"../../逃出", "含有路径分隔符"}, {"a/b", "含有路径分隔符"}, {"a\\b", "含有路径分隔符"},
        {"..", "含有 \"..\""},           {"x..y", "含有 \"..\""},     {"换\n行", "含有控制字符"},
        {"\x7f", "含有控制字符"},        {".", "以 \".\" 开头"},        {".隐藏", "以 \".\" 开头"},
    };
    for (const auto& [ID, 原因] : 例) {
        日志.clear();
        auto 存档 = 存档样本::晚期存档();
        存档->存档ID = ID;
        EXPECT_FALSE(保存(存档)) << ID;
        EXPECT_TRUE(日志.contains(log_level::error, std::string("[存档管理] 保存游戏存档失败: 存档ID \"")))
            << ID;
        EXPECT_TRUE(日志.contains(log_level::error, 原因)) << ID;
        // Reading must refuse the ID as well, since it builds a path from it just as saving does.
        EXPECT_EQ(读取(ID), nullptr) << ID;
        EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 读取存档失败: 存档ID \"")) << ID;
    }
    // The limit counts bytes, so 201 ASCII letters are one too many; a Chinese character uses
    // three of the 200 in UTF-8.
    EXPECT_TRUE(存档管理::存档ID问题(std::string(201, 'a')).ends_with("长度超过 200 字节"));
    EXPECT_EQ(存档管理::存档ID问题("游戏存档"), "");
    EXPECT_EQ(存档管理::存档ID问题("3f2b8c1e-0d4a-4c39-9a57-5b1e2f6d7a80"), "");
    EXPECT_TRUE(fs::is_empty(存档目录()));
    // The save folder lies two levels below the data folder, so "../../逃出" joined to it would have
    // produced exactly this path.
    EXPECT_FALSE(fs::exists(数据目录.path() / "逃出.save"));
}

TEST_F(存档管理测试, TheFileNamesTheSaveWhateverIdIsStoredInside) {
    // Another valid name, a hidden file's name, and a crafted path out of the folder: each is loaded
    // as the save of its file, and every later save goes back to that one file.
    for (const char* 存的ID : {"别的存档", ".", "../../逃出"}) {
        日志.clear();
        管理->存档缓存.clear();
        fs::remove_all(存档目录());
        auto 存档 = 存档样本::晚期存档();
        存档->存档ID = 存的ID;
        // The bytes are made by the format writer directly, because the manager would refuse to
        // save a record with the last two of these IDs and would write the first under another
        // name.
        const auto 字节 = 存档格式::写入(*存档).字节;
        写文件("游戏存档.save", std::string_view(reinterpret_cast<const char*>(字节.data()), 字节.size()));
        const auto 读 = 读取("游戏存档");
        ASSERT_TRUE(读) << 存的ID;
        EXPECT_EQ(读->存档ID, "游戏存档");
        EXPECT_EQ(读->钱, 存档->钱);
        EXPECT_TRUE(日志.contains(log_level::warning, "[存档管理] 存档内的存档ID \"" + std::string(存的ID) +
                                                          "\" 与文件名不符，已改为 \"游戏存档\""))
            << 存的ID;
        // A later save takes its file name from the record's ID. The changed 钱 shows that this
        // save reached the file, once the cache has been cleared and the file read again.
        读->钱 = 77;
        ASSERT_TRUE(保存(读));
        EXPECT_EQ(目录内容(), std::vector<std::string>{"游戏存档.save"}) << 存的ID;
        管理->存档缓存.clear();
        EXPECT_EQ(读取("游戏存档")->钱, 77);
    }
    EXPECT_FALSE(fs::exists(数据目录.path() / "逃出.save"));
    EXPECT_FALSE(fs::exists(数据目录.path() / "存档" / "逃出.save"));
}

// A path that cannot be read says nothing about its content, so it is left in place, unlike a
// corrupt save. The reason goes to the third argument's callback and the ordinary callback is not
// run.
TEST_F(存档管理测试, ASaveThatExistsButCannotBeReadIsLeftAloneAndSaysWhy) {
    struct 例 {
        const char* 名称;
        std::function<void(const fs::path&)> 做成;
    };
    const 例 例子[] = {
        {"a folder", [](const fs::path& 文件) { fs::create_directories(文件 / "里面"); }},
        {"a pipe", [](const fs::path& 文件) { ASSERT_EQ(::mkfifo(文件.c_str(), 0600), 0); }},
    };
    for (const 例& e : 例子) {
        fs::remove_all(存档目录());
        fs::create_directories(存档目录());
        const fs::path 文件 = 存档目录() / "游戏存档.save";
        e.做成(文件);
        日志.clear();
        // Stays empty unless the failure callback runs, so a missing call differs from a call with
        // blank text.
        std::optional<std::string> 原因;
        bool 回调了 = false;
        管理->start_routine(管理->读取存档<游戏存档数据>(
            "游戏存档", [&](std::shared_ptr<游戏存档数据>) { 回调了 = true; }, [&](const std::string& r) { 原因 = r; }));
        ASSERT_TRUE(原因) << e.名称;
        EXPECT_FALSE(回调了) << e.名称;
        EXPECT_NE(原因->find("无法读取 " + 文件.string() + ": "), std::string::npos) << *原因;
        EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 读取游戏存档缓存失败: 无法读取 ")) << e.名称;
        EXPECT_FALSE(日志.contains(log_level::warning, "读不出的存档已移到")) << e.名称;
        EXPECT_EQ(目录内容(), std::vector<std::string>{"游戏存档.save"}) << e.名称;
        // Without a callback for it, the caller only hears of nothing: the file still stays.
        EXPECT_EQ(读取("游戏存档"), nullptr) << e.名称;
        EXPECT_EQ(目录内容(), std::vector<std::string>{"游戏存档.save"}) << e.名称;
    }
}

TEST_F(存档管理测试, AFileFarLargerThanAnySaveIsNotASaveAndIsMovedAside) {
    写文件("游戏存档.save", "");
    // 64 << 20 is 67,108,864, so the file is one byte longer than 64 MiB. Resizing gives it that
    // length without writing the content.
    fs::resize_file(存档目录() / "游戏存档.save", (std::uintmax_t{64} << 20) + 1);
    std::optional<std::string> 原因;
    管理->start_routine(管理->读取存档<游戏存档数据>("游戏存档", {}, [&](const std::string& r) { 原因 = r; }));
    // An oversized file is judged to be no save at all, so it takes the moved-aside path and the
    // "cannot read" callback stays silent.
    EXPECT_FALSE(原因);
    EXPECT_TRUE(日志.contains(log_level::error, "不像是存档"));
    ASSERT_EQ(目录内容().size(), 1u);
    EXPECT_TRUE(目录内容()[0].starts_with("游戏存档.save.corrupt-"));
}

TEST_F(存档管理测试, TemporariesOfInterruptedSavesAreRemovedAtStartAndNothingElse) {
    // A new run on the same folder.
    w.reset();
    存档管理::重新开始();
    // The shape that is removed: a leading dot, a name, ".save." and exactly six letters or
    // digits.
    const std::vector<std::string> 临时 = {".游戏存档.save.Ab3xZ9", ".游戏设置.save.000000"};
    // Each name misses that shape in one way: no leading dot, five characters, a "-" among the
    // six, ".txt" for ".save", an empty name. The plain save and a moved-aside save must survive
    // too.
    const std::vector<std::string> 别的 = {
        "游戏存档.save",        "游戏存档.save.Ab3xZ9",   ".游戏存档.save.Ab3xZ",   ".游戏存档.save.Ab3x-9",
        ".笔记.txt.Ab3xZ9",     ".save.Ab3xZ9",           "游戏存档.save.corrupt-20240101-090000"};
    for (const auto& 名 : 临时) 写文件(名, "半个存档");
    for (const auto& 名 : 别的) 写文件(名, "留着");
    // This folder and the link below have matching names but are not regular files, so they have
    // to stay. The link's target is not created by the test.
    fs::create_directories(存档目录() / ".文件夹.save.ABCDEF");
    fs::create_symlink(数据目录.path() / "别处", 存档目录() / ".链接.save.ABCDEF");
    // The tidying happens during this call, so the files must be in place beforehand.
    管理 = 存档管理::单例();
    std::vector<std::string> 留下 = 别的;
    留下.insert(留下.end(), {".文件夹.save.ABCDEF", ".链接.save.ABCDEF"});
    std::sort(留下.begin(), 留下.end());
    EXPECT_EQ(目录内容(), 留下);
    for (const auto& 名 : 临时) EXPECT_TRUE(日志.contains(log_level::info, "[存档管理] 已删除中断的保存留下的临时文件: " + 名));
}

TEST_F(存档管理测试, TheSaveStateSaysWhenSavesFailAndWhyUntilOneSucceeds) {
    EXPECT_FALSE(管理->最近保存().失败中);
    fs::remove_all(存档目录());
    // A plain file in the folder's place makes saving fail even for root, which removing write
    // permission would not.
    std::ofstream(存档目录()) << "a file where the save folder should be";
    EXPECT_FALSE(保存(存档样本::晚期存档()));
    EXPECT_FALSE(保存(存档样本::晚期存档()));
    EXPECT_TRUE(管理->最近保存().失败中);
    EXPECT_NE(管理->最近保存().原因.find(存档目录().string()), std::string::npos) << 管理->最近保存().原因;
    EXPECT_EQ(管理->最近保存().失败次数, 2u);
    fs::remove(存档目录());
    // Just the blocking file was removed, so this save also has to create the folder again.
    EXPECT_TRUE(保存(存档样本::晚期存档()));
    EXPECT_FALSE(管理->最近保存().失败中);
    EXPECT_TRUE(管理->最近保存().原因.empty());
    // Success clears the failing flag and the reason, but the count is a running total and stays
    // at 2.
    EXPECT_EQ(管理->最近保存().失败次数, 2u);
}

TEST_F(存档管理测试, ASaveFolderThatCannotBeMadeCountsAsFailingSavesAtOnce) {
    // A new run on the same folder.
    w.reset();
    存档管理::重新开始();
    fs::remove_all(数据目录.path() / "存档");
    std::ofstream(数据目录.path() / "存档") << "not a folder";
    管理 = 存档管理::单例();
    EXPECT_TRUE(管理->最近保存().失败中);
    EXPECT_NE(管理->最近保存().原因.find("创建目录失败"), std::string::npos) << 管理->最近保存().原因;
    // The failure comes from starting up, before any save was tried, so the flag is set while the
    // count is still 0.
    EXPECT_EQ(管理->最近保存().失败次数, 0u);
}

TEST_F(存档管理测试, ASaveThatCannotBeWrittenKeepsThePreviousFile) {
    ASSERT_TRUE(保存(存档样本::晚期存档()));
    const auto 旧大小 = fs::file_size(存档目录() / "游戏存档.save");
    // A disk that fills up mid-write: files may not grow past 100 bytes.
    rlimit 原限制{};
    ::getrlimit(RLIMIT_FSIZE, &原限制);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignoring it turns
    // the overrun into an ordinary write error that the save can report.
    const auto 原信号 = std::signal(SIGXFSZ, SIG_IGN);
    rlimit 小限制 = 原限制;
    // Lowers the soft limit alone; the hard limit is untouched, so the old value can be restored
    // without privileges.
    小限制.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &小限制);
    // The answer is kept and checked after the limit is restored, so that no test output written
    // to a file is cut off by it.
    const bool 成功 = 保存(存档样本::晚期存档());
    ::setrlimit(RLIMIT_FSIZE, &原限制);
    std::signal(SIGXFSZ, 原信号);
    EXPECT_FALSE(成功);
    EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 保存游戏存档失败: cannot write"));
    EXPECT_EQ(fs::file_size(存档目录() / "游戏存档.save"), 旧大小);
    // The half-written temporary must be gone as well, leaving the earlier save as the sole file.
    EXPECT_EQ(目录内容(), std::vector<std::string>{"游戏存档.save"});
}

TEST_F(存档管理测试, DeletingWaitsAFrameAndForgetsTheRecord) {
    ASSERT_TRUE(保存(存档样本::晚期存档()));
    std::optional<bool> 结果;
    管理->start_routine(管理->删除存档协程("游戏存档", [&](bool 成功) { 结果 = 成功; }));
    // Tests whether the optional holds a value: the routine has started but has not called back
    // until a frame passes.
    EXPECT_FALSE(结果);
    step();
    EXPECT_EQ(结果, true);
    EXPECT_FALSE(fs::exists(存档目录() / "游戏存档.save"));
    EXPECT_FALSE(管理->存档缓存.contains("游戏存档"));
    EXPECT_TRUE(日志.contains(log_level::info, "[存档管理] 成功删除游戏存档: 游戏存档"));
}

TEST_F(存档管理测试, DeletingACachedRecordWithoutAFileKeepsItCached) {
    管理->存档缓存.insert_or_assign("游戏存档", 存档样本::晚期存档());
    std::optional<bool> 结果;
    管理->start_routine(管理->删除存档协程("游戏存档", [&](bool 成功) { 结果 = 成功; }));
    step();
    EXPECT_EQ(结果, false);
    // With no file to delete the routine reports false and leaves the cache as it was, so a record
    // not yet written to disk is not lost.
    EXPECT_TRUE(管理->存档缓存.contains("游戏存档"));
    EXPECT_TRUE(日志.contains(log_level::warning, "[存档管理] 要删除的游戏存档不存在: 游戏存档"));
    管理->start_routine(管理->删除存档协程("", [&](bool 成功) { 结果 = 成功; }));
    step();
    EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 删除存档失败: 存档ID为空"));
}

// A record whose argument-free constructor gives it an ID, for the creation routine.
struct 测试存档 : 基础存档数据 {
    static constexpr std::string_view type_name = "测试存档";
    测试存档() : 基础存档数据(2, "测试") { 存档ID = "测试存档"; }
    // Adds no fields of its own, so the base's list describes the whole record.
    static constexpr auto fields = 基础存档数据::fields;
};

TEST_F(存档管理测试, CreatingCachesANewRecordWithoutWritingIt) {
    std::shared_ptr<测试存档> 新;
    管理->start_routine(管理->创建新存档<测试存档>("名字不用", [&](std::shared_ptr<测试存档> r) { 新 = r; }));
    EXPECT_FALSE(新);
    step();
    ASSERT_TRUE(新);
    EXPECT_EQ(管理->存档缓存.find("测试存档")->second, 新);
    EXPECT_TRUE(fs::is_empty(存档目录()));
    EXPECT_TRUE(日志.contains(log_level::info, "[存档管理] 成功创建新游戏存档: " + 新->存档名称 + " (ID: 测试存档)"));
    // A second one with the same ID is refused.
    std::shared_ptr<测试存档> 重复 = 新;
    管理->start_routine(管理->创建新存档<测试存档>("", [&](std::shared_ptr<测试存档> r) { 重复 = r; }));
    step();
    // 重复 started out pointing at the first record, so null here proves that the callback ran and
    // passed nothing.
    EXPECT_EQ(重复, nullptr);
    EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 创建新存档失败: 存档ID已存在: 测试存档"));
}

TEST_F(存档管理测试, ASettingsRecordSavesBesideTheGameSave) {
    auto 设置 = std::make_shared<游戏设置数据>(1, "设置");
    设置->修改设置("主音量", 0.25f);
    管理->start_routine(管理->保存存档<游戏设置数据>(设置));
    ASSERT_TRUE(保存(存档样本::晚期存档()));
    // The two kinds have different IDs by default, so they get separate files in one folder.
    EXPECT_EQ(目录内容(), (std::vector<std::string>{"游戏存档.save", "游戏设置.save"}));
    管理->存档缓存.clear();
    const auto 读 = 读取<游戏设置数据>("游戏设置");
    ASSERT_TRUE(读);
    // 0.25 is exact in binary, so plain equality holds, and it differs from the fallback 0 that a
    // missing key would give.
    EXPECT_EQ(读->获取设置<float>("主音量", 0), 0.25f);
    EXPECT_EQ(读->获取设置<std::string>("游戏语言", ""), "简体中文");
    EXPECT_EQ(读->设置字典_DateTime.find("自动保存时间")->second.kind(), engine::date_kind::local);
}

}  // namespace
