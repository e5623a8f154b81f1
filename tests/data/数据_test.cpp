// 数据's start-up: the seven tables from the workbook in row order, repeated IDs, missing sheets,
// a missing or broken workbook and tables the game cannot run on, and the ranking bonus text.
#include "data/数据.h"

#include <gtest/gtest.h>

#include <sstream>

#include "framework/行为管理.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

using engine::log_level;
using test_workbooks::temp_folder;

// The first column of each data row of a tab-separated sheet.
std::vector<std::int32_t> 首列(const std::string& 文本) {
    std::vector<std::int32_t> 值;
    std::istringstream in(文本);
    std::string 行;
    // Drops the header line, whose text would make stoi throw.
    std::getline(in, 行);
    while (std::getline(in, 行))
        if (!行.empty()) 值.push_back(std::stoi(行.substr(0, 行.find('\t'))));
    return 值;
}

// Returns the keys in the dictionary's own iteration order. Compared with 首列, an equal list proves
// both the same IDs and the same row order.
template <class T>
std::vector<std::int32_t> 键(const 配置字典<T>& 字典) {
    std::vector<std::int32_t> 值;
    for (const auto& [k, v] : 字典) 值.push_back(k);
    return 值;
}

// Gives each test its own asset and data folders. A test writes a workbook into one or both, calls
// 启动() and then looks at the returned 数据 and the captured log.
class 数据启动 : public world_test {
protected:
    void SetUp() override {
        world_test::SetUp();
        // Clears the singletons left by an earlier test; otherwise a 数据 created here could count
        // as a second instance and read nothing.
        行为管理::重新开始();
        数据::重新开始();
        engine::set_asset_folder(assets.path());
        engine::set_data_folder(data.path());
    }
    void TearDown() override {
        // Both folder settings go back before the temporary folders are deleted with the fixture.
        engine::set_asset_folder(engine::default_asset_folder());
        engine::forget_data_folder();
        world_test::TearDown();
        行为管理::重新开始();
        数据::重新开始();
    }
    bool 写全表(const test_workbooks::sheet_list& sheets, const std::filesystem::path& folder) {
        // The result must be checked, because a workbook that was not written would look like a
        // loading failure.
        return test_workbooks::make(folder / "全表.xlsx", sheets);
    }
    // Starts 数据 on a scene object and lets the read finish.
    数据* 启动() {
        数据* d = w.create_object("数据")->add_component<数据>();
        // Two steps are enough to reach 完成 or 失败, and the tests read the state right after this
        // call.
        step(2);
        return d;
    }
    temp_folder assets, data;
    // GoogleTest builds a new fixture object for each test, so edits to these sheets do not carry
    // over.
    test_workbooks::sheet_list sheets = test_workbooks::real_sheets();
    engine::log_capture 日志;
};

TEST_F(数据启动, TablesArriveInSheetRowOrder) {
    ASSERT_TRUE(写全表(sheets, assets.path()));
    数据* d = 启动();
    EXPECT_EQ(d->加载状态, 数据加载状态::完成);
    EXPECT_TRUE(日志.contains(log_level::info, "加载完毕"));
    EXPECT_EQ(日志.count(log_level::error), 0u);
    // Only the save step's: no save file yet, and no scene controller in this test.
    EXPECT_EQ(日志.count(log_level::warning), 2u);
    EXPECT_EQ(键(d->设施字典), 首列(test_workbooks::sheet(sheets, "辅助设施表")));
    EXPECT_EQ(键(d->顾客字典), 首列(test_workbooks::sheet(sheets, "顾客表")));
    EXPECT_EQ(键(d->活动字典), 首列(test_workbooks::sheet(sheets, "活动表")));
    EXPECT_EQ(键(d->游戏字典), 首列(test_workbooks::sheet(sheets, "游戏表")));
    EXPECT_EQ(键(d->设备字典), 首列(test_workbooks::sheet(sheets, "游戏主机升级")));
    EXPECT_EQ(键(d->员工字典), 首列(test_workbooks::sheet(sheets, "员工表")));
    EXPECT_EQ(键(d->游戏厅排名字典), 首列(test_workbooks::sheet(sheets, "游戏厅排行榜")));
    std::vector<std::string> 表名;
    for (const auto& [名, 配置] : d->Excel数据配置字典) 表名.push_back(名);
    // The configuration dictionary must list the sheets in the same order as the workbook helper.
    EXPECT_EQ(表名, test_workbooks::sheet_names());
    EXPECT_EQ(d->Excel数据配置字典.find("游戏主机升级")->second.数据类型, "设备类");
    EXPECT_TRUE(d->存档数据);  // a new game, as there is no save file
}

