// The oracle's sample graphs built through the graph API.
#include "nrbf_samples.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

namespace nrbf_test {

using namespace engine::nrbf;

namespace {

type int32_type() { return type::of(primitive_type::int32); }

// Lists the save class's own eight members and then the five of its base. build_game_sample passes
// values in this order and sample_hints repeats the count of five, so all three must change
// together.
std::vector<member_spec> save_members() {
    const type machine_list = type::list_of(type::user_class("设备类"));
    const type game_list = type::list_of(type::user_class("游戏类"));
    std::vector<member_spec> own{
        {"新存档", type::of(primitive_type::boolean)},
        {"钱", int32_type()},
        {"设备字典", type::dictionary_of(int32_type(), machine_list)},
        {"游戏字典", type::dictionary_of(int32_type(), game_list)},
        {"本月热门游戏", type::array_of(type::user_class("游戏类"))},
        {"游戏厅全国排名", type::dictionary_of(int32_type(), type::string())},
        {"登录时间", type::of(primitive_type::date_time)},
        {"当前网费倍率", type::of(primitive_type::double_)},
    };
    // 基础存档数据's fields follow the derived class's, as BinaryFormatter lists them.
    const std::vector<member_spec> base{
        {"存档ID", type::string()},
        {"存档名称", type::string()},
        {"创建时间", type::of(primitive_type::date_time)},
        {"最后保存时间", type::of(primitive_type::date_time)},
        {"存档类型", int32_type()},
    };
    own.insert(own.end(), base.begin(), base.end());
    return own;
}

}  // namespace

// The enum type is used while the affix layout is being built, so affix_kind has to be declared
// before affix in the class. The layouts are defined in the given graph, which is why each builder
// makes its own set. The order of members here is the order in which add_object receives their
// values.
sample_classes::sample_classes(graph& g)
    : affix_kind(type::user_enum("词条类型")),
      affix(g.define_class("设备词条", {{"类型", affix_kind},
                                        {"等级", int32_type()},
                                        {"数值", type::of(primitive_type::single)},
                                        {"品质等级", int32_type()},
                                        {"词条颜色", type::string()}})),
      machine(g.define_class("设备类", {{"主机ID", int32_type()},
                                        {"主机等级", int32_type()},
                                        {"主机名称", type::string()},
                                        {"主机类型", int32_type()},
                                        {"解锁价格", int32_type()},
                                        {"基础升级价格", int32_type()},
                                        {"每级增加倍率", type::of(primitive_type::single)},
                                        {"基础赚速", int32_type()},
                                        {"基础人气", int32_type()},
                                        {"升级次数", int32_type()},
                                        {"词条字典", type::dictionary_of(affix_kind, type::user_class("设备词条"))},
                                        {"当前可选词条数组", type::array_of(type::user_class("设备词条"))},
                                        {"有可选词条", type::of(primitive_type::boolean)}})),
      game(g.define_class("游戏类", {{"游戏ID", int32_type()},
                                     {"游戏名称", type::string()},
                                     {"游戏类型", int32_type()},
                                     {"游戏价格", int32_type()},
                                     {"人气值", int32_type()},
                                     {"已解锁", type::of(primitive_type::boolean)}})),
      save(g.define_class("游戏存档数据", save_members())),
      extras(g.define_class("杂项样本",
                            {{"对象数组", type::array_of(type::object())},
                             {"文本数组", type::array_of(type::string())},
                             {"文本列表", type::list_of(type::string())},
                             {"整数数组", type::array_of(int32_type())},
                             {"浮点列表", type::list_of(type::of(primitive_type::single))},
                             {"大数组", type::array_of(type::user_class("游戏类"))},
                             {"装箱整数", type::object()},
                             {"浮点设置", type::dictionary_of(type::string(), type::of(primitive_type::single))},
                             {"时间设置", type::dictionary_of(type::string(), type::of(primitive_type::date_time))},
                             {"未指定时间", type::of(primitive_type::date_time)},
                             {"协调时间", type::of(primitive_type::date_time)},
                             {"长整数", type::of(primitive_type::int64)}})) {}

read_options sample_read_options() {
    read_options o;
    // Classes and enums are allowed through separate lists. 基础存档数据 has no layout in
    // sample_classes, since its fields are carried by 游戏存档数据.
    o.classes = {"基础存档数据", "设备词条", "设备类", "游戏类", "游戏存档数据", "杂项样本"};
    o.enums = {"词条类型"};
    return o;
}

text_hints sample_hints() {
    text_hints h;
    // Names for the enum's numbers, used when a graph is dumped as text. The samples store only
    // the number, so 7 is shown by way of 灯光.
    h.enum_names["词条类型"] = {{0, "外设"},   {1, "配置"},   {2, "服务"}, {3, "会员"},
                                {4, "上头率"}, {5, "沉浸感"}, {6, "装饰"}, {7, "灯光"}};
    // The number of base members at the end of save_members.
    h.base_members["游戏存档数据"] = 5;
    return h;
}

// Counts 100-nanosecond ticks from the start of year 1. For 2 June 2024 at 08:00 that is 739038
// days and 8 hours, giving 638529120000000000. The kind is attached as it is, and no time zone
// conversion takes place.
date_ticks civil_ticks(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       time_kind kind) {
    using namespace std::chrono;
    // The type has to be written std::chrono::year because the parameter called year hides it.
    // Converting both dates to sys_days makes their difference a plain number of days, leap years
    // included.
    const auto days_since =
        sys_days{std::chrono::year{year} / month / day} - sys_days{std::chrono::year{1} / January / 1};
    // The factors are 64-bit, so the products are as well. In 32 bits even four minutes,
    // 2400000000 ticks, would overflow.
    const std::int64_t ticks = days_since.count() * 864'000'000'000 + hour * 36'000'000'000LL + minute * 600'000'000LL +
                               second * 10'000'000LL + millisecond * 10'000LL;
    return {ticks, kind};
}

node_id add_game(graph& g, const sample_classes& c, std::int32_t id, std::string_view name, std::int32_t kind,
                 std::int32_t price, std::int32_t popularity, bool unlocked) {
    // The values follow the member order of 游戏类 in sample_classes. Kind, price and popularity are
    // all int32, so swapping two of them would still compile.
    return g.add_object(c.game, {id, g.text(name), kind, price, popularity, unlocked});
}

node_id build_game_sample(graph& g) {
    const sample_classes c(g);
    const type affix_type = type::user_class("设备词条");
    // Each call adds a new affix object. The kind is wrapped as a value of the enum type, because
    // a bare integer would not carry that type.
    auto affix = [&](std::int64_t kind, std::int32_t level, float amount, std::int32_t quality, value colour) {
        return value(g.add_object(c.affix, {g.enumeration(c.affix_kind, kind), level, amount, quality, colour}));
    };
    auto affixes = [&](std::vector<std::pair<value, value>> entries) {
        return value(g.add_dictionary(c.affix_kind, affix_type, std::move(entries)));
    };
    auto kind = [&](std::int64_t k) { return g.enumeration(c.affix_kind, k); };

    // The first two affixes go into the dictionary of the first machine under keys equal to their
    // own kind. The two picks go into its array of choices. One third has no exact float form, and
    // the last pick has a null colour.
    const value outer = affix(0, 1, 0.5f, 1, g.text("#FFFFFF"));
    const value light = affix(7, 3, 1.15f, 3, g.text("#FFD700"));
    const value pick1 = affix(1, 2, 0.1f, 2, g.text("#FFFFFF"));
    const value pick2 = affix(4, 1, 1.0f / 3.0f, 4, value());

    // A single null stands between two objects in the array of choices, so a lone null record is
    // needed in the middle of an array.
    const value machine1 = g.add_object(c.machine, {101, 3, g.text("街机一号"), 1, 0, 100, 1.15f, 10, 5, 2,
                                                    affixes({{kind(0), outer}, {kind(7), light}}),
                                                    value(g.add_array(affix_type, {pick1, value(), pick2})), true});
    // An empty dictionary and a null array stand side by side here, so an empty collection and a
    // missing one both occur in the sample.
    const value machine2 =
        g.add_object(c.machine, {102, 1, g.text("街机二号"), 1, 500, 150, 1.2f, 12, 6, 0, affixes({}), value(), false});
    // The keys are added as 5, 2, 6, so sorting them anywhere on the way would show. One colour is
    // an empty text, unlike the null colour of pick2, and the array of choices holds nothing but a
    // run of three nulls.
    const value machine3 =
        g.add_object(c.machine, {201, 2, g.text("体感主机"), 2, 3000, 800, 1.3f, 40, 20, 1,
                                 affixes({{kind(5), affix(5, 2, 2.5f, 2, g.text("#00FF00"))},
                                          {kind(2), affix(2, 1, -0.75f, 1, g.text(""))},
                                          {kind(6), affix(6, 5, 100.0f, 5, g.text("#FF0000"))}}),
                                 value(g.add_array(affix_type, {value(), value(), value()})), false});

    // Each game is created once and held in a variable, so that the lists and the hot array can
    // refer to the same node.
    const value g1 = add_game(g, c, 1001, "像素赛车", 1, 0, 10, true);
    const value g2 = add_game(g, c, 1002, "太空射击", 1, 200, 15, true);
    const value g3 = add_game(g, c, 1003, "功夫对决", 1, 800, 30, false);
    const value g4 = add_game(g, c, 1004, "泡泡消除", 1, 1500, 45, false);
    const value g5 = add_game(g, c, 1005, "极速飞艇", 1, 2500, 60, false);
    const value g6 = add_game(g, c, 2001, "虚拟冒险", 2, 5000, 90, true);

    const type machine_type = type::user_class("设备类");
    const type game_type = type::user_class("游戏类");
    // The third entry holds a list without items, which must stay distinct from a null list.
    const value machines = g.add_dictionary(int32_type(), type::list_of(machine_type),
                                            {{1, g.add_list(machine_type, {machine1, machine2})},
                                             {2, g.add_list(machine_type, {machine3})},
                                             {3, g.add_list(machine_type, {})}});
    const value games =
        g.add_dictionary(int32_type(), type::list_of(game_type),
                         {{1, g.add_list(game_type, {g1, g2, g3, g4, g5})}, {2, g.add_list(game_type, {g6})}});
    // Rank 10 has an empty text and rank 99 a null one. Rank 2 repeats the first machine's name
    // through a separate g.text call.
    const value ranking =
        g.add_dictionary(int32_type(), type::string(),
                         {{1, g.text("星光游戏厅")}, {2, g.text("街机一号")}, {10, g.text("")}, {99, value()}});

    // The eight own members come first, ending with the rate 1.1. The base's id, name, two dates
    // and type follow. The hot array names g3 before g1, out of list order, and takes g6 from the
    // second list.
    return g.add_object(c.save, {false, 123456, machines, games, g.add_array(game_type, {g3, g1, g6}), ranking,
                                 civil_ticks(2024, 6, 2, 8, 0, 0, 0, time_kind::local), 1.1, g.text("游戏存档"),
                                 g.text(""), civil_ticks(2024, 1, 15, 9, 30, 0, 0, time_kind::local),
                                 civil_ticks(2024, 6, 1, 20, 5, 30, 250, time_kind::local), 1});
}

node_id build_extras_sample(graph& g) {
    const sample_classes c(g);
    const type game_type = type::user_class("游戏类");
    // The first 299 elements stay null and only the last is a game. That run is longer than 255,
    // so it needs the null record with a four-byte count.
    std::vector<value> big(300);
    big[299] = add_game(g, c, 9, "末位", 3, 1, 1, true);
    // One text value kept in a variable and used for two elements of the text array, with a run of
    // two nulls between them.
    const value jia = g.text("甲");
    // Elements of an object array have no common type, so the number, text, null, float, boolean,
    // enum and date here must each bring their own.
    const value objects =
        g.add_array(type::object(), {42, g.text("文本"), value(), 2.5f, true, g.enumeration(c.affix_kind, 6),
                                     civil_ticks(2000, 1, 1, 0, 0, 0, 0, time_kind::utc)});
    // Values follow the member order of 杂项样本. The 7 belongs to a member of type object and is
    // therefore boxed. The floats include a very small one, one close to the upper limit, and
    // -0.0, which compares equal to 0.0 and differs only in its sign.
    return g.add_object(
        c.extras, {objects, g.add_array(type::string(), {jia, value(), value(), jia, g.text("")}),
                   g.add_list(type::string(), {g.text("乙")}),
                   g.add_array(int32_type(), {1, -1, std::numeric_limits<std::int32_t>::max()}),
                   g.add_list(type::of(primitive_type::single), {0.1f, 1.0f / 3.0f, 1e-8f, 3e38f, -0.0f}),
                   g.add_array(game_type, std::move(big)), 7,
                   g.add_dictionary(type::string(), type::of(primitive_type::single),
                                    {{g.text("音乐音量"), 0.8f}, {g.text("音效音量"), 1.0f}}),
                   g.add_dictionary(type::string(), type::of(primitive_type::date_time),
                                    {{g.text("上次签到"), civil_ticks(2024, 6, 2, 23, 59, 59, 999, time_kind::local)}}),
                   date_ticks{}, civil_ticks(2024, 3, 10, 12, 0, 0, 0, time_kind::utc), std::int64_t{-1234567890123}});
}

// The team's shared folder sits beside the checkout on a workstation and at /work/shared on the CI
// machines, where the checkout is a fresh clone elsewhere.
std::filesystem::path oracle_folder() {
    // A non-empty variable wins and is returned without looking for the folder. An empty one
    // counts as unset.
    if (const char* env = std::getenv("ARCADE_NRBF_ORACLE"); env && *env) return std::filesystem::path(env);
    const std::filesystem::path candidates[] = {
        std::filesystem::path(ARCADE_SOURCE_DIR).parent_path() / "shared" / "reference" / "nrbf-oracle",
        "/work/shared/reference/nrbf-oracle"};
    // The first candidate that contains Oracle.cs is taken, so a folder that merely exists is not
    // enough. If neither has it, the result is an empty path, which callers must test for.
    for (const auto& folder : candidates)
        if (std::filesystem::exists(folder / "Oracle.cs")) return folder;
    return {};
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file) {
    // Binary mode stops Windows from translating line ends or stopping at a 0x1A byte. A file that
    // can't be opened gives an empty vector, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text(const std::filesystem::path& file) {
    // Binary here too, so a carriage return in the file stays in the text and counts in
    // comparisons.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    // Replaces whatever the file held. The folder must already exist, because ofstream creates
    // only the file.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace nrbf_test
