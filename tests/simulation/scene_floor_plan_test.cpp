// The waypoints on the authored floor plan: all 81 names once, each inside its room, no two on the
// same spot, and every link of the waypoint graph and every step of the fixed routes either stays in
// one room or passes through the door between two neighbouring rooms.
#include <gtest/gtest.h>

#include <cmath>

#include "scene_contract.h"

namespace {

using contract::scene_test;

// The waypoint graph: each waypoint and its neighbours.
const std::vector<std::pair<std::string, std::vector<std::string>>> graph = {
    {"0", {"1", "5"}}, {"1", {"0", "2", "3", "4", "5"}}, {"2", {"1", "3", "5", "10", "17"}},
    {"3", {"1", "2", "4", "5", "8", "15"}}, {"4", {"1", "2", "3", "5", "6", "13", "20"}},
    {"5", {"0", "1", "2", "3", "4", "12", "19", "36"}}, {"6", {"4", "7", "8", "9", "10", "11", "12", "13"}},
    {"7", {"街机1", "6", "8", "9", "10", "11", "12"}}, {"8", {"3", "15", "6", "7", "9", "10", "11", "12"}},
    {"9", {"街机2", "6", "7", "8", "10", "11", "12"}}, {"10", {"2", "6", "7", "8", "9", "11", "12"}},
    {"11", {"街机3", "6", "7", "8", "9", "10", "12"}}, {"12", {"5", "6", "7", "8", "9", "10", "11"}},
    {"13", {"4", "6", "14", "15", "16", "17", "18", "19"}}, {"14", {"街机4", "13", "15", "16", "17", "18", "19"}},
    {"15", {"8", "3", "13", "14", "16", "17", "18", "19"}}, {"16", {"街机5", "13", "14", "15", "17", "18", "19"}},
    {"17", {"2", "10", "13", "14", "15", "16", "18", "19"}}, {"18", {"街机6", "13", "14", "15", "16", "17", "19"}},
    {"19", {"5", "12", "13", "14", "15", "16", "17", "18"}},
    {"街机1", {"7"}}, {"街机2", {"9"}}, {"街机3", {"11"}}, {"街机4", {"14"}}, {"街机5", {"16"}}, {"街机6", {"18"}},
    {"20", {"4", "21", "30", "35"}}, {"21", {"20", "22", "23", "24", "25", "30", "35"}},
    {"22", {"vr2", "21", "23", "24", "25"}}, {"23", {"21", "22", "24", "25", "28", "33"}},
    {"24", {"vr1", "21", "22", "23", "25"}}, {"25", {"21", "22", "23", "24", "26", "31"}},
    {"26", {"25", "27", "28", "29", "30", "31"}}, {"27", {"vr3", "26", "28", "29", "30"}},
    {"28", {"23", "26", "27", "29", "30", "33"}}, {"29", {"vr4", "26", "27", "28", "30"}},
    {"30", {"20", "21", "26", "27", "28", "29", "35"}}, {"31", {"25", "26", "32", "33", "34", "35"}},
    {"32", {"31", "33", "34", "35"}}, {"33", {"31", "32", "23", "28", "34", "35"}}, {"34", {"31", "32", "33", "35"}},
    {"35", {"31", "32", "33", "34", "30", "20", "21"}},
    {"vr1", {"24"}}, {"vr2", {"22"}}, {"vr3", {"27"}}, {"vr4", {"29"}},
    {"36", {"5", "41", "44", "37", "38", "39", "40", "49", "52", "57", "60"}}, {"37", {"36", "38", "39", "40"}},
    {"38", {"36", "37", "39", "40", "42", "46", "50", "54", "58", "62"}}, {"39", {"36", "37", "38", "40"}},
    {"40", {"36", "37", "38", "39", "48", "43", "51", "56", "59", "64"}},
    {"41", {"主机1", "44", "36", "49", "52", "57", "60"}}, {"42", {"主机1", "主机2", "46", "38", "50", "54", "58", "62"}},
    {"43", {"主机2", "48", "40", "51", "56", "59", "64"}},
    {"44", {"41", "36", "49", "52", "57", "60", "45", "46", "47", "48"}}, {"45", {"44", "46", "47", "48"}},
    {"46", {"44", "45", "47", "48", "42", "38", "50", "54", "58", "62"}}, {"47", {"44", "45", "46", "48"}},
    {"48", {"44", "45", "46", "47", "43", "40", "51", "56", "59", "64"}},
    {"49", {"主机3", "44", "41", "36", "52", "57", "60"}}, {"50", {"主机3", "主机4", "46", "38", "42", "54", "58", "62"}},
    {"51", {"主机4", "48", "43", "40", "56", "59", "64"}},
    {"52", {"44", "41", "36", "49", "57", "60", "53", "54", "55", "56"}}, {"53", {"52", "54", "55", "56"}},
    {"54", {"52", "53", "55", "56", "46", "42", "38", "50", "58", "62"}}, {"55", {"52", "53", "54", "56"}},
    {"56", {"52", "53", "54", "55", "48", "43", "40", "51", "59", "64"}},
    {"57", {"主机5", "44", "41", "36", "49", "52", "60"}}, {"58", {"主机5", "主机6", "46", "42", "38", "50", "54", "62"}},
    {"59", {"主机6", "48", "43", "40", "51", "56", "64"}},
    {"60", {"44", "41", "36", "49", "52", "57", "61", "62", "63", "64"}}, {"61", {"60", "62", "63", "64"}},
    {"62", {"46", "42", "38", "50", "54", "58", "60", "61", "63", "64"}}, {"63", {"60", "61", "62", "64"}},
    {"64", {"60", "61", "62", "63", "48", "43", "40", "51", "56", "59"}},
    {"主机1", {"41", "42"}}, {"主机2", {"42", "43"}}, {"主机3", {"49", "50"}}, {"主机4", {"50", "51"}},
    {"主机5", {"57", "58"}}, {"主机6", {"58", "59"}},
};

// The fixed walks: from the desk "1" to each machine, and from each machine to the entrance.
const std::vector<std::vector<std::string>> routes = {
    {"1", "2", "3", "8", "7", "街机1"}, {"1", "2", "10", "9", "街机2"}, {"1", "2", "10", "11", "街机3"},
    {"1", "2", "3", "15", "14", "街机4"}, {"1", "2", "17", "16", "街机5"}, {"1", "2", "17", "18", "街机6"},
    {"1", "2", "4", "20", "21", "24", "vr1"}, {"1", "2", "4", "20", "21", "22", "vr2"},
    {"1", "2", "4", "20", "30", "27", "vr3"}, {"1", "2", "4", "20", "30", "29", "vr4"},
    {"1", "5", "36", "41", "主机1"}, {"1", "5", "36", "38", "42", "主机2"}, {"1", "5", "36", "49", "主机3"},
    {"1", "5", "38", "50", "主机4"}, {"1", "5", "36", "57", "主机5"}, {"1", "5", "36", "52", "54", "58", "主机6"},
    {"街机1", "7", "12", "5", "0"}, {"街机2", "9", "12", "5", "0"}, {"街机3", "11", "12", "5", "0"},
    {"街机4", "14", "19", "5", "0"}, {"街机5", "16", "19", "5", "0"}, {"街机6", "18", "19", "5", "0"},
    {"vr1", "24", "23", "28", "12", "5", "0"}, {"vr2", "22", "23", "28", "12", "5", "0"},
    {"vr3", "27", "12", "5", "0"}, {"vr4", "29", "12", "5", "0"},
    {"主机1", "42", "46", "44", "0"}, {"主机2", "42", "46", "44", "0"}, {"主机3", "50", "46", "44", "0"},
    {"主机4", "50", "46", "44", "0"}, {"主机5", "58", "46", "44", "0"}, {"主机6", "58", "46", "44", "0"},
    {"1", "0"}, {"0", "1"},
};

// The wall between two rooms is treated as the vertical line at x, and low to high is the part of
// it that is open.
struct door {
    std::string a, b;  // the rooms it joins, left one first
    float x, low, high;
};

class floor_plan : public scene_test {
protected:
    std::map<std::string, engine::scene_object*> points;
    std::vector<door> doors;

