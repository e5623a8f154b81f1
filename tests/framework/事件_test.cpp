// 事件: typed chains, callback identity, the mismatch error, removal of the last occurrence, and
// changes made while a trigger runs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/事件.h"
#include "platform/log.h"

namespace {

using engine::log_level;

// A subscriber that records what it was called with.
struct 记录者 {
    // Keeps only a pointer to a vector owned elsewhere, so several recorders can write into one
    // log and the order of entries shows the order of calls. The pointer is used unchecked, so the
    // vector has to outlive the subscriptions.
    std::vector<std::string>* 记录;
    std::string 名字;

    void 无参() { 记录->push_back(名字); }
    void 一参(int a) { 记录->push_back(名字 + ":" + std::to_string(a)); }
    // Has the same signature as 一参 and differs only in the separator, so the identity test can
    // compare two members of one type on one object.
    void 另一参(int a) { 记录->push_back(名字 + "/" + std::to_string(a)); }
    void 文本(const std::string& s) { 记录->push_back(名字 + ":" + s); }
    // Const, so it can be bound through a pointer to a const object. std::to_string prints a float
    // with six decimals, so 0.5f is recorded as "0.500000".
    void 三参(int a, float b, const std::string& c) const {
        记录->push_back(名字 + ":" + std::to_string(a) + "," + std::to_string(b) + "," + c);
    }
};

// A free function has no object through which to reach the fixture's log, so it writes to this
// global one, which SetUp empties.
std::vector<std::string> 全局记录;
void 全局函数(int a) { 全局记录.push_back("全局:" + std::to_string(a)); }

// Subscriptions are reached through static functions and so outlive a single test. The table is
// therefore emptied on both sides of each test.
class 事件测试 : public testing::Test {
protected:
    void SetUp() override {
        事件::清空所有事件();
        全局记录.clear();
    }
    // Runs while 记录, 甲 and 乙 still exist, so no subscription is left pointing at a destroyed
    // recorder.
    void TearDown() override { 事件::清空所有事件(); }

