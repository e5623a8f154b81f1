// Graphs written by our writer and read back by our reader: shared objects stay shared, nulls,
// runs of nulls, dates, strings and collection details survive, and members are found by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "nrbf_samples.h"
#include "nrbf_text.h"
#include "platform/nrbf_reader.h"
#include "platform/nrbf_writer.h"
#include "support/case_name.h"

namespace {

using namespace engine::nrbf;
using namespace nrbf_test;

// EXPECT rather than ASSERT is used because a gtest ASSERT needs a function returning void. On a
// failed write the test is marked failed, but the bytes still go back to the caller, so later
// checks may fail as a consequence.
std::vector<std::uint8_t> written(const graph& g, node_id root) {
    const write_result w = write(g, root);
    EXPECT_TRUE(w.ok()) << w.error;
    return w.bytes;
}

// Reads with the allow-list that covers the sample classes and their enum. Tests that define
// classes of their own pass their own options to read instead.
read_result read_sample(const std::vector<std::uint8_t>& bytes) { return read(bytes, sample_read_options()); }

// Gives the offset of the first match, or npos when there is none. Callers that patch or index the
// stream depend on that first match being the place they mean.
std::size_t find_bytes(const std::vector<std::uint8_t>& hay, const std::vector<std::uint8_t>& needle) {
    const auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : static_cast<std::size_t>(it - hay.begin());
}

std::vector<std::uint8_t> utf8_bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(NrbfRoundTrip, SampleGraphsReadBackEqual) {
    for (auto build : {build_game_sample, build_extras_sample}) {
        graph g;
        const node_id root = build(g);
        // The graph is new in each pass, so classes defined by one builder never meet those of the
        // other. Both sides are dumped with the same hints, so a difference shows up as readable
        // text.
        const read_result r = read_sample(written(g, root));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(dump_text(r.content, r.root, sample_hints()), dump_text(g, root, sample_hints()));
    }
}

// The hot games are the very records of the game lists, read through forward references.
TEST(NrbfRoundTrip, ObjectReferencedTwiceIsOneNode) {
    graph g;
    const read_result r = read_sample(written(g, build_game_sample(g)));
    ASSERT_TRUE(r.ok()) << r.error;
    const graph& back = r.content;
    const class_object* save = back.object(r.root);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->class_name(), "游戏存档数据");
    // The sample stores the hot array as g3, g1, g6, and the first list of the game dictionary as
    // g1 to g5. Hot element 1 must therefore be list item 0, and hot element 0 must be list item
    // 2.
    const array_object* hot = back.array((*save)["本月热门游戏"]);
    const dictionary_object* games = back.dictionary((*save)["游戏字典"]);
    ASSERT_TRUE(hot && games);
    const list_object* first_list = back.list(games->entries.at(0).second);
    ASSERT_NE(first_list, nullptr);
    // Node ids are compared, not contents: a reader that made two equal copies of a game would
    // pass a comparison of fields but fail here.
    EXPECT_EQ(hot->elements.at(1).node(), first_list->items.at(0).node());
    EXPECT_EQ(hot->elements.at(0).node(), first_list->items.at(2).node());
    EXPECT_EQ((*back.object(hot->elements.at(0)))["游戏名称"].as_string(), "功夫对决");
}

TEST(NrbfRoundTrip, CycleComesBackAsCycle) {
    graph g;
    // The array is created empty because the list needs its id first. Its elements are filled in
    // afterwards, which closes two loops: array to list to array, and array directly to itself.
    const node_id root = g.add_array(type::object(), {});
    const node_id inner = g.add_list(type::object(), {value(root)});
    g.array(root)->elements = {value(inner), value(root)};
    const read_result r = read_sample(written(g, root));
    ASSERT_TRUE(r.ok()) << r.error;
    const array_object* a = r.content.array(r.root);
    ASSERT_NE(a, nullptr);
    // Both loops must end at the root's own id, including the element by which the array refers to
    // itself while its elements are still being read.
    EXPECT_EQ(a->elements.at(1).node(), r.root);
    EXPECT_EQ(r.content.list(a->elements.at(0))->items.at(0).node(), r.root);
}

