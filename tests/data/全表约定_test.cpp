// The table contracts: each one broken on its own in the shipped sheets is found, with whether the
// game can still run, and the popularity a new save starts with.
#include "data/全表约定.h"

#include <gtest/gtest.h>

#include <functional>

#include "services/Excel页面配置.h"
#include "support/workbook_maker.h"

namespace {

using test_workbooks::sheet_list;
using test_workbooks::temp_folder;

// The seven tables read from sheets the way the game reads them.
struct 配置表集 {
    // The seven fields have seven different record types, which is what lets 字典<T>() choose a
    // table from the type alone.
    配置字典<设施类> 设施;
    配置字典<顾客类> 顾客;
    配置字典<活动类> 活动;
    配置字典<游戏类> 游戏;
    配置字典<设备类> 设备;
    配置字典<员工类> 员工;
    配置字典<游戏厅排名> 排名;
    // The tables are passed by position, so this order must match the one 配置表引用 expects.
    配置表引用 引用() const { return {设施, 顾客, 活动, 游戏, 设备, 员工, 排名}; }

    template <class T>
    配置字典<T>& 字典() {
        // The branches not taken are discarded at compile time. With a plain if, each would have
        // to return a dictionary of the wrong type and the template would not compile. A type not
        // named here ends up at 排名.
        if constexpr (std::is_same_v<T, 设施类>) return 设施;
        else if constexpr (std::is_same_v<T, 顾客类>) return 顾客;
        else if constexpr (std::is_same_v<T, 活动类>) return 活动;
        else if constexpr (std::is_same_v<T, 游戏类>) return 游戏;
        else if constexpr (std::is_same_v<T, 设备类>) return 设备;
        else if constexpr (std::is_same_v<T, 员工类>) return 员工;
        else return 排名;
    }

