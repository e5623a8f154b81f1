// 游戏存档数据: a new save built from a small set of tables, popularity and earning speed, the spawn
// interval (both boosts count as one), the rank with its fallback, the hot games and their redraw,
// and counters that stop at the ends of the int range.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/数值.h"
#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "framework/行为管理.h"
#include "platform/folders.h"
#include "platform/clock.h"
#include "platform/json_form.h"
#include "platform/log.h"
#include "platform/random.h"
#include "support/shipped_tables_fixture.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

// Takes its argument by value and moves it into a new shared record, so a row built on the stack
// by one of the helpers below becomes a separately owned object on each call.
template <class T>
std::shared_ptr<T> 记录(T 值) {
    return std::make_shared<T>(std::move(值));
}

// Leaves the owned flag at the record's default and sets only the price. Ownership in a new save
// therefore has to come from the price, 0 meaning owned, and a test that needs an owned game
// outside a new save sets the flag itself.
std::shared_ptr<游戏类> 游戏(std::int32_t id, std::int32_t 类型, std::int32_t 价格, std::int32_t 人气值) {
    游戏类 g;
    g.游戏ID = id;
    g.游戏名称 = "游戏" + std::to_string(id);
    g.游戏类型 = 类型;
    g.游戏价格 = 价格;
    g.人气值 = 人气值;
    return 记录(g);
}

std::shared_ptr<设备类> 设备(std::int32_t id, std::int32_t 类型, std::int32_t 赚速, std::int32_t 人气) {
    auto m = std::make_shared<设备类>();
    m->主机ID = id;
    m->主机名称 = "设备" + std::to_string(id);
    m->主机类型 = 类型;
    m->主机等级 = 7;  // a table row is copied at level 0 whatever it says
    m->基础赚速 = 赚速;
    m->基础人气 = 人气;
    m->基础升级价格 = 100;
    m->每级增加倍率 = 1.1f;
    return m;
}

std::shared_ptr<员工类> 员工(std::int32_t id, const char* 名称, std::int32_t 人气) {
    员工类 e;
    e.员工ID = id;
    e.员工名称 = 名称;
    e.员工人气 = 人气;
    return 记录(e);
}

std::shared_ptr<顾客类> 顾客(std::int32_t id, std::int32_t 解锁人气) {
    顾客类 c;
    c.顾客id = id;
    c.顾客名称 = "顾客" + std::to_string(id);
    c.解锁人气 = 解锁人气;
    return 记录(c);
}

std::shared_ptr<活动类> 活动(std::int32_t id, float 增益, std::int32_t 人气) {
    活动类 a;
    a.活动ID = id;
    a.活动名称 = "活动" + std::to_string(id);
    a.活动赚速增益 = 增益;
    a.活动临时人气 = 人气;
    a.持续时间 = 60;
    return 记录(a);
}

std::shared_ptr<设施类> 设施(std::int32_t id, std::int32_t 赚速) {
    设施类 f;
    f.设施ID = id;
    f.名称 = "设施" + std::to_string(id);
    f.设施赚速 = 赚速;
    return 记录(f);
}

std::shared_ptr<游戏厅排名> 排名(std::int32_t id, std::int32_t 人气, float 加成) {
    游戏厅排名 r;
    r.排名ID = id;
    r.排名人气值 = 人气;
    r.顾客收益加成 = 加成;
    return 记录(r);
}

// Each test gets a frozen clock and a small table set whose ids, prices and popularity are the
// source of the numbers expected below. Changing one row here shifts several tests at once,
// because a new save's popularity of 19 is summed from these rows.
class 存档 : public world_test {
protected:
    // Declared before the fake clock because members are initialised in declaration order and the
    // clock scope is built from this value.
    const engine::date_time 开始 = *engine::date_time::from_civil({2025, 6, 1, 9, 30, 0, 0}, engine::date_kind::local);
    engine::local_clock::fake_scope 时钟{开始};
    数据* 表 = nullptr;

