// MS-NRBF reader. First every record is parsed into raw tables (object id -> record, class record
// id -> member layout), because references usually point forward; then the graph is built from
// the root, creating only what the root reaches and checking each reference against the type
// its member declares. Malformed input throws read_error inside and becomes the result's message.
#include "platform/nrbf_reader.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <new>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/nrbf_type_names.h"
#include "platform/nrbf_wire.h"

namespace engine::nrbf {

namespace {

using wire::binary_type;
using wire::record;

struct read_error {
    std::string message;
};

[[noreturn]] void fail_plain(std::string message) { throw read_error{std::move(message)}; }

// A name from the stream, shortened and made printable for a message.
std::string quoted(std::string_view s) {
    constexpr std::size_t most = 120;
    std::string out = "'";
    for (std::size_t i = 0; i < s.size() && i < most; ++i) out += static_cast<unsigned char>(s[i]) < 0x20 ? '?' : s[i];
    if (s.size() > most) out += "...";
    return out + "'";
}

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    const std::size_t n = (c >= 0xC2 && c <= 0xDF)   ? 2
                          : (c >= 0xE0 && c <= 0xEF) ? 3
                          : (c >= 0xF0 && c <= 0xF4) ? 4
                                                     : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xF0 && c1 < 0x90)) return 0;  // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;                               // surrogate
    if (c == 0xF4 && c1 >= 0x90) return 0;                               // past U+10FFFF
    return n;
}

