// The waypoint graph: dictionary orders, the breadth-first routes, the fixed customer routes and the
// random choice of a spot, on a scene holding exactly the 81 waypoints.
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/random.h"
#include "simulation/游戏场景.h"
#include "support/world_fixture.h"

namespace {

// Both ends are included: 编号(0, 19) gives twenty names.
std::vector<std::string> 编号(int 起, int 止) {
    std::vector<std::string> 名;
    for (int i = 起; i <= 止; ++i) 名.push_back(std::to_string(i));
    return 名;
}

// Machine names count from 1, so 加前缀("vr", 4) gives vr1 to vr4.
std::vector<std::string> 加前缀(const std::string& 前缀, int 个数) {
    std::vector<std::string> 名;
    for (int i = 1; i <= 个数; ++i) 名.push_back(前缀 + std::to_string(i));
    return 名;
}

// The order the graph is written in: the arcade part, the VR part, the console part.
std::vector<std::string> 全部点位() {
    std::vector<std::string> 名;
    // The segments add up to 20 + 6 + 16 + 4 + 29 + 6 = 81 names, 65 of them numbered waypoints
    // and 16 machines.
    for (const auto& 段 : {编号(0, 19), 加前缀("街机", 6), 编号(20, 35), 加前缀("vr", 4), 编号(36, 64),
                           加前缀("主机", 6)})
        名.insert(名.end(), 段.begin(), 段.end());
    return 名;
}

std::vector<std::string> 名称(const 点位列表& 列表) {
    std::vector<std::string> 名;
    for (const auto& 点 : 列表) 名.push_back(点 ? 点->name() : "<none>");
    return 名;
}

// Collects the keys in the order the dictionary yields them, so comparing the result also checks
// that order.
template <class 字典>
std::vector<std::string> 键(const 字典& d) {
    std::vector<std::string> 名;
    for (const auto& [k, v] : d) 名.push_back(k);
    return 名;
}

// Builds the smallest scene the graph needs, one bare object for each waypoint under 大厅, without
// workbook, save or customers.
class 路径 : public world_test {
protected:
    游戏场景* 场景 = nullptr;

    void SetUp() override {
        world_test::SetUp();
        // A fixed seed makes the random draws the same in every run.
        engine::seed_random(7);
        auto* 根 = w.create_object("游戏场景", nullptr, true);
        auto* 大厅 = w.create_object("大厅", 根, true);
        for (const std::string& 名 : 全部点位()) w.create_object(名, 大厅, true);
        根->attach_quietly(std::make_unique<游戏场景>());
        w.wake(*根);
        场景 = 根->get_component<游戏场景>();
        // Comes last because it looks the waypoints up by name; those that do not exist by then
        // are left out.
        场景->初始化路径();
    }
};

// One expected route, with both its start and its end in the list.
struct 最短路径例 {
    std::string 起点, 终点;
    std::vector<std::string> 路径;
};

}  // namespace

TEST_F(路径, DictionariesKeepTheGraphsOrderAndTheSpotsAreTheNumberedWaypoints) {
    EXPECT_EQ(键(场景->路径连接关系字典), 全部点位());
    EXPECT_EQ(键(场景->路径字典), 全部点位());
    EXPECT_EQ(键(场景->不包括设备的点位字典), 编号(0, 64));
    for (const auto& [名, 对象] : 场景->路径字典) EXPECT_EQ(对象->name(), 名);
    // The first and last entries are spot checks that the neighbours, and not just the keys, are
    // in place and in order.
    EXPECT_EQ(场景->路径连接关系字典.find("0")->second, (std::vector<std::string>{"1", "5"}));
    EXPECT_EQ(场景->路径连接关系字典.find("主机6")->second, (std::vector<std::string>{"58", "59"}));
}

TEST_F(路径, BuildingTheGraphAgainGivesTheSameDictionaries) {
    // A copy, since the second build works on the member itself. Comparing the neighbours
    // afterwards shows that none were added twice.
    const auto 图 = 场景->路径连接关系字典;
    场景->初始化路径();
    EXPECT_EQ(键(场景->路径连接关系字典), 键(图));
    for (const auto& [名, 邻居] : 图) EXPECT_EQ(场景->路径连接关系字典.find(名)->second, 邻居) << 名;
    EXPECT_EQ(键(场景->路径字典), 全部点位());
    EXPECT_EQ(键(场景->不包括设备的点位字典), 编号(0, 64));
}