    void SetUp() override {
        world_test::SetUp();
        // Runs before the singleton is fetched and again in TearDown, so rows that one test adds
        // or erases are not met by the next. The pointer in 表 has to be fetched after this call.
        数据::重新开始();
        {
            // The tables are this fixture's own, whatever a workbook read at start-up may bring.
            const engine::log_capture 静音;
            表 = 数据::单例();
        }
        ASSERT_NE(表, nullptr);
        表->设施字典 = {};
        表->顾客字典 = {};
        表->活动字典 = {};
        表->游戏字典 = {};
        表->设备字典 = {};
        表->员工字典 = {};
        表->游戏厅排名字典 = {};
        // Rows go in one by one because insertion order matters: the save's lists and the hot
        // games are expected to follow it.
        for (auto f : {设施(1, 30), 设施(2, 50)}) 表->设施字典.insert_or_assign(f->设施ID, f);
        for (auto c : {顾客(1, 0), 顾客(2, 40), 顾客(3, 1000)}) 表->顾客字典.insert_or_assign(c->顾客id, c);
        for (auto a : {活动(1, 1.2f, 15), 活动(2, 1.5f, 25)}) 表->活动字典.insert_or_assign(a->活动ID, a);
        // Arcade games 11, 12, 13, 14 (12 and 14 cost coins), a console and a VR game, in sheet order.
        for (auto g : {游戏(11, 1, 0, 5), 游戏(21, 2, 0, 3), 游戏(12, 1, 100, 10), 游戏(13, 1, 0, 7), 游戏(31, 3, 200, 9),
                       游戏(14, 1, 50, 2)})
            表->游戏字典.insert_or_assign(g->游戏ID, g);
        // The kinds come in the order 1, 1, 3, 2 on purpose, so a save that lists its kinds as 1,
        // 2, 3 cannot simply be following the rows.
        for (auto m : {设备(1, 1, 10, 4), 设备(2, 1, 12, 6), 设备(3, 3, 20, 8), 设备(4, 2, 15, 5)})
            表->设备字典.insert_or_assign(m->主机ID, m);
        for (auto e : {员工(1, "前台", 10), 员工(2, "清洁工", 20), 员工(3, "网管", 30), 员工(4, "保安", 40)})
            表->员工字典.insert_or_assign(e->员工ID, e);
        // The thresholds fall from 1000 to 20. The rank lookup takes the first row within reach,
        // so a low threshold placed first would hide the better ranks.
        for (auto r : {排名(1, 1000, 0.3f), 排名(2, 100, 0.2f), 排名(3, 20, 0.1f)})
            表->游戏厅排名字典.insert_or_assign(r->排名ID, r);
    }
    void TearDown() override {
        world_test::TearDown();
        数据::重新开始();
    }

    // The constructor reads the tables as they stand at this call, so a test that adds or erases
    // rows must do so before asking for a save.
    std::shared_ptr<游戏存档数据> 新存档() { return std::make_shared<游戏存档数据>(1, "游戏存档"); }
};

// Takes a pointer to the id member so that one helper serves every record type. It dereferences
// each element, so the list must not hold null.
template <class T>
std::vector<std::int32_t> 编号(const std::vector<std::shared_ptr<T>>& 列表, std::int32_t T::*id) {
    std::vector<std::int32_t> 结果;
    for (const auto& e : 列表) 结果.push_back((*e).*id);
    return 结果;
}

TEST_F(存档, NewSaveScalarsAndCalendar) {
    const auto s = 新存档();
    EXPECT_EQ(s->存档ID, "游戏存档");
    EXPECT_EQ(s->存档类型, 1);
    // The name is the save id, an underscore and the creation time to the second, which is only
    // predictable because the clock is frozen.
    EXPECT_EQ(s->存档名称, "游戏存档_2025-06-01 09:30:00");
    EXPECT_EQ(s->创建时间, 开始);
    EXPECT_TRUE(s->新存档);
    EXPECT_EQ(s->钱, 1000);
    EXPECT_EQ(s->基础人气, 0);
    EXPECT_EQ(s->当前年份, 1);
    EXPECT_EQ(s->当前月份, 1);
    EXPECT_EQ(s->月份计时器, 0.0f);
    EXPECT_EQ(s->月份持续时间, 180.0f);
    EXPECT_TRUE(s->本月事件可领取);
    EXPECT_FALSE(s->本月可额外刷新顾客);
    EXPECT_EQ(s->当前网费倍率, 1.0);
    EXPECT_EQ(s->刷新额外顾客倒计时, 0.0f);
    EXPECT_EQ(s->登录时间, 开始);
    EXPECT_EQ(s->离线时间, 开始);
    EXPECT_EQ(s->前台待领取收益, 0);
    EXPECT_FALSE(s->自动拾取网费);
    EXPECT_FALSE(s->临时加倍顾客刷新速度);
    EXPECT_EQ(s->临时加倍顾客刷新倒计时, 0.0f);
    EXPECT_FALSE(s->永久加倍顾客刷新速度);
    EXPECT_FALSE(s->主机房已解锁);
    EXPECT_FALSE(s->vr房已解锁);
    EXPECT_EQ(s->当前活动, nullptr);
    std::vector<std::pair<std::int32_t, std::string>> 排行;
    // Collected into a vector so that the order of the entries is checked along with their
    // contents.
    for (const auto& [名次, 名称] : s->游戏厅全国排名) 排行.emplace_back(名次, 名称);
    EXPECT_EQ(排行, (std::vector<std::pair<std::int32_t, std::string>>{{1, "简单游戏厅"}, {2, "烤肠游戏厅"}, {3, "蛋糕游戏厅"},
                                                                    {4, "丧尸游戏厅"}, {10, "咩咩游戏厅"}, {50, "咕咕游戏厅"},
                                                                    {99, "呱呱游戏厅"}}));
}

