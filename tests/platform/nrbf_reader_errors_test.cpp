// The reader on hostile and broken streams: every case ends in a clear error, never a crash, a
// hang or an allocation sized by a count in the stream.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "nrbf_samples.h"
#include "platform/nrbf_reader.h"
#include "platform/nrbf_writer.h"
#include "support/nrbf_bytes.h"

namespace {

using namespace engine::nrbf;
using namespace nrbf_test;
using ::testing::HasSubstr;

// Hand-made streams, record by record.
class bytes : public nrbf_bytes<bytes> {
public:
    // Record 0 opens a stream: the root's id, a header id of -1, then format version 1.0. Like the
    // other builders it returns the object itself, so records chain in stream order.
    bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    // Id 2 is the library that user_class() and user() name by default, so streams using them
    // define it first.
    bytes& library(std::int32_t id = 2) { return u8(12).i32(id).str("库"); }
    // Record 11 closes a stream. The builders of larger pieces mostly leave it to the caller, who
    // may still want to append records.
    bytes& end() { return u8(11); }
    // A user class record: name, then members as (name, binary type, extra info bytes).
    bytes& user_class(
        std::int32_t id, std::string_view name,
        std::initializer_list<std::tuple<std::string_view, std::uint8_t, std::function<void(bytes&)>>> members,
        std::int32_t library = 2) {
        // The format groups by kind, not by member: all names, then all type codes, then the extra
        // bytes of those members that need some. For {"x", 4, user("乙")} that gives "x", 4, "乙",
        // 2. A member without extra bytes, such as a string, passes an empty function.
        u8(5).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) str(std::get<0>(m));
        for (const auto& m : members) u8(std::get<1>(m));
        for (const auto& m : members)
            if (std::get<2>(m)) std::get<2>(m)(*this);
        // The library id follows the member types, and the member values come right after it, so
        // the caller appends those next.
        return i32(library);
    }
    // A reference into this object; callers that build a stream in one expression must copy it
    // before the temporary goes.
    const std::vector<std::uint8_t>& done() const { return b_; }
};

// The extra info of a primitive member (binary type 0) is one byte, the primitive's code.
std::function<void(bytes&)> prim(std::uint8_t p) {
    return [p](bytes& b) { b.u8(p); };
}
// The extra info of a user class member (binary type 4) is a class name and library id 2. The
// lambda keeps only a view of the name, so pass text that outlives it, such as a literal.
std::function<void(bytes&)> user(std::string_view name) {
    return [name](bytes& b) { b.str(name).i32(2); };
}

// Holds the inner brackets only; the names below add the outer pair, as in List`1[[System.Int32,
// mscorlib]]. They are built from this string when the program starts, so it has to stay above
// them.
const std::string int32_arg = "[System.Int32, mscorlib]";
const std::string int_dictionary = "System.Collections.Generic.Dictionary`2[" + int32_arg + "," + int32_arg + "]";
const std::string int_pair = "System.Collections.Generic.KeyValuePair`2[" + int32_arg + "," + int32_arg + "]";
const std::string int_comparer = "System.Collections.Generic.GenericEqualityComparer`1[" + int32_arg + "]";
const std::string int_list = "System.Collections.Generic.List`1[" + int32_arg + "]";

// The allow list for the hand-made streams: two classes and one enum. Names the cases want
// refused, such as 病毒, must stay off it.
read_options options() {
    read_options o;
    o.classes = {"甲", "乙"};
    o.enums = {"丙"};
    return o;
}

// Root 1 is a 甲 with one string member "s", whose value record follows.
bytes with_string_member() { return bytes().header().library().user_class(1, "甲", {{"s", 1, {}}}); }

// A dictionary as object 1 with its comparer as object 2. With with_pairs set it also refers to
// object 3, which the caller must append as the array of pairs. The end record is left to the
// caller in both forms.
bytes int_dictionary_root(std::int32_t hash_size, bool with_pairs) {
    bytes b;
    b.header().u8(4).i32(1).str(int_dictionary).i32(with_pairs ? 4 : 3).str("Version").str("Comparer").str("HashSize");
    if (with_pairs) b.str("KeyValuePairs");
    // Binary types in member order: primitive, system class, primitive, and a fourth system class
    // for the pairs. The extra info then follows in the same order: 8 for an int, the comparer's
    // name, 8 again, the pair array's name.
    b.raw({0, 3, 0});
    if (with_pairs) b.u8(3);
    b.u8(8).str(int_comparer).u8(8);
    if (with_pairs) b.str(int_pair + "[]");
    // The values: Version 2, a reference to object 2, the hash size and, with pairs, a reference
    // to object 3. Both references point forward, as the objects come later in the stream.
    b.i32(2).u8(9).i32(2).i32(hash_size);
    if (with_pairs) b.u8(9).i32(3);
    return b.u8(4).i32(2).str(int_comparer).i32(0);
}