// Pairs a count of nulls with the exact bytes expected for them: 0x0A alone for one null, 0x0D and
// a count byte for 2 to 255, and 0x0E with a four-byte little-endian count above that.
struct null_run_case {
    std::size_t nulls;
    std::vector<std::uint8_t> record;
};

class NrbfNullRuns : public ::testing::TestWithParam<null_run_case> {};

TEST_P(NrbfNullRuns, WrittenAsOneRecordAndReadBackInFull) {
    const auto& [nulls, record] = GetParam();
    graph g;
    const sample_classes c(g);
    // Default-made values are null, so this gives the wanted run. The game added at the end is the
    // one element that is not null, and it marks where the run must stop.
    std::vector<value> items(nulls);
    items.push_back(add_game(g, c, 1, "末", 1, 1, 1, true));
    const node_id root = g.add_array(type::user_class("游戏类"), std::move(items));
    const auto bytes = written(g, root);
    // The elements follow the array's element type: the class name and its library id.
    const auto name = utf8_bytes("游戏类");
    // The first match is taken as the element type in the array's own header, since the array is
    // the root. Adding the name's length and the four bytes of the library id lands on the first
    // element record.
    const std::size_t elements = find_bytes(bytes, name) + name.size() + 4;
    // Keeps both the comparison and the index after it inside the buffer, so a stream that is too
    // short fails here instead of being read past its end.
    ASSERT_LT(elements + record.size(), bytes.size());
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + static_cast<std::ptrdiff_t>(elements)));
    // Seeing the reference directly after the record also proves that the run was not split into
    // several null records.
    EXPECT_EQ(bytes[elements + record.size()], 0x09);  // then the reference to the game

    const read_result r = read_sample(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& back = r.content.array(r.root)->elements;
    // The reader has to expand the record again: a run of 300 comes back as 301 elements, of which
    // 300 are null and the last is the game.
    ASSERT_EQ(back.size(), nulls + 1);
    EXPECT_EQ(
        static_cast<std::size_t>(std::count_if(back.begin(), back.end(), [](const value& v) { return v.is_null(); })),
        nulls);
    EXPECT_NE(r.content.object(back.back()), nullptr);
}

// The values sit on both sides of each change of record: 1 and 2, then 255 and 256. For 300, which
// is 0x012C, the count bytes are 2C 01 00 00; for 70000, which is 0x11170, they are 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(Runs, NrbfNullRuns,
                         ::testing::Values(null_run_case{1, {0x0A}}, null_run_case{2, {0x0D, 2}},
                                           null_run_case{3, {0x0D, 3}}, null_run_case{255, {0x0D, 255}},
                                           null_run_case{256, {0x0E, 0x00, 0x01, 0, 0}},
                                           null_run_case{300, {0x0E, 0x2C, 0x01, 0, 0}},
                                           null_run_case{70000, {0x0E, 0x70, 0x11, 0x01, 0}}),
    [](const auto& info) { return case_name({case_word(info.param.nulls)}); });

// One class with a member of each primitive kind, for byte-level checks.
struct holder {
    // The graph must stay declared before the layout, because members are initialised in
    // declaration order and define_class runs on the graph. The layout is a reference obtained
    // from this graph, so a copied holder would still refer to the first one's layout.
    graph g;
    const class_layout& layout;
    holder(std::string member, type t) : layout(g.define_class("甲", {{std::move(member), std::move(t)}})) {}
};

read_options holder_options() {
    // Allows just the class that holder defines, so these tests don't depend on the sample
    // allow-list.
    read_options o;
    o.classes = {"甲"};
    return o;
}