// Each byte that does not start a valid sequence becomes U+FFFD; nullopt when all is valid.
std::optional<std::string> repaired_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = utf8_sequence(s, i);
        if (n == 0) break;
        i += n;
    }
    if (i == s.size()) return std::nullopt;
    std::string out(s.substr(0, i));
    while (i < s.size()) {
        const std::size_t n = utf8_sequence(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool integral(primitive_type p) {
    switch (p) {
        case primitive_type::byte:
        case primitive_type::sbyte:
        case primitive_type::int16:
        case primitive_type::uint16:
        case primitive_type::int32:
        case primitive_type::uint32:
        case primitive_type::int64:
        case primitive_type::uint64: return true;
        default: return false;
    }
}

constexpr std::string_view generic_prefix = "System.Collections.Generic.";

bool is_comparer(std::string_view base, std::size_t args) {
    if (!base.starts_with(generic_prefix)) return false;
    base.remove_prefix(generic_prefix.size());
    if (args == 0) return base == "ByteEqualityComparer";
    return args == 1 && (base == "GenericEqualityComparer`1" || base == "EnumEqualityComparer`1" ||
                         base == "ObjectEqualityComparer`1");
}

// What a member or element is declared as. Besides the public types, a Dictionary's records
// declare its comparer, its pairs and the array of pairs.
enum class special : std::uint8_t { none, comparer, pair, pair_array };
struct declared {
    binary_type kind = binary_type::object;
    primitive_type primitive = primitive_type::int32;
    const type* t = nullptr;  // the public type, unless special
    special sp = special::none;
    const type* key = nullptr;  // pair and pair array: K and V; comparer: the compared type
    const type* mapped = nullptr;
};

enum class role : std::uint8_t { user_class, user_enum, list, dictionary, pair, comparer };

struct raw_layout {
    std::string_view name;
    role r = role::user_class;
    std::vector<std::string_view> names;
    std::vector<declared> members;
    const class_layout* layout = nullptr;  // user class
    const type* self = nullptr;            // enum: itself; list: element; dictionary and pair: key; comparer: compared
    const type* mapped = nullptr;          // dictionary and pair
    // Positions of the members a system type is read through (-1: absent):
    // list _items _size _version; dictionary Version Comparer HashSize KeyValuePairs; pair key value.
    int m[4] = {-1, -1, -1, -1};
};

struct raw_value {
    enum class tag : std::uint8_t { plain, reference, object, null_run };
    tag what = tag::plain;
    std::uint32_t n = 0;  // reference: object id bits; object: raw object index; null run: count
    value v;              // plain: null, primitive or string
};

struct raw_object {
    enum class kind : std::uint8_t { instance, array, string };
    kind what = kind::instance;
    const raw_layout* layout = nullptr;  // instance
    declared element;                    // array
    std::uint32_t length = 0;            // array
    std::uint32_t first = 0, count = 0;
    std::int32_t id = 0;
    value text;  // string
    std::optional<node_id> node;
};

class stream_reader {
public:
    stream_reader(std::span<const std::uint8_t> bytes, const read_options& options, graph& g)
        : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()), limits_(options.limits), g_(g) {
        for (const std::string& c : options.classes) classes_.insert(c);
        for (const std::string& e : options.enums) enums_.insert(e);
        // Guesses from typical streams; every record takes at least a few bytes.
        ids_.reserve(bytes.size() / 32 + 16);
        objects_.reserve(bytes.size() / 32 + 16);
        values_.reserve(bytes.size() / 8 + 16);
        object_type_ = &g_.intern(type::object());
        string_type_ = &g_.intern(type::string());
    }

    node_id run() {
        const std::int32_t root_id = header();
        for (;;) {
            const std::uint8_t r = u8();
            if (r == static_cast<std::uint8_t>(record::message_end)) break;
            if (r == static_cast<std::uint8_t>(record::binary_library)) {
                library();
                continue;
            }
            object_record(r, 0);
        }
        index_ids();
        const auto root = find_id(root_id);
        if (!root) fail_plain("the root object " + std::to_string(root_id) + " is not in the stream");
        const node_id result = node_of(*root, "the root");
        while (!work_.empty()) {
            const std::uint32_t i = work_.back();
            work_.pop_back();
            fill(i);
        }
        return result;
    }

private:
    // ---- bytes ----

    std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
    [[noreturn]] void fail(const std::string& message) const {
        fail_plain("at byte " + std::to_string(offset()) + ": " + message);
    }
    void need(std::size_t n) const {
        if (left() < n) fail("the stream ends early (truncated)");
    }
    std::uint8_t u8() {
        need(1);
        return *p_++;
    }
    template <class T>
    T little() {
        need(sizeof(T));
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t{p_[i]} << (8 * i);
        p_ += sizeof(T);
        return static_cast<T>(v);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(little<std::uint32_t>()); }

    std::string_view str() {
        std::uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = u8();
            if (shift == 28 && b > 0x07) fail("a string length is over 2^31 or takes more than 5 bytes");
            n |= std::uint32_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
        }
        if (n > limits_.max_string_bytes) fail("a string of " + std::to_string(n) + " bytes is over the limit");
        need(n);
        const std::string_view s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }

    value text(std::string_view s) {
        if (auto repaired = repaired_utf8(s)) return g_.text(*repaired);
        return g_.text(s);
    }

    std::size_t count(const char* what) {
        const std::int32_t n = i32();
        if (n < 0) fail(std::string("a negative ") + what);
        return static_cast<std::size_t>(n);
    }

    // ---- records ----

    std::int32_t header() {
        if (u8() != static_cast<std::uint8_t>(record::header)) fail("not an MS-NRBF stream (no serialization header)");
        const std::int32_t root = i32();
        i32();  // header id
        const std::int32_t major = i32(), minor = i32();
        if (major != wire::major_version || minor != wire::minor_version)
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        return root;
    }

    void library() {
        const std::int32_t id = i32();
        str();
        if (!libraries_.insert(id).second) fail("library id " + std::to_string(id) + " is defined twice");
    }

    void known_library() {
        const std::int32_t id = i32();
        if (!libraries_.contains(id)) fail("library id " + std::to_string(id) + " is not defined");
    }

    void enter(int depth) const {
        if (depth > limits_.max_depth) fail("records nest deeper than " + std::to_string(limits_.max_depth));
    }

    std::uint32_t add_object(raw_object o) {
        if (o.id == 0) fail("object id 0");
        const auto index = static_cast<std::uint32_t>(objects_.size());
        ids_.emplace_back(o.id, index);
        objects_.push_back(std::move(o));
        return index;
    }

    // Moves the values parsed for object i from the stack to its range.
    void finish(std::uint32_t i, std::size_t mark) {
        objects_[i].first = static_cast<std::uint32_t>(values_.size());
        objects_[i].count = static_cast<std::uint32_t>(stack_.size() - mark);
        values_.insert(values_.end(), stack_.begin() + static_cast<std::ptrdiff_t>(mark), stack_.end());
        stack_.resize(mark);
    }

    std::uint32_t object_record(std::uint8_t r, int depth) {
        enter(depth);
        switch (static_cast<record>(r)) {
            case record::object_string: {
                raw_object o;
                o.what = raw_object::kind::string;
                o.id = i32();
                o.text = text(str());
                return add_object(std::move(o));
            }
            case record::class_with_id:
            case record::system_class_with_members_and_types:
            case record::class_with_members_and_types: return instance(static_cast<record>(r), depth);
            case record::binary_array: return binary_array(depth);
            case record::array_single_primitive: return primitive_array();
            case record::array_single_object: return record_array({binary_type::object, {}, object_type_}, depth);
            case record::array_single_string: return record_array({binary_type::string, {}, string_type_}, depth);
            case record::system_class_with_members:
            case record::class_with_members: fail("class records without member types are not supported");
            default: fail("unexpected record type " + std::to_string(r));
        }
    }

    // The value where a member or an array element is expected, pushed onto the stack.
    void push_slot(const declared& d, int depth, bool in_array) {
        if (d.kind == binary_type::primitive) {
            stack_.push_back({raw_value::tag::plain, 0, primitive(d.primitive)});
            return;
        }
        for (;;) {
            const std::uint8_t r = u8();
            switch (static_cast<record>(r)) {
                case record::binary_library: library(); continue;
                case record::object_null: stack_.emplace_back(); return;
                case record::object_null_multiple_256:
                case record::object_null_multiple: {
                    if (!in_array) fail("a run of nulls outside an array");
                    const std::size_t n =
                        r == static_cast<std::uint8_t>(record::object_null_multiple_256) ? u8() : count("null count");
                    if (n == 0) fail("an empty run of nulls");
                    if (n > limits_.max_array_length)
                        fail("a run of " + std::to_string(n) + " nulls is over the limit");
                    stack_.push_back({raw_value::tag::null_run, static_cast<std::uint32_t>(n), {}});
                    return;
                }
                case record::member_reference:
                    stack_.push_back({raw_value::tag::reference, static_cast<std::uint32_t>(i32()), {}});
                    return;
                case record::member_primitive_typed: {
                    const std::uint8_t p = u8();
                    if (!wire::is_primitive_code(p)) fail("bad primitive type " + std::to_string(p));
                    stack_.push_back({raw_value::tag::plain, 0, primitive(static_cast<primitive_type>(p))});
                    return;
                }
                default: {
                    const std::uint32_t nested = object_record(r, depth + 1);
                    stack_.push_back({raw_value::tag::object, nested, {}});
                    return;
                }
            }
        }
    }

    value primitive(primitive_type p) {
        switch (p) {
            case primitive_type::boolean: return value(u8() != 0);
            case primitive_type::byte: return value(u8());
            case primitive_type::sbyte: return value(static_cast<std::int8_t>(u8()));
            case primitive_type::int16: return value(static_cast<std::int16_t>(little<std::uint16_t>()));
            case primitive_type::uint16: return value(little<std::uint16_t>());
            case primitive_type::int32: return value(i32());
            case primitive_type::uint32: return value(little<std::uint32_t>());
            case primitive_type::int64: return value(static_cast<std::int64_t>(little<std::uint64_t>()));
            case primitive_type::uint64: return value(little<std::uint64_t>());
            case primitive_type::time_span: return value::time_span(static_cast<std::int64_t>(little<std::uint64_t>()));
            case primitive_type::single: {
                const std::uint32_t bits = little<std::uint32_t>();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return value(f);
            }
            case primitive_type::double_: {
                const std::uint64_t bits = little<std::uint64_t>();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return value(d);
            }
            case primitive_type::date_time: return date_time();
            case primitive_type::char_: return character();
            case primitive_type::decimal: return g_.decimal(str());
        }
        fail("bad primitive type");
    }

    value date_time() {
        const std::uint64_t raw = little<std::uint64_t>();
        const auto ticks = static_cast<std::int64_t>(raw & ((std::uint64_t{1} << wire::date_kind_shift) - 1));
        if (ticks > max_date_ticks) fail("a DateTime is past the year 9999");
        const auto bits = raw >> wire::date_kind_shift;
        // Kind 3 is a local time in the ambiguous hour of a DST change: still local.
        const time_kind kind = bits == 0 ? time_kind::unspecified : bits == 1 ? time_kind::utc : time_kind::local;
        return value(date_ticks{ticks, kind});
    }

    // One UTF-16 unit written as UTF-8.
    value character() {
        const std::uint8_t c = u8();
        if (c < 0x80) return value(char32_t{c});
        const std::size_t n = (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : 0;
        if (n == 0) fail("a char is not one UTF-16 unit of UTF-8");
        need(n - 1);
        const std::string_view seq(reinterpret_cast<const char*>(p_ - 1), n);
        if (utf8_sequence(seq, 0) != n) fail("a char is not valid UTF-8");
        char32_t cp = c & (n == 2 ? 0x1F : 0x0F);
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(seq[k]) & 0x3F);
        p_ += n - 1;
        return value(cp);
    }

    std::uint32_t instance(record r, int depth) {
        raw_object o;
        o.what = raw_object::kind::instance;
        o.id = i32();
        if (r == record::class_with_id) {
            const std::int32_t meta = i32();
            const auto it = metadata_.find(meta);
            if (it == metadata_.end())
                fail("ClassWithId refers to class record " + std::to_string(meta) + ", which is not defined");
            o.layout = it->second;
        } else {
            o.layout = class_record(r == record::system_class_with_members_and_types, depth > 0);
            if (!metadata_.try_emplace(o.id, o.layout).second)
                fail("object id " + std::to_string(o.id) + " is defined twice");
        }
        const raw_layout& l = *o.layout;
        const std::uint32_t index = add_object(std::move(o));
        const std::size_t mark = stack_.size();
        for (const declared& member : l.members) push_slot(member, depth, false);
        finish(index, mark);
        return index;
    }

    // ---- class records and their types ----

    struct member_type {
        binary_type kind;
        primitive_type primitive = primitive_type::int32;
        std::string_view name;
    };

    member_type member_type_info(binary_type kind) {
        member_type m{kind, primitive_type::int32, {}};
        switch (kind) {
            case binary_type::primitive:
            case binary_type::primitive_array: {
                const std::uint8_t p = u8();
                if (!wire::is_primitive_code(p)) fail("bad primitive type " + std::to_string(p));
                m.primitive = static_cast<primitive_type>(p);
                break;
            }
            case binary_type::system_class: m.name = str(); break;
            case binary_type::class_:
                m.name = str();
                known_library();
                break;
            default: break;
        }
        return m;
    }

    binary_type binary_kind() {
        const std::uint8_t b = u8();
        if (b > static_cast<std::uint8_t>(binary_type::primitive_array)) fail("bad member type " + std::to_string(b));
        return static_cast<binary_type>(b);
    }

    // Layouts live in a deque, so pointers to them stay valid as nested records add more.
    const raw_layout* class_record(bool system, bool value_type) {
        raw_layout l;
        l.name = str();
        const std::size_t n = count("member count");
        if (n > limits_.max_members)
            fail("class " + quoted(l.name) + " has " + std::to_string(n) + " members, over the limit");
        need(2 * n);  // at least a name byte and a type byte each
        l.names.reserve(n);
        for (std::size_t i = 0; i < n; ++i) l.names.push_back(str());
        std::vector<binary_type> kinds(n);
        for (auto& k : kinds) k = binary_kind();
        std::vector<member_type> infos;
        infos.reserve(n);
        for (binary_type k : kinds) infos.push_back(member_type_info(k));
        if (!system) known_library();

        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (l.names[i] == l.names[j])
                    fail("class " + quoted(l.name) + " names member " + quoted(l.names[i]) + " twice");
        for (const member_type& m : infos) l.members.push_back(declared_of(m));
        if (system)
            system_role(l);
        else
            user_role(l, value_type);
        return &layouts_.emplace_back(std::move(l));
    }

    void user_role(raw_layout& l, bool value_type) {
        if (enums_.contains(l.name)) {
            l.r = role::user_enum;
            l.self = &g_.intern(type::user_enum(std::string(l.name)));
            if (l.members.size() != 1 || l.names[0] != "value__" || l.members[0].kind != binary_type::primitive ||
                !integral(l.members[0].primitive))
                fail("enum " + quoted(l.name) + " is not a single integral value__");
            return;
        }
        if (!classes_.contains(l.name)) fail("class " + quoted(l.name) + " is not allowed");
        std::vector<member_spec> declared_members;
        declared_members.reserve(l.members.size());
        for (std::size_t i = 0; i < l.members.size(); ++i) {
            if (!l.members[i].t)
                fail("member " + quoted(l.names[i]) + " of " + quoted(l.name) + " has an unsupported type");
            declared_members.push_back({std::string(l.names[i]), *l.members[i].t});
        }
        l.layout = &g_.define_class(std::string(l.name), std::move(declared_members), value_type);
    }

    int member_at(const raw_layout& l, std::string_view name) const {
        for (std::size_t i = 0; i < l.names.size(); ++i)
            if (l.names[i] == name) return static_cast<int>(i);
        return -1;
    }

    bool is_int32(const raw_layout& l, int i) const {
        return l.members[static_cast<std::size_t>(i)].kind == binary_type::primitive &&
               l.members[static_cast<std::size_t>(i)].primitive == primitive_type::int32;
    }

    void system_role(raw_layout& l) {
        const declared d = declared_of({binary_type::system_class, {}, l.name});
        const auto what = [&] { return "system class " + quoted(l.name); };
        if (d.sp == special::comparer) {
            l.r = role::comparer;
            l.self = d.key;
            if (!l.members.empty()) fail(what() + " has members");
        } else if (d.sp == special::pair) {
            l.r = role::pair;
            l.self = d.key;
            l.mapped = d.mapped;
            l.m[0] = member_at(l, "key");
            l.m[1] = member_at(l, "value");
            if (l.m[0] < 0 || l.m[1] < 0 || !same(l.members[static_cast<std::size_t>(l.m[0])].t, d.key) ||
                !same(l.members[static_cast<std::size_t>(l.m[1])].t, d.mapped))
                fail(what() + " does not have the key and value of its type");
        } else if (d.t && d.t->kind() == type_kind::list) {
            l.r = role::list;
            l.self = &g_.intern(d.t->element());
            l.m[0] = member_at(l, "_items");
            l.m[1] = member_at(l, "_size");
            l.m[2] = member_at(l, "_version");
            const declared* items = l.m[0] < 0 ? nullptr : &l.members[static_cast<std::size_t>(l.m[0])];
            if (!items || !items->t || items->t->kind() != type_kind::array || items->t->element() != *l.self ||
                l.m[1] < 0 || !is_int32(l, l.m[1]) || (l.m[2] >= 0 && !is_int32(l, l.m[2])))
                fail(what() + " lacks _items or _size of its type");
        } else if (d.t && d.t->kind() == type_kind::dictionary) {
            l.r = role::dictionary;
            l.self = &g_.intern(d.t->key());
            l.mapped = &g_.intern(d.t->mapped());
            l.m[0] = member_at(l, "Version");
            l.m[1] = member_at(l, "Comparer");
            l.m[2] = member_at(l, "HashSize");
            l.m[3] = member_at(l, "KeyValuePairs");
            dictionary_members(l);
        } else {
            fail(what() + " is not allowed");
        }
    }

    void dictionary_members(const raw_layout& l) const {
        const auto what = [&] { return "system class " + quoted(l.name); };
        auto at = [&](int i) -> const declared& { return l.members[static_cast<std::size_t>(i)]; };
        if (l.m[2] < 0 || !is_int32(l, l.m[2]) || (l.m[0] >= 0 && !is_int32(l, l.m[0])))
            fail(what() + " lacks HashSize");
        if (l.m[1] >= 0 && (at(l.m[1]).sp != special::comparer || !compares(at(l.m[1]).key, *l.self)))
            fail(what() + " has a comparer of another type");
        if (l.m[3] >= 0 && (at(l.m[3]).sp != special::pair_array || !same(at(l.m[3]).key, l.self) ||
                            !same(at(l.m[3]).mapped, l.mapped)))
            fail(what() + " has pairs of another type");
    }

    static bool same(const type* a, const type* b) { return a && b && *a == *b; }

    // ByteEqualityComparer names no type: it compares bytes.
    static bool compares(const type* compared, const type& key) {
        if (!compared) return key.kind() == type_kind::primitive && key.primitive() == primitive_type::byte;
        return *compared == key;
    }

    // Named member types repeat in every record of their kind: each name is worked out once.
    declared declared_of(const member_type& m) {
        if (m.kind != binary_type::class_ && m.kind != binary_type::system_class) return declared_unnamed(m);
        auto& cache = named_[m.kind == binary_type::class_ ? 0 : 1];
        if (const auto it = cache.find(m.name); it != cache.end()) return it->second;
        const declared d = declared_named(m);
        cache.emplace(m.name, d);
        return d;
    }

    declared declared_unnamed(const member_type& m) {
        declared d{m.kind, m.primitive};
        switch (m.kind) {
            case binary_type::primitive: d.t = &g_.intern(type::of(m.primitive)); return d;
            case binary_type::string: d.t = string_type_; return d;
            case binary_type::object: d.t = object_type_; return d;
            case binary_type::object_array: d.t = &g_.intern(type::array_of(type::object())); return d;
            case binary_type::string_array: d.t = &g_.intern(type::array_of(type::string())); return d;
            case binary_type::primitive_array: d.t = &g_.intern(type::array_of(type::of(m.primitive))); return d;
            default: return d;
        }
    }

    declared declared_named(const member_type& m) {
        declared d{m.kind, m.primitive};
        if (m.kind == binary_type::class_) {
            d.t = &g_.intern(user_type(m.name));
            return d;
        }
        const auto parsed = parse_type_name(m.name, limits_.max_depth);
        if (!parsed) fail("malformed or too deeply nested type name " + quoted(m.name));
        const type_name& n = *parsed;
        if (n.base == "System.Collections.Generic.KeyValuePair`2" && n.args.size() == 2 && n.arrays <= 1) {
            d.sp = n.arrays == 0 ? special::pair : special::pair_array;
            d.key = &g_.intern(public_type(n.args[0]));
            d.mapped = &g_.intern(public_type(n.args[1]));
            return d;
        }
        if (is_comparer(n.base, n.args.size()) && n.arrays == 0) {
            d.sp = special::comparer;
            if (!n.args.empty()) d.key = &g_.intern(public_type(n.args[0]));
            return d;
        }
        d.t = &g_.intern(public_type(n));
        return d;
    }

    // A Class member's type: a user class or enum, or a one-dimensional array of one.
    type user_type(std::string_view name) {
        bool array = false;
        if (name.ends_with("[]")) {
            name.remove_suffix(2);
            array = true;
        }
        type t;
        if (enums_.contains(name))
            t = type::user_enum(std::string(name));
        else if (classes_.contains(name))
            t = type::user_class(std::string(name));
        else
            fail("type " + quoted(name) + " is not allowed");
        return array ? type::array_of(std::move(t)) : t;
    }

    type public_type(const type_name& n) {
        if (n.arrays > 1) fail("arrays of arrays are not supported (" + quoted(n.base) + ")");
        type t = base_type(n);
        return n.arrays == 1 ? type::array_of(std::move(t)) : t;
    }

    type base_type(const type_name& n) {
        if (n.args.empty()) {
            if (const auto p = primitive_from_name(n.base)) return type::of(*p);
            if (n.base == "System.String") return type::string();
            if (n.base == "System.Object") return type::object();
            if (enums_.contains(n.base)) return type::user_enum(std::string(n.base));
            if (classes_.contains(n.base)) return type::user_class(std::string(n.base));
        } else if (n.base == "System.Collections.Generic.List`1" && n.args.size() == 1) {
            return type::list_of(public_type(n.args[0]));
        } else if (n.base == "System.Collections.Generic.Dictionary`2" && n.args.size() == 2) {
            return type::dictionary_of(public_type(n.args[0]), public_type(n.args[1]));
        }
        fail("type " + quoted(n.base) + " is not allowed");
    }

    // ---- arrays ----

    std::uint32_t array_length() {
        const std::size_t n = count("array length");
        if (n > limits_.max_array_length) fail("an array of " + std::to_string(n) + " elements is over the limit");
        return static_cast<std::uint32_t>(n);
    }

    std::uint32_t binary_array(int depth) {
        const std::int32_t id = i32();
        const std::uint8_t shape = u8();
        if (shape != 0)
            fail("only single-dimension zero-based arrays are supported (array type " + std::to_string(shape) + ")");
        if (i32() != 1) fail("a single-dimension array with a rank other than 1");
        const std::uint32_t length = array_length();
        const member_type m = member_type_info(binary_kind());
        declared element = declared_of(m);
        if (element.kind == binary_type::primitive) {
            raw_object o;
            o.what = raw_object::kind::array;
            o.id = id;
            o.element = element;
            o.length = length;
            return primitive_values(add_object(std::move(o)), element.primitive, length);
        }
        return record_array_with_id(id, element, length, depth);
    }

    std::uint32_t primitive_array() {
        const std::int32_t id = i32();
        const std::uint32_t length = array_length();
        const std::uint8_t p = u8();
        if (!wire::is_primitive_code(p)) fail("bad primitive type " + std::to_string(p));
        const auto element = static_cast<primitive_type>(p);
        raw_object o;
        o.what = raw_object::kind::array;
        o.id = id;
        o.element = {binary_type::primitive, element, &g_.intern(type::of(element))};
        o.length = length;
        return primitive_values(add_object(std::move(o)), element, length);
    }

    std::uint32_t primitive_values(std::uint32_t index, primitive_type p, std::uint32_t length) {
        const std::size_t size = wire::fixed_size(p);
        need(std::size_t{length} * (size ? size : 1));
        // Raw values with nothing nested: straight to their range.
        objects_[index].first = static_cast<std::uint32_t>(values_.size());
        objects_[index].count = length;
        for (std::uint32_t i = 0; i < length; ++i) values_.push_back({raw_value::tag::plain, 0, primitive(p)});
        return index;
    }

    std::uint32_t record_array(const declared& element, int depth) {
        const std::int32_t id = i32();
        return record_array_with_id(id, element, array_length(), depth);
    }

    std::uint32_t record_array_with_id(std::int32_t id, const declared& element, std::uint32_t length, int depth) {
        raw_object o;
        o.what = raw_object::kind::array;
        o.id = id;
        o.element = element;
        o.length = length;
        const std::uint32_t index = add_object(std::move(o));
        const std::size_t mark = stack_.size();
        std::size_t filled = 0;
        while (filled < length) {
            push_slot(element, depth, true);
            const raw_value& v = stack_.back();
            const std::size_t n = v.what == raw_value::tag::null_run ? v.n : 1;
            if (n > length - filled) fail("a run of nulls runs past the end of its array");
            filled += n;
        }
        finish(index, mark);
        return index;
    }

    // ---- building the graph ----

    struct where {
        std::string_view owner;
        std::string_view part;
    };

    [[noreturn]] static void mismatch(const where& w, const std::string& found, const declared& d) {
        fail_plain(std::string(w.owner) + "." + std::string(w.part) + ": found " + found + " where " +
                   (d.t ? display_name(*d.t) : std::string("a dictionary part")) + " is declared");
    }

    std::string describe(const raw_object& o) const {
        switch (o.what) {
            case raw_object::kind::string: return "a string";
            case raw_object::kind::array:
                return o.element.t ? display_name(type::array_of(*o.element.t)) : "an array of pairs";
            case raw_object::kind::instance: break;
        }
        const raw_layout& l = *o.layout;
        switch (l.r) {
            case role::user_enum: return "enum " + std::string(l.name);
            case role::pair: return "a KeyValuePair";
            case role::comparer: return "a comparer";
            default: return "a " + quoted(l.name) + " object";
        }
    }

    void count_elements(std::size_t n) {
        total_ += n;
        if (total_ > limits_.max_total_elements)
            fail_plain("the graph has more than " + std::to_string(limits_.max_total_elements) + " elements");
    }

    // Object ids go into an open-addressing table once the whole stream is parsed.
    void index_ids() {
        std::size_t capacity = 16;
        while (capacity < 2 * ids_.size()) capacity *= 2;
        id_slots_.assign(capacity, {0, 0});  // id 0 is never used: it marks a free slot
        for (const auto& [id, index] : ids_) {
            std::size_t at = slot_of(id);
            while (id_slots_[at].first != 0) {
                if (id_slots_[at].first == id) fail_plain("object id " + std::to_string(id) + " is defined twice");
                at = (at + 1) & (id_slots_.size() - 1);
            }
            id_slots_[at] = {id, index};
        }
    }

    std::size_t slot_of(std::int32_t id) const {
        return (static_cast<std::uint32_t>(id) * 2654435761u) & (id_slots_.size() - 1);
    }

    std::optional<std::uint32_t> find_id(std::int32_t id) const {
        if (id == 0) return std::nullopt;
        for (std::size_t at = slot_of(id); id_slots_[at].first != 0; at = (at + 1) & (id_slots_.size() - 1))
            if (id_slots_[at].first == id) return id_slots_[at].second;
        return std::nullopt;
    }

    std::uint32_t resolve(std::uint32_t id_bits) const {
        const auto id = static_cast<std::int32_t>(id_bits);
        const auto found = find_id(id);
        if (!found) fail_plain("a reference to object " + std::to_string(id) + ", which is not in the stream");
        return *found;
    }

    // The raw object a reference or an inline record stands for, or nullopt for a plain value.
    std::optional<std::uint32_t> target(const raw_value& v) const {
        if (v.what == raw_value::tag::reference) return resolve(v.n);
        if (v.what == raw_value::tag::object) return v.n;
        return std::nullopt;
    }

    value convert(const raw_value& v, const declared& d, const where& w) {
        const auto t = target(v);
        if (!t) {
            if (v.v.is_null()) {
                if (d.kind == binary_type::class_ && d.t->kind() == type_kind::user_enum) mismatch(w, "null", d);
                return v.v;
            }
            const bool fits = v.v.kind() == value_kind::string
                                  ? d.kind == binary_type::string || d.kind == binary_type::object
                                  : d.kind == binary_type::primitive || d.kind == binary_type::object;
            if (!fits) mismatch(w, v.v.kind() == value_kind::string ? "a string" : "a boxed primitive", d);
            return v.v;
        }
        const raw_object& o = objects_[*t];
        if (o.what == raw_object::kind::string) {
            if (d.kind != binary_type::string && d.kind != binary_type::object) mismatch(w, "a string", d);
            return o.text;
        }
        if (o.what == raw_object::kind::instance && o.layout->r == role::user_enum) {
            const raw_layout& l = *o.layout;
            if (d.kind != binary_type::object && !(d.t && d.t->kind() == type_kind::user_enum && d.t->name() == l.name))
                mismatch(w, describe(o), d);
            const value& number = values_[o.first].v;
            return g_.enumeration(*l.self, number.as_signed(static_cast<std::int64_t>(number.as_unsigned())));
        }
        if (d.kind != binary_type::object && !fits(d, o)) mismatch(w, describe(o), d);
        return node_of(*t, w.owner);
    }

    // Whether a reference object may stand where d is declared. Any class object may stand
    // for a class (it may derive from it), and so may arrays of them.
    bool fits(const declared& d, const raw_object& o) const {
        if (!d.t) return false;
        if (o.what == raw_object::kind::array) {
            if (d.t->kind() != type_kind::array || !o.element.t) return false;
            const type& want = d.t->element();
            return want == *o.element.t ||
                   (want.kind() == type_kind::user_class && o.element.t->kind() == type_kind::user_class);
        }
        const raw_layout& l = *o.layout;
        switch (l.r) {
            case role::user_class: return d.t->kind() == type_kind::user_class;
            case role::list: return d.t->kind() == type_kind::list && d.t->element() == *l.self;
            case role::dictionary:
                return d.t->kind() == type_kind::dictionary && d.t->key() == *l.self && d.t->mapped() == *l.mapped;
            default: return false;
        }
    }

    // The node of a class object, array, list or dictionary, made on first use.
    node_id node_of(std::uint32_t i, std::string_view context) {
        raw_object& o = objects_[i];
        if (o.node) return *o.node;
        node_id n{};
        if (o.what == raw_object::kind::array && o.element.t) {
            n = g_.add_array(*o.element.t, {});
        } else if (o.what == raw_object::kind::instance) {
            const raw_layout& l = *o.layout;
            switch (l.r) {
                case role::user_class: n = g_.add_object(*l.layout, {}); break;
                case role::list: n = g_.add_list(*l.self, {}); break;
                case role::dictionary: n = g_.add_dictionary(*l.self, *l.mapped, {}); break;
                default: fail_plain(std::string(context) + " is " + describe(o) + ", not an object");
            }
        } else {
            fail_plain(std::string(context) + " is " + describe(o) + ", not an object");
        }
        o.node = n;
        work_.push_back(i);
        return n;
    }

    void fill(std::uint32_t i) {
        const raw_object& o = objects_[i];
        const node_id n = *o.node;
        if (o.what == raw_object::kind::array) {
            auto elements = expand(o, o.length, {"array", "element"});
            g_.array(n)->elements = std::move(elements);
            return;
        }
        const raw_layout& l = *o.layout;
        switch (l.r) {
            case role::user_class: {
                std::vector<value> values;
                values.reserve(l.members.size());
                for (std::size_t k = 0; k < l.members.size(); ++k)
                    values.push_back(convert(values_[o.first + k], l.members[k], {l.name, l.names[k]}));
                g_.object(n)->values = std::move(values);
                return;
            }
            case role::list: return fill_list(o, l);
            case role::dictionary: return fill_dictionary(o, l, n);
            default: return;
        }
    }

    // The first `length` elements of a raw array, null runs spelled out.
    std::vector<value> expand(const raw_object& a, std::size_t length, const where& w) {
        count_elements(length);
        std::vector<value> out;
        out.reserve(length);
        for (std::uint32_t k = 0; k < a.count && out.size() < length; ++k) {
            const raw_value& v = values_[a.first + k];
            if (v.what == raw_value::tag::null_run) {
                out.resize(std::min<std::size_t>(out.size() + v.n, length));
                if (a.element.kind == binary_type::class_ && a.element.t->kind() == type_kind::user_enum)
                    mismatch(w, "null", a.element);
            } else {
                out.push_back(convert(v, a.element, w));
            }
        }
        return out;
    }

    std::int32_t int_member(const raw_object& o, int m, std::int32_t fallback) const {
        return m < 0 ? fallback : values_[o.first + static_cast<std::uint32_t>(m)].v.as_int32(fallback);
    }

    void fill_list(const raw_object& o, const raw_layout& l) {
        const std::int32_t size = int_member(o, l.m[1], 0);
        if (size < 0) fail_plain(quoted(l.name) + " has a negative _size");
        const raw_value& items = values_[o.first + static_cast<std::uint32_t>(l.m[0])];
        std::vector<value> out;
        std::int32_t capacity = 0;
        if (const auto t = target(items)) {
            const raw_object& a = objects_[*t];
            if (a.what != raw_object::kind::array || !a.element.t || *a.element.t != *l.self)
                fail_plain(quoted(l.name) + " has _items of another type: " + describe(a));
            if (static_cast<std::uint32_t>(size) > a.length)
                fail_plain(quoted(l.name) + " has _size " + std::to_string(size) + " past its " +
                           std::to_string(a.length) + " _items");
            out = expand(a, static_cast<std::size_t>(size), {"list", "item"});
            capacity = static_cast<std::int32_t>(a.length);
        } else if (!items.v.is_null() || size > 0) {
            fail_plain(quoted(l.name) + " has no _items array");
        }
        list_object& list = *g_.list(*o.node);
        list.items = std::move(out);
        list.capacity = capacity;
        if (l.m[2] >= 0) list.version = int_member(o, l.m[2], 0);
    }

    void fill_dictionary(const raw_object& o, const raw_layout& l, node_id n) {
        const std::int32_t hash_size = int_member(o, l.m[2], 0);
        if (hash_size < 0) fail_plain(quoted(l.name) + " has a negative HashSize");
        if (l.m[1] >= 0) {
            if (const auto c = target(values_[o.first + static_cast<std::uint32_t>(l.m[1])])) {
                const raw_object& comparer = objects_[*c];
                if (comparer.what != raw_object::kind::instance || comparer.layout->r != role::comparer ||
                    !compares(comparer.layout->self, *l.self))
                    fail_plain(quoted(l.name) + " has a comparer of another type: " + describe(comparer));
            }
        }
        std::vector<std::pair<value, value>> entries;
        if (l.m[3] >= 0) {
            if (const auto t = target(values_[o.first + static_cast<std::uint32_t>(l.m[3])]))
                entries = pairs(objects_[*t], l);
        }
        if (const auto dup = find_duplicate_key(entries))
            fail_plain(quoted(l.name) + " has the same key twice (entry " + std::to_string(*dup) + ")");
        dictionary_object& d = *g_.dictionary(n);
        d.entries = std::move(entries);
        if (l.m[0] >= 0) d.version = int_member(o, l.m[0], 0);
        d.hash_size = hash_size;
    }

    std::vector<std::pair<value, value>> pairs(const raw_object& a, const raw_layout& dict) {
        if (a.what != raw_object::kind::array || a.element.sp != special::pair || !same(a.element.key, dict.self) ||
            !same(a.element.mapped, dict.mapped))
            fail_plain(quoted(dict.name) + " has KeyValuePairs of another type: " + describe(a));
        count_elements(a.length);
        std::vector<std::pair<value, value>> out;
        out.reserve(a.length);
        for (std::uint32_t k = 0; k < a.count; ++k) {
            const auto t = target(values_[a.first + k]);
            if (!t || objects_[*t].what != raw_object::kind::instance || objects_[*t].layout->r != role::pair)
                fail_plain(quoted(dict.name) + " has an entry that is not a KeyValuePair");
            const raw_object& pair = objects_[*t];
            const raw_layout& pl = *pair.layout;
            const auto key_at = static_cast<std::uint32_t>(pl.m[0]), value_at = static_cast<std::uint32_t>(pl.m[1]);
            value key = convert(values_[pair.first + key_at], pl.members[key_at], {"dictionary", "key"});
            if (key.is_null()) fail_plain(quoted(dict.name) + " has a null key");
            out.emplace_back(key,
                             convert(values_[pair.first + value_at], pl.members[value_at], {"dictionary", "value"}));
        }
        return out;
    }

    const std::uint8_t* begin_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    const read_limits& limits_;
    graph& g_;
    const type* object_type_ = nullptr;
    const type* string_type_ = nullptr;
    std::unordered_set<std::string_view> classes_, enums_;

    std::unordered_set<std::int32_t> libraries_;
    std::vector<std::pair<std::int32_t, std::uint32_t>> ids_;       // object id -> raw object, in stream order
    std::vector<std::pair<std::int32_t, std::uint32_t>> id_slots_;  // the same, hashed
    std::unordered_map<std::int32_t, const raw_layout*> metadata_;  // class record id -> layout
    std::unordered_map<std::string_view, declared> named_[2];       // Class and SystemClass member types
    std::deque<raw_layout> layouts_;
    std::vector<raw_object> objects_;
    std::vector<raw_value> values_;
    std::vector<raw_value> stack_;  // values of the records being parsed

    std::vector<std::uint32_t> work_;  // nodes made but not yet filled
    std::size_t total_ = 0;
};

}  // namespace

read_result read(std::span<const std::uint8_t> bytes, const read_options& options) {
    read_result result;
    try {
        result.root = stream_reader(bytes, options, result.content).run();
    } catch (const read_error& e) {
        result.error = e.message;
    } catch (const std::bad_alloc&) {
        result.error = "out of memory while reading";
    }
    if (!result.ok()) result.content = graph();
    return result;
}

}  // namespace engine::nrbf