TEST_F(数据启动, ALaterRowWithTheSameIdReplacesTheRecordInItsPlace) {
    // Added as the last row, but with the ID of an earlier one.
    test_workbooks::sheet(sheets, "游戏表") += "2\t像素飞机大战 重制版\t1\t0\t6\n";
    ASSERT_TRUE(写全表(sheets, assets.path()));
    数据* d = 启动();
    // Compares with a fresh copy that lacks the added row: the key list must be unchanged, so ID 2
    // keeps its old place and is not moved to the end.
    EXPECT_EQ(键(d->游戏字典), 首列(test_workbooks::real_sheets()[3].second));
    EXPECT_EQ(d->游戏字典.find(2)->second->游戏名称, "像素飞机大战 重制版");
    EXPECT_EQ(d->加载状态, 数据加载状态::完成);
}

TEST_F(数据启动, AMissingSheetLeavesItsTableEmptyAndLoadingGoesOn) {
    // The game can go on without activities. A missing 员工表, in the failure cases below, stops it.
    test_workbooks::remove_sheet(sheets, "活动表");
    ASSERT_TRUE(写全表(sheets, assets.path()));
    数据* d = 启动();
    EXPECT_TRUE(日志.contains(log_level::error, "工作表 活动表 不存在"));
    EXPECT_TRUE(d->活动字典.empty());
    EXPECT_FALSE(d->游戏字典.empty());
    EXPECT_EQ(d->加载状态, 数据加载状态::完成);
}

TEST_F(数据启动, TheWritableFolderCopyIsTheOneRead) {
    ASSERT_TRUE(写全表(sheets, assets.path()));
    // Edited between the two writes, so the folders hold different names and the result shows
    // which copy was read.
    test_workbooks::replace(sheets, "辅助设施表", "贩卖机", "贩卖机（改）");
    ASSERT_TRUE(写全表(sheets, data.path()));
    数据* d = 启动();
    EXPECT_EQ(d->设施字典.begin()->second->名称, "贩卖机（改）");
}

struct 失败例 {
    const char* 名称;
    // Receives the folder to write to and the fixture's sheets, which it may edit first.
    std::function<void(const std::filesystem::path&, test_workbooks::sheet_list&)> 准备;
    const char* 原因;
};

// 数据启动 is already a test fixture, so the parameter is added through WithParamInterface and not
// through TestWithParam, which would bring in a second testing::Test base.
class 数据启动失败 : public 数据启动, public testing::WithParamInterface<失败例> {};

TEST_P(数据启动失败, StopsPlainlyWithTheReason) {
    GetParam().准备(assets.path(), sheets);
    数据* d = 启动();
    EXPECT_EQ(d->加载状态, 数据加载状态::失败);
    EXPECT_NE(d->加载错误.find(GetParam().原因), std::string::npos) << d->加载错误;
    EXPECT_TRUE(日志.contains(log_level::error, "游戏无法开始: " + d->加载错误));
    EXPECT_FALSE(日志.contains(log_level::info, "加载完毕"));
    // Further steps must neither retry the load nor move it out of the failed state.
    step(5);
    EXPECT_EQ(d->加载状态, 数据加载状态::失败);
}

// Workbooks that are there but unusable, wherever they lie.
std::vector<失败例> 坏工作簿() {
    // Each case writes to the folder it is given, so the same list serves the asset folder and the
    // data folder.
    return {
        失败例{"NotAWorkbook", [](const auto& dir, auto&) { test_workbooks::write_text(dir / "全表.xlsx", "PK\3\4坏"); },
               "工作簿无法读取: "},
        失败例{"ThreeStaff",
               [](const auto& dir, auto& s) {
                   // Removes one whole row, leaving three staff members.
                   test_workbooks::replace(s, "员工表", "4\t保安\t4\t300\t80000\n", "");
                   test_workbooks::make(dir / "全表.xlsx", s);
               },
               "员工表"},
        失败例{"NoStaffSheet",
               [](const auto& dir, auto& s) {
                   test_workbooks::remove_sheet(s, "员工表");
                   test_workbooks::make(dir / "全表.xlsx", s);
               },
               "员工表"},
        失败例{"GameOfNoKind",
               [](const auto& dir, auto& s) {
                   test_workbooks::replace(s, "游戏表", "合金战车\t1", "合金战车\t4");
                   test_workbooks::make(dir / "全表.xlsx", s);
               },
               "游戏类型 4"},
        // A cell that does not convert would put a made-up default into the save, as the check says.
        失败例{"ACellThatDoesNotConvert",
               [](const auto& dir, auto& s) {
                   // Turns the price 500 into text that is no integer. The expected reason names
                   // the sheet, row, column, field and value.
                   test_workbooks::replace(s, "活动表", "\t30\t500\t", "\t30\t五百\t");
                   test_workbooks::make(dir / "全表.xlsx", s);
               },
               "配置表无法使用: 工作表 活动表 第2行 E列: 字段 举办价格 不能取值 \"五百\": 不是整数"},
    };
}