// Pairs a date with the 64-bit number expected in the stream. The top two bits hold the kind and
// the other 62 the ticks: local sets the leading hex digit 0 to 8, and utc sets it to 4.
struct date_case {
    date_ticks when;
    std::uint64_t raw;
};

class NrbfDates : public ::testing::TestWithParam<date_case> {};

TEST_P(NrbfDates, KindBitsAndTicksSurvive) {
    holder h("时间", type::of(primitive_type::date_time));
    const node_id root = h.g.add_object(h.layout, {GetParam().when});
    const auto bytes = written(h.g, root);
    std::vector<std::uint8_t> raw(8);
    // Spells the number out low byte first, as the stream has it, whatever the byte order of the
    // machine. 0x88dc82da0057c000 becomes 00 c0 57 00 da 82 dc 88.
    for (int i = 0; i < 8; ++i) raw[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(GetParam().raw >> (8 * i));
    EXPECT_NE(find_bytes(bytes, raw), std::string::npos);
    const read_result r = read(bytes, holder_options());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ((*r.content.object(r.root))["时间"].as_date_time(), GetParam().when);
}

// Zero and max_date_ticks are the two ends of the range. At the maximum the leading byte is 0x2b,
// so the ticks still leave the two kind bits clear.
INSTANTIATE_TEST_SUITE_P(Kinds, NrbfDates,
                         ::testing::Values(date_case{{0, time_kind::unspecified}, 0},
                                           date_case{{638529120000000000, time_kind::local}, 0x88dc82da0057c000},
                                           date_case{{638456688000000000, time_kind::utc}, 0x48dc40f99cb66000},
                                           date_case{{max_date_ticks, time_kind::unspecified}, 0x2bca2875f4373fff}),
    [](const auto& info) { return case_name({case_word(info.param.when.ticks), case_word(static_cast<int>(info.param.when.kind))}); });

// Kind 3 is a local time in the repeated hour of a DST change; .NET reads it as local.
TEST(NrbfRoundTrip, AmbiguousLocalKindReadsAsLocal) {
    holder h("时间", type::of(primitive_type::date_time));
    const date_ticks when{638529120000000000, time_kind::local};
    auto bytes = written(h.g, h.g.add_object(h.layout, {when}));
    // The same local date as in the Kinds cases, in stream order. The kind bits are therefore in
    // the last of the eight bytes.
    const std::vector<std::uint8_t> local{0x00, 0xc0, 0x57, 0x00, 0xda, 0x82, 0xdc, 0x88};
    const std::size_t at = find_bytes(bytes, local);
    ASSERT_NE(at, std::string::npos);
    // Turns 0x88 into 0xC8, so the top two bits go from 10 to 11, which is kind 3. The ticks are
    // untouched, and the result must equal the date that was written.
    bytes[at + 7] |= 0x40;
    const read_result r = read(bytes, holder_options());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ((*r.content.object(r.root))["时间"].as_date_time(), when);
}

// The length counts UTF-8 bytes, not characters. The prefix holds seven bits per byte, lowest
// first, with the high bit set while more follow: 330 is 2 * 128 + 74, which gives CA 02.
struct text_case {
    std::size_t length;
    std::vector<std::uint8_t> prefix;
};

class NrbfStrings : public ::testing::TestWithParam<text_case> {};

TEST_P(NrbfStrings, LengthPrefixIsSevenBitAndTextSurvives) {
    // Three-byte characters fill the text as far as they fit and one or two z make up the rest, so
    // the byte length is exact. For 128 that is 42 characters and two z.
    std::string text;
    while (text.size() + 3 <= GetParam().length) text += "游";
    text.append(GetParam().length - text.size(), 'z');
    holder h("内容", type::string());
    const auto bytes = written(h.g, h.g.add_object(h.layout, {h.g.text(text)}));
    // The prefix and the text are searched for as one piece, so the length has to stand directly
    // before the characters it counts.
    std::vector<std::uint8_t> expected = GetParam().prefix;
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_NE(find_bytes(bytes, expected), std::string::npos);
    const read_result r = read(bytes, holder_options());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ((*r.content.object(r.root))["内容"].as_string(), text);
}

// 127 and 128 lie on either side of the step from one prefix byte to two, and 16383 and 16384 on
// either side of the step from two to three.
INSTANTIATE_TEST_SUITE_P(Lengths, NrbfStrings,
                         ::testing::Values(text_case{0, {0x00}}, text_case{1, {0x01}}, text_case{18, {0x12}},
                                           text_case{127, {0x7F}}, text_case{128, {0x80, 0x01}},
                                           text_case{330, {0xCA, 0x02}}, text_case{16383, {0xFF, 0x7F}},
                                           text_case{16384, {0x80, 0x80, 0x01}},
                                           text_case{1 << 20, {0x80, 0x80, 0x40}}),
    [](const auto& info) { return case_name({case_word(info.param.length)}); });

TEST(NrbfRoundTrip, InvalidUtf8IsReplacedOnReading) {
    holder h("内容", type::string());
    // FF can't start a UTF-8 sequence, and C3 needs a continuation byte that the bracket is not.
    // Each bad byte becomes one U+FFFD, written EF BF BD, and the bracket after C3 must survive.
    const auto bytes = written(h.g, h.g.add_object(h.layout, {h.g.text("好\xFF\xC3(坏")}));
    const read_result r = read(bytes, holder_options());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ((*r.content.object(r.root))["内容"].as_string(), "好\xEF\xBF\xBD\xEF\xBF\xBD(坏");
}

std::string member_name(std::size_t i) {
    std::string name = "m";
    name += std::to_string(i);
    return name;
}

TEST(NrbfRoundTrip, EveryPrimitiveKindSurvivesTypedAndBoxed) {
    graph g;
    std::vector<member_spec> members;
    // Several integers fit only their own type: 200 is too large for a signed byte, 60000 for
    // int16, and 4000000000 for int32. Reading one with the wrong sign or width would change its
    // value.
    std::vector<value> values{true,
                              std::uint8_t{200},
                              std::int8_t{-100},
                              std::int16_t{-30000},
                              std::uint16_t{60000},
                              std::int32_t{-2000000000},
                              std::uint32_t{4000000000u},
                              std::int64_t{-9000000000000000000},
                              std::uint64_t{18000000000000000000u},
                              1.25f,
                              -2.5e300,
                              char32_t{U'λ'},
                              date_ticks{123, time_kind::utc},
                              value::time_span(-5),
                              g.decimal("-79228162514264337593543950335")};
    // Member types are taken from the values themselves, so adding a value to the list above is
    // enough to cover another kind.
    for (std::size_t i = 0; i < values.size(); ++i)
        members.push_back({member_name(i), type::of(values[i].primitive())});
    members.push_back({"boxed", type::array_of(type::object())});
    const class_layout& layout = g.define_class("甲", std::move(members));
    // The same values are stored twice: once as members typed by the class, and once in an object
    // array where each element must carry its own type. The array goes last because boxed is the
    // last member.
    std::vector<value> all = values;
    all.push_back(g.add_array(type::object(), values));
    const node_id root = g.add_object(layout, all);
    const read_result r = read(written(g, root), holder_options());
    ASSERT_TRUE(r.ok()) << r.error;
    const class_object& back = *r.content.object(r.root);
    const array_object& boxed = *r.content.array(back["boxed"]);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(back[member_name(i)], values[i]) << i;
        EXPECT_EQ(boxed.elements.at(i), values[i]) << i;
    }
}

