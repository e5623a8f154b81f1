// The writer's own rules beyond the samples: growth of List capacity and Dictionary buckets,
// metadata reuse, the shared empty array, and clear errors for graphs that do not fit their types.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "nrbf_samples.h"
#include "platform/nrbf_reader.h"
#include "platform/nrbf_writer.h"
#include "support/case_name.h"

namespace {

using namespace engine::nrbf;
using namespace nrbf_test;
using ::testing::HasSubstr;

const type int_type = type::of(primitive_type::int32);

// Writes under the default library name and reads the result back. ASSERT_TRUE works only in
// functions returning void, so a failed write is recorded and reading goes on; callers still have
// to check the result.
read_result round_trip(const graph& g, node_id root) {
    const write_result w = write(g, root);
    EXPECT_TRUE(w.ok()) << w.error;
    return read(w.bytes, sample_read_options());
}

// The values 0 to n - 1 are all different, so they also serve as dictionary keys, where the writer
// refuses duplicates.
std::vector<value> numbers(std::size_t n) {
    std::vector<value> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back(static_cast<std::int32_t>(i));
    return v;
}

// What a list and a dictionary of count elements should carry: the list's capacity and the
// dictionary's number of buckets.
struct growth_case {
    std::size_t count;
    std::int32_t capacity;
    std::int32_t hash_size;
};

class NrbfGrowth : public ::testing::TestWithParam<growth_case> {};

// As List<T>.Add and Dictionary<K,V>.Add leave them in .NET.
TEST_P(NrbfGrowth, CapacityAndBucketsFollowAdd) {
    graph g;
    const auto items = numbers(GetParam().count);
    std::vector<std::pair<value, value>> entries;
    for (const value& v : items) entries.push_back({v, v});
    // The root array puts both containers into one stream: element 0 is the list and element 1 the
    // dictionary.
    const node_id root =
        g.add_array(type::object(), {g.add_list(int_type, items), g.add_dictionary(int_type, int_type, entries)});
    const read_result r = round_trip(g, root);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& back = r.content.array(r.root)->elements;
    EXPECT_EQ(r.content.list(back.at(0))->capacity, GetParam().capacity);
    // In .NET each Add raises the version by one, so a list filled that way has its count as
    // version.
    EXPECT_EQ(r.content.list(back.at(0))->version, static_cast<std::int32_t>(GetParam().count));
    EXPECT_EQ(r.content.dictionary(back.at(1))->hash_size, GetParam().hash_size);
    EXPECT_EQ(r.content.dictionary(back.at(1))->entries.size(), GetParam().count);
}

// Capacity starts at 4 and doubles when full, so 5 items need 8 and 17 need 32. Buckets start at 3
// and grow to the next prime in .NET's table that is at least double: 3 entries still fit 3
// buckets, the fourth needs 7 and the eighth 17. Counts such as 18, 38 and 90 are the first past a
// full table.
INSTANTIATE_TEST_SUITE_P(Counts, NrbfGrowth,
                         ::testing::Values(growth_case{0, 0, 0}, growth_case{1, 4, 3}, growth_case{3, 4, 3},
                                           growth_case{4, 4, 7}, growth_case{5, 8, 7}, growth_case{8, 8, 17},
                                           growth_case{17, 32, 17}, growth_case{18, 32, 37}, growth_case{38, 64, 89},
                                           growth_case{90, 128, 197}, growth_case{198, 256, 431},
                                           growth_case{432, 512, 919}, growth_case{920, 1024, 1931}),
    [](const auto& info) { return case_name({case_word(info.param.count)}); });

// Each search resumes one byte after the last match, so overlapping matches count too.
std::size_t count_of(const std::vector<std::uint8_t>& hay, const std::vector<std::uint8_t>& needle) {
    std::size_t n = 0;
    for (auto it = hay.begin(); (it = std::search(it, hay.end(), needle.begin(), needle.end())) != hay.end(); ++it) ++n;
    return n;
}

std::vector<std::uint8_t> utf8_bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Five Dictionary<int,int>: empty, one entry, one entry, empty, empty (ids 2 to 6). The first
// record's layout is remembered, and only records with its members refer back to it.
TEST(NrbfWriter, OnlyTheFirstLayoutOfATypeIsReused) {
    graph g;
    std::vector<value> dicts;
    for (std::size_t n : {0, 1, 1, 0, 0}) {
        std::vector<std::pair<value, value>> entries;
        if (n) entries.push_back({1, 2});
        dicts.push_back(g.add_dictionary(int_type, int_type, entries));
    }
    const write_result w = write(g, g.add_array(type::object(), dicts));
    ASSERT_TRUE(w.ok()) << w.error;
    // Dictionary 2 is written in full. Dictionaries 3 and 4 have an entry, hence other members
    // than 2, and are written in full as well, which makes three names. The last two are empty
    // like the first.
    EXPECT_EQ(count_of(w.bytes, utf8_bytes("System.Collections.Generic.Dictionary`2[[System.Int32")), 3u);
    // A ClassWithId record: type 1, the object's own id 5, then id 2, whose layout it takes over.
    // Ids are little-endian Int32.
    EXPECT_EQ(count_of(w.bytes, {0x01, 5, 0, 0, 0, 2, 0, 0, 0}), 1u);
    EXPECT_EQ(count_of(w.bytes, {0x01, 6, 0, 0, 0, 2, 0, 0, 0}), 1u);
}

// Lists 2, 3 (int) and 4 (string): both List<int> refer to one empty Int32 array, id 5.
TEST(NrbfWriter, EmptyListsOfOneTypeShareTheirArray) {
    graph g;
    const node_id root = g.add_array(
        type::object(), {g.add_list(int_type, {}), g.add_list(int_type, {}), g.add_list(type::string(), {})});
    const write_result w = write(g, root);
    ASSERT_TRUE(w.ok()) << w.error;
    // Type 9 is a reference to another object, here one from each List<int>.
    EXPECT_EQ(count_of(w.bytes, {0x09, 5, 0, 0, 0}), 2u);
    // The shared array itself, written once: a primitive array with id 5, length 0 and element
    // type Int32.
    EXPECT_EQ(count_of(w.bytes, {0x0F, 5, 0, 0, 0, 0, 0, 0, 0, 0x08}), 1u);
    // The string list cannot share an Int32 array, so it gets an empty string array with id 6.
    EXPECT_EQ(count_of(w.bytes, {0x11, 6, 0, 0, 0, 0, 0, 0, 0}), 1u);
    const read_result r = read(w.bytes, {});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.content.list(r.content.array(r.root)->elements.at(1))->items.empty());
}