TEST_F(路径, BreadthFirstSearchFindsTheListedRoutes) {
    // Links run one way: 4 leads straight to 2, but from 2 the way to 4 goes through 1. A route
    // from a point to itself is that single point.
    const std::vector<最短路径例> 例 = {
        {"0", "64", {"0", "5", "36", "40", "64"}},
        {"0", "18", {"0", "5", "19", "18"}},
        {"2", "4", {"2", "1", "4"}},  // no link from 2 to 4
        {"4", "2", {"4", "2"}},
        {"1", "主机6", {"1", "5", "36", "38", "58", "主机6"}},
        {"20", "街机1", {"20", "4", "6", "7", "街机1"}},
        {"街机1", "0", {"街机1", "7", "12", "5", "0"}},
        {"5", "5", {"5"}},
        {"17", "10", {"17", "10"}},
        {"10", "17", {"10", "2", "17"}},
        {"19", "12", {"19", "12"}},
    };
    for (const auto& c : 例) {
        EXPECT_EQ(场景->寻找最短路径(c.起点, c.终点), c.路径) << c.起点 << " → " << c.终点;
        // The same search again, this time returning the scene objects, which must match the names
        // step for step.
        EXPECT_EQ(名称(场景->计算最短路径(c.起点, c.终点)), c.路径) << c.起点 << " → " << c.终点;
    }
}

// Tries all 65 × 81 pairs of a numbered start and any target, so no link may lead through a
// machine on the way elsewhere.
TEST_F(路径, AMachineIsOnlyEverTheLastStepOfARoute) {
    for (const std::string& 起 : 编号(0, 64)) {
        for (const std::string& 终 : 全部点位()) {
            const auto 路 = 场景->寻找最短路径(起, 终);
            ASSERT_FALSE(路.empty()) << 起 << " → " << 终;
            EXPECT_EQ(路.front(), 起);
            EXPECT_EQ(路.back(), 终);
            // Looks only at the steps between the two ends; routes of one or two points have none.
            for (std::size_t i = 1; i + 1 < 路.size(); ++i)
                EXPECT_EQ(路[i].find_first_not_of("0123456789"), std::string::npos) << 起 << " → " << 终;
        }
    }
}

TEST_F(路径, NamesOutsideTheGraphGiveNoRoute) {
    // 大厅 exists in the scene but is no waypoint, so even the route from it to itself is empty,
    // unlike the one from 5 to 5.
    for (const auto& [起, 终] : std::vector<std::pair<std::string, std::string>>{{"65", "0"}, {"0", "65"}, {"", "1"},
                                                                                  {"大厅", "大厅"}}) {
        EXPECT_TRUE(场景->寻找最短路径(起, 终).empty()) << 起 << " → " << 终;
        EXPECT_TRUE(场景->计算最短路径(起, 终).empty());
    }
}

TEST_F(路径, CustomersWalkTheFixedRoutesToAndFromTheMachines) {
    // The way up leaves out the entrance and ends at the machine; the way out leaves out the
    // machine and ends at the entrance, 0.
    EXPECT_EQ(名称(场景->计算上机路径("vr3")), (std::vector<std::string>{"2", "4", "20", "30", "27", "vr3"}));
    EXPECT_EQ(名称(场景->计算上机路径("街机1")), (std::vector<std::string>{"2", "3", "8", "7", "街机1"}));
    EXPECT_EQ(名称(场景->计算上机路径("主机6")), (std::vector<std::string>{"5", "36", "52", "54", "58", "主机6"}));
    EXPECT_EQ(名称(场景->计算下机路径("主机4")), (std::vector<std::string>{"50", "46", "44", "0"}));
    EXPECT_EQ(名称(场景->计算下机路径("vr1")), (std::vector<std::string>{"24", "23", "28", "12", "5", "0"}));
    EXPECT_EQ(名称(场景->计算下机路径("街机6")), (std::vector<std::string>{"18", "19", "5", "0"}));
    // Any other name: the walk up is the name alone (when it is a waypoint), the walk out just the entrance.
    EXPECT_EQ(名称(场景->计算上机路径("5")), (std::vector<std::string>{"5"}));
    EXPECT_TRUE(场景->计算上机路径("街机7").empty());
    EXPECT_EQ(名称(场景->计算下机路径("5")), (std::vector<std::string>{"0"}));
    EXPECT_EQ(名称(场景->计算下机路径("街机7")), (std::vector<std::string>{"0"}));
}

