// The shipped 全表.xlsx as built: clean under the workbook check, and shaped for the first hours of
// play (an affordable start, a climbing ladder, numbers that fit the game's 32-bit counters).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/全表检查.h"
#include "data/数据.h"
#include "framework/行为管理.h"
#include "platform/folders.h"
#include "support/shipped_tables_fixture.h"
#include "support/workbook_maker.h"

namespace {

// Holds the numbers of the built workbook to limits that play depends on. The first test opens the
// file directly and turns each line from the workbook check into a failure of its own. The others
// use the fixture's 表 and walk its dictionaries in row order, so tests that compare neighbouring
// records depend on how the sheets are sorted. Prices are set against the 1000 coins below, and
// sums against the largest 32-bit value.
constexpr std::int64_t 新存档金币 = 1000;
// Kept in 64 bits so it compares directly with 64-bit totals that may lie above it.
constexpr std::int64_t 最大整数 = std::numeric_limits<std::int32_t>::max();

TEST(全表内容, TheBuiltWorkbookPassesTheCheck) {
    const std::string bytes = test_workbooks::read_text(test_workbooks::shipped_workbook());
    ASSERT_FALSE(bytes.empty()) << test_workbooks::shipped_workbook();
    const auto book = engine::open_workbook(std::as_bytes(std::span(bytes.data(), bytes.size())));
    ASSERT_TRUE(book) << book.error;
    EXPECT_EQ(book.book->format(), engine::workbook_format::xlsx);
    for (const auto& line : 检查全表(*book.book, "全表.xlsx")) ADD_FAILURE() << line;
}

// The tables as the game loads them from the built workbook.
using 全表数值 = shipped_tables_test;

TEST_F(全表数值, ANewArcadeCanUpgradeAndExpandAtOnce) {
    const auto& 一号 = *表->设备字典.find(1)->second;
    // 1000 / 10 allows at most 100 coins for the base upgrade of machine 1.
    EXPECT_LE(一号.基础升级价格, 新存档金币 / 10);
    // Starts at the ceiling, so if no second machine of type 1 exists the minimum stays at
    // 2147483647 and the expectation fails.
    std::int64_t 最便宜的第二台 = 最大整数;
    for (const auto& [id, m] : 表->设备字典)
        if (id != 1 && m->主机类型 == 1) 最便宜的第二台 = std::min<std::int64_t>(最便宜的第二台, m->解锁价格);
    EXPECT_LE(最便宜的第二台, 新存档金币);
    EXPECT_LE(表->设施字典.begin()->second->设施价格, 新存档金币);
    std::int64_t 最便宜的员工 = 最大整数;
    for (const auto& [id, s] : 表->员工字典) 最便宜的员工 = std::min<std::int64_t>(最便宜的员工, s->雇佣价格);
    EXPECT_LE(最便宜的员工, 2 * 新存档金币);
}

TEST_F(全表数值, EachHallIsALadderOfDearerBetterMachines) {
    for (int 类型 = 1; 类型 <= 3; ++类型) {
        // Reset for each type, so the first machine of a hall is compared with nothing and prices
        // may drop from one hall to the next.
        const 设备类* 上一台 = nullptr;
        for (const auto& [id, m] : 表->设备字典) {
            if (m->主机类型 != 类型) continue;
            EXPECT_GT(m->每级增加倍率, 1.0f) << m->主机名称;
            EXPECT_GT(m->基础赚速, 0) << m->主机名称;
            EXPECT_GT(m->基础人气, 0) << m->主机名称;
            if (上一台) {
                EXPECT_GT(m->解锁价格, 上一台->解锁价格) << m->主机名称;
                EXPECT_GT(m->基础升级价格, 上一台->基础升级价格) << m->主机名称;
                EXPECT_GT(m->基础赚速, 上一台->基础赚速) << m->主机名称;
            }
            上一台 = m.get();
        }
    }
}

TEST_F(全表数值, EveryPriceAndTheTopEarningSpeedFitTheCoinCounter) {
    std::int64_t 满级赚速 = 0;
    for (const auto& [id, m] : 表->设备字典) {
        // Works on a copy, so raising the level leaves the loaded table as it was.
        设备类 满级 = *m;
        // The last upgrade is bought one level below the top, so its price is read there.
        满级.主机等级 = 设备类::最高等级 - 1;
        EXPECT_LT(满级.升级价格(), 最大整数 / 2) << m->主机名称;  // the last upgrade stays affordable
        EXPECT_GT(满级.升级价格(), 0) << m->主机名称;
        满级.主机等级 = 设备类::最高等级;
        满级赚速 += 满级.赚速();
    }
    for (const auto& [id, f] : 表->设施字典) 满级赚速 += f->设施赚速;
    // 2147483647 / 60 is a little over 35791394, the largest combined speed that passes, with each
    // machine counted once at its top level.
    EXPECT_LT(满级赚速 * 60, 最大整数) << "an hour at the top speed must fit the coins";
}

TEST_F(全表数值, CustomersClimbInPopularityPayAndTaste) {
    const 顾客类* 上一个 = nullptr;
    for (const auto& [id, c] : 表->顾客字典) {
        EXPECT_FALSE(c->顾客名称.empty());
        EXPECT_FALSE(c->顾客介绍.empty()) << c->顾客名称;
        // The first customer has no predecessor. After that each value must rise strictly, so two
        // equal neighbours fail.
        if (上一个) {
            EXPECT_GT(c->解锁人气, 上一个->解锁人气) << c->顾客名称;
            EXPECT_GT(c->单次收益, 上一个->单次收益) << c->顾客名称;
            EXPECT_GT(c->游戏需求值, 上一个->游戏需求值) << c->顾客名称;
        }
        上一个 = c.get();
    }
}

TEST_F(全表数值, EveryGameIsWantedBySomeCustomerAndTheHotOnesAreFree) {
    std::int32_t 最高需求 = 0;
    for (const auto& [id, c] : 表->顾客字典) 最高需求 = std::max(最高需求, c->游戏需求值);
    int 街机游戏 = 0;
    for (const auto& [id, g] : 表->游戏字典) {
        // A game above the highest 游戏需求值 would be out of reach for every customer.
        EXPECT_LE(g->人气值, 最高需求) << g->游戏名称;
        EXPECT_FALSE(g->游戏名称.empty());
        // The && stops early, so the counter moves only on games of type 1 and the check covers
        // the first three of them in sheet order.
        if (g->游戏类型 == 1 && ++街机游戏 <= 3) {
            EXPECT_EQ(g->游戏价格, 0) << g->游戏名称 << " is a first hot game";
        }
    }
}

TEST_F(全表数值, ActivitiesBoostWhileTheyRun) {
    for (const auto& [id, a] : 表->活动字典) {
        EXPECT_GT(a->活动赚速增益, 1.0f) << a->活动名称;
        EXPECT_GT(a->持续时间, 0) << a->活动名称;
        EXPECT_GT(a->活动临时人气, 0) << a->活动名称;
    }
}

}  // namespace