    // The base SetUp must run first, since it loads the tree that root points to. Machines are
    // waypoints too: the walk records them even though it does not enter them, so one scope from
    // the root can supply all the points.
    void SetUp() override {
        scene_test::SetUp();
        const auto s = contract::scope_of(*root);
        for (const auto& [name, _] : graph) {
            auto it = s.find(name);
            ASSERT_NE(it, s.end()) << "no waypoint " << name;
            points[name] = it->second.front();
        }
        // door_of searches the loaded tree, so the doors can be built only after the scene is in
        // place. No door joins vr厅 and 主机厅 directly.
        doors = {door_of("vr厅门", "vr厅", "街机厅"), door_of("主机厅门", "街机厅", "主机厅")};
    }

    // Takes the transform's position as the middle of the opening and measures half the height
    // each way. A door at y 100 with height 300 would span -50 to 250.
    door door_of(const std::string& name, const std::string& a, const std::string& b) {
        auto& d = find(name);
        const engine::vec3 centre = d.get_transform().position();
        const float half = d.rect()->size().y / 2;
        return {a, b, centre.x, centre.y - half, centre.y + half};
    }

    static engine::vec2 at(const engine::scene_object* o) {
        const engine::vec3 p = o->get_transform().position();
        return {p.x, p.y};
    }