// Two pairs, both with key 1.
bytes int_pairs_with_same_key() {
    bytes b = int_dictionary_root(3, true);
    // Object 3 is a single-dimension array of two pairs; its element type is given by name.
    b.u8(7).i32(3).u8(0).i32(1).i32(2).u8(3).str(int_pair);
    // The first pair carries the full class record with its member names and types, then key 1 and
    // value 10. Pairs are value types written inline, hence the negative ids.
    b.u8(4).i32(-4).str(int_pair).i32(2).str("key").str("value").raw({0, 0, 8, 8}).i32(1).i32(10);
    // The second pair, id -5, takes its layout from record -4 and holds just its values, key 1 and
    // value 20.
    b.u8(1).i32(-5).i32(-4).i32(1).i32(20);
    return b;
}

// Each level is a 甲 held inline by the x of the one before, with its layout borrowed from record
// 1. A depth of 2 gives ids -2 and -3, and a null closes the innermost x. The reader's limit is 32
// levels, so 20 read well and 200 do not.
bytes nested_values(int depth) {
    bytes b;
    b.header().library().user_class(1, "甲", {{"x", 4, user("甲")}});
    for (int i = 0; i < depth; ++i) b.u8(1).i32(-2 - i).i32(1);
    return b.u8(10).end();
}

// Wraps from the inside out: depth 1 gives List`1[[System.Int32, mscorlib]], and each further step
// puts another list around it.
std::string nested_list_name(int depth) {
    std::string name = "System.Int32";
    for (int i = 0; i < depth; ++i) name = "System.Collections.Generic.List`1[[" + name + ", mscorlib]]";
    return name;
}

// One case: the stream, a part of the error it must end in, and limits that stay at the reader's
// defaults unless the case sets its own. The name becomes part of the test's name, so it must be
// unique and keep to letters, digits and underscores.
struct bad_stream {
    const char* name;
    std::vector<std::uint8_t> stream;
    const char* message;
    read_limits limits = {};
};

// Low enough for a short stream to cross: the case that uses it declares 200 nulls against a total
// of 100.
read_limits tiny_total() {
    read_limits l;
    l.max_total_elements = 100;
    return l;
}