TEST(NrbfRoundTrip, EmptyDictionaryHasThreeMembersAndReadsBackEmpty) {
    graph g;
    const node_id root = g.add_dictionary(type::string(), type::of(primitive_type::int32), {});
    const auto bytes = written(g, root);
    // A .NET dictionary stores its pairs member only when it has entries. An empty one must leave
    // the name out of the stream altogether, not write an empty array.
    EXPECT_EQ(find_bytes(bytes, utf8_bytes("KeyValuePairs")), std::string::npos);
    const read_result r = read(bytes, {});
    ASSERT_TRUE(r.ok()) << r.error;
    const dictionary_object* d = r.content.dictionary(r.root);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->entries.empty());
    EXPECT_EQ(d->hash_size, 0);
    // Writing the graph that was read must give identical bytes, which also covers details the
    // checks above don't look at.
    EXPECT_EQ(written(r.content, r.root), bytes);
}

TEST(NrbfRoundTrip, ListAndDictionaryCountersSurvive) {
    graph g;
    const node_id list = g.add_list(type::of(primitive_type::int32), {1, 2});
    // Capacity differs from the two items in the list, and the four counters differ from one
    // another, so a value derived from the count or stored in the wrong field would show.
    g.list(list)->capacity = 10;
    g.list(list)->version = 7;
    const node_id dict = g.add_dictionary(type::of(primitive_type::int32), type::string(), {{5, value()}});
    g.dictionary(dict)->version = 4;
    g.dictionary(dict)->hash_size = 11;
    const node_id root = g.add_array(type::object(), {list, dict});
    const read_result r = read(written(g, root), {});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& items = r.content.array(r.root)->elements;
    const list_object* l = r.content.list(items.at(0));
    const dictionary_object* d = r.content.dictionary(items.at(1));
    ASSERT_TRUE(l && d);
    EXPECT_EQ(l->items, (std::vector<value>{1, 2}));
    EXPECT_EQ(l->capacity, 10);
    EXPECT_EQ(l->version, 7);
    EXPECT_EQ(d->version, 4);
    EXPECT_EQ(d->hash_size, 11);
}