// Both replacements equal what Add would have left: 3 buckets for one entry and capacity 4 for
// three items, as in the growth cases above.
TEST(NrbfWriter, ExplicitCountersAreWrittenAndUnusableOnesReplaced) {
    graph g;
    const node_id sized = g.add_dictionary(int_type, int_type, {{1, 1}});
    g.dictionary(sized)->hash_size = 0;  // 0 with entries would make .NET drop them
    const node_id list = g.add_list(int_type, {1, 2, 3});
    g.list(list)->capacity = 2;  // smaller than the count
    const read_result r = round_trip(g, g.add_array(type::object(), {sized, list}));
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& back = r.content.array(r.root)->elements;
    EXPECT_EQ(r.content.dictionary(back.at(0))->hash_size, 3);
    EXPECT_EQ(r.content.list(back.at(1))->capacity, 4);
}

// Holds a function instead of a graph, so each test builds its case in a graph of its own. The
// library is the default one unless a row names another, as the last row does with an empty name.
struct bad_graph {
    const char* name;
    std::function<node_id(graph&)> build;
    const char* message;
    std::string library = std::string(default_library);
};

std::vector<bad_graph> bad_graphs() {
    return {
        {"string_in_int_member",
         [](graph& g) {
             const sample_classes c(g);
             const node_id n = add_game(g, c, 1, "a", 1, 1, 1, true);
             // The price is replaced afterwards because add_game() takes it as an integer and
             // leaves no way to pass a string.
             g.object(n)->set("游戏价格", g.text("贵"));
             return n;
         },
         "游戏类.游戏价格: holds a string but is declared int"},
        {"null_in_enum_member",
         [](graph& g) {
             const sample_classes c(g);
             // A default value() is null. An enum is a value type in .NET and cannot be null, so
             // this has to be an error.
             return g.add_object(c.affix, {value(), 1, 1.0f, 1, value()});
         },
         "设备词条.类型: holds null but is declared 词条类型"},
        {"enum_of_another_type",
         [](graph& g) {
             const sample_classes c(g);
             return g.add_object(c.affix, {g.enumeration(type::user_enum("别的"), 1), 1, 1.0f, 1, value()});
         },
         "holds enum 别的 but is declared 词条类型"},
        {"list_of_another_element",
         [](graph& g) {
             const sample_classes c(g);
             const node_id n = g.add_object(c.extras);
             // The list is empty, so only its declared element type can give the mismatch away.
             g.object(n)->set("文本列表", g.add_list(int_type, {}));
             return n;
         },
         "杂项样本.文本列表: holds a List<int> but is declared List<string>"},
        {"missing_node", [](graph& g) { return g.add_array(type::object(), {value(static_cast<node_id>(99))}); },
         "missing node 99"},
        {"missing_root", [](graph&) { return static_cast<node_id>(3); }, "the root is not a node"},
        {"value_count",
         [](graph& g) {
             const sample_classes c(g);
             // Two values for a class of six members: the counts must match before values can be
             // paired with members.
             return g.add_object(c.game, {1, 2});
         },
         "游戏类: has 2 values for 6 members"},
        {"date_out_of_range",
         [](graph& g) {
             // Tick 0 is the earliest DateTime, so -1 lies just before the range.
             return g.add_array(type::object(), {date_ticks{-1, time_kind::utc}});
         },
         "DateTime is out of range"},
        {"duplicate_key",
         [](graph& g) {
             // The keys are equal by their text, and a .NET dictionary cannot hold both.
             return g.add_dictionary(type::string(), int_type, {{g.text("a"), 1}, {g.text("a"), 2}});
         },
         "the same key twice"},
        {"null_key",
         [](graph& g) {
             return g.add_dictionary(type::string(), int_type, {{value(), 1}});
         },
         "a null key"},
        {"array_of_arrays", [](graph& g) { return g.add_list(type::array_of(int_type), {}); },
         "arrays of arrays are not supported"},
        {"enum_past_int32",
         [](graph& g) {
             // The graph keeps enum values in 64 bits, so a value of 2^40 can be built and is
             // caught only when it is written as Int32.
             return g.add_array(type::object(), {g.enumeration(type::user_enum("丙"), std::int64_t{1} << 40)});
         },
         "does not fit Int32"},
        {"char_past_utf16", [](graph& g) { return g.add_array(type::object(), {char32_t{0x1F600}}); },
         "not a single UTF-16 unit"},
        {"value_type_cycle",
         [](graph& g) {
             const class_layout& knot = g.define_class("结", {{"next", type::user_class("结")}}, true);
             const node_id n = g.add_object(knot);
             // The node becomes its own only member. Value types are written in place, with no
             // reference that could end the loop, so a depth limit has to stop the writer.
             g.object(n)->values[0] = n;
             return g.add_array(type::user_class("结"), {n});
         },
         "value types nest deeper than 64"},
        {"empty_library", [](graph& g) { return g.add_array(type::object(), {}); }, "library name is empty", ""},
    };
}

class NrbfBadGraph : public ::testing::TestWithParam<bad_graph> {};

TEST_P(NrbfBadGraph, IsRefusedWithItsPlace) {
    graph g;
    const node_id root = GetParam().build(g);
    const write_result w = write(g, root, {GetParam().library});
    EXPECT_FALSE(w.ok());
    EXPECT_THAT(w.error, HasSubstr(GetParam().message));
    // A refused graph leaves no partial stream behind.
    EXPECT_TRUE(w.bytes.empty());
}

// The case names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NrbfBadGraph, ::testing::ValuesIn(bad_graphs()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