// Each stream breaks one rule, and the message tells which check caught it, so a case can't pass
// on some other error. Counts are tried in two ways: 0x7FFFFFFF meets a limit, while 1000 items
// with one present run into the end of the data. The last case brings its own limits.
std::vector<bad_stream> bad_streams() {
    // Lengths are read seven bits at a time, low bits first. The bytes FF FF FF FF 0F make 2^32 -
    // 1, above the format's 2^31, while 80 80 80 80 04 make 2^30, which the format permits but the
    // reader's limit does not. The date's eight bytes hold 2^62 - 1 ticks with the top two bits,
    // its kind, at zero; the year 9999 ends near 3.16 * 10^18.
    return {
        {"empty", {}, "truncated"},
        {"not_a_stream", bytes().str("hello").done(), "no serialization header"},
        {"version", bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end().done(), "unsupported format version 2.0"},
        {"class_not_allowed", bytes().header().library().user_class(1, "病毒", {}).end().done(),
         "class '病毒' is not allowed"},
        {"system_class_not_allowed",
         bytes().header().u8(4).i32(1).str("System.Collections.Hashtable").i32(0).end().done(),
         "type 'System.Collections.Hashtable' is not allowed"},
        {"generic_argument_not_allowed",
         bytes().header().u8(4).i32(1).str("System.Collections.Generic.List`1[[病毒, 库]]").i32(0).end().done(),
         "type '病毒' is not allowed"},
        {"member_type_not_allowed",
         bytes().header().library().user_class(1, "甲", {{"x", 4, user("病毒")}}).u8(10).end().done(),
         "type '病毒' is not allowed"},
        {"huge_array", bytes().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).end().done(), "over the limit"},
        {"array_past_the_end", bytes().header().u8(15).i32(1).i32(1000).u8(8).i32(1).end().done(), "truncated"},
        {"huge_member_count", bytes().header().library().u8(5).i32(1).str("甲").i32(0x7FFFFFFF).done(),
         "over the limit"},
        {"members_past_the_end", bytes().header().library().u8(5).i32(1).str("甲").i32(1000).done(), "truncated"},
        {"negative_member_count", bytes().header().library().u8(5).i32(1).str("甲").i32(-1).done(),
         "negative member count"},
        {"string_over_2gib", bytes().header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).done(), "over 2^31"},
        {"string_prefix_too_long", bytes().header().u8(6).i32(1).raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).done(),
         "more than 5 bytes"},
        {"huge_string", bytes().header().u8(6).i32(1).raw({0x80, 0x80, 0x80, 0x80, 0x04}).done(), "over the limit"},
        {"huge_null_run", bytes().header().u8(16).i32(1).i32(3).u8(14).i32(0x7FFFFFFF).end().done(), "over the limit"},
        {"null_run_past_array", bytes().header().u8(16).i32(1).i32(3).raw({13, 5}).end().done(),
         "past the end of its array"},
        {"empty_null_run", bytes().header().u8(16).i32(1).i32(3).raw({13, 0}).end().done(), "empty run of nulls"},
        {"null_run_as_member", with_string_member().raw({13, 2}).end().done(), "run of nulls outside an array"},
        {"dangling_reference", with_string_member().u8(9).i32(99).end().done(),
         "object 99, which is not in the stream"},
        {"duplicate_id", bytes().header().u8(6).i32(1).str("a").u8(6).i32(1).str("b").end().done(),
         "object id 1 is defined twice"},
        {"object_where_string_declared", with_string_member().u8(9).i32(3).user_class(3, "乙", {}).end().done(),
         "甲.s: found a '乙' object where string is declared"},
        {"boxed_value_where_string_declared", with_string_member().raw({8, 8}).i32(5).end().done(),
         "found a boxed primitive where string is declared"},
        {"null_enum", bytes().header().library().user_class(1, "甲", {{"e", 4, user("丙")}}).u8(10).end().done(),
         "found null where 丙 is declared"},
        {"list_items_not_an_array",
         bytes()
             .header()
             .u8(4)
             .i32(1)
             .str(int_list)
             .i32(3)
             .str("_items")
             .str("_size")
             .str("_version")
             .raw({7, 0, 0, 8, 8, 8})
             .u8(9)
             .i32(2)
             .i32(1)
             .i32(1)
             .u8(6)
             .i32(2)
             .str("s")
             .end()
             .done(),
         "has _items of another type: a string"},
        {"list_size_past_items",
         bytes()
             .header()
             .u8(4)
             .i32(1)
             .str(int_list)
             .i32(3)
             .str("_items")
             .str("_size")
             .str("_version")
             .raw({7, 0, 0, 8, 8, 8})
             .u8(9)
             .i32(2)
             .i32(5)
             .i32(5)
             .u8(15)
             .i32(2)
             .i32(1)
             .u8(8)
             .i32(7)
             .end()
             .done(),
         "has _size 5 past its 1 _items"},
        {"negative_hash_size", int_dictionary_root(-1, false).end().done(), "negative HashSize"},
        {"duplicate_key", int_pairs_with_same_key().end().done(), "the same key twice"},
        {"depth_bomb", nested_values(200).done(), "nest deeper than 32"},
        {"type_name_bomb", bytes().header().u8(4).i32(1).str(nested_list_name(100)).i32(0).end().done(),
         "too deeply nested type name"},
        {"malformed_type_name",
         bytes().header().u8(4).i32(1).str("System.Collections.Generic.List`1[[x").i32(0).end().done(), "malformed"},
        {"unknown_metadata", bytes().header().u8(1).i32(1).i32(5).end().done(), "refers to class record 5"},
        {"unknown_library", bytes().header().user_class(1, "甲", {}, 9).end().done(), "library id 9 is not defined"},
        {"date_past_9999",
         bytes()
             .header()
             .library()
             .user_class(1, "甲", {{"t", 0, prim(13)}})
             .raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F})
             .end()
             .done(),
         "past the year 9999"},
        {"records_without_types", bytes().header().u8(3).i32(1).str("甲").i32(0).end().done(), "without member types"},
        {"two_dimensions", bytes().header().u8(7).i32(1).u8(2).i32(2).i32(1).i32(1).u8(2).end().done(),
         "single-dimension"},
        {"enum_layout",
         bytes().header().library().user_class(1, "丙", {{"a", 0, prim(8)}, {"b", 0, prim(8)}}).end().done(),
         "not a single integral value__"},
        {"comparer_of_another_type",
         bytes()
             .header()
             .u8(4)
             .i32(1)
             .str(int_dictionary)
             .i32(3)
             .str("Version")
             .str("Comparer")
             .str("HashSize")
             .raw({0, 3, 0, 8})
             .str("System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib]]")
             .u8(8)
             .end()
             .done(),
         "comparer of another type"},
        {"unexpected_record", bytes().header().u8(99).done(), "unexpected record type 99"},
        {"root_missing", bytes().header(5).u8(6).i32(1).str("a").end().done(), "root object 5 is not in the stream"},
        {"root_not_an_object", bytes().header().u8(6).i32(1).str("a").end().done(),
         "the root is a string, not an object"},
        {"bad_primitive_code", with_string_member().raw({8, 4}).done(), "bad primitive type 4"},
        {"bad_member_type", bytes().header().library().u8(5).i32(1).str("甲").i32(1).str("x").u8(9).done(),
         "bad member type 9"},
        {"duplicate_member",
         bytes().header().library().user_class(1, "甲", {{"x", 0, prim(8)}, {"x", 0, prim(8)}}).done(),
         "names member 'x' twice"},
        {"too_many_elements", bytes().header().u8(16).i32(1).i32(200).u8(14).i32(200).end().done(),
         "more than 100 elements", tiny_total()},
    };
}

