// Deep copies of records, and 方法's forwards into the scheduler.
#include <memory>
#include <string>
#include <vector>

#include "framework/行为管理.h"
#include "platform/log.h"
#include "services/方法.h"
#include "support/world_fixture.h"

namespace {

// A record held by pointer inside 记录, so the tests can tell a copied pointee from a shared
// pointer.
struct 子记录 {
    static constexpr std::string_view type_name = "子记录";
    int 值 = 0;
    static constexpr auto fields = std::tuple{engine::field("值", &子记录::值)};
};

struct 记录 {
    static constexpr std::string_view type_name = "记录";
    int 编号 = 0;
    float 倍率 = 0;
    std::string 名称;
    std::vector<int> 列表;
    std::shared_ptr<子记录> 子;
    engine::ordered_map<int, std::shared_ptr<子记录>> 字典;
    engine::date_time 时间;
    static constexpr auto fields = std::tuple{
        engine::field("编号", &记录::编号), engine::field("倍率", &记录::倍率), engine::field("名称", &记录::名称),
        engine::field("列表", &记录::列表), engine::field("子", &记录::子), engine::field("字典", &记录::字典),
        engine::field("时间", &记录::时间)};
};

// 编号, 倍率, 名称, 列表, 子 and 字典 get values other than their defaults, so one that a copy left out would
// fail a check instead of matching by chance.
std::shared_ptr<记录> 样本() {
    auto r = std::make_shared<记录>();
    r->编号 = 7;
    r->倍率 = 0.1f;
    r->名称 = "街机1";
    r->列表 = {1, 2, 3};
    r->子 = std::make_shared<子记录>(子记录{5});
    r->字典[3] = std::make_shared<子记录>(子记录{9});
    r->时间 = engine::date_time(638529120000000000, engine::date_kind::local);
    return r;
}

}  // namespace

TEST(深拷贝, CopySharesNothingWithTheSource) {
    auto 源 = 样本();
    auto 副本 = 方法::深拷贝(源);
    ASSERT_TRUE(副本);
    EXPECT_EQ(副本->编号, 7);
    EXPECT_EQ(副本->倍率, 0.1f);
    EXPECT_EQ(副本->名称, "街机1");
    EXPECT_EQ(副本->时间.ticks(), 源->时间.ticks());
    EXPECT_EQ(副本->时间.kind(), engine::date_kind::local);
    // The copy is changed in its list, its sub-record and a dictionary value, and then the source
    // is read: still 3 elements, 5 and 9. A shared pointer would show up here as 50 or 90.
    副本->列表.push_back(4);
    副本->子->值 = 50;
    副本->字典[3]->值 = 90;
    EXPECT_EQ(源->列表.size(), 3u);
    EXPECT_EQ(源->子->值, 5);
    EXPECT_EQ(源->字典[3]->值, 9);
}

TEST(深拷贝, NothingGivesNothingAndValuesComeBackAsThey_are) {
    EXPECT_EQ(方法::深拷贝(std::shared_ptr<记录>{}), nullptr);
    EXPECT_EQ(方法::深拷贝(42), 42);
}

TEST(深拷贝, ReflectionCopyKeepsSubRecordsShared) {
    auto 源 = 样本();
    // Here the new record points at the same 子 as the source, so a write through 副本->子 would also
    // change 源.
    auto 副本 = 方法::反射深拷贝(源);
    EXPECT_EQ(副本->子, 源->子);
    EXPECT_EQ(副本->名称, "街机1");
}

using 调度转发 = world_test;

TEST_F(调度转发, DelayedCallAndRoutineReachTheScheduler) {
    // Called at both ends, so routines left by another test do not count here and none started
    // here outlive the test.
    行为管理::重新开始();
    int 次数 = 0;
    const std::string id = 方法::延时调用([&] { ++次数; }, 0.5f);
    EXPECT_TRUE(方法::协程是否运行中(id));
    // One second is past the 0.5 second delay, so the call has run exactly once and its id no
    // longer counts as running.
    run_seconds(1);
    EXPECT_EQ(次数, 1);
    EXPECT_FALSE(方法::协程是否运行中(id));
    // The lambda captures nothing, which matters because the closure object is gone after this
    // statement while the routine lives on. The 10 second wait keeps it suspended, so closing it
    // by name finds it and returns true.
    const std::string 名 = 方法::开启携程([]() -> engine::routine { co_await engine::wait_seconds{10}; }());
    EXPECT_TRUE(方法::关闭协程(名));
    行为管理::重新开始();
}
