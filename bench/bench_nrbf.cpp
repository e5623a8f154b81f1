// MS-NRBF writer and reader on a late-game save: three halls of machines with their affixes,
// every game, facility, customer, activity and staff record, the ranking table and the dates.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/nrbf_reader.h"
#include "platform/nrbf_writer.h"

namespace {

using namespace engine::nrbf;

// These types are built at namespace scope, so they exist before main runs. The members declared
// in late_game and the containers it adds draw on the same constants, which keeps a dictionary's
// or array's element type equal to the one its member declares.
const type int_t = type::of(primitive_type::int32);
const type float_t = type::of(primitive_type::single);
const type bool_t = type::of(primitive_type::boolean);
const type date_t = type::of(primitive_type::date_time);
const type text_t = type::string();
// The enum and class types carry nothing but a name, so they can be made before the graph defines
// the class. Each name has to be spelled as in define_class and in late_game_options.
const type affix_kind = type::user_enum("词条类型");
const type affix_t = type::user_class("设备词条");

// Appends the decimal number to the stem, so numbered("街机", 3) gives "街机3". Names are distinct
// within one run of i but come back when another hall or kind restarts at 0: the 36 machines share
// 12 names.
std::string numbered(const char* stem, int i) {
    std::string s = stem;
    s += std::to_string(i);
    return s;
}

// The graph and the id of its top object belong together, since root means something only within
// g. The constructor defines the classes first, then adds objects from the leaves up, so that each
// parent can be given its finished children. It makes 324 affixes, 36 machines, 60 games, 49 other
// records and one save, 470 class objects in all. Both benchmarks build it outside their timed
// loop.
struct late_game {
    graph g;
    node_id root{};

