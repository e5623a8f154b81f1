// The save format on the game's records: round trips keep content and sharing, the stream lists
// members as .NET does, only reachable classes are read, and a stream that does not fit the
// records is refused with a message that names the member.
#include "services/存档格式.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/json_form.h"
#include "services/存档样本.h"
#include "services/游戏设置数据.h"

namespace {

using engine::nrbf::graph;
using engine::nrbf::node_id;
using engine::nrbf::type;
using engine::nrbf::value;

// Uses EXPECT because gtest's ASSERT macros only work in functions returning void. A failed read
// therefore still returns, with a null pointer, and callers must ASSERT the result before they
// dereference it.
template <class T>
std::shared_ptr<T> 往返(const T& 记录) {
    const 存档格式::写入结果 写 = 存档格式::写入(记录);
    EXPECT_TRUE(写.成功()) << 写.错误;
    std::string 错误;
    auto 读 = 存档格式::读取<T>(写.字节, 错误);
    EXPECT_TRUE(读) << 错误;
    return 读;
}

// Compares the JSON forms of both saves, then checks the date kind, the offer flag and the offer
// array directly, so that those hold whatever the JSON form carries.
TEST(存档格式, ALateGameSaveComesBackEqual) {
    const auto 原 = 存档样本::晚期存档();
    const auto 回 = 往返(*原);
    ASSERT_TRUE(回);
    EXPECT_EQ(engine::to_json_form(*回), engine::to_json_form(*原));
    EXPECT_EQ(回->登录时间.kind(), engine::date_kind::local);
    EXPECT_TRUE(回->设备字典[1][0]->有可选词条);
    ASSERT_TRUE(回->设备字典[1][0]->当前可选词条数组);
    EXPECT_EQ(*回->设备字典[1][0]->当前可选词条数组, *原->设备字典[1][0]->当前可选词条数组);
}

// Compares pointers, not contents: a reader that made equal copies would pass the test above and
// fail here. The last check guards the opposite mistake, two different machines merged into one.
TEST(存档格式, SharedRecordsComeBackAsOneRecord) {
    const auto 回 = 往返(*存档样本::晚期存档());
    ASSERT_TRUE(回);
    const auto& 热门 = *回->本月热门游戏;
    EXPECT_EQ(热门[0], 回->游戏字典[1][6]);
    EXPECT_EQ(热门[1], 回->游戏字典[3][2]);
    EXPECT_EQ(热门[2], 回->游戏字典[1][0]);
    EXPECT_EQ(回->当前活动, 回->活动列表[0]);
    热门[0]->已解锁 = true;  // buying a hot game marks it owned in the game list too
    EXPECT_TRUE(回->游戏字典[1][6]->已解锁);
    EXPECT_NE(回->设备字典[1][0], 回->设备字典[1][1]);
}

// Both saves have equal content, but the second one's hot games are fresh copies instead of the
// records in its game lists. Its stream must be longer, because a shared record costs only a
// reference where it appears again.
TEST(存档格式, RecordsHeldTwiceAreWrittenOnce) {
    auto 一份 = 存档样本::晚期存档();
    auto 两份 = 存档样本::晚期存档();
    两份->本月热门游戏 = std::make_shared<std::vector<std::shared_ptr<游戏类>>>();
    for (const auto& g : *一份->本月热门游戏) 两份->本月热门游戏->push_back(std::make_shared<游戏类>(*g));
    EXPECT_LT(存档格式::写入(*一份).字节.size(), 存档格式::写入(*两份).字节.size());
}

// There are two routes to the bytes: 写入 goes straight from the records, while 构图 builds a graph
// that the nrbf writer then serialises. They must agree byte for byte, so a change to the order or
// sharing rules of one has to be made in the other.
TEST(存档格式, WritingStraightFromTheRecordsGivesTheBytesOfTheirGraph) {
    for (const auto& [名称, 存档] : 存档样本::各种存档()) {
        node_id 根{};
        const graph 图 = 存档格式::构图(*存档, 根);
        const engine::nrbf::write_result 经图 = engine::nrbf::write(图, 根);
        ASSERT_TRUE(经图.ok()) << 名称 << ": " << 经图.error;
        const 存档格式::写入结果 直接 = 存档格式::写入(*存档);
        ASSERT_TRUE(直接.成功()) << 名称 << ": " << 直接.错误;
        EXPECT_EQ(直接.字节, 经图.bytes) << 名称;
    }
    // A second root type, holding a date among its settings, checks that the agreement is not
    // special to the game save.
    游戏设置数据 设置(1, "游戏设置", 1080, 1920);
    设置.修改设置("上次领取", 存档样本::本地时间(2024, 2, 29, 23, 59, 59));
    node_id 根{};
    const graph 图 = 存档格式::构图(设置, 根);
    EXPECT_EQ(存档格式::写入(设置).字节, engine::nrbf::write(图, 根).bytes);
}

// .NET lists a derived class's own members before those it inherits, so 新存档 comes first and the
// five base members close the list.
TEST(存档格式, TheStreamListsTheDerivedFieldsFirst) {
    node_id 根{};
    const graph 图 = 存档格式::构图(*存档样本::晚期存档(), 根);
    const auto& 成员 = 图.object(根)->layout->members();
    ASSERT_EQ(成员.size(), std::tuple_size_v<decltype(游戏存档数据::fields)>);
    EXPECT_EQ(成员.front().name, "新存档");
    std::vector<std::string> 末尾;
    for (std::size_t i = 成员.size() - 5; i < 成员.size(); ++i) 末尾.push_back(成员[i].name);
    EXPECT_EQ(末尾, (std::vector<std::string>{"存档ID", "存档名称", "创建时间", "最后保存时间", "存档类型"}));
    // The indices 3 and 9 are positions in the stream's member order; a member added ahead of them
    // shifts both.
    EXPECT_EQ(*成员[3].declared, type::dictionary_of(type::of(engine::nrbf::primitive_type::int32),
                                                     type::list_of(type::user_class("设备类"))));
    EXPECT_EQ(*成员[9].declared, type::array_of(type::user_class("游戏类")));
}

// The set of classes is what matters, not the order in which they are found, so both sides are
// sorted. A new record type reachable from the save has to be added to the expected list; enums
// are listed separately.
TEST(存档格式, TheReaderAllowsOnlyTheClassesASaveReaches) {
    const auto& 选项 = 存档格式::读取选项<游戏存档数据>();
    std::vector<std::string> 类 = 选项.classes;
    std::sort(类.begin(), 类.end());
    std::vector<std::string> 期望{"游戏存档数据", "设备类", "设备词条", "游戏类", "设施类", "顾客类", "活动类", "员工类"};
    std::sort(期望.begin(), 期望.end());
    EXPECT_EQ(类, 期望);
    EXPECT_EQ(选项.enums, std::vector<std::string>{"词条类型"});
}

graph 晚期图(node_id& 根) { return 存档格式::构图(*存档样本::晚期存档(), 根); }

// 变形 damages a sound graph in one place, given the graph and its root. 原因 is the complete message
// expected, not a part of it.
struct 变形例 {
    const char* 名称;
    std::function<void(graph&, node_id)> 变形;
    const char* 原因;
};

// Walks from the root through 设备字典 to the first item of its first list. That item must be a
// machine, not null; in the late-game save it is machine 1, which has an offer array. The
// reference points into the graph and lasts only as long as it does.
engine::nrbf::class_object& 首台机器(graph& 图, node_id 根) {
    const auto* 字典 = 图.dictionary((*图.object(根))["设备字典"]);
    const auto* 列表 = 图.list(字典->entries.front().second);
    return *图.object(*列表->items.front().node());
}

TEST(存档格式, MembersOfAnotherTypeAreRefusedByName) {
    const 变形例 例[] = {
        {"text for an int", [](graph& g, node_id r) { g.object(r)->set("钱", g.text("很多")); },
         "member \"钱\" of \"游戏存档数据\" should be int, not string"},
        {"a long for an int", [](graph& g, node_id r) { g.object(r)->set("钱", std::int64_t{5}); },
         "member \"钱\" of \"游戏存档数据\" should be int, not long"},
        {"a list for a dictionary",
         [](graph& g, node_id r) { g.object(r)->set("设备字典", g.add_list(type::string(), {})); },
         "member \"设备字典\" of \"游戏存档数据\" should be Dictionary<int,List<设备类>>, not List<string>"},
        {"a machine in a hot slot",
         [](graph& g, node_id r) {
             // Replaces one element and leaves the array's declared type alone, so the refusal has
             // to come from checking the element. The message accordingly names 游戏类, not an array
             // of it.
             auto* 热门 = g.array(*(*g.object(r))["本月热门游戏"].node());
             const auto* 字典 = g.dictionary((*g.object(r))["设备字典"]);
             热门->elements[1] = g.list(字典->entries.front().second)->items.front();
         },
         "member \"本月热门游戏\" of \"游戏存档数据\" should be 游戏类, not 设备类"},
        {"a float for an affix kind",
         [](graph& g, node_id r) {
             auto& 机 = 首台机器(g, r);
             auto* 选项 = g.array(*机["当前可选词条数组"].node());
             g.object(*选项->elements[0].node())->set("类型", 1.5f);
         },
         "member \"类型\" of \"设备词条\" should be 词条类型, not float"},
        {"one array read as two types",
         [](graph& g, node_id r) {
             // The array is empty, so no element can be refused first; what remains is one node
             // read as games in one member and as affixes in the other.
             const value 空 = g.add_array(type::user_class("设备词条"), {});
             g.object(r)->set("本月热门游戏", 空);
             首台机器(g, r).set("当前可选词条数组", 空);
         },
         "one object of the stream is read as two different types"},
    };
    for (const auto& c : 例) {
        // Each case gets a new graph, since the mutation changes it in place and would otherwise
        // carry over into the next case.
        node_id 根{};
        graph 图 = 晚期图(根);
        c.变形(图, 根);
        std::string 错误;
        EXPECT_EQ(存档格式::从图读取<游戏存档数据>(图, 根, 错误), nullptr) << c.名称;
        EXPECT_EQ(错误, c.原因) << c.名称;
    }
}

// The root's class is checked by name before its members matter: this graph is well formed, and
// the message gives both the class found and the one wanted.
TEST(存档格式, ARootOfAnotherClassIsNotASave) {
    graph 图;
    const auto& 游戏 = 图.define_class("游戏类", {{"游戏ID", type::of(engine::nrbf::primitive_type::int32)}});
    const node_id 根 = 图.add_object(游戏, {7});
    std::string 错误;
    EXPECT_EQ(存档格式::从图读取<游戏存档数据>(图, 根, 错误), nullptr);
    EXPECT_EQ(错误, "the stream holds a \"游戏类\", not a \"游戏存档数据\"");
}

// The graph declares just one known member and one the record lacks. The default of 月份持续时间 is
// taken from a newly made save, so the test still holds if that default changes.
TEST(存档格式, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    graph 图;
    const type int32 = type::of(engine::nrbf::primitive_type::int32);
    const auto& 存档 = 图.define_class("游戏存档数据", {{"钱", int32}, {"传说中的字段", type::string()}});
    const node_id 根 = 图.add_object(存档, {77, 图.text("?")});
    std::string 错误;
    const auto 读 = 存档格式::从图读取<游戏存档数据>(图, 根, 错误);
    ASSERT_TRUE(读) << 错误;
    EXPECT_EQ(读->钱, 77);
    EXPECT_EQ(engine::to_json_form(*读)["月份持续时间"], engine::to_json_form(游戏存档数据{})["月份持续时间"]);
    EXPECT_EQ(读->本月热门游戏, nullptr);
    EXPECT_TRUE(读->设备字典.empty());
}

// Sets three different things to null: a slot of an offer array, a text and a whole list. The slot
// reads as a default affix and the array keeps its length of 3, so later offers do not move up.
TEST(存档格式, NullsReadAsEmptyValues) {
    node_id 根{};
    graph 图 = 晚期图(根);
    auto& 机 = 首台机器(图, 根);
    图.array(*机["当前可选词条数组"].node())->elements[1] = value();
    机.set("主机名称", value());
    图.object(根)->set("设施列表", value());
    std::string 错误;
    const auto 读 = 存档格式::从图读取<游戏存档数据>(图, 根, 错误);
    ASSERT_TRUE(读) << 错误;
    const auto& 读机 = *读->设备字典[1][0];
    EXPECT_EQ(读机.主机名称, "");
    ASSERT_EQ(读机.当前可选词条数组->size(), 3u);
    EXPECT_EQ((*读机.当前可选词条数组)[1], 设备词条{});
    EXPECT_TRUE(读->设施列表.empty());
}

TEST(存档格式, CopiesOfOneSharedContainerAreCounted) {
    // Every machine holds the same large affix dictionary: each copy counts toward the limit.
    graph 图;
    const type 种类 = type::user_enum("词条类型");
    const type 词条 = type::user_class("设备词条");
    const type 机器 = type::user_class("设备类");
    const type int32 = type::of(engine::nrbf::primitive_type::int32);
    std::vector<std::pair<value, value>> 条目;
    // The keys are distinct, so the dictionary is not refused for a repeated key, and null affixes
    // keep the graph small.
    for (std::int32_t i = 0; i < 1024; ++i) 条目.emplace_back(图.enumeration(种类, i), value());
    const value 大字典 = 图.add_dictionary(种类, 词条, std::move(条目));
    const auto& 机器类 = 图.define_class("设备类", {{"词条字典", type::dictionary_of(种类, 词条)}});
    std::vector<value> 机器们;
    // 1100 machines times 1024 entries is 1,126,400 elements once copied, over the limit of
    // 1,048,576, although the graph holds the entries only once. With 1000 machines the affixes
    // would come to 1,024,000 and stay below it.
    for (int i = 0; i < 1100; ++i) 机器们.push_back(图.add_object(机器类, {大字典}));
    const auto& 存档 = 图.define_class("游戏存档数据", {{"设备字典", type::dictionary_of(int32, type::list_of(机器))}});
    const node_id 根 = 图.add_object(
        存档, {图.add_dictionary(int32, type::list_of(机器), {{1, 图.add_list(机器, std::move(机器们))}})});
    std::string 错误;
    EXPECT_EQ(存档格式::从图读取<游戏存档数据>(图, 根, 错误), nullptr);
    EXPECT_EQ(错误, "the records hold more than 1048576 elements");
}

}  // namespace
