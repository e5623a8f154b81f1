// MS-NRBF writer. It follows BinaryFormatter's own rules so that .NET reads the result and a
// graph like .NET's gives the same bytes: the root record first, then every referenced object
// breadth-first from a queue; strings and value types inline at first use; one id counter for
// objects, inline value types and the library; the first full class record of a type reused
// through ClassWithId.
#include "platform/nrbf_writer.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <unordered_map>
#include <utility>

#include "platform/nrbf_type_names.h"
#include "platform/nrbf_wire.h"

namespace engine::nrbf {

namespace {

using wire::binary_type;
using wire::record;

struct write_error {
    std::string message;
};

[[noreturn]] void fail(std::string message) { throw write_error{std::move(message)}; }

// Where a value sits, for error messages only.
struct place {
    std::string_view owner;
    std::string_view part;
};

std::string describe(const graph& g, const value& v) {
    switch (v.kind()) {
        case value_kind::null: return "null";
        case value_kind::string: return "a string";
        case value_kind::enumeration: return "enum " + v.enum_type()->name();
        case value_kind::primitive: return display_name(type::of(v.primitive()));
        case value_kind::node: break;
    }
    const node_id n = *v.node();
    if (const auto* o = g.object(n)) return "a " + o->class_name() + " object";
    if (const auto* a = g.array(n)) return "an array of " + display_name(*a->element);
    if (const auto* l = g.list(n)) return "a List<" + display_name(*l->element) + ">";
    if (const auto* d = g.dictionary(n))
        return "a Dictionary<" + display_name(*d->key) + "," + display_name(*d->mapped) + ">";
    return "a reference to missing node " + std::to_string(static_cast<std::uint32_t>(n));
}

[[noreturn]] void mismatch(const graph& g, const place& where, const value& v, const type& declared) {
    fail(std::string(where.owner) + "." + std::string(where.part) + ": holds " + describe(g, v) + " but is declared " +
         display_name(declared));
}

// The bucket count .NET's Dictionary reaches when filled by Add alone: it starts at 3 and
// grows to the next prime of its table at or above twice the count.
constexpr std::int32_t hash_primes[] = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

std::int32_t prime_at_least(std::int64_t wanted) {
    for (std::int32_t p : hash_primes)
        if (p >= wanted) return p;
    return static_cast<std::int32_t>(std::min<std::int64_t>(wanted, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t added_hash_size(std::size_t count) {
    if (count == 0) return 0;
    std::int32_t size = 3;
    while (static_cast<std::size_t>(size) < count) size = prime_at_least(std::int64_t{size} * 2);
    return size;
}

// List<T> capacity after Add alone: 0, then 4, doubling.
std::int32_t added_capacity(std::size_t count) {
    if (count == 0) return 0;
    std::int64_t capacity = 4;
    while (static_cast<std::size_t>(capacity) < count) capacity *= 2;
    return static_cast<std::int32_t>(std::min<std::int64_t>(capacity, std::numeric_limits<std::int32_t>::max()));
}

// A member as a class record describes it.
struct member_info {
    std::string name;
    binary_type kind = binary_type::primitive;
    primitive_type primitive = primitive_type::int32;
    std::string type_name;  // class and system-class members
    bool operator==(const member_info&) const = default;
};

member_info info_for(std::string name, const type& declared, std::string_view library) {
    member_info m{std::move(name), binary_type::primitive, primitive_type::int32, {}};
    switch (declared.kind()) {
        case type_kind::primitive: m.primitive = declared.primitive(); return m;
        case type_kind::string: m.kind = binary_type::string; return m;
        case type_kind::object: m.kind = binary_type::object; return m;
        case type_kind::user_class:
        case type_kind::user_enum:
            m.kind = binary_type::class_;
            m.type_name = declared.name();
            return m;
        case type_kind::list:
        case type_kind::dictionary:
            m.kind = binary_type::system_class;
            m.type_name = dotnet_name(declared, library);
            return m;
        case type_kind::array: break;
    }
    const type& element = declared.element();
    switch (element.kind()) {
        case type_kind::primitive:
            m.kind = binary_type::primitive_array;
            m.primitive = element.primitive();
            return m;
        case type_kind::string: m.kind = binary_type::string_array; return m;
        case type_kind::object: m.kind = binary_type::object_array; return m;
        case type_kind::user_class:
        case type_kind::user_enum: m.kind = binary_type::class_; break;
        case type_kind::list:
        case type_kind::dictionary: m.kind = binary_type::system_class; break;
        case type_kind::array: fail("arrays of arrays are not supported (" + display_name(declared) + ")");
    }
    m.type_name = dotnet_name(declared, library);
    return m;
}

// One class record layout as written: the first full record of a name is remembered, and a
// later record with the same members refers back to it.
struct shape;
struct name_slot {
    std::int32_t first_id = 0;
    const shape* first = nullptr;
};
struct shape {
    std::string name;
    bool system = false;
    bool needs_library = false;
    std::vector<member_info> members;
    std::string tail;  // the full record after its object id, built once the library id is known
    name_slot* slot = nullptr;
};

struct shape_key {
    int kind;
    const void* a;
    const void* b;
    bool operator==(const shape_key&) const = default;
};
struct shape_key_hash {
    std::size_t operator()(const shape_key& k) const {
        const auto h = std::hash<const void*>{};
        return h(k.a) * 31 + h(k.b) * 7 + static_cast<std::size_t>(k.kind);
    }
};
enum shape_source : int {
    from_layout,
    from_enum,
    from_list,
    from_dictionary,
    from_empty_dictionary,
    from_pair,
    from_comparer
};

// What an id lookup is about, for the id generator's "same as the previous lookup" shortcut.
enum class who_kind : std::uint8_t { none, node, items, pairs, comparer, empty_array, string, library, box };
struct who {
    who_kind kind = who_kind::none;
    std::uintptr_t key = 0;
    bool operator==(const who&) const = default;
};

struct job {
    who_kind kind;
    std::uintptr_t key;
    std::int32_t id;
    value boxed;  // box jobs: the enum value
};

// Inline value types (structs) nest only this deep; a cycle of structs would never end.
constexpr int max_inline_depth = 64;

class stream_writer {
public:
    stream_writer(const graph& g, std::string_view library)
        : g_(g), library_(library), node_ids_(g.size()), items_ids_(g.size()), pairs_ids_(g.size()) {
        out_.reserve(64 * 1024);
    }

    std::vector<std::uint8_t> run(node_id root) {
        if (library_.empty()) fail("the library name is empty");
        if (!g_.kind(root)) fail("the root is not a node of the graph");
        const std::int32_t root_id = lookup({who_kind::node, index_of(root)}, node_ids_[index_of(root)]).first;
        put(record::header);
        i32(root_id);
        i32(wire::header_id);
        i32(wire::major_version);
        i32(wire::minor_version);
        queue_.push_back({who_kind::node, index_of(root), root_id, {}});
        while (head_ < queue_.size()) {
            const job j = queue_[head_++];
            write_job(j);
        }
        put(record::message_end);
        return std::move(out_);
    }

private:
    static std::uintptr_t index_of(node_id n) { return static_cast<std::uintptr_t>(n); }

    // ---- bytes ----

    void u8(std::uint8_t v) { out_.push_back(v); }
    void put(record r) { u8(static_cast<std::uint8_t>(r)); }
    void raw(const void* p, std::size_t n) {
        const auto* bytes = static_cast<const std::uint8_t*>(p);
        out_.insert(out_.end(), bytes, bytes + n);
    }
    template <class T>
    void little(T v) {
        std::uint8_t b[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i)
            b[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
        raw(b, sizeof b);
    }
    void i32(std::int32_t v) { little(static_cast<std::uint32_t>(v)); }
    void str(std::string_view s) {
        if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            fail("a string is longer than 2 GiB");
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            const auto low = static_cast<std::uint8_t>(n & 0x7F);
            n >>= 7;
            u8(n ? low | 0x80 : low);
        } while (n);
        raw(s.data(), s.size());
    }
    void i32_count(std::size_t n) {
        if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            fail("a collection has more than 2^31 elements");
        i32(static_cast<std::int32_t>(n));
    }

    // ---- ids ----

    std::int32_t next_id() {
        if (counter_ == std::numeric_limits<std::int32_t>::max()) fail("too many objects for one stream");
        return counter_++;
    }

    // BinaryFormatter's id generator: the same object as the previous lookup keeps its id without
    // using a number; any other lookup uses one, and a new object takes it.
    std::pair<std::int32_t, bool> lookup(who w, std::int32_t& slot) {
        if (w == previous_) return {slot, false};
        const std::int32_t candidate = next_id();
        previous_ = w;
        if (slot != 0) return {slot, false};
        slot = candidate;
        return {candidate, true};
    }

    void ensure_library() {
        if (library_id_ != 0) return;
        library_id_ = next_id();
        previous_ = {who_kind::library, 0};
        put(record::binary_library);
        i32(library_id_);
        str(library_);
    }

    void reference(who w, std::int32_t& slot) {
        const auto [id, is_new] = lookup(w, slot);
        put(record::member_reference);
        i32(id);
        if (is_new) queue_.push_back({w.kind, w.key, id, {}});
    }

    // ---- shapes ----

    // Shapes of one name are few: an equal one is found by comparing members.
    shape& make_shape(std::string name, bool system, std::vector<member_info> members) {
        auto& [slot, same_name] = slots_[name];
        for (const auto& s : same_name)
            if (s->system == system && s->members == members) return *s;
        auto& s = same_name.emplace_back(std::make_unique<shape>());
        s->needs_library = !system;
        for (const member_info& m : members)
            if (m.kind == binary_type::class_) s->needs_library = true;
        s->slot = &slot;
        s->name = std::move(name);
        s->system = system;
        s->members = std::move(members);
        return *s;
    }

    template <class Build>
    shape& cached_shape(shape_key key, Build build) {
        auto [it, inserted] = shape_cache_.try_emplace(key, nullptr);
        if (inserted) it->second = &build();
        return *it->second;
    }

    shape& layout_shape(const class_layout& layout) {
        return cached_shape({from_layout, &layout, nullptr}, [&]() -> shape& {
            std::vector<member_info> members;
            for (const member& m : layout.members()) members.push_back(info_for(m.name, *m.declared, library_));
            return make_shape(layout.name(), false, std::move(members));
        });
    }

    shape& enum_shape(const type& e) {
        return cached_shape({from_enum, &e, nullptr}, [&]() -> shape& {
            return make_shape(e.name(), false, {info_for("value__", type::of(primitive_type::int32), library_)});
        });
    }

    shape& list_shape(const type& element) {
        return cached_shape({from_list, &element, nullptr}, [&]() -> shape& {
            return make_shape(dotnet_name(type::list_of(element), library_), true,
                              {info_for("_items", type::array_of(element), library_),
                               info_for("_size", type::of(primitive_type::int32), library_),
                               info_for("_version", type::of(primitive_type::int32), library_)});
        });
    }

    // A dictionary never added to has no KeyValuePairs member.
    shape& dictionary_shape(const dictionary_object& d, bool with_pairs) {
        return cached_shape({with_pairs ? from_dictionary : from_empty_dictionary, d.key, d.mapped}, [&]() -> shape& {
            std::vector<member_info> members{
                info_for("Version", type::of(primitive_type::int32), library_),
                {"Comparer", binary_type::system_class, {}, comparer_name(*d.key, library_)},
                info_for("HashSize", type::of(primitive_type::int32), library_)};
            if (with_pairs)
                members.push_back({"KeyValuePairs",
                                   binary_type::system_class,
                                   {},
                                   key_value_pair_name(*d.key, *d.mapped, library_) + "[]"});
            return make_shape(dotnet_name(type::dictionary_of(*d.key, *d.mapped), library_), true, std::move(members));
        });
    }

    shape& pair_shape(const dictionary_object& d) {
        return cached_shape({from_pair, d.key, d.mapped}, [&]() -> shape& {
            return make_shape(key_value_pair_name(*d.key, *d.mapped, library_), true,
                              {info_for("key", *d.key, library_), info_for("value", *d.mapped, library_)});
        });
    }

    shape& comparer_shape(const type& key) {
        return cached_shape({from_comparer, &key, nullptr},
                            [&]() -> shape& { return make_shape(comparer_name(key, library_), true, {}); });
    }

    std::string encode_tail(const shape& s) {
        std::vector<std::uint8_t> saved;
        saved.swap(out_);
        str(s.name);
        i32_count(s.members.size());
        for (const member_info& m : s.members) str(m.name);
        for (const member_info& m : s.members) u8(static_cast<std::uint8_t>(m.kind));
        for (const member_info& m : s.members) extra_info(m.kind, m.primitive, m.type_name);
        if (!s.system) i32(library_id_);
        std::string tail(out_.begin(), out_.end());
        out_.swap(saved);
        return tail;
    }

    void extra_info(binary_type kind, primitive_type p, std::string_view type_name) {
        switch (kind) {
            case binary_type::primitive:
            case binary_type::primitive_array: u8(static_cast<std::uint8_t>(p)); break;
            case binary_type::system_class: str(type_name); break;
            case binary_type::class_:
                str(type_name);
                i32(library_id_);
                break;
            default: break;
        }
    }

    void header(shape& s, std::int32_t id) {
        if (s.needs_library) ensure_library();
        name_slot& slot = *s.slot;
        if (slot.first == &s) {
            put(record::class_with_id);
            i32(id);
            i32(slot.first_id);
            return;
        }
        if (s.tail.empty()) s.tail = encode_tail(s);
        put(s.system ? record::system_class_with_members_and_types : record::class_with_members_and_types);
        i32(id);
        raw(s.tail.data(), s.tail.size());
        if (!slot.first) slot = {id, &s};
    }

    // ---- values ----

    void primitive(primitive_type p, const value& v) {
        switch (p) {
            case primitive_type::boolean: u8(v.as_bool() ? 1 : 0); return;
            case primitive_type::byte: u8(static_cast<std::uint8_t>(v.as_unsigned())); return;
            case primitive_type::sbyte: u8(static_cast<std::uint8_t>(v.as_signed())); return;
            case primitive_type::int16: little(static_cast<std::uint16_t>(v.as_signed())); return;
            case primitive_type::uint16: little(static_cast<std::uint16_t>(v.as_unsigned())); return;
            case primitive_type::int32: i32(v.as_int32()); return;
            case primitive_type::uint32: little(static_cast<std::uint32_t>(v.as_unsigned())); return;
            case primitive_type::int64: little(static_cast<std::uint64_t>(v.as_int64())); return;
            case primitive_type::uint64: little(v.as_unsigned()); return;
            case primitive_type::time_span: little(static_cast<std::uint64_t>(v.as_time_span())); return;
            case primitive_type::single: {
                const float f = v.as_single();
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                little(bits);
                return;
            }
            case primitive_type::double_: {
                const double d = v.as_double();
                std::uint64_t bits;
                std::memcpy(&bits, &d, sizeof bits);
                little(bits);
                return;
            }
            case primitive_type::date_time: {
                const date_ticks t = v.as_date_time();
                if (t.ticks < 0 || t.ticks > max_date_ticks)
                    fail("a DateTime is out of range: " + std::to_string(t.ticks) + " ticks");
                if (static_cast<std::uint8_t>(t.kind) > 2) fail("a DateTime has an unknown kind");
                little(static_cast<std::uint64_t>(t.ticks) |
                       (static_cast<std::uint64_t>(t.kind) << wire::date_kind_shift));
                return;
            }
            case primitive_type::char_: utf8_char(v.as_char()); return;
            case primitive_type::decimal: str(v.as_string()); return;
        }
    }

    // A .NET char is one UTF-16 unit: no surrogates, nothing past U+FFFF.
    void utf8_char(char32_t c) {
        if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) fail("a char is not a single UTF-16 unit");
        if (c < 0x80) {
            u8(static_cast<std::uint8_t>(c));
        } else if (c < 0x800) {
            u8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
            u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        } else {
            u8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
            u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        }
    }

    void string_value(std::string_view s) {
        auto [it, inserted] = string_ids_.try_emplace(s, 0);
        const auto [id, is_new] = lookup({who_kind::string, reinterpret_cast<std::uintptr_t>(&*it)}, it->second);
        if (is_new) {
            put(record::object_string);
            i32(id);
            str(s);
        } else {
            put(record::member_reference);
            i32(id);
        }
    }

    void enum_record(const type& e, std::int64_t n, std::int32_t id) {
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            fail("enum " + e.name() + " value " + std::to_string(n) + " does not fit Int32");
        header(enum_shape(e), id);
        i32(static_cast<std::int32_t>(n));
    }

    void node_reference(node_id n) {
        const std::uintptr_t i = index_of(n);
        reference({who_kind::node, i}, node_ids_[i]);
    }

    // A value in an `object` slot: primitives boxed in place, enums boxed as objects of their own.
    void boxed(const value& v) {
        switch (v.kind()) {
            case value_kind::null: put(record::object_null); return;
            case value_kind::string: string_value(v.as_string()); return;
            case value_kind::primitive:
                put(record::member_primitive_typed);
                u8(static_cast<std::uint8_t>(v.primitive()));
                primitive(v.primitive(), v);
                return;
            case value_kind::enumeration: {
                const std::int32_t id = next_id();
                previous_ = {who_kind::box, ++boxes_};
                put(record::member_reference);
                i32(id);
                queue_.push_back({who_kind::box, boxes_, id, v});
                return;
            }
            case value_kind::node:
                if (!g_.kind(*v.node())) fail("a value refers to missing node " + std::to_string(index_of(*v.node())));
                node_reference(*v.node());
                return;
        }
    }

    void member_value(const type& declared, const value& v, const place& where, int depth) {
        switch (declared.kind()) {
            case type_kind::primitive:
                if (!v.is(declared.primitive())) mismatch(g_, where, v, declared);
                primitive(declared.primitive(), v);
                return;
            case type_kind::string:
                if (v.is_null())
                    put(record::object_null);
                else if (v.kind() == value_kind::string)
                    string_value(v.as_string());
                else
                    mismatch(g_, where, v, declared);
                return;
            case type_kind::object: boxed(v); return;
            case type_kind::user_enum:
                if (v.kind() != value_kind::enumeration ||
                    (v.enum_type() != &declared && v.enum_type()->name() != declared.name()))
                    mismatch(g_, where, v, declared);
                enum_record(*v.enum_type(), v.as_enum(), -next_id());
                return;
            default: break;
        }
        if (v.is_null()) {
            put(record::object_null);
            return;
        }
        if (!v.node() || !fits(declared, *v.node())) mismatch(g_, where, v, declared);
        const class_object* o = g_.object(*v.node());
        if (o && o->layout->is_value_type())
            class_record(*o, -next_id(), depth + 1);
        else
            node_reference(*v.node());
    }

    // Whether node n may stand where `declared` is declared; any class object may stand for a
    // class (it may derive from it).
    bool fits(const type& declared, node_id n) const {
        switch (declared.kind()) {
            case type_kind::user_class: return g_.object(n) != nullptr;
            case type_kind::array: {
                const auto* a = g_.array(n);
                return a && *a->element == declared.element();
            }
            case type_kind::list: {
                const auto* l = g_.list(n);
                return l && *l->element == declared.element();
            }
            case type_kind::dictionary: {
                const auto* d = g_.dictionary(n);
                return d && *d->key == declared.key() && *d->mapped == declared.mapped();
            }
            default: return false;
        }
    }

    void nulls(std::size_t count) {
        if (count == 1) {
            put(record::object_null);
        } else if (count < 256) {
            put(record::object_null_multiple_256);
            u8(static_cast<std::uint8_t>(count));
        } else {
            put(record::object_null_multiple);
            i32_count(count);
        }
    }

    // Elements of a record array, `length` long: slots past the given values are padding, null
    // for reference types and 0 for enums.
    void elements(const type& element, std::span<const value> items, std::size_t length, const place& where,
                  int depth) {
        if (element.kind() == type_kind::user_enum) {
            for (const value& v : items) member_value(element, v, where, depth);
            for (std::size_t i = items.size(); i < length; ++i) enum_record(element, 0, -next_id());
            return;
        }
        std::size_t i = 0;
        while (i < length) {
            if (i < items.size() && !items[i].is_null()) {
                member_value(element, items[i], where, depth);
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < length && (j >= items.size() || items[j].is_null())) ++j;
            nulls(j - i);
            i = j;
        }
    }

    void array_record(const type& element, std::span<const value> items, std::size_t length, std::int32_t id,
                      const place& where, int depth) {
        switch (element.kind()) {
            case type_kind::primitive: {
                const primitive_type p = element.primitive();
                put(record::array_single_primitive);
                i32(id);
                i32_count(length);
                u8(static_cast<std::uint8_t>(p));
                for (const value& v : items) {
                    if (!v.is(p)) mismatch(g_, where, v, element);
                    primitive(p, v);
                }
                padding(p, length - items.size());
                return;
            }
            case type_kind::string:
                put(record::array_single_string);
                i32(id);
                i32_count(length);
                elements(element, items, length, where, depth);
                return;
            case type_kind::object:
                put(record::array_single_object);
                i32(id);
                i32_count(length);
                elements(element, items, length, where, depth);
                return;
            default: break;
        }
        const member_info& info = element_info(element);
        if (info.kind == binary_type::class_) ensure_library();
        put(record::binary_array);
        i32(id);
        u8(0);  // single, one dimension
        i32(1);
        i32_count(length);
        u8(static_cast<std::uint8_t>(info.kind));
        extra_info(info.kind, info.primitive, info.type_name);
        elements(element, items, length, where, depth);
    }

    // The element type as an array record names it, worked out once per type and stream.
    const member_info& element_info(const type& element) {
        auto [it, inserted] = element_infos_.try_emplace(&element);
        if (inserted) it->second = info_for({}, element, library_);
        return it->second;
    }

    void padding(primitive_type p, std::size_t count) {
        if (p == primitive_type::decimal) {
            for (std::size_t i = 0; i < count; ++i) str("0");
            return;
        }
        const std::size_t size = p == primitive_type::char_ ? 1 : wire::fixed_size(p);
        out_.insert(out_.end(), count * size, 0);
    }

    // ---- top-level records ----

    void class_record(const class_object& o, std::int32_t id, int depth) {
        if (depth > max_inline_depth)
            fail(o.class_name() + ": value types nest deeper than " + std::to_string(max_inline_depth));
        const auto& members = o.layout->members();
        if (o.values.size() != members.size())
            fail(o.class_name() + ": has " + std::to_string(o.values.size()) + " values for " +
                 std::to_string(members.size()) + " members");
        header(layout_shape(*o.layout), id);
        for (std::size_t i = 0; i < members.size(); ++i)
            member_value(*members[i].declared, o.values[i], {o.class_name(), members[i].name}, depth);
    }

    std::int32_t capacity_of(const list_object& l) const {
        if (l.capacity && *l.capacity >= 0 && static_cast<std::size_t>(*l.capacity) >= l.items.size())
            return *l.capacity;
        return added_capacity(l.items.size());
    }

    void list_record(const list_object& l, std::uintptr_t n, std::int32_t id) {
        header(list_shape(*l.element), id);
        if (l.items.empty() && capacity_of(l) == 0)
            reference({who_kind::empty_array, reinterpret_cast<std::uintptr_t>(l.element)}, empty_ids_[l.element]);
        else
            reference({who_kind::items, n}, items_ids_[n]);
        i32_count(l.items.size());
        i32(l.version.value_or(static_cast<std::int32_t>(l.items.size())));
    }

    std::int32_t hash_size_of(const dictionary_object& d) const {
        if (d.hash_size && (*d.hash_size > 0 || (*d.hash_size == 0 && d.entries.empty()))) return *d.hash_size;
        return added_hash_size(d.entries.size());
    }

    void dictionary_record(const dictionary_object& d, std::uintptr_t n, std::int32_t id) {
        const std::int32_t hash_size = hash_size_of(d);
        const bool with_pairs = !d.entries.empty() || hash_size != 0;
        header(dictionary_shape(d, with_pairs), id);
        i32(d.version.value_or(static_cast<std::int32_t>(d.entries.size())));
        reference({who_kind::comparer, reinterpret_cast<std::uintptr_t>(d.key)}, comparer_ids_[d.key]);
        i32(hash_size);
        if (with_pairs) reference({who_kind::pairs, n}, pairs_ids_[n]);
    }

    void pairs_record(const dictionary_object& d, std::int32_t id) {
        const place key_place{"dictionary", "key"}, value_place{"dictionary", "value"};
        for (const auto& [k, v] : d.entries)
            if (k.is_null()) fail("a dictionary has a null key");
        if (const auto dup = find_duplicate_key(d.entries))
            fail("a dictionary has the same key twice (entry " + std::to_string(*dup) + ")");
        shape& pair = pair_shape(d);
        put(record::binary_array);
        i32(id);
        u8(0);
        i32(1);
        i32_count(d.entries.size());
        u8(static_cast<std::uint8_t>(binary_type::system_class));
        str(pair.name);
        for (const auto& [k, v] : d.entries) {
            header(pair, -next_id());
            member_value(*d.key, k, key_place, 0);
            member_value(*d.mapped, v, value_place, 0);
        }
    }

    void write_job(const job& j) {
        switch (j.kind) {
            case who_kind::node: return write_node(static_cast<node_id>(j.key), j.id);
            case who_kind::items: {
                const list_object& l = *g_.list(static_cast<node_id>(j.key));
                return array_record(*l.element, l.items, static_cast<std::size_t>(capacity_of(l)), j.id,
                                    {"list", "item"}, 0);
            }
            case who_kind::empty_array:
                return array_record(*reinterpret_cast<const type*>(j.key), {}, 0, j.id, {"list", "item"}, 0);
            case who_kind::pairs: return pairs_record(*g_.dictionary(static_cast<node_id>(j.key)), j.id);
            case who_kind::comparer: return header(comparer_shape(*reinterpret_cast<const type*>(j.key)), j.id);
            case who_kind::box: return enum_record(*j.boxed.enum_type(), j.boxed.as_enum(), j.id);
            default: return;
        }
    }

    void write_node(node_id n, std::int32_t id) {
        const std::uintptr_t i = index_of(n);
        if (const auto* o = g_.object(n)) return class_record(*o, id, 0);
        if (const auto* a = g_.array(n))
            return array_record(*a->element, a->elements, a->elements.size(), id, {"array", "element"}, 0);
        if (const auto* l = g_.list(n)) return list_record(*l, i, id);
        if (const auto* d = g_.dictionary(n)) return dictionary_record(*d, i, id);
        fail("a value refers to missing node " + std::to_string(i));
    }

    const graph& g_;
    std::string_view library_;
    std::vector<std::uint8_t> out_;

    std::int32_t counter_ = 1;
    who previous_;
    std::int32_t library_id_ = 0;
    std::uintptr_t boxes_ = 0;
    std::vector<std::int32_t> node_ids_, items_ids_, pairs_ids_;
    std::unordered_map<const type*, std::int32_t> comparer_ids_, empty_ids_;
    std::unordered_map<std::string_view, std::int32_t> string_ids_;

    std::vector<job> queue_;
    std::size_t head_ = 0;

    std::unordered_map<const type*, member_info> element_infos_;
    std::unordered_map<std::string, std::pair<name_slot, std::vector<std::unique_ptr<shape>>>> slots_;
    std::unordered_map<shape_key, shape*, shape_key_hash> shape_cache_;
};

}  // namespace

write_result write(const graph& g, node_id root, const write_options& options) {
    write_result result;
    try {
        result.bytes = stream_writer(g, options.library).run(root);
    } catch (const write_error& e) {
        result.error = e.message;
    } catch (const std::bad_alloc&) {
        result.error = "out of memory while writing";
    }
    return result;
}

}  // namespace engine::nrbf
