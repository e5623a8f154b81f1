// The configuration records: field tables in declaration order (they are part of the save format)
// and their operations and texts.
#include <gtest/gtest.h>

#include "data/员工类.h"
#include "data/设施类.h"
#include "data/活动类.h"
#include "data/游戏厅排名.h"
#include "data/游戏类.h"
#include "data/顾客类.h"
#include "support/case_name.h"

namespace {

// Visits the field table of T and gathers the names in table order. The views copy no text, so the
// names must outlive the returned vector.
template <class T>
std::vector<std::string_view> 字段名() {
    std::vector<std::string_view> 名;
    engine::for_each_field<T>([&](const auto& f) { 名.push_back(f.name); });
    return 名;
}

using 名单 = std::vector<std::string_view>;

TEST(配置记录, FieldTablesFollowDeclarationOrder) {
    EXPECT_EQ(字段名<设施类>(), (名单{"设施ID", "名称", "设施价格", "设施赚速", "已解锁"}));
    EXPECT_EQ(字段名<顾客类>(), (名单{"顾客id", "顾客名称", "解锁人气", "顾客介绍", "单次收益", "游戏需求值"}));
    EXPECT_EQ(字段名<活动类>(),
              (名单{"活动ID", "活动名称", "活动赚速增益", "活动临时人气", "举办价格", "持续时间", "已解锁", "倒计时"}));
    EXPECT_EQ(字段名<游戏类>(), (名单{"游戏ID", "游戏名称", "游戏类型", "游戏价格", "人气值", "已解锁"}));
    EXPECT_EQ(字段名<员工类>(), (名单{"员工ID", "员工名称", "员工类型", "员工人气", "雇佣价格", "已解锁"}));
    EXPECT_EQ(字段名<游戏厅排名>(), (名单{"排名ID", "排名人气值", "顾客收益加成"}));
}

TEST(配置记录, FieldTablesPointAtTheirOwnMembers) {
    活动类 活动;
    int 位置 = 0;
    // Numbers the integer fields in visiting order through their member pointers. A table entry
    // pointing at another field's member would leave a wrong number in one of them.
    engine::for_each_field<活动类>([&](const auto& f) {
        using M = typename std::decay_t<decltype(f)>::member_type;
        // The check is made at compile time, so text, float and bool fields are passed over
        // without using up a number. That leaves four fields, numbered 1 to 4.
        if constexpr (std::is_same_v<M, std::int32_t>) 活动.*(f.pointer) = ++位置;
    });
    EXPECT_EQ(活动.活动ID, 1);
    EXPECT_EQ(活动.活动临时人气, 2);
    EXPECT_EQ(活动.举办价格, 3);
    EXPECT_EQ(活动.持续时间, 4);
}

TEST(配置记录, NewRecordsHoldDefaults) {
    const 设施类 设施;
    EXPECT_EQ(设施.设施ID, 0);
    EXPECT_TRUE(设施.名称.empty());
    EXPECT_FALSE(设施.已解锁);
    const 活动类 活动;
    EXPECT_EQ(活动.活动赚速增益, 0.0f);
    EXPECT_EQ(活动.倒计时, 0.0f);
}

TEST(配置记录, BuyingAFacilityOwnsItAndItsGainReadsPerMinute) {
    设施类 设施;
    设施.设施赚速 = 25;
    EXPECT_EQ(设施.增益文本(), "赚速+25/分钟");
    设施.解锁设施();
    EXPECT_TRUE(设施.已解锁);
}

struct 倒计时例 {
    int 持续时间;
    const char* 文本;
};

class 活动倒计时 : public testing::TestWithParam<倒计时例> {};

TEST_P(活动倒计时, StartingRunsItForItsDuration) {
    活动类 活动;
    活动.持续时间 = GetParam().持续时间;
    活动.开启活动();
    EXPECT_TRUE(活动.已解锁);
    // The duration is a whole number while the countdown is a float, so that it can run down by
    // parts of a second.
    EXPECT_EQ(活动.倒计时, static_cast<float>(GetParam().持续时间));
    EXPECT_EQ(活动.倒计时文本(), GetParam().文本);
}

// Hours appear only from 3600 seconds on: 3599 still reads 59:59. 5025 is 3600 + 23 * 60 + 45,
// hence 01:23:45.
INSTANTIATE_TEST_SUITE_P(时长, 活动倒计时,
                         testing::Values(倒计时例{300, "05:00"}, 倒计时例{59, "00:59"}, 倒计时例{3599, "59:59"},
                                         倒计时例{3600, "01:00:00"}, 倒计时例{5025, "01:23:45"}, 倒计时例{0, "00:00"}),
    [](const auto& info) { return case_name({case_word(info.param.持续时间)}); });

TEST(配置记录, ACountdownPartWayShowsWhatIsLeft) {
    活动类 活动;
    活动.持续时间 = 600;
    活动.开启活动();
    活动.倒计时 -= 75.5f;
    // 600 - 75.5 leaves 524.5 seconds. The half is dropped, and 524 is 8 * 60 + 44.
    EXPECT_EQ(活动.倒计时文本(), "08:44");
}

}  // namespace