    late_game() {
        // Members are declared by name here, but add_object receives bare values, so the order of
        // this list is the order in which values must be passed. Moving or inserting a member
        // means changing every add_object call for that layout in the same way.
        const auto& affix = g.define_class(
            "设备词条",
            {{"类型", affix_kind}, {"等级", int_t}, {"数值", float_t}, {"品质等级", int_t}, {"词条颜色", text_t}});
        // Thirteen members, matched one for one by the values in the machine loop. The dictionary
        // and the array both hold affixes, the first keyed by affix kind.
        const auto& machine = g.define_class("设备类", {{"主机ID", int_t},
                                                        {"主机等级", int_t},
                                                        {"主机名称", text_t},
                                                        {"主机类型", int_t},
                                                        {"解锁价格", int_t},
                                                        {"基础升级价格", int_t},
                                                        {"每级增加倍率", float_t},
                                                        {"基础赚速", int_t},
                                                        {"基础人气", int_t},
                                                        {"升级次数", int_t},
                                                        {"词条字典", type::dictionary_of(affix_kind, affix_t)},
                                                        {"当前可选词条数组", type::array_of(affix_t)},
                                                        {"有可选词条", bool_t}});
        const auto& game = g.define_class("游戏类", {{"游戏ID", int_t},
                                                     {"游戏名称", text_t},
                                                     {"游戏类型", int_t},
                                                     {"游戏价格", int_t},
                                                     {"人气值", int_t},
                                                     {"已解锁", bool_t}});
        const auto& facility = g.define_class(
            "设施类",
            {{"设施ID", int_t}, {"名称", text_t}, {"设施价格", int_t}, {"设施赚速", int_t}, {"已解锁", bool_t}});
        const auto& customer = g.define_class("顾客类", {{"顾客id", int_t},
                                                         {"顾客名称", text_t},
                                                         {"解锁人气", int_t},
                                                         {"顾客介绍", text_t},
                                                         {"单次收益", int_t},
                                                         {"游戏需求值", int_t}});
        const auto& activity = g.define_class("活动类", {{"活动ID", int_t},
                                                         {"活动名称", text_t},
                                                         {"活动赚速增益", float_t},
                                                         {"活动临时人气", int_t},
                                                         {"举办价格", int_t},
                                                         {"持续时间", int_t},
                                                         {"已解锁", bool_t},
                                                         {"倒计时", float_t}});
        const auto& staff = g.define_class("员工类", {{"员工ID", int_t},
                                                      {"员工名称", text_t},
                                                      {"员工类型", int_t},
                                                      {"员工人气", int_t},
                                                      {"雇佣价格", int_t},
                                                      {"已解锁", bool_t}});
        // Each list type is used twice, as the value type of a member of the save class and again
        // when the matching dictionary is added. Naming it once keeps the two the same.
        const type machine_list = type::list_of(type::user_class("设备类")),
                   game_list = type::list_of(type::user_class("游戏类"));
        // The save class has 34 members, and the root object at the end of the constructor lists
        // 34 values in this order. Many neighbours share a type, so two swapped values would still
        // fit their declared types and the slip would be easy to miss.
        const auto& save = g.define_class("游戏存档数据", {{"新存档", bool_t},
                                                           {"钱", int_t},
                                                           {"基础人气", int_t},
                                                           {"设备字典", type::dictionary_of(int_t, machine_list)},
                                                           {"游戏字典", type::dictionary_of(int_t, game_list)},
                                                           {"设施列表", type::list_of(type::user_class("设施类"))},
                                                           {"顾客列表", type::list_of(type::user_class("顾客类"))},
                                                           {"活动列表", type::list_of(type::user_class("活动类"))},
                                                           {"员工列表", type::list_of(type::user_class("员工类"))},
                                                           {"本月热门游戏", type::array_of(type::user_class("游戏类"))},
                                                           {"当前活动", type::user_class("活动类")},
                                                           {"游戏厅全国排名", type::dictionary_of(int_t, text_t)},
                                                           {"登录时间", date_t},
                                                           {"离线时间", date_t},
                                                           {"前台待领取收益", int_t},
                                                           {"自动拾取网费", bool_t},
                                                           {"临时加倍顾客刷新速度", bool_t},
                                                           {"临时加倍顾客刷新倒计时", float_t},
                                                           {"永久加倍顾客刷新速度", bool_t},
                                                           {"当前年份", int_t},
                                                           {"当前月份", int_t},
                                                           {"月份计时器", float_t},
                                                           {"月份持续时间", float_t},
                                                           {"本月事件可领取", bool_t},
                                                           {"本月可额外刷新顾客", bool_t},
                                                           {"当前网费倍率", type::of(primitive_type::double_)},
                                                           {"刷新额外顾客倒计时", float_t},
                                                           {"主机房已解锁", bool_t},
                                                           {"vr房已解锁", bool_t},
                                                           {"存档ID", text_t},
                                                           {"存档名称", text_t},
                                                           {"创建时间", date_t},
                                                           {"最后保存时间", date_t},
                                                           {"存档类型", int_t}});

        // Indexed by a % 5, the same number that goes into 品质等级, so colour and quality agree. The
        // sixth affix, a = 5, wraps round to quality 0 and the first colour.
        const char* colours[] = {"#FFFFFF", "#00FF00", "#0080FF", "#C000FF", "#FFD700"};
        std::vector<std::pair<value, value>> halls;
        for (int hall = 1; hall <= 3; ++hall) {
            std::vector<value> machines;
            for (int i = 0; i < 12; ++i) {
                std::vector<std::pair<value, value>> affixes;
                // The dictionary key and the affix's own 类型 are the same enum value. Keys run from
                // 0 to 5 without repeats, levels from 1 to 6 and values from 0.05 to 0.30; a = 2,
                // for example, gives level 3, value 0.15 and quality 2.
                for (int a = 0; a < 6; ++a)
                    affixes.push_back(
                        {g.enumeration(affix_kind, a),
                         g.add_object(affix, {g.enumeration(affix_kind, a), a + 1, 0.05f * static_cast<float>(a + 1),
                                              a % 5, g.text(colours[a % 5])})});
                std::vector<value> offers;
                // The offers count down through kinds 7, 6 and 5, with qualities 0, 1 and 2. They
                // are objects of their own, so the offer of kind 5 is separate from the affix of
                // kind 5 in the dictionary.
                for (int o = 0; o < 3; ++o)
                    offers.push_back(
                        g.add_object(affix, {g.enumeration(affix_kind, 7 - o), 1, 0.1f, o, g.text(colours[o])}));
                // With hall 2 and i = 3 the machine has id 203, level 23, unlock price 3000 and 22
                // upgrades, one fewer than its level. Ids stay unique across halls as long as a
                // hall has at most 100 machines. Both containers are moved from here, which is
                // fine because each pass of the loop declares new ones.
                machines.push_back(g.add_object(
                    machine, {hall * 100 + i, 20 + i, g.text(numbered("街机", i)), hall, 1000 * i, 150, 1.15f, 10 + i,
                              5 + i, 19 + i, g.add_dictionary(affix_kind, affix_t, std::move(affixes)),
                              g.add_array(affix_t, std::move(offers)), true}));
            }
            // The key repeats the hall number stored in each machine's 主机类型, so the dictionary and
            // its records agree.
            halls.push_back({hall, g.add_list(type::user_class("设备类"), std::move(machines))});
        }
        // Three lists of 20 games, keyed by kind. The ids start at kind * 1000, so kind 2 covers
        // 2000 to 2019.
        std::vector<std::pair<value, value>> game_lists;
        std::vector<value> first_games;
        for (int kind = 1; kind <= 3; ++kind) {
            std::vector<value> games;
            for (int i = 0; i < 20; ++i)
                games.push_back(
                    g.add_object(game, {kind * 1000 + i, g.text(numbered("游戏", i)), kind, 200 * i, 10 + i, true}));
            // The copy has to come before the next statement moves games away. It copies
            // references to objects already in the graph, not the games themselves, so the
            // popular-games array later shares its entries with the first list.
            if (kind == 1) first_games = games;
            game_lists.push_back({kind, g.add_list(type::user_class("游戏类"), std::move(games))});
        }
        // Builds a list of count records, with make(i) returning one record's values in the
        // layout's member order. The element type comes from the layout's own name, so the list
        // cannot be declared for a different class than its objects have.
        auto records = [&](const class_layout& layout, int count, auto make) {
            std::vector<value> list;
            for (int i = 0; i < count; ++i) list.push_back(g.add_object(layout, make(i)));
            return g.add_list(type::user_class(layout.name()), std::move(list));
        };
        // Seven ranks with gaps between them, so the keys are not simply the positions in the
        // table.
        std::vector<std::pair<value, value>> ranking;
        for (int rank : {1, 2, 3, 4, 10, 50, 99}) ranking.push_back({rank, g.text(numbered("游戏厅", rank))});
        // A fixed instant keeps the stream independent of the clock at run time. All four date
        // members of the save take this value.
        const date_ticks now{638529120000000000, time_kind::local};
        // The save goes in last, when its halls, games and ranking are ready to be moved in. A
        // braced list is evaluated from left to right, so the nested records, arrays and
        // dictionaries enter the graph in member order, the same on each run. The popular games
        // are entries 4, 9 and 2 of the first list, ids 1004, 1009 and 1002, which makes them
        // reachable by two paths. 当前活动 gets an empty value.
        root = g.add_object(
            save,
            {false,
             98765432,
             0,
             g.add_dictionary(int_t, machine_list, std::move(halls)),
             g.add_dictionary(int_t, game_list, std::move(game_lists)),
             records(facility, 20,
                     [&](int i) {
                         // Even numbers are unlocked, so both boolean values occur. Facility 3
                         // costs 1500, earns 9 and is locked.
                         return std::vector<value>{i, g.text(numbered("设施", i)), 500 * i, 3 * i, i % 2 == 0};
                     }),
             records(customer, 15,
                     [&](int i) {
                         // Each customer has its own name but the same description, so the save
                         // holds repeated text as well as distinct text.
                         return std::vector<value>{
                             i, g.text(numbered("顾客", i)), 100 * i, g.text("喜欢玩街机的普通顾客。"), 5 + i, 10 * i};
                     }),
             records(activity, 10,
                     [&](int i) {
                         // Eight values for the eight members of 活动类. Activity 2, for example,
                         // adds 100 popularity and costs 2000.
                         return std::vector<value>{i,   g.text(numbered("活动", i)), 1.2f, 50 * i, 1000 * i, 60, false,
                                                   0.0f};
                     }),
             records(staff, 4,
                     [&](int i) { return std::vector<value>{i, g.text(numbered("员工", i)), i, 100, 5000, true}; }),
             g.add_array(type::user_class("游戏类"), {first_games[4], first_games[9], first_games[2]}),
             value(),
             g.add_dictionary(int_t, text_t, std::move(ranking)),
             now,
             now,
             1234,
             true,
             false,
             0.0f,
             true,
             3,
             7,
             42.5f,
             180.0f,
             true,
             true,
             2.5,
             1.5f,
             true,
             true,
             g.text("游戏存档"),
             g.text("游戏存档_2024-01-15 09:30:00"),
             now,
             now,
             1});
    }
};

// The reader is told class and enum names through its options. These are the eight classes
// late_game defines and its one enum, so a class added or renamed there has to be changed here
// too.
read_options late_game_options() {
    read_options o;
    o.classes = {"设备词条", "设备类", "游戏类", "设施类", "顾客类", "活动类", "员工类", "游戏存档数据"};
    o.enums = {"词条类型"};
    return o;
}

void BM_WriteLateGameSave(benchmark::State& state) {
    const late_game save;
    std::size_t bytes = 0;
    // Each pass writes the whole graph afresh and also frees the result, so the time includes
    // releasing the stream.
    for (auto _ : state) {
        const write_result w = write(save.g, save.root);
        bytes = w.bytes.size();
        // Makes the bytes count as used, so the optimiser cannot drop the write.
        benchmark::DoNotOptimize(w.bytes.data());
    }
    state.counters["stream_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteLateGameSave)->Unit(benchmark::kMicrosecond);

// The stream is written once before timing starts, so the loop measures reading alone, along with
// freeing each result.
void BM_ReadLateGameSave(benchmark::State& state) {
    const late_game save;
    const write_result w = write(save.g, save.root);
    const read_options options = late_game_options();
    for (auto _ : state) {
        const read_result r = read(w.bytes, options);
        // A failed read marks the benchmark as an error with the reader's own message, so it is
        // not reported as a normal time.
        if (!r.ok()) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.root);
    }
    state.counters["stream_bytes"] = static_cast<double>(w.bytes.size());
}
BENCHMARK(BM_ReadLateGameSave)->Unit(benchmark::kMicrosecond);

}  // namespace

// This defines main, so it must stand outside the unnamed namespace, where main would not be the
// program's entry point.
BENCHMARK_MAIN();