    // Writes the sheets to a temporary workbook and reads it back, so the contracts are checked on
    // parsed records and not on the raw text. It throws if the workbook cannot be made, which
    // fails the test instead of checking empty tables.
    explicit 配置表集(const sheet_list& sheets) {
        // Lives until the constructor ends; by then the records are in the dictionaries and the
        // file is no longer needed.
        temp_folder folder;
        const auto file = folder.path() / "全表.xlsx";
        if (!test_workbooks::make(file, sheets)) throw std::runtime_error("workbook not made");
        // The span passed below only views these bytes. Declared before book, they outlive it.
        const std::string bytes = test_workbooks::read_text(file);
        const auto book = engine::open_workbook(std::as_bytes(std::span(bytes.data(), bytes.size())));
        遍历表格注册([&](auto 类型, std::string_view 表名, auto 键) {
            using T = typename decltype(类型)::type;
            auto& 目标 = 字典<T>();
            // 键 points to the key member of T. A later row with the same key replaces the earlier
            // record.
            Excel页面配置::创建<T>([&](std::shared_ptr<T> r) { 目标.insert_or_assign((*r).*键, std::move(r)); })
                .处理(book.book->find_sheet(表名));
        });
    }
};

// This is also the baseline for the 违约 cases: the unedited sheets give no problem, so what those
// cases find comes from their edit.
TEST(全表约定, TheShippedSheetsMeetEveryContract) {
    const 配置表集 表(test_workbooks::real_sheets());
    for (const auto& 问题 : 检查表格约定(表.引用())) ADD_FAILURE() << 问题.工作表 << ": " << 问题.描述;
}

struct 违约例 {
    // Becomes the end of the test's name, so it must be unique and made of ASCII letters, digits
    // or underscores.
    const char* 名称;
    std::function<void(sheet_list&)> 改动;
    const char* 工作表;
    // Matched as a part of the description, so the case need not repeat the whole text.
    const char* 描述片段;
    // True when the game cannot run with the broken table, false when it can go on.
    bool 致命;
};

class 违约 : public testing::TestWithParam<违约例> {};

// Applies one edit to a fresh copy of the shipped sheets and looks for a problem on the expected
// sheet. One edit may break several contracts, so other problems are allowed beside it:
// MachineMissing and MachineNamedTwice both turn vr2 into vr1, and one looks for the missing name,
// the other for the repeated one.
TEST_P(违约, IsFoundOnItsSheet) {
    sheet_list sheets = test_workbooks::real_sheets();
    GetParam().改动(sheets);
    const 配置表集 表(sheets);
    const auto 问题 = 检查表格约定(表.引用());
    const auto 找到 = std::find_if(问题.begin(), 问题.end(), [&](const 约定问题& p) {
        return p.工作表 == GetParam().工作表 && p.描述.find(GetParam().描述片段) != std::string::npos;
    });
    // Must stop the test here, because the next line dereferences 找到.
    ASSERT_NE(找到, 问题.end()) << "problems found: " << 问题.size();
    EXPECT_EQ(找到->致命, GetParam().致命);
}

using test_workbooks::remove_sheet;
using test_workbooks::replace;

INSTANTIATE_TEST_SUITE_P(
    每条, 违约,
    testing::Values(
        违约例{"StaffOutOfOrder", [](auto& s) { replace(s, "员工表", "清洁工", "保洁"); }, "员工表", "第 2 名员工应为 清洁工，实际为 保洁", false},
        违约例{"ThreeStaff", [](auto& s) { replace(s, "员工表", "4\t保安\t4\t300\t80000\n", ""); }, "员工表", "实际有 3 名", true},
        违约例{"FiveStaff", [](auto& s) { test_workbooks::sheet(s, "员工表") += "5\t保洁阿姨\t2\t10\t100\n"; }, "员工表", "实际有 5 名", false},
        违约例{"TwoArcadeGames",
               [](auto& s) {
                   auto& t = test_workbooks::sheet(s, "游戏表");
                   // Keeps the header with its line break and replaces all the rows. Two games are
                   // of type 1 and one of type 2, so the count of arcade games is 2 where 3 are
                   // needed.
                   t = t.substr(0, t.find('\n') + 1) + "1\t弹珠\t1\t0\t4\n2\t飞机\t1\t0\t6\n3\t卡丁车\t2\t0\t8\n";
               },
               "游戏表", "需要至少 3 个街机游戏", true},
        违约例{"GameOfNoKind", [](auto& s) { replace(s, "游戏表", "热血足球\t2", "热血足球\t0"); }, "游戏表", "游戏类型 0 不是 1、2 或 3", true},
        违约例{"MachineOfNoKind", [](auto& s) { replace(s, "游戏主机升级", "vr4\t3", "vr4\t5"); }, "游戏主机升级", "主机类型 5 不是 1、2 或 3", true},
        违约例{"MachineInTheWrongHall", [](auto& s) { replace(s, "游戏主机升级", "主机2\t2", "主机2\t3"); }, "游戏主机升级", "主机2 的主机类型应为 2，实际为 3", false},
        违约例{"MachineNotInTheScene", [](auto& s) { replace(s, "游戏主机升级", "街机6", "街机7"); }, "游戏主机升级", "主机名称 街机7 不是场景中的设备", false},
        违约例{"MachineMissing", [](auto& s) { replace(s, "游戏主机升级", "vr2", "vr1"); }, "游戏主机升级", "缺少场景设备 vr2", false},
        违约例{"MachineNamedTwice", [](auto& s) { replace(s, "游戏主机升级", "vr2", "vr1"); }, "游戏主机升级", "主机名称 vr1 重复", false},
        违约例{"FirstMachineIsNotArcade1", [](auto& s) {
                   // The order matters: 街机1 must give up its name before 街机2 takes it. The other
                   // way round, two rows would be called 街机1 and the next edit could not tell them
                   // apart.
                   replace(s, "游戏主机升级", "\t街机1\t", "\t街机X\t");
                   replace(s, "游戏主机升级", "\t街机2\t", "\t街机1\t");
               }, "游戏主机升级", "主机ID 1 应为 街机1，实际为 街机X", false},
        违约例{"NoMachineOne", [](auto& s) { replace(s, "游戏主机升级", "1\t街机1\t", "17\t街机1\t"); }, "游戏主机升级", "缺少主机ID 1", false},
        违约例{"NoMachines", [](auto& s) { remove_sheet(s, "游戏主机升级"); }, "游戏主机升级", "没有任何设备", false},
        违约例{"RankingGap", [](auto& s) { replace(s, "游戏厅排行榜", "\n50\t", "\n150\t"); }, "游戏厅排行榜", "此处应为 50，实际为 150", true},
        违约例{"RankingRises", [](auto& s) { test_workbooks::replace_row(s, "游戏厅排行榜", "60\t", "60\t999999\t0.2"); }, "游戏厅排行榜", "排名人气值 999999 高于上一名", false},
        违约例{"RankingTooShort", [](auto& s) {
                   auto& t = test_workbooks::sheet(s, "游戏厅排行榜");
                   // The + 1 keeps the line break that ends row 98, so rank 99 and all that
                   // follows is cut and 98 whole rows remain.
                   t = t.substr(0, t.find("\n99\t") + 1);
               }, "游戏厅排行榜", "需要排名 1 到 99，实际只有 98 行", true},
        违约例{"FirstFacilityIsNotTheVendingMachine", [](auto& s) { replace(s, "辅助设施表", "贩卖机", "饮料机"); }, "辅助设施表", "第一个设施应为 贩卖机", false},
        违约例{"NoFacilities", [](auto& s) { remove_sheet(s, "辅助设施表"); }, "辅助设施表", "没有任何设施", true},
        违约例{"NobodyComesToANewArcade", [](auto& s) { replace(s, "顾客表", "1\t小学生\t0\t", "1\t小学生\t5000\t"); }, "顾客表", "解锁不了任何顾客种类", false},
        违约例{"FirstCustomersWantNoFreeGame", [](auto& s) { replace(s, "顾客表", "\t40\t10\n", "\t40\t3\n"); }, "顾客表", "小学生 的游戏需求值 3 低于所有游戏的人气值", false},
        违约例{"FreeGamesAreNotArcadeGames", [](auto& s) {
                   // The edits are in 游戏表, yet the problem is expected on 顾客表, because it concerns
                   // what the first customers want.
                   replace(s, "游戏表", "弹珠大冒险\t1\t0", "弹珠大冒险\t1\t10");
                   replace(s, "游戏表", "像素飞机大战\t1\t0", "像素飞机大战\t1\t10");
                   replace(s, "游戏表", "三国快打\t1\t0", "三国快打\t1\t10");
               }, "顾客表", "新存档解锁的顾客都不想玩免费的街机游戏", false}),
    [](const auto& info) { return std::string(info.param.名称); });

TEST(全表约定, ANewSaveStartsWithMachineOneTheFreeGamesAndWhatTheSheetsMarkAsOn) {
    sheet_list sheets = test_workbooks::real_sheets();
    {
        const 配置表集 表(sheets);
        // Adds up the expected value independently of 新存档人气: the base popularity of machine 1 plus
        // that of each game with price 0.
        std::int32_t 期望 = 表.设备.find(1)->second->基础人气;
        for (const auto& [id, g] : 表.游戏)
            if (g->游戏价格 == 0) 期望 += g->人气值;
        EXPECT_EQ(新存档人气(表.引用()), 期望);
        EXPECT_GT(期望, 0);
    }
    // Staff hired and activities running from the sheet count too; facilities do not.
    replace(sheets, "员工表", "员工ID\t员工名称\t员工类型\t员工人气\t雇佣价格\n", "员工ID\t员工名称\t员工类型\t员工人气\t雇佣价格\t已解锁\n");
    // Only the row of 前台 gets a value in the added 已解锁 column.
    replace(sheets, "员工表", "前台\t1\t20\t1500\n", "前台\t1\t20\t1500\tTRUE\n");
    // Built from a fresh copy, since sheets now carries the edits. The two totals must then differ
    // by exactly the popularity of staff member 1, which is 20.
    const 配置表集 基准(test_workbooks::real_sheets());
    const 配置表集 表(sheets);
    EXPECT_EQ(新存档人气(表.引用()), 新存档人气(基准.引用()) + 表.员工.find(1)->second->员工人气);
}

TEST(全表约定, EmptyTablesAreReportedNotCrashedOn) {
    sheet_list 空;
    // Each sheet exists but has a single header cell and no data rows, so all seven tables come
    // out empty.
    for (const auto& name : test_workbooks::sheet_names()) 空.emplace_back(name, "占位\n");
    const 配置表集 表(空);
    const auto 问题 = 检查表格约定(表.引用());
    EXPECT_FALSE(问题.empty());
    // There is no machine 1 to look up and nothing to add, so the sum must be 0.
    EXPECT_EQ(新存档人气(表.引用()), 0);
    EXPECT_TRUE(std::any_of(问题.begin(), 问题.end(), [](const auto& p) { return p.致命; }));
}

}  // namespace