    std::vector<std::string> 记录;
    记录者 甲{&记录, "甲"};
    记录者 乙{&记录, "乙"};
    // Captures from before the test body starts, so the error counts below cover the whole test.
    engine::log_capture log;
};

TEST_F(事件测试, TriggeringAnUnknownNameDoesNothing) {
    事件::触发("无人订阅");
    事件::触发("无人订阅", 1);
    // The explicit type is needed because a bare "x" would be deduced as a character pointer,
    // which is another argument list than std::string.
    事件::触发<std::string>("无人订阅", "x");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(事件::事件是否存在("无人订阅"));
}

TEST_F(事件测试, CallsInSubscriptionOrderAndMismatchCallsNothing) {
    事件::添加("E", 事件::回调(&甲, &记录者::一参));
    事件::添加("E", 事件::回调(&乙, &记录者::一参));
    事件::触发("E");
    EXPECT_TRUE(记录.empty());
    EXPECT_TRUE(log.contains(log_level::error, "事件 E 的委托类型不匹配"));
    事件::触发("E", 7L);  // long is not int
    EXPECT_TRUE(记录.empty());
    // One error comes from the trigger without arguments and one from the long. Each refused
    // trigger logs once, however many subscribers the chain has.
    EXPECT_EQ(log.count(log_level::error), 2u);
    事件::触发("E", 7);
    EXPECT_EQ(记录, (std::vector<std::string>{"甲:7", "乙:7"}));
}

TEST_F(事件测试, AddingAnotherArgumentListIsRefused) {
    // The first subscription fixes the argument list of the name; the refused one below leaves
    // this chain intact and callable.
    事件::添加("E", 事件::回调(&甲, &记录者::一参));
    事件::添加("E", 事件::回调(&乙, &记录者::无参));
    EXPECT_TRUE(log.contains(log_level::error, "事件 E 的委托类型不匹配"));
    事件::触发("E", 1);
    EXPECT_EQ(记录, (std::vector<std::string>{"甲:1"}));
}

TEST_F(事件测试, RemovingAnotherArgumentListIsRefused) {
    事件::添加("E", 事件::回调(&甲, &记录者::一参));
    事件::移除("E", 事件::回调(&甲, &记录者::无参));
    EXPECT_TRUE(log.contains(log_level::error, "事件 E 的委托类型不匹配"));
    EXPECT_TRUE(事件::事件是否存在("E"));
}

TEST_F(事件测试, RemovingTheOnlyCallbackDropsTheName) {
    事件::添加("E", 事件::回调(&甲, &记录者::无参));
    ASSERT_TRUE(事件::事件是否存在("E"));
    事件::移除("E", 事件::回调(&甲, &记录者::无参));
    EXPECT_FALSE(事件::事件是否存在("E"));
    事件::触发("E");
    EXPECT_TRUE(记录.empty());
}

TEST_F(事件测试, RemovingAStrangerLeavesTheChain) {
    事件::添加("E", 事件::回调(&甲, &记录者::无参));
    事件::移除("E", 事件::回调(&乙, &记录者::无参));            // same operation, other object
    事件::移除("E", 事件::回调<>([] {}));                         // a callable never subscribed
    事件::移除("未知", 事件::回调(&甲, &记录者::无参));          // an absent name
    事件::触发("E");
    EXPECT_EQ(记录, (std::vector<std::string>{"甲"}));
    // None of the three removals counts as an error: only a differing argument list is logged, not
    // a missing callback or name.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(事件测试, TwiceSubscribedRunsTwiceAndOneRemovalTakesTheLastOne) {
    事件::添加("E", 事件::回调(&甲, &记录者::一参));
    事件::添加("E", 事件::回调(&乙, &记录者::一参));
    事件::添加("E", 事件::回调(&甲, &记录者::一参));
    事件::触发("E", 1);
    EXPECT_EQ(记录, (std::vector<std::string>{"甲:1", "乙:1", "甲:1"}));
    记录.clear();
    // The chain is 甲, 乙, 甲. Taking the last match leaves 甲, 乙; taking the first would leave 乙, 甲,
    // which the final comparison would catch.
    事件::移除("E", 事件::回调(&甲, &记录者::一参));
    事件::触发("E", 2);
    EXPECT_EQ(记录, (std::vector<std::string>{"甲:2", "乙:2"}));
}

TEST_F(事件测试, ACallbackRemovingItselfLetsTheTriggerFinish) {
    std::vector<std::string> 顺序;
    事件::回调<> 自删([] {});  // replaced below by the callback that names itself
    // The lambda captures 自删 by reference, so when it runs it sees the value assigned here. That
    // value shares its identity with the copy handed to 添加, which is what lets the removal find
    // it.
    自删 = 事件::回调<>([&] {
        顺序.push_back("自删");
        事件::移除("E", 自删);
    });
    事件::添加("E", 自删);
    事件::添加("E", 事件::回调(&甲, &记录者::无参));
    事件::触发("E");
    EXPECT_EQ(顺序, (std::vector<std::string>{"自删"}));
    // 甲 stands after the callback that removed itself and must still be reached in the same
    // trigger.
    EXPECT_EQ(记录, (std::vector<std::string>{"甲"}));
    事件::触发("E");
    EXPECT_EQ(顺序.size(), 1u);
    EXPECT_EQ(记录, (std::vector<std::string>{"甲", "甲"}));
}

TEST_F(事件测试, ACallbackAddedDuringATriggerRunsFromTheNextOne) {
    // Every trigger adds another 乙. The first adds one without running it; the second runs that
    // one and adds a further one that stays silent, hence a single record.
    事件::添加("E", 事件::回调<>([&] { 事件::添加("E", 事件::回调(&乙, &记录者::无参)); }));
    事件::触发("E");
    EXPECT_TRUE(记录.empty());
    事件::触发("E");
    EXPECT_EQ(记录, (std::vector<std::string>{"乙"}));
}

TEST_F(事件测试, CallableIdentityIsSharedByCopiesOnly) {
    int 次数 = 0;
    const 事件::回调<> 计数([&] { ++次数; });
    const 事件::回调<> 副本 = 计数;
    EXPECT_TRUE(计数 == 副本);
    // The lambda text is identical, but this callback is built separately and therefore has its
    // own identity.
    EXPECT_FALSE(计数 == 事件::回调<>([&] { ++次数; }));
    事件::添加("E", 计数);
    事件::移除("E", 副本);
    EXPECT_FALSE(事件::事件是否存在("E"));
}

TEST_F(事件测试, FreeFunctionsAndMemberFunctionsCompareByWhatTheyCall) {
    // Both sides are temporaries built independently. This equality lets a caller subscribe with
    // one 回调 and remove with another, without keeping the first.
    EXPECT_TRUE(事件::回调(&全局函数) == 事件::回调(&全局函数));
    EXPECT_TRUE(事件::回调(&甲, &记录者::一参) == 事件::回调(&甲, &记录者::一参));
    EXPECT_FALSE(事件::回调(&甲, &记录者::一参) == 事件::回调(&乙, &记录者::一参));
    EXPECT_FALSE(事件::回调(&甲, &记录者::一参) == 事件::回调(&甲, &记录者::另一参));
    事件::添加("E", 事件::回调(&全局函数));
    事件::触发("E", 5);
    EXPECT_EQ(全局记录, (std::vector<std::string>{"全局:5"}));
    事件::移除("E", 事件::回调(&全局函数));
    EXPECT_FALSE(事件::事件是否存在("E"));
}

TEST_F(事件测试, EmptyCallbacksAreIgnored) {
    // A typed null pointer is used because a bare nullptr would give the template no object type
    // to deduce. The ignored subscription must not create the name either.
    记录者* 无 = nullptr;
    事件::添加("E", 事件::回调(无, &记录者::无参));
    void (*无函数)(int) = nullptr;
    事件::添加("F", 事件::回调(无函数));
    EXPECT_FALSE(事件::事件是否存在("E"));
    EXPECT_FALSE(事件::事件是否存在("F"));
}

TEST_F(事件测试, TwoAndThreeArguments) {
    // The argument types are spelled out here, while the callbacks built from member functions
    // take theirs from the member pointer.
    事件::添加("二", 事件::回调<int, std::string>([&](int a, const std::string& b) {
        记录.push_back(std::to_string(a) + b);
    }));
    const 记录者& 常 = 甲;
    事件::添加("三", 事件::回调(&常, &记录者::三参));
    事件::触发<int, std::string>("二", 1, "x");
    事件::触发("三", 2, 0.5f, std::string("y"));
    事件::触发("三", 2, 0.5, std::string("y"));  // double is not float
    EXPECT_EQ(记录, (std::vector<std::string>{"1x", "甲:2,0.500000,y"}));
    EXPECT_EQ(log.count(log_level::error), 1u);
}

TEST_F(事件测试, TextArguments) {
    事件::添加("文本", 事件::回调(&甲, &记录者::文本));
    事件::触发<std::string>("文本", "你好");
    EXPECT_EQ(记录, (std::vector<std::string>{"甲:你好"}));
}

TEST_F(事件测试, AThrowingCallbackStopsTheTriggerAndReachesTheCaller) {
    事件::添加("E", 事件::回调(&甲, &记录者::无参));
    事件::添加("E", 事件::回调<>([] { throw std::runtime_error("坏了"); }));
    事件::添加("E", 事件::回调(&乙, &记录者::无参));
    EXPECT_THROW(事件::触发("E"), std::runtime_error);
    EXPECT_EQ(记录, (std::vector<std::string>{"甲"}));
}

TEST_F(事件测试, ClearForgetsEveryName) {
    事件::添加("A", 事件::回调(&甲, &记录者::无参));
    事件::添加("B", 事件::回调(&甲, &记录者::一参));
    事件::清空所有事件();
    EXPECT_FALSE(事件::事件是否存在("A"));
    EXPECT_FALSE(事件::事件是否存在("B"));
    事件::添加("B", 事件::回调(&甲, &记录者::无参));  // the name starts afresh with any argument list
    事件::触发("B");
    EXPECT_EQ(记录, (std::vector<std::string>{"甲"}));
}

TEST_F(事件测试, ConcurrentChangesAreSerialised) {
    constexpr int 线程数 = 8;
    constexpr int 每线程 = 100;
    // Created at full size and never resized, so the address of each element stays valid as a
    // subscriber while the threads run.
    std::vector<记录者> 订阅者(线程数 * 每线程, 记录者{&记录, "x"});
    std::vector<std::thread> 线程;
    for (int t = 0; t < 线程数; ++t) {
        // t is copied because the loop goes on changing it; the rest is shared by reference.
        线程.emplace_back([&, t] {
            for (int i = 0; i < 每线程; ++i) {
                // Each pass gets its own element, for example t = 2 and i = 5 give 205, so a
                // removal can only match the subscriptions made in the same pass.
                auto& 我 = 订阅者[t * 每线程 + i];
                事件::添加("并发", 事件::回调(&我, &记录者::无参));
                事件::添加("并发", 事件::回调(&我, &记录者::无参));
                // Two additions and one removal leave one subscription per pass, so 8 × 100 = 800
                // calls are expected at the end.
                事件::移除("并发", 事件::回调(&我, &记录者::无参));
                (void)事件::事件是否存在("并发");
            }
        });
    }
    // The trigger must wait for the join: the callbacks append to 记录 without a lock, so they may
    // run on one thread only.
    for (auto& t : 线程) t.join();
    事件::触发("并发");
    EXPECT_EQ(记录.size(), static_cast<std::size_t>(线程数 * 每线程));
}

}  // namespace