TEST(NrbfRoundTrip, ValueTypeClassIsWrittenInlineAndReadBackAsOne) {
    graph g;
    // The final true makes the class a value type, which the check on is_value_type below confirms
    // after reading.
    const class_layout& point =
        g.define_class("点", {{"x", type::of(primitive_type::int32)}, {"y", type::of(primitive_type::int32)}}, true);
    const node_id a = g.add_object(point, {1, 2});
    const node_id root = g.add_array(type::user_class("点"), {a, g.add_object(point, {3, 4})});
    const auto bytes = written(g, root);
    // The lambda is called on the spot to build options that allow only this class.
    const read_result r = read(bytes, [] {
        read_options o;
        o.classes = {"点"};
        return o;
    }());
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& back = r.content.array(r.root)->elements;
    ASSERT_EQ(back.size(), 2u);
    const class_object* second = r.content.object(back[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->layout->is_value_type());
    EXPECT_EQ((*second)["y"].as_int32(), 4);
    // The rewritten stream can match only if the layout, its value-type mark and both elements
    // came back as they were.
    EXPECT_EQ(written(r.content, r.root), bytes);
}

// Swapping two member names in the stream swaps the values the names give, as in .NET.
TEST(NrbfByName, MembersAreMatchedByName) {
    graph g;
    const sample_classes c(g);
    auto bytes = written(g, add_game(g, c, 1, "名", 11, 22, 33, true));
    const auto kind = utf8_bytes("游戏类型"), price = utf8_bytes("游戏价格");
    // Both offsets are found before either name is overwritten. After the first copy the price
    // name would also stand at the kind's place, and a later search would stop there. Both names
    // are 12 bytes of UTF-8, so the length prefixes stay right.
    const std::size_t at_kind = find_bytes(bytes, kind), at_price = find_bytes(bytes, price);
    ASSERT_NE(at_kind, std::string::npos);
    ASSERT_NE(at_price, std::string::npos);
    std::copy(price.begin(), price.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at_kind));
    std::copy(kind.begin(), kind.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at_price));
    const read_result r = read_sample(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    const class_object& back = *r.content.object(r.root);
    // The game was written with kind 11 and price 22. The values keep their places in the stream
    // while the names change places, so each name now gives the other's number.
    EXPECT_EQ(back["游戏类型"].as_int32(), 22);
    EXPECT_EQ(back["游戏价格"].as_int32(), 11);
}