    // The room of the hall an object stands in.
    std::string room_of(const engine::scene_object* o) {
        // Climbs until the parent is 大厅 and returns the name of the object just below it, so depth
        // inside the room does not matter. An object outside the hall, or a null pointer, gives an
        // empty name.
        for (; o; o = o->parent())
            if (o->parent() && o->parent()->name() == "大厅") return o->name();
        return "";
    }

    // A straight walk from a to b: within one room, or through the door joining the two rooms.
    void expect_walkable(const std::string& a, const std::string& b) {
        const std::string ra = room_of(points[a]), rb = room_of(points[b]);
        // Nothing inside a room is treated as an obstacle, so two points of one room need no
        // further check.
        if (ra == rb) return;
        const engine::vec2 pa = at(points[a]), pb = at(points[b]);
        for (const auto& d : doors)
            if ((d.a == ra && d.b == rb) || (d.a == rb && d.b == ra)) {
                // t is the fraction of the walk at which it meets the wall line, and y the height
                // there. From (400, 0) to (700, 150) with the wall at 540, t is 140 / 300, about
                // 0.47, and y is 70. The result is the same walked the other way. A t outside 0 to
                // 1 means the wall does not lie between the two points, and the step fails.
                const float t = (d.x - pa.x) / (pb.x - pa.x);
                const float y = pa.y + t * (pb.y - pa.y);
                EXPECT_TRUE(t > 0 && t < 1 && y >= d.low && y <= d.high)
                    << a << " → " << b << " crosses the wall at y " << y << ", the door spans " << d.low << " to " << d.high;
                return;
            }
        // Reached when no door has this pair of rooms, as for a step straight from vr厅 to 主机厅.
        ADD_FAILURE() << a << " (" << ra << ") → " << b << " (" << rb << ") joins rooms without a door";
    }
};

// The prefixes are tested before std::stoi, which throws on a name that does not begin with a
// number. Numbers up to 19 belong to 街机厅, 20 to 35 to vr厅 and the rest to 主机厅, so 35 and 36 fall
// in different rooms.
std::string expected_room(const std::string& name) {
    if (name.rfind("街机", 0) == 0) return "街机厅";
    if (name.rfind("主机", 0) == 0) return "主机厅";
    if (name.rfind("vr", 0) == 0) return "vr厅";
    const int n = std::stoi(name);
    return n <= 19 ? "街机厅" : n <= 35 ? "vr厅" : "主机厅";
}

}  // namespace