TEST_F(存档, NewSaveCopiesTheTablesInOrder) {
    const auto s = 新存档();
    EXPECT_EQ(编号(s->设施列表, &设施类::设施ID), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(编号(s->顾客列表, &顾客类::顾客id), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(编号(s->活动列表, &活动类::活动ID), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(编号(s->员工列表, &员工类::员工ID), (std::vector<std::int32_t>{1, 2, 3, 4}));

    std::vector<std::int32_t> 键;
    for (const auto& [k, v] : s->游戏字典) 键.push_back(k);
    EXPECT_EQ(键, (std::vector<std::int32_t>{1, 2, 3}));
    键.clear();
    for (const auto& [k, v] : s->设备字典) 键.push_back(k);
    // Kind 3 appears before kind 2 among the machine rows, yet the keys come out as 1, 2, 3.
    EXPECT_EQ(键, (std::vector<std::int32_t>{1, 2, 3}));

    EXPECT_EQ(编号(s->街机游戏列表(), &游戏类::游戏ID), (std::vector<std::int32_t>{11, 12, 13, 14}));
    EXPECT_EQ(编号(s->vr游戏列表(), &游戏类::游戏ID), (std::vector<std::int32_t>{21}));
    EXPECT_EQ(编号(s->主机游戏列表(), &游戏类::游戏ID), (std::vector<std::int32_t>{31}));
    for (const auto& [类型, 列表] : s->游戏字典) {
        // Price decides ownership: 11, 13 and 21 cost 0 and start owned, while 12, 14 and 31 start
        // locked.
        for (const auto& g : 列表) EXPECT_EQ(g->已解锁, g->游戏价格 == 0) << g->游戏ID;
    }

    EXPECT_EQ(编号(s->街机列表(), &设备类::主机ID), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(编号(s->vr列表(), &设备类::主机ID), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(编号(s->主机列表(), &设备类::主机ID), (std::vector<std::int32_t>{3}));
    for (const auto& [类型, 列表] : s->设备字典) {
        // Every table row says level 7, but only machine 1 starts at level 1 and the others start
        // at 0. The level is set while the save is built and not taken over from the row.
        for (const auto& m : 列表) EXPECT_EQ(m->主机等级, m->主机ID == 1 ? 1 : 0) << m->主机ID;
    }
}

// Changes the save's records one kind at a time and checks that the table rows stay as they were.
// A shallow copy would let one playthrough alter the configuration that later saves are built
// from.
TEST_F(存档, NewSaveCopiesShareNothingWithTheTables) {
    const auto s = 新存档();
    const auto& 机器1 = s->街机列表().front();
    EXPECT_NE(机器1, 表->设备字典[1]);
    EXPECT_EQ(机器1->主机名称, "设备1");
    EXPECT_EQ(机器1->词条字典.size(), 8u);
    // Goes one level deeper than the record itself: the affix dictionary must be copied too, or
    // this write would show up in the table.
    机器1->词条字典[词条类型::外设].数值 = 9;
    EXPECT_EQ(表->设备字典[1]->词条字典[词条类型::外设].数值, 0.0f);
    EXPECT_EQ(表->设备字典[1]->主机等级, 7);

    s->设施列表.front()->解锁设施();
    EXPECT_FALSE(表->设施字典[1]->已解锁);
    s->员工列表.front()->已解锁 = true;
    EXPECT_FALSE(表->员工字典[1]->已解锁);
    EXPECT_FALSE(表->游戏字典[11]->已解锁);
    s->活动列表.front()->开启活动();
    EXPECT_FALSE(表->活动字典[1]->已解锁);
    // The left side is a list position and the right side a table key, so index 1 and key 2 are
    // the same customer. Comparing the JSON forms covers all the serialised fields at once.
    EXPECT_EQ(engine::to_json_form(*s->顾客列表[1]), engine::to_json_form(*表->顾客字典[2]));
}

TEST_F(存档, HotGamesAreTheFirstThreeArcadeGamesThemselves) {
    const auto s = 新存档();
    ASSERT_NE(s->本月热门游戏, nullptr);
    ASSERT_EQ(s->本月热门游戏->size(), 3u);
    // Compares pointers, not ids: a hot slot must hold the same object as the arcade list, or the
    // unlock below would reach only one of them.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ((*s->本月热门游戏)[i], s->街机游戏列表()[i]);
    // Buying a hot game marks it owned in both places.
    s->街机游戏列表()[1]->已解锁 = true;
    EXPECT_TRUE((*s->本月热门游戏)[1]->已解锁);
}

TEST_F(存档, HotGameBonusBySlot) {
    const auto s = 新存档();
    EXPECT_EQ(s->热门游戏收益加成(11), 1.0f);
    EXPECT_EQ(s->热门游戏收益加成(12), 0.6f);
    EXPECT_EQ(s->热门游戏收益加成(13), 0.3f);
    EXPECT_EQ(s->热门游戏收益加成(14), 0.0f);
    EXPECT_EQ(s->热门游戏收益加成(21), 0.0f);
    // The first matching slot wins.
    (*s->本月热门游戏)[2] = (*s->本月热门游戏)[0];
    // Game 11 now sits in slots 0 and 2. A search that kept the last match would return 0.3 here.
    EXPECT_EQ(s->热门游戏收益加成(11), 1.0f);
}

// With this fixture the sum is machine 1's 4 at level 1 plus the free games' 5, 3 and 7, which
// makes 19. The priced games 12, 14 and 31 add nothing until they are owned.
TEST_F(存档, NewSavePopularityIsMachineOneAndTheFreeGames) {
    const auto s = 新存档();
    std::int32_t 期望 = 表->设备字典[1]->基础人气;
    for (const auto& [id, g] : 表->游戏字典) {
        if (g->游戏价格 == 0) 期望 += g->人气值;
    }
    EXPECT_EQ(s->人气(), 期望);
    EXPECT_EQ(s->赚钱速度(), 表->设备字典[1]->基础赚速);
}

TEST_F(存档, PopularityAddsMachinesStaffOwnedGamesAndRunningActivities) {
    const auto s = 新存档();
    const std::int32_t 起点 = s->人气();
    s->基础人气 = 100;
    s->员工列表[1]->已解锁 = true;
    s->员工列表[3]->已解锁 = true;
    s->主机游戏列表()[0]->已解锁 = true;
    s->活动列表[1]->开启活动();
    auto& 机器3 = s->主机列表()[0];
    机器3->主机等级 = 2;
    机器3->词条字典[词条类型::灯光].数值 = 0.5f;
    机器3->词条字典[词条类型::装饰].数值 = 100;
    // The additions are base 100, staff 2 and 4 with 20 and 40, game 31 with 9 and activity 2 with
    // 25. Machine 3 gives 2 × 8 × 1.5 = 24 from its level and lighting, plus a flat 100 from
    // decoration. On top of the starting 19 that makes 337.
    EXPECT_EQ(s->人气(), 起点 + 100 + 20 + 40 + 9 + 25 + (24 + 100));
}

// Games under other keys are not counted: popularity reads the three kinds' lists only.
TEST_F(存档, PopularityCountsOnlyTheThreeGameKinds) {
    const auto s = 新存档();
    const std::int32_t 起点 = s->人气();
    auto 外来 = 游戏(99, 4, 0, 500);
    外来->已解锁 = true;
    // Indexing creates the list for key 4, which a new save does not have. The game is owned and
    // worth 500, so counting it would be plain to see.
    s->游戏字典[4].push_back(外来);
    EXPECT_EQ(s->人气(), 起点);
}

// Starts from a default save, so the machine, activities and facilities added here are the only
// sources of income.
TEST(存档赚钱速度, ActivitiesMultiplyMachinesAndFacilitiesAddOnTop) {
    游戏存档数据 s;
    auto m = std::make_shared<设备类>();
    m->主机等级 = 10;
    m->基础赚速 = 10;
    s.设备字典[1].push_back(m);
    s.活动列表 = {活动(1, 1.2f, 0), 活动(2, 1.5f, 0), 活动(3, 9.0f, 0)};
    s.活动列表[0]->已解锁 = true;
    s.活动列表[1]->已解锁 = true;
    // The machine earns 10 × 10 = 100, and the two running activities multiply together: 100 × 1.2
    // × 1.5 = 180. The third, at 9.0, is not running and must be skipped.
    EXPECT_EQ(s.赚钱速度(), 180);
    s.设施列表 = {设施(1, 30), 设施(2, 45)};
    s.设施列表[1]->已解锁 = true;
    // Only the unlocked facility counts, and it is added after the multiplication: 180 + 45 = 225.
    // Multiplying it as well would give 145 × 1.8 = 261.
    EXPECT_EQ(s.赚钱速度(), 225);
    s.活动列表[0]->已解锁 = false;
    s.活动列表[1]->已解锁 = false;
    EXPECT_EQ(s.赚钱速度(), 145);
}

TEST(存档赚钱速度, ThePartMultipliedIsTruncatedInSinglePrecision) {
    游戏存档数据 s;
    auto m = std::make_shared<设备类>();
    m->主机等级 = 1;
    m->基础赚速 = 120;
    s.设备字典[1].push_back(m);
    s.活动列表 = {活动(1, 1.05f, 0)};
    s.活动列表[0]->已解锁 = true;
    EXPECT_EQ(s.赚钱速度(), static_cast<std::int32_t>(1.05f * 120.0f));
    // In exact arithmetic 1.05 × 120 is 126, but the float product falls just short of it and
    // truncation gives 125. Rounding, or working with a double 1.05, would change the player's
    // income by one.
    EXPECT_EQ(s.赚钱速度(), 125);
}

TEST(存档刷新间隔, ByPopularityTierAndBoosts) {
    struct 例 {
        std::int32_t 人气;
        float 无加倍;
        float 加倍;
    };
    // Each tier includes its upper bound: 100 still waits 12 and 101 drops to 11. Every boosted
    // value is a quarter of the plain one plus 0.5, for example 12 / 4 + 0.5 = 3.5. These are
    // exact in binary, so plain equality works.
    const 例 表[] = {
        {0, 12, 3.5f},       {100, 12, 3.5f},      {101, 11, 3.25f},    {500, 11, 3.25f}, {501, 10, 3},
        {1500, 10, 3},       {1501, 9, 2.75f},     {5000, 9, 2.75f},    {5001, 8, 2.5f},  {20000, 8, 2.5f},
        {20001, 7, 2.25f},   {50000, 7, 2.25f},    {50001, 6, 2},       {INT_MAX, 6, 2},
    };
    for (const 例& e : 表) {
        游戏存档数据 s;
        // A default save has no machines, games or staff, so its popularity equals this base value
        // and the tier edges can be hit exactly.
        s.基础人气 = e.人气;
        EXPECT_EQ(s.刷出顾客速度(), e.无加倍) << e.人气;
        s.临时加倍顾客刷新速度 = true;
        EXPECT_EQ(s.刷出顾客速度(), e.加倍) << e.人气;
        s.临时加倍顾客刷新速度 = false;
        s.永久加倍顾客刷新速度 = true;
        EXPECT_EQ(s.刷出顾客速度(), e.加倍) << e.人气;
        // Both boosts are never slower than one.
        s.临时加倍顾客刷新速度 = true;
        EXPECT_EQ(s.刷出顾客速度(), e.加倍) << e.人气;
    }
}

TEST_F(存档, RankIsTheFirstRowWithinReachElseRankHundred) {
    const auto s = 新存档();
    struct 例 {
        std::int32_t 人气;
        std::int32_t 排名ID;
    };
    for (const 例& e : {例{1000, 1}, 例{5000, 1}, 例{999, 2}, 例{100, 2}, 例{99, 3}, 例{20, 3}}) {
        // The bracket is what the save earns apart from the base, 19 here, so subtracting it from
        // the target makes the total land on it: 999 needs a base of 980.
        s->基础人气 = e.人气 - (s->人气() - s->基础人气);
        ASSERT_EQ(s->人气(), e.人气);
        const auto r = s->我的游戏厅排名();
        // Pointer equality: a matched rank is the table's own row, not a copy, so a caller that
        // changed it would change the table.
        EXPECT_EQ(r, 表->游戏厅排名字典[e.排名ID]) << e.人气;
    }
    // One below the lowest threshold of 20, which is where the fallback row takes over.
    s->基础人气 = 19 - (s->人气() - s->基础人气);
    const auto 末位 = s->我的游戏厅排名();
    ASSERT_NE(末位, nullptr);
    EXPECT_EQ(末位->排名ID, 100);
    EXPECT_EQ(末位->排名人气值, 0);
    EXPECT_EQ(末位->顾客收益加成, 0.0f);
    EXPECT_FALSE(表->游戏厅排名字典.contains(100));
    EXPECT_NE(s->我的游戏厅排名(), 末位);  // a new row each time, stored nowhere
}

TEST_F(存档, UnlockedCustomersFollowPopularityInListOrder) {
    const auto s = 新存档();
    s->基础人气 = 40 - (s->人气() - s->基础人气);
    // The unlock threshold is inclusive: at exactly 40 customer 2 is present, and one point less
    // removes it again. At 2039 customer 3, who needs 1000, is in as well.
    EXPECT_EQ(编号(s->已解锁顾客列表(), &顾客类::顾客id), (std::vector<std::int32_t>{1, 2}));
    s->基础人气 -= 1;
    EXPECT_EQ(编号(s->已解锁顾客列表(), &顾客类::顾客id), (std::vector<std::int32_t>{1}));
    s->基础人气 += 2000;
    EXPECT_EQ(编号(s->已解锁顾客列表(), &顾客类::顾客id), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(存档, StaffFlagsByListPosition) {
    const auto s = 新存档();
    // Captures by reference and asks the save again on each call, so the same lambda shows the
    // flags after every change.
    const auto 标志 = [&] {
        return std::vector<bool>{s->前台解锁(), s->清洁工解锁(), s->网管解锁(), s->保安解锁()};
    };
    EXPECT_EQ(标志(), (std::vector<bool>{false, false, false, false}));
    s->员工列表[2]->已解锁 = true;
    EXPECT_EQ(标志(), (std::vector<bool>{false, false, true, false}));
    // A damaged save with fewer staff reads the missing ones as not hired.
    s->员工列表.resize(1);
    // The resize also drops the hired entry at index 2, so that flag must go back to false without
    // reading past the end of the list.
    EXPECT_EQ(标志(), (std::vector<bool>{false, false, false, false}));
}

// A peer's or a hand-edited save may hold null in a list; every panel and actor reads these records.
TEST_F(存档, AMissingRecordIsFoundWhereverTheGameReadsOne) {
    EXPECT_EQ(新存档()->空记录位置(), "");
    // Each case breaks one record and gives the expected path. In a dictionary path the first
    // bracket is the kind and the second the zero-based position, while a plain list has only the
    // position.
    const std::vector<std::pair<std::function<void(游戏存档数据&)>, std::string>> 例 = {
        {[](游戏存档数据& s) { s.设备字典[1][1] = nullptr; }, "设备字典[1][1]"},
        {[](游戏存档数据& s) { s.设备字典[3][0] = nullptr; }, "设备字典[3][0]"},
        {[](游戏存档数据& s) { s.游戏字典[2][0] = nullptr; }, "游戏字典[2][0]"},
        {[](游戏存档数据& s) { s.设施列表[0] = nullptr; }, "设施列表[0]"},
        {[](游戏存档数据& s) { s.顾客列表.back() = nullptr; }, "顾客列表[" + std::to_string(新存档()->顾客列表.size() - 1) + "]"},
        {[](游戏存档数据& s) { s.活动列表[1] = nullptr; }, "活动列表[1]"},
        {[](游戏存档数据& s) { s.员工列表[1] = nullptr; }, "员工列表[1]"},
    };
    for (const auto& [弄坏, 位置] : 例) {
        const auto s = 新存档();
        弄坏(*s);
        EXPECT_EQ(s->空记录位置(), 位置);
    }
    // Empty hot slots, no running activity and missing lists are the game's own states, not holes.
    const auto s = 新存档();
    (*s->本月热门游戏)[1] = nullptr;
    s->设备字典.erase(2);
    s->员工列表.clear();
    // A hot slot is null, the VR machines' key is gone and the staff list is empty, yet the answer
    // is still the empty string that means nothing is missing.
    EXPECT_EQ(s->空记录位置(), "");
}

TEST_F(存档, TimesFollowTheClock) {
    const auto s = 新存档();
    engine::local_clock::advance(90);
    s->更新离线时间();
    // Only the logout time moves at this point. The login time is set by its own call, 30 seconds
    // later, and so ends up 120 seconds after the start.
    EXPECT_EQ(s->离线时间 - 开始, engine::tick_duration(90 * engine::date_time::ticks_per_second));
    EXPECT_EQ(s->登录时间, 开始);
    engine::local_clock::advance(30);
    s->更新登录时间();
    EXPECT_EQ(s->登录时间 - 开始, engine::tick_duration(120 * engine::date_time::ticks_per_second));
    EXPECT_EQ(s->登录时间.kind(), engine::date_kind::local);
}

TEST_F(存档, TableRowsOfAnUnknownKindAreLeftOutWithAnError) {
    表->游戏字典.insert_or_assign(50, 游戏(50, 4, 0, 1));
    表->设备字典.insert_or_assign(9, 设备(9, 0, 1, 1));
    engine::log_capture 日志;
    const auto s = 新存档();
    // One error for each rejected row, the game of kind 4 and the machine of kind 0. The rest of
    // the save is still built, with its 6 games and 4 machines.
    EXPECT_EQ(日志.count(engine::log_level::error), 2u);
    std::size_t 游戏数 = 0, 设备数 = 0;
    for (const auto& [k, v] : s->游戏字典) 游戏数 += v.size();
    for (const auto& [k, v] : s->设备字典) 设备数 += v.size();
    EXPECT_EQ(游戏数, 6u);
    EXPECT_EQ(设备数, 4u);
}

TEST_F(存档, FewerThanThreeArcadeGamesLeaveEmptyHotSlots) {
    表->游戏字典.erase(12);
    表->游戏字典.erase(13);
    表->游戏字典.erase(14);
    engine::log_capture 日志;
    const auto s = 新存档();
    // Two slots stay empty but only one error is logged, so the message is per save and not per
    // slot.
    EXPECT_EQ(日志.count(engine::log_level::error), 1u);
    ASSERT_EQ(s->本月热门游戏->size(), 3u);
    EXPECT_EQ((*s->本月热门游戏)[0]->游戏ID, 11);
    EXPECT_EQ((*s->本月热门游戏)[1], nullptr);
    // Id 0 belongs to no game here. The lookup has to pass over the null slots without
    // dereferencing them or taking them for a match.
    EXPECT_EQ(s->热门游戏收益加成(0), 0.0f);
    s->更新本月热门游戏();  // never touches a missing record
}

// --- the monthly redraw ---

std::vector<std::shared_ptr<游戏类>> 热门(const 游戏存档数据& s) { return *s.本月热门游戏; }

// The save owns just 11, 15 and 16, and all three are already hot. A successful roll then finds no
// candidate, and the slot must keep its game without logging a change.
TEST_F(存档, RedrawWithExactlyThreeGamesNeverChanges) {
    for (std::int32_t id : {12, 13, 14, 21, 31}) 表->游戏字典.erase(id);
    表->游戏字典.insert_or_assign(15, 游戏(15, 1, 0, 1));
    表->游戏字典.insert_or_assign(16, 游戏(16, 1, 0, 1));
    const auto s = 新存档();
    const auto 之前 = 热门(*s);
    engine::seed_random(3);
    engine::log_capture 日志;
    for (int 月 = 0; 月 < 200; ++月) s->更新本月热门游戏();
    EXPECT_EQ(热门(*s), 之前);
    EXPECT_TRUE(日志.lines().empty());
}

TEST_F(存档, RedrawKeepsThreeDistinctGamesOfTheSaveAndLogsEachChange) {
    const auto s = 新存档();
    // Gathers the games of every kind, because a redraw may bring in console and VR games as well
    // as arcade ones.
    std::set<游戏类*> 存档游戏;
    for (const auto& [k, 列表] : s->游戏字典) {
        for (const auto& g : 列表) 存档游戏.insert(g.get());
    }
    engine::seed_random(17);
    std::vector<int> 变化(3, 0);
    const int 月数 = 20000;
    for (int 月 = 0; 月 < 月数; ++月) {
        // A copy is needed, since the redraw may change the save's own vector in place and the
        // comparison below needs the earlier games.
        const auto 之前 = 热门(*s);
        engine::log_capture 日志;
        s->更新本月热门游戏();
        const auto 之后 = 热门(*s);
        ASSERT_EQ(之后.size(), 3u);
        ASSERT_EQ(std::set<游戏类*>({之后[0].get(), 之后[1].get(), 之后[2].get()}).size(), 3u);
        std::vector<std::string> 期望日志;
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(存档游戏.count(之后[i].get()));
            if (之后[i] == 之前[i]) continue;
            ++变化[i];
            期望日志.push_back("热门游戏第" + std::to_string(i + 1) + "位替换：" + 之后[i]->游戏名称 + " 上榜，" +
                               之前[i]->游戏名称 + " 被替换");
        }
        std::vector<std::string> 实际日志;
        for (const auto& line : 日志.lines()) 实际日志.push_back(line.text);
        // Exact equality checks the wording, the slot order and that an unchanged slot logs
        // nothing.
        ASSERT_EQ(实际日志, 期望日志);
    }
    // A slot changes exactly when its percent roll succeeds (its own game is never a candidate); the
    // roll draws from 0 to 100 inclusive, so 11, 21 and 51 chances in 101.
    EXPECT_NEAR(变化[0] / double(月数), 11.0 / 101, 0.01);
    EXPECT_NEAR(变化[1] / double(月数), 21.0 / 101, 0.015);
    EXPECT_NEAR(变化[2] / double(月数), 51.0 / 101, 0.015);
}

TEST_F(存档, RedrawIsReproducibleWithASeed) {
    const auto 抽 = [&](std::uint32_t 种子) {
        // The save is built before seeding, so the sequence depends only on the redraws. Each run
        // also starts from the same hot games, without which equal seeds could still give
        // different ids.
        const auto s = 新存档();
        engine::seed_random(种子);
        const engine::log_capture 静音;
        std::vector<std::int32_t> 序列;
        for (int 月 = 0; 月 < 50; ++月) {
            s->更新本月热门游戏();
            for (const auto& g : 热门(*s)) 序列.push_back(g->游戏ID);
        }
        return 序列;
    };
    EXPECT_EQ(抽(8), 抽(8));
    EXPECT_NE(抽(8), 抽(9));
}

// --- counters and the record's shape ---

TEST_F(存档, CountersStopAtTheEndsOfTheIntRange) {
    const auto s = 新存档();
    s->钱 = INT_MAX - 10;
    饱和累加(s->钱, 25);
    EXPECT_EQ(s->钱, INT_MAX);
    饱和累加(s->钱, -100);
    // The surplus cut off at the limit is not remembered: the subtraction starts from INT_MAX, not
    // from the larger sum that would have been reached.
    EXPECT_EQ(s->钱, INT_MAX - 100);
    s->前台待领取收益 = INT_MAX;
    饱和累加(s->前台待领取收益, s->赚钱速度());
    EXPECT_EQ(s->前台待领取收益, INT_MAX);
    s->基础人气 = INT_MAX;
    // The other sources still add 19 to a base that is already at the limit, so the sum itself has
    // to saturate, not only the stored counters.
    EXPECT_EQ(s->人气(), INT_MAX);
}

TEST(存档字段, TableListsTheBaseFieldsThenEveryOwnFieldInOrder) {
    std::vector<std::string> 名称;
    engine::for_each_field<游戏存档数据>([&](const auto& f) { 名称.emplace_back(f.name); });
    // Names and order are compared exactly, so adding, renaming or moving a field in the table
    // means changing this list too.
    EXPECT_EQ(名称, (std::vector<std::string>{
                        "存档ID", "存档名称", "创建时间", "最后保存时间", "存档类型", "新存档", "钱", "基础人气", "设备字典",
                        "游戏字典", "设施列表", "顾客列表", "活动列表", "员工列表", "本月热门游戏", "当前活动", "游戏厅全国排名",
                        "登录时间", "离线时间", "前台待领取收益", "自动拾取网费", "临时加倍顾客刷新速度",
                        "临时加倍顾客刷新倒计时", "永久加倍顾客刷新速度", "当前年份", "当前月份", "月份计时器", "月份持续时间",
                        "本月事件可领取", "本月可额外刷新顾客", "当前网费倍率", "刷新额外顾客倒计时", "主机房已解锁",
                        "vr房已解锁"}));
}

TEST_F(存档, JsonFormRoundTripKeepsTheSave) {
    const auto s = 新存档();
    const engine::log_capture 静音;
    s->街机列表()[0]->升级();
    // The second upgrade takes machine 1 from level 2 to 3, where an offer appears, so the round
    // trip also covers a filled offer array.
    s->街机列表()[0]->升级();
    游戏存档数据 读回;
    engine::from_json_form(engine::to_json_form(*s), 读回);
    EXPECT_EQ(engine::to_json_form(读回), engine::to_json_form(*s));
}

// --- a new save from the shipped workbook ---

using 全表存档 = shipped_tables_test;

TEST_F(全表存档, ANewSaveFromTheShippedTables) {
    engine::log_capture 日志;
    const 游戏存档数据 s(1, "游戏存档");
    EXPECT_EQ(日志.count(engine::log_level::error), 0u);
    EXPECT_EQ(日志.count(engine::log_level::warning), 0u);

    std::size_t 设备数 = 0;
    for (const auto& [类型, 列表] : s.设备字典) {
        for (const auto& m : 列表) {
            ++设备数;
            EXPECT_EQ(m->主机类型, 类型);
            EXPECT_EQ(m->主机等级, m->主机ID == 1 ? 1 : 0) << m->主机名称;
        }
    }
    // Equal counts show that no shipped machine row was left out for having an unknown kind.
    EXPECT_EQ(设备数, 表->设备字典.size());
    EXPECT_EQ(s.员工列表.size(), 4u);

    std::vector<std::int32_t> 前三街机;
    std::int32_t 期望人气 = 表->设备字典.find(1)->second->基础人气;
    for (const auto& [id, g] : 表->游戏字典) {
        // Works out the expected hot games from the workbook itself, the first three of kind 1 in
        // table order, so the test holds when the shipped data changes.
        if (g->游戏类型 == 1 && 前三街机.size() < 3) 前三街机.push_back(id);
        if (g->游戏价格 == 0) 期望人气 += g->人气值;
    }
    EXPECT_EQ(编号(*s.本月热门游戏, &游戏类::游戏ID), 前三街机);
    EXPECT_EQ(s.人气(), 期望人气);
    EXPECT_EQ(s.赚钱速度(), 表->设备字典.find(1)->second->基础赚速);
}

}  // namespace
