// Queued customers all stand on the entrance waypoint; each one's picture steps aside by its place in
// the queue so that every customer and its wish bubble can be seen, and glides back as the queue
// moves up. The customer objects stay where the rules put them.
#include <string>
#include <vector>

#include "simulation/排队站位.h"
#include "simulation/顾客.h"
#include "游戏夹具.h"

namespace {

class 排队 : public 游戏夹具 {
protected:
    static engine::vec2 位置(const engine::ref<顾客>& c, const std::string& 子名) {
        for (auto* 子 : c->object().children())
            if (子->name() == 子名) return 子->rect()->anchored_position;
        ADD_FAILURE() << "no child " << 子名;
        return {};
    }
    static engine::vec2 原位(const std::string& 子名) {
        return 子名 == "想玩气泡" ? engine::vec2{0, 175} : 子名 == "生气气泡" ? engine::vec2{0, 160} : engine::vec2{};
    }
    void 期望站在(const engine::ref<顾客>& c, engine::vec2 偏移, const char* 谁) {
        ASSERT_TRUE(c) << 谁;
        EXPECT_EQ(c->object().rect()->anchored_position, (engine::vec2{0, 0})) << 谁 << " itself stays on its waypoint";
        for (const char* 子名 : {"角色", "想玩气泡", "生气气泡", "点击区域"}) {
            const engine::vec2 p = 位置(c, 子名), want = 原位(子名) + 偏移;
            EXPECT_NEAR(p.x, want.x, 0.01f) << 谁 << " " << 子名;
            EXPECT_NEAR(p.y, want.y, 0.01f) << 谁 << " " << 子名;
        }
    }
};

}  // namespace

TEST(排队站位表, FirstOnTheWaypointThenAlongTheWallClosingUpWhenLong) {
    struct row {
        int 位置, 人数;
        engine::vec2 偏移;
    };
    const row rows[] = {{0, 1, {0, 0}}, {1, 2, {-118, 0}}, {4, 5, {-472, 0}}, {0, 9, {0, 0}}, {8, 9, {-472, 0}},
                        {4, 9, {-236, 0}}};
    for (const auto& r : rows) {
        const engine::vec2 got = 排队站位::站位(r.位置, r.人数);
        EXPECT_FLOAT_EQ(got.x, r.偏移.x) << r.位置 << " of " << r.人数;
        EXPECT_FLOAT_EQ(got.y, r.偏移.y) << r.位置 << " of " << r.人数;
    }
}

TEST_F(排队, EachQueuedCustomerStandsAtItsPlaceAndMovesUpWithTheQueue) {
    开始();
    for (int i = 0; i < 4; ++i) 场景->刷新顾客();
    const std::vector<engine::ref<顾客>> 顾客们(场景->待上机顾客列表.begin(), 场景->待上机顾客列表.end());
    ASSERT_EQ(顾客们.size(), 4u);
    过(frame);  // the first is called to the desk; three wait
    ASSERT_EQ(场景->当前等待上机顾客, 顾客们[0]);
    过(1.5f);
    期望站在(顾客们[0], {0, 0}, "the customer at the desk");
    期望站在(顾客们[1], 排队站位::站位(0, 3), "the first in the queue");
    期望站在(顾客们[2], 排队站位::站位(1, 3), "the second");
    期望站在(顾客们[3], 排队站位::站位(2, 3), "the third");
    EXPECT_EQ(顾客们[1]->当前所在点位, "0");
    EXPECT_EQ(顾客们[3]->object().parent(), 顾客们[1]->object().parent()) << "all on the entrance waypoint";

    // The desk customer goes to a machine; the next steps up to the desk and the others move up,
    // gliding rather than jumping.
    按下按钮(顾客们[0]->object(), "点击区域");
    过(frame);
    ASSERT_EQ(场景->当前等待上机顾客, 顾客们[1]);
    const float 一帧 = 排队站位::移动速度 * frame;
    EXPECT_NEAR(位置(顾客们[3], "角色").x, 排队站位::站位(2, 3).x + 一帧, 0.5f);
    过(1.5f);
    期望站在(顾客们[2], 排队站位::站位(0, 2), "the new first");
    期望站在(顾客们[3], 排队站位::站位(1, 2), "the new second");
    期望站在(顾客们[1], {0, 0}, "the new desk customer");
}