TEST_F(floor_plan, EveryWaypointStandsInItsRoom) {
    // Numbers 0 to 64 make 65 points, and six 街机, six 主机 and four vr machines bring the total to
    // 81.
    ASSERT_EQ(points.size(), 81u);
    for (const auto& [name, o] : points) {
        EXPECT_EQ(room_of(o), expected_room(name)) << name;
        // On the floor: inside the room, below its back wall and above the bottom menu bar.
        auto* room = find("大厅").find_descendant(room_of(o));
        ASSERT_NE(room, nullptr);
        // Subtracting the room's position gives coordinates local to the room, so one set of
        // limits serves all three. The 520 is 20 less than half the room width of 1080, which
        // keeps points off the side walls.
        const engine::vec2 local = at(o) - at(room);
        EXPECT_LT(std::abs(local.x), 520.0f) << name;
        EXPECT_GT(local.y, -800.0f) << name;
        EXPECT_LT(local.y, 620.0f) << name;
    }
}

TEST_F(floor_plan, NoTwoWaypointsShareASpot) {
    // b starts just after a, so each pair is measured once and no point is compared with itself.
    // 40 is the least distance allowed.
    for (auto a = points.begin(); a != points.end(); ++a)
        for (auto b = std::next(a); b != points.end(); ++b)
            EXPECT_GE(engine::distance(at(a->second), at(b->second)), 40.0f) << a->first << " and " << b->first;
}

TEST_F(floor_plan, EveryLinkOfTheGraphIsWalkable) {
    for (const auto& [name, neighbours] : graph)
        for (const auto& n : neighbours) expect_walkable(name, n);
}

TEST_F(floor_plan, EveryStepOfTheFixedRoutesIsWalkable) {
    // Routes need their own check because some of their steps are not links of the graph, such as
    // 28 to 12, 5 to 38 and 44 to 0. Starting at 1 pairs each point with the one before it.
    for (const auto& route : routes)
        for (std::size_t i = 1; i < route.size(); ++i) expect_walkable(route[i - 1], route[i]);
}

// This looks at the graph alone; the fixed routes also change rooms at other pairs, such as 28 to
// 12.
TEST_F(floor_plan, OnlyTheTwoDoorLinksLeaveTheArcade) {
    std::set<std::pair<std::string, std::string>> crossing;
    // minmax puts the two names in order, so a link listed from both ends is stored once. The
    // order is that of text, not of numbers, which is why the expected pairs read 20 before 4 and
    // 36 before 5.
    for (const auto& [name, neighbours] : graph)
        for (const auto& n : neighbours)
            if (room_of(points[name]) != room_of(points[n])) crossing.insert(std::minmax(name, n));
    EXPECT_EQ(crossing, (std::set<std::pair<std::string, std::string>>{{"20", "4"}, {"36", "5"}}));
}