class NrbfBadStream : public ::testing::TestWithParam<bad_stream> {};

TEST_P(NrbfBadStream, EndsInAClearError) {
    read_options o = options();
    // Replaces the limits as a whole; for a case that names none these are the defaults again.
    o.limits = GetParam().limits;
    const read_result r = read(GetParam().stream, o);
    EXPECT_FALSE(r.ok());
    // A substring is enough, so the reader may add where in the stream or in which member it
    // happened.
    EXPECT_THAT(r.error, HasSubstr(GetParam().message));
    EXPECT_EQ(r.content.size(), 0u);  // nothing half-built is handed out
}

// bad_streams() is called once to fill the suite, and the lambda names each test after its case,
// so a failure shows which stream it was.
INSTANTIATE_TEST_SUITE_P(Cases, NrbfBadStream, ::testing::ValuesIn(bad_streams()),
                         [](const auto& info) { return std::string(info.param.name); });

// The hand-made streams above are sound apart from the one fault each: the same bytes made
// whole are read without complaint.
TEST(NrbfBadStreamBuilder, SoundStreamsRead) {
    // The list copies each stream, so none refers to a builder that is already gone.
    // nested_values() writes its own end record, which is why it has no end() here.
    const auto good = {with_string_member().u8(6).i32(2).str("好").end().done(), nested_values(20).done(),
                       int_dictionary_root(0, false).end().done()};
    for (const auto& stream : good) {
        const read_result r = read(stream, options());
        EXPECT_TRUE(r.ok()) << r.error;
    }
    // The bytes of int_pairs_with_same_key() but for the second key, 2 in place of 1. That this
    // reads shows that the duplicate_key case fails on its key and not on its layout.
    bytes pairs = int_dictionary_root(3, true);
    pairs.u8(7).i32(3).u8(0).i32(1).i32(2).u8(3).str(int_pair);
    pairs.u8(4).i32(-4).str(int_pair).i32(2).str("key").str("value").raw({0, 0, 8, 8}).i32(1).i32(10);
    // The second pair: key 2, value 20, then the end record.
    pairs.u8(1).i32(-5).i32(-4).i32(2).i32(20).end();
    const read_result r = read(pairs.done(), options());
    ASSERT_TRUE(r.ok()) << r.error;
    // Both pairs must arrive as entries, which a bare absence of errors would not show.
    EXPECT_EQ(r.content.dictionary(r.root)->entries.size(), 2u);
}

TEST(NrbfTruncated, EveryPrefixOfAStreamIsAnError) {
    graph g;
    const node_id root = build_game_sample(g);
    const write_result w = write(g, root);
    ASSERT_TRUE(w.ok()) << w.error;
    // Runs from the empty stream to one byte short of the whole. The last prefix lacks only the
    // end of the closing record, so a stream whose objects are all present still counts as
    // truncated without it.
    for (std::size_t n = 0; n < w.bytes.size(); ++n) {
        const read_result r = read(std::span(w.bytes.data(), n), sample_read_options());
        // ASSERT stops at the first bad length; EXPECT could print a failure for each prefix.
        ASSERT_FALSE(r.ok()) << n;
        ASSERT_THAT(r.error, HasSubstr("truncated")) << n;
    }
}

TEST(NrbfAllowList, ClassLeftOffTheListIsRefusedByName) {
    const read_result everything = read(read_bytes(oracle_folder() / "game.nrbf"), sample_read_options());
    if (oracle_folder().empty()) GTEST_SKIP() << "the NRBF oracle's folder is missing (set ARCADE_NRBF_ORACLE)";
    ASSERT_TRUE(everything.ok()) << everything.error;
    for (const char* missing : {"设备词条", "游戏类", "词条类型"}) {
        // Starts from the full list in each round, so just one name is missing at a time.
        read_options o = sample_read_options();
        // The name is erased from both lists, so the loop needn't know whether it is a class or an
        // enum; erasing a name that isn't there changes nothing.
        std::erase(o.classes, missing);
        std::erase(o.enums, missing);
        const read_result r = read(read_bytes(oracle_folder() / "game.nrbf"), o);
        EXPECT_FALSE(r.ok());
        // With the quotes in the pattern the error must give the name exactly, not a longer one
        // that ends in it.
        EXPECT_THAT(r.error, HasSubstr(std::string("'") + missing + "' is not allowed"));
    }
}

}  // namespace