TEST_F(路径, EveryMachineHasARouteUpAndARouteOutToTheEntrance) {
    for (const auto& 组 : {加前缀("街机", 6), 加前缀("vr", 4), 加前缀("主机", 6)}) {
        for (const std::string& 机 : 组) {
            const auto 上 = 名称(场景->计算上机路径(机));
            ASSERT_GE(上.size(), 4u) << 机;
            EXPECT_EQ(上.back(), 机);
            const auto 下 = 名称(场景->计算下机路径(机));
            ASSERT_GE(下.size(), 4u) << 机;
            EXPECT_EQ(下.back(), "0");
            // The customer already stands at the machine when leaving, so it must not appear in
            // the way out.
            EXPECT_EQ(std::count(下.begin(), 下.end(), 机), 0);
        }
    }
}

TEST_F(路径, RouteElementsSkipNamesThatAreNoWaypoint) {
    // Unknown and empty names are dropped without a gap and the rest keep their order: five names
    // in, three objects out.
    EXPECT_EQ(名称(场景->获取路径元素({"0", "x", "街机1", "", "64"})), (std::vector<std::string>{"0", "街机1", "64"}));
}

TEST_F(路径, RandomSpotsAreNumberedWaypointsOtherThanTheCurrentOne) {
    std::set<std::string> 见过;
    for (int i = 0; i < 3000; ++i) {
        // The second argument is the number of draws already made, 0 for a fresh choice.
        const auto [名, 对象] = 场景->选择随机点位(std::string("7"), 0);
        ASSERT_NE(对象, nullptr);
        EXPECT_EQ(对象->name(), 名);
        EXPECT_NE(名, "7");
        EXPECT_TRUE(场景->不包括设备的点位字典.contains(名)) << 名;
        见过.insert(名);
    }
    // 65 numbered spots less the current one make 64. With 3000 draws there are about 46 for each
    // spot, enough for all of them to turn up.
    EXPECT_EQ(见过.size(), 64u);  // every spot but the current one turns up
    std::set<std::string> 无位置;
    // Without a current spot nothing is excluded, so all 65 can come.
    for (int i = 0; i < 3000; ++i) 无位置.insert(场景->选择随机点位(std::nullopt, 0).first);
    EXPECT_EQ(无位置.size(), 65u);
}

TEST_F(路径, NineDrawsInARowFallBackToTheEntrance) {
    EXPECT_EQ(场景->选择随机点位(std::string("12"), 9).first, "0");
    // The fallback applies even when the customer already stands at the entrance, which an
    // ordinary draw would have rejected.
    EXPECT_EQ(场景->选择随机点位(std::string("0"), 9).first, "0");
    // Counts beyond nine fall back as well.
    EXPECT_EQ(场景->选择随机点位(std::nullopt, 12).first, "0");
}

// Uses no fixture, so it clears the shared world itself, before building and again at the end.
TEST(路径缺点, AMissingWaypointIsReportedAndLeftOutOfEveryRoute) {
    auto& w = engine::world::current();
    w.reset();
    auto* 根 = w.create_object("游戏场景", nullptr, true);
    for (const std::string& 名 : 全部点位())
        if (名 != "36") w.create_object(名, 根, true);
    根->attach_quietly(std::make_unique<游戏场景>());
    w.wake(*根);
    auto* 场景 = 根->get_component<游戏场景>();
    // Capturing starts before the graph is built, since that is when the warning is logged.
    engine::log_capture 日志;
    场景->初始化路径();
    EXPECT_TRUE(日志.contains(engine::log_level::warning, "未找到名为 36 的对象"));
    EXPECT_FALSE(场景->路径字典.contains("36"));
    EXPECT_EQ(场景->不包括设备的点位字典.size(), 64u);
    // The search still goes through 36, as the full route is 0, 5, 36, 40, 64; only the step
    // without an object is left out.
    EXPECT_EQ(名称(场景->计算最短路径("0", "64")), (std::vector<std::string>{"0", "5", "40", "64"}));
    // The missing waypoint must not be drawn either, so no choice comes without an object.
    for (int i = 0; i < 500; ++i) EXPECT_NE(场景->选择随机点位(std::nullopt, 0).second, nullptr);
    w.reset();
}