// What lies over the halls leaves the customers clear: the arrows high on the side walls miss every
// walk, the entrance opens above the menu bar, and the desk's income number is not on the clerk.
namespace {

// lo must not exceed hi on either axis. The comparisons are strict, so areas that only touch do
// not overlap: one from x 0 to 60 and one from 60 to 120 are apart.
struct area {
    engine::vec2 lo, hi;
    bool overlaps(const area& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

// Carries two opposite corners into world space and sorts them, so a mirrored rect still gives lo
// below hi. Two corners describe the box fully only while the rect is unrotated or turned by
// quarter turns. The object must have a rect.
area world_area(const engine::scene_object& o) {
    const auto* r = o.rect();
    const engine::vec3 a = r->local_to_world().transform_point({r->rect_min().x, r->rect_min().y, 0});
    const engine::vec3 b = r->local_to_world().transform_point({r->rect_min().x + r->size().x, r->rect_min().y + r->size().y, 0});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

// A customer standing with its feet on p: its picture and tap area.
area body_at(engine::vec2 p) { return {{p.x - 60, p.y}, {p.x + 60, p.y + 180}}; }

// Tells numbered waypoints from machines: 12 passes, vr1 and 街机1 do not. The cast is needed
// because isdigit is undefined for negative values, which the bytes of a Chinese name can be where
// char is signed.
bool numbered(const std::string& name) { return !name.empty() && std::isdigit(static_cast<unsigned char>(name[0])); }

}  // namespace

TEST_F(floor_plan, TheSideArrowsMissEveryWalkInTheHallsTheyShowIn) {
    // Shown in a hall, the HUD's canvas coordinates are that hall's own.
    const std::pair<const char*, std::vector<const char*>> halls[] = {
        {"街机厅", {"向左", "向右"}}, {"vr厅", {"向右"}}, {"主机厅", {"向左"}}};
    // Graph links and route steps go into one list, so a walk found in both is simply tested
    // twice.
    std::vector<std::pair<std::string, std::string>> walks;
    for (const auto& [name, neighbours] : graph)
        for (const auto& n : neighbours) walks.emplace_back(name, n);
    for (const auto& route : routes)
        for (std::size_t i = 1; i < route.size(); ++i) walks.emplace_back(route[i - 1], route[i]);
    for (const auto& [hall, arrows] : halls) {
        // Walk positions are taken relative to the hall, which puts them in the same coordinates
        // as the arrow's area whichever hall is being tested.
        const engine::vec2 origin = at(&find(hall));
        for (const char* arrow : arrows) {
            const area shown = world_area(find(arrow));
            for (const auto& [a, b] : walks) {
                // Walks to or from a machine are left out, and so are walks that leave this hall,
                // because the hall's coordinates fit only points inside it.
                if (!numbered(a) || !numbered(b) || room_of(points[a]) != hall || room_of(points[b]) != hall) continue;
                const engine::vec2 pa = at(points[a]) - origin, pb = at(points[b]) - origin;
                // Samples the walk at 51 evenly spaced places, both ends included. On a walk 1000
                // long the samples are 20 apart, much less than the 120 width of the body.
                for (int step = 0; step <= 50; ++step) {
                    const engine::vec2 p = pa + (pb - pa) * (step / 50.0f);
                    EXPECT_FALSE(body_at(p).overlaps(shown)) << arrow << " covers a customer walking " << a << " → " << b
                                                             << " in " << hall;
                    // One report for a walk and arrow is enough; the remaining samples would
                    // mostly repeat it.
                    if (body_at(p).overlaps(shown)) break;
                }
            }
        }
    }
}

TEST_F(floor_plan, TheEntranceAndItsMatLieAboveTheMenuBar) {
    // The upper edge of the bar is the floor for what follows: the mat is held to it by its lower
    // edge, the waypoints by their own y. A body extends upward from its feet, so feet at or above
    // this edge keep the whole body above it.
    const float bar_top = world_area(find("底部栏")).hi.y;
    EXPECT_GE(world_area(find("门口地垫")).lo.y, bar_top);
    EXPECT_GE(at(points["0"]).y, bar_top) << "customers arrive standing on the entrance";
    EXPECT_GE(at(points["1"]).y, bar_top);
}

TEST_F(floor_plan, TheDeskIncomeNumberIsNotOnTheClerk) {
    // The search starts at 前台 because other staff have a child called 角色 as well, and a search
    // from the root could return one of theirs.
    const area clerk = world_area(*find("前台").find_descendant("角色"));
    EXPECT_FALSE(world_area(find("前台收益文本")).overlaps(clerk));
    // Waypoint 1 is where the routes to the machines begin. With feet at (0, 0) the body would
    // cover x -60 to 60 and y 0 to 180, and the number must stay out of that box.
    EXPECT_FALSE(body_at(at(points["1"])).overlaps(world_area(find("前台收益文本"))))
        << "nor on the customer waiting at the desk";
}