INSTANTIATE_TEST_SUITE_P(
    原因, 数据启动失败,
    testing::ValuesIn([] {
        std::vector<失败例> 例 = 坏工作簿();
        // Added only for this suite. With no copy in the data folder the packaged workbook is
        // read, so this case would not fail in the other one.
        例.insert(例.begin(), 失败例{"NoWorkbook", [](const auto&, auto&) {}, "读取资源失败: "});
        return 例;
    }()),
    [](const auto& info) { return std::string(info.param.名称); });

// A player who dropped a copy into the data folder must learn that it is this copy the game refuses,
// not the packaged tables.
class 数据副本失败 : public 数据启动, public testing::WithParamInterface<失败例> {};

TEST_P(数据副本失败, TheReasonNamesTheCopyInTheDataFolder) {
    // A good workbook lies in the asset folder, so a failure can only come from the copy, and it
    // shows that the game does not fall back to the packaged tables.
    ASSERT_TRUE(写全表(sheets, assets.path()));
    GetParam().准备(data.path(), sheets);
    数据* d = 启动();
    EXPECT_EQ(d->加载状态, 数据加载状态::失败);
    EXPECT_NE(d->加载错误.find(GetParam().原因), std::string::npos) << d->加载错误;
    // The full path tells the player which of the two files to mend or remove.
    EXPECT_NE(d->加载错误.find((data.path() / "全表.xlsx").string()), std::string::npos) << d->加载错误;
}

INSTANTIATE_TEST_SUITE_P(原因, 数据副本失败, testing::ValuesIn(坏工作簿()),
                         [](const auto& info) { return std::string(info.param.名称); });

TEST_F(数据启动, ContractsTheGameSurvivesAreWarnings) {
    // Breaks a contract that is not fatal, so loading completes and the problem appears as a
    // warning with the sheet and the ID.
    test_workbooks::replace(sheets, "辅助设施表", "贩卖机", "自动售货机");
    ASSERT_TRUE(写全表(sheets, assets.path()));
    数据* d = 启动();
    EXPECT_EQ(d->加载状态, 数据加载状态::完成);
    EXPECT_TRUE(日志.contains(log_level::warning, "工作表 辅助设施表 ID 1: 第一个设施应为 贩卖机，实际为 自动售货机"));
}

TEST_F(数据启动, ASecondInstanceReadsNothing) {
    ASSERT_TRUE(写全表(sheets, assets.path()));
    数据* d = 启动();
    const auto 读取次数 = [&] {
        std::size_t n = 0;
        // Adds 1 for each line that is exactly this text, as a true comparison counts as 1.
        for (const auto& l : 日志.lines()) n += l.text == "加载完毕";
        return n;
    };
    EXPECT_EQ(读取次数(), 1u);
    w.create_object("第二个")->add_component<数据>();
    step(3);
    EXPECT_EQ(读取次数(), 1u);
    // The first instance stays the singleton after the second one is created.
    EXPECT_EQ(数据::单例(), d);
}

TEST_F(数据启动, RankingBonusIsAPercentageWithTwoDecimals) {
    ASSERT_TRUE(写全表(sheets, assets.path()));
    数据* d = 启动();
    // Sets the bonus by hand, so the expected text does not depend on the shipped ranking: 0.1
    // becomes 10.00%.
    d->游戏厅排名字典.find(5)->second->顾客收益加成 = 0.1f;
    EXPECT_EQ(d->游戏厅排名加成(5), "10.00%");
    d->游戏厅排名字典.find(5)->second->顾客收益加成 = 0.05f;
    EXPECT_EQ(d->游戏厅排名加成(5), "5.00%");
    // An unknown rank gives an empty text and a warning.
    EXPECT_EQ(d->游戏厅排名加成(1000), "");
    EXPECT_TRUE(日志.contains(log_level::warning, "游戏厅排行榜中没有排名 1000"));
}

}  // namespace