TEST(NrbfByName, UnknownMemberIsKeptAndMissingOneReadsNull) {
    graph g;
    const sample_classes c(g);
    auto bytes = written(g, add_game(g, c, 1, "名", 11, 22, 33, true));
    // Both names take nine bytes, so the patch changes the name without moving anything after it.
    const auto old_name = utf8_bytes("人气值"), new_name = utf8_bytes("人气数");
    const std::size_t at = find_bytes(bytes, old_name);
    ASSERT_NE(at, std::string::npos);
    std::copy(new_name.begin(), new_name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    const read_result r = read_sample(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    const class_object& back = *r.content.object(r.root);
    // A member absent from the stream reads as null, and as_int32 then gives the fallback passed
    // to it. The 33 stays reachable under the name that the stream used.
    EXPECT_TRUE(back["人气值"].is_null());
    EXPECT_EQ(back["人气值"].as_int32(-1), -1);
    EXPECT_EQ(back["人气数"].as_int32(), 33);
}

TEST(NrbfByName, ClassesFromAnyLibraryAreAccepted) {
    for (const char* library : {"Other, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null", "x"}) {
        graph g;
        const node_id root = build_game_sample(g);
        // Only the library name given to the writer changes, once in full assembly form and once
        // as a bare word. The text of the graph must come out the same for both.
        const write_result w = write(g, root, {library});
        ASSERT_TRUE(w.ok()) << w.error;
        const read_result r = read_sample(w.bytes);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(dump_text(r.content, r.root, sample_hints()), dump_text(g, root, sample_hints()));
    }
}

// Member type names are resolved once per allow-list for the process; each read is still judged by
// its own list and its own nesting limit, whatever was read before.
TEST(NrbfAllowList, EachReadIsJudgedByItsOwnListAndDepth) {
    graph g;
    const type item = type::user_class("乙");
    const class_layout& inner = g.define_class("乙", {{"n", type::of(primitive_type::int32)}});
    const class_layout& outer = g.define_class("甲", {{"items", type::list_of(item)}});
    const node_id one = g.add_object(inner, {value(std::int32_t{7})});
    const node_id root = g.add_object(outer, {value(g.add_list(item, {value(one)}))});
    // Every step reads these same bytes, so a different outcome can come only from the options or
    // from something kept between reads.
    const std::vector<std::uint8_t> bytes = written(g, root);

    read_options both;
    both.classes = {"甲", "乙"};
    read_options outer_only;
    outer_only.classes = {"甲"};
    read_options shallow = both;
    // With a depth of zero the list type of items is refused, because its name has another type
    // name nested inside it. The allow-list is the same as in both, so only the limit differs.
    shallow.limits.max_depth = 0;
    struct step {
        const read_options* options;
        const char* refusal;  // nullptr: read
    };
    // The three option sets run twice in the same order, so each is also used after the others. A
    // remembered success must not let a stricter read through, and a remembered refusal must not
    // block the permissive one.
    const step steps[] = {{&both, nullptr},
                          {&outer_only, "is not allowed"},
                          {&shallow, "too deeply nested type name"},
                          {&both, nullptr},
                          {&outer_only, "is not allowed"},
                          {&shallow, "too deeply nested type name"}};
    for (const step& s : steps) {
        const read_result r = read(bytes, *s.options);
        if (!s.refusal) {
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(dump_text(r.content, r.root, {}), dump_text(g, root, {}));
        } else {
            EXPECT_NE(r.error.find(s.refusal), std::string::npos) << r.error;
        }
    }
}

}  // namespace
