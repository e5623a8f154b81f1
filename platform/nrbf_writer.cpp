// MS-NRBF writer. It follows BinaryFormatter's own rules so that .NET reads the result and a
// graph like .NET's gives the same bytes: the root record first, then every referenced object
// breadth-first from a queue; strings and value types inline at first use; one id counter for
// objects, inline value types and the library; the first full class record of a type reused
// through ClassWithId.
#include "platform/nrbf_writer.h"

#include <new>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/nrbf_record_writer.h"
#include "platform/nrbf_type_names.h"
#include "platform/nrbf_wire.h"

namespace engine::nrbf {

namespace {

using wire::record;

// Where a value sits, for error messages only.
struct place {
    // Both are views onto literals or onto names held by the caller, so a place must not be kept
    // beyond the call it is passed to.
    std::string_view owner;
    std::string_view part;
};

// Words a value for an error message. Node values leave the switch and are looked up kind by kind;
// an id that matches no kind gets the last phrase, so a dangling reference can still be described.
std::string describe(const graph& g, const value& v) {
    switch (v.kind()) {
        case value_kind::null: return "null";
        case value_kind::string: return "a string";
        case value_kind::enumeration: return "enum " + v.enum_type()->name();
        case value_kind::primitive: return display_name(type::of(v.primitive()));
        case value_kind::node: break;
    }
    // The other kinds have returned by now, so node() holds an id to dereference.
    const node_id n = *v.node();
    if (const auto* o = g.object(n)) return "a " + o->class_name() + " object";
    if (const auto* a = g.array(n)) return "an array of " + display_name(*a->element);
    if (const auto* l = g.list(n)) return "a List<" + display_name(*l->element) + ">";
    if (const auto* d = g.dictionary(n))
        return "a Dictionary<" + display_name(*d->key) + "," + display_name(*d->mapped) + ">";
    return "a reference to missing node " + std::to_string(static_cast<std::uint32_t>(n));
}

// Callers rely on this not returning: member_value, for instance, dereferences v.node() straight
// after its check. The message reads like "list.item: holds null but is declared int".
[[noreturn]] void mismatch(const graph& g, const place& where, const value& v, const type& declared) {
    fail_write(std::string(where.owner) + "." + std::string(where.part) + ": holds " + describe(g, v) + " but is declared " +
         display_name(declared));
}

// Inline value types (structs) nest only this deep; a cycle of structs would never end.
constexpr int max_inline_depth = 64;

// Walks a graph and hands its records to the record writer; objects are known by their node.
class graph_walker {
public:
    // Keeps references and a view, and the records still to be written are known by raw addresses
    // into the graph. The graph, the writer and the library text must therefore outlive the
    // walker, and the graph must not change while it runs.
    graph_walker(const graph& g, record_writer& w, std::string_view library) : g_(g), w_(w), library_(library) {}

    // Chooses the job for the root by its kind and hands over the job, this walker and the
    // object's address. The record writer calls the job back with the object's id. Since the id
    // was checked first, a root that is no object, array or list is taken to be a dictionary.
    std::vector<std::uint8_t> run(node_id root) const {
        if (!g_.kind(root)) fail_write("the root is not a node of the graph");
        if (const auto* o = g_.object(root)) return w_.run(&object_job, this, o);
        if (const auto* a = g_.array(root)) return w_.run(&array_job, this, a);
        if (const auto* l = g_.list(root)) return w_.run(&list_job, this, l);
        return w_.run(&dictionary_job, this, g_.dictionary(root));
    }

private:
    using job_fn = record_writer::job_fn;

    // Undoes the type erasure of the job context, which is why `this` is what run, node_reference
    // and the other callers pass along with a job.
    static const graph_walker& self(const void* p) { return *static_cast<const graph_walker*>(p); }

    // ---- queued records ----

    static void object_job(record_writer&, const void* s, const void* o, std::int32_t id) {
        // A queued object starts at depth 0 however it was reached, so max_inline_depth counts
        // only structs written inside one another.
        self(s).class_record(*static_cast<const class_object*>(o), id, 0);
    }
    static void array_job(record_writer&, const void* s, const void* o, std::int32_t id) {
        const auto& a = *static_cast<const array_object*>(o);
        // The length equals the element count, so a plain array gets no padding.
        self(s).array_record(*a.element, a.elements, a.elements.size(), id, {"array", "element"}, 0);
    }
    static void list_job(record_writer&, const void* s, const void* o, std::int32_t id) {
        self(s).list_record(*static_cast<const list_object*>(o), id);
    }
    static void items_job(record_writer&, const void* s, const void* o, std::int32_t id) {
        const auto& l = *static_cast<const list_object*>(o);
        // The array behind a list is as long as the list's capacity, not its count: 3 items with a
        // stored capacity of 4 give four slots, the last one padding. capacity_of is also what
        // list_record writes, so the two records agree.
        self(s).array_record(*l.element, l.items, static_cast<std::size_t>(capacity_of(l)), id, {"list", "item"}, 0);
    }
    static void dictionary_job(record_writer&, const void* s, const void* o, std::int32_t id) {
        self(s).dictionary_record(*static_cast<const dictionary_object*>(o), id);
    }
    // Receives the same dictionary_object as dictionary_job; only the job function tells the
    // dictionary's own record from its array of pairs.
    static void pairs_job(record_writer&, const void* s, const void* o, std::int32_t id) {
        self(s).pairs_record(*static_cast<const dictionary_object*>(o), id);
    }
    // The object here is the value itself, by its address in the graph, because a boxed enum has
    // no node of its own.
    static void box_job(record_writer& w, const void* s, const void* o, std::int32_t id) {
        const auto& v = *static_cast<const value*>(o);
        w.enum_record(self(s).enum_of(*v.enum_type()), id, v.as_enum());
    }

    // The object's address inside the graph is its identity for the record writer, so the same
    // node reached along two paths is passed on as the same object.
    void node_reference(node_id n) const {
        if (const auto* o = g_.object(n)) return w_.reference(&object_job, this, o);
        if (const auto* a = g_.array(n)) return w_.reference(&array_job, this, a);
        if (const auto* l = g_.list(n)) return w_.reference(&list_job, this, l);
        if (const auto* d = g_.dictionary(n)) return w_.reference(&dictionary_job, this, d);
        fail_write("a value refers to missing node " + std::to_string(static_cast<std::uint32_t>(n)));
    }

    // ---- values ----

    void primitive(primitive_type p, const value& v) const {
        // v must already hold a p: member_value and array_record test v.is(p) before calling, and
        // boxed passes the value's own type.
        switch (p) {
            case primitive_type::boolean: w_.u8(v.as_bool() ? 1 : 0); return;
            case primitive_type::byte: w_.u8(static_cast<std::uint8_t>(v.as_unsigned())); return;
            // The cast keeps the low byte, so -1 goes out as FF.
            case primitive_type::sbyte: w_.u8(static_cast<std::uint8_t>(v.as_signed())); return;
            // Signed numbers go through the unsigned type of the same width, which keeps their
            // two's complement bits: -2 becomes 0xFFFE.
            case primitive_type::int16: w_.little(static_cast<std::uint16_t>(v.as_signed())); return;
            case primitive_type::uint16: w_.little(static_cast<std::uint16_t>(v.as_unsigned())); return;
            case primitive_type::int32: w_.i32(v.as_int32()); return;
            case primitive_type::uint32: w_.little(static_cast<std::uint32_t>(v.as_unsigned())); return;
            case primitive_type::int64: w_.little(static_cast<std::uint64_t>(v.as_int64())); return;
            case primitive_type::uint64: w_.little(v.as_unsigned()); return;
            case primitive_type::time_span: w_.little(static_cast<std::uint64_t>(v.as_time_span())); return;
            case primitive_type::single: w_.single(v.as_single()); return;
            case primitive_type::double_: w_.double_(v.as_double()); return;
            case primitive_type::date_time: w_.date_time(v.as_date_time()); return;
            case primitive_type::char_: utf8_char(v.as_char()); return;
            // A decimal is length-prefixed text written as a bare value, not as a string record.
            case primitive_type::decimal: w_.length_prefixed(v.as_string()); return;
        }
    }

    // A .NET char is one UTF-16 unit: no surrogates, nothing past U+FFFF.
    void utf8_char(char32_t c) const {
        // With surrogates and everything above U+FFFF refused, three bytes are the longest form
        // needed below.
        if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) fail_write("a char is not a single UTF-16 unit");
        if (c < 0x80) {
            w_.u8(static_cast<std::uint8_t>(c));
        } else if (c < 0x800) {
            // Two bytes hold 5 + 6 bits: U+00E9 becomes C3 A9.
            w_.u8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
            w_.u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        } else {
            // Three bytes hold 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
            w_.u8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
            w_.u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            w_.u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        }
    }

    // The enum's name lives in the shape from enum_of; n is the underlying number, widened to 64
    // bits.
    void enum_record(const type& e, std::int64_t n) const { w_.enum_value(enum_of(e), n); }

    // A value in an `object` slot: primitives boxed in place, enums boxed as objects of their own.
    void boxed(const value& v) const {
        switch (v.kind()) {
            case value_kind::null: w_.null(); return;
            case value_kind::string: w_.string(v.as_string()); return;
            case value_kind::primitive:
                // The slot is declared only as object, so the type code has to precede the bytes
                // for a reader to know how to decode them.
                w_.put(record::member_primitive_typed);
                w_.u8(static_cast<std::uint8_t>(v.primitive()));
                primitive(v.primitive(), v);
                return;
            // The address of v is stored for box_job, so v must be a value living in the graph and
            // not a temporary.
            case value_kind::enumeration: w_.reference(&box_job, this, &v); return;
            // No fits() check is needed, as any node may stand in an object slot. A struct is
            // written as a referenced object here, whereas member_value writes it inline.
            case value_kind::node: node_reference(*v.node()); return;
        }
    }

    // Writes one value in the form its declared type asks for, after checking that it fits.
    // Primitives, strings, objects and enums finish inside the switch; classes, arrays, lists and
    // dictionaries go on below it. `depth` is the nesting of the record that contains the value.
    void member_value(const type& declared, const value& v, const place& where, int depth) const {
        switch (declared.kind()) {
            case type_kind::primitive:
                // Types must match exactly: an int32 is not widened for a member declared as
                // int64.
                if (!v.is(declared.primitive())) mismatch(g_, where, v, declared);
                primitive(declared.primitive(), v);
                return;
            case type_kind::string:
                if (v.is_null())
                    w_.null();
                else if (v.kind() == value_kind::string)
                    w_.string(v.as_string());
                else
                    mismatch(g_, where, v, declared);
                return;
            case type_kind::object: boxed(v); return;
            case type_kind::user_enum:
                // The kind is tested before enum_type() is dereferenced. Comparing addresses
                // settles the usual case cheaply, and an equal name also passes when the type is a
                // separate instance.
                if (v.kind() != value_kind::enumeration ||
                    (v.enum_type() != &declared && v.enum_type()->name() != declared.name()))
                    mismatch(g_, where, v, declared);
                enum_record(*v.enum_type(), v.as_enum());
                return;
            default: break;
        }
        // Null carries no node, so it has to be handled before the node check, which would report
        // it as a mismatch.
        if (v.is_null()) {
            w_.null();
            return;
        }
        if (!v.node() || !fits(declared, *v.node())) mismatch(g_, where, v, declared);
        const class_object* o = g_.object(*v.node());
        // The runtime layout decides, not the declared type. A struct is written in place with a
        // fresh id on each visit, so one node used in two members appears twice in the stream;
        // other objects are written as references.
        if (o && o->layout->is_value_type())
            class_record(*o, w_.inline_id(), depth + 1);
        else
            node_reference(*v.node());
    }

    // Whether node n may stand where `declared` is declared; any class object may stand for a
    // class (it may derive from it).
    bool fits(const type& declared, node_id n) const {
        // A missing node fails every case here, so member_value reports it as a mismatch, with
        // owner and member, before node_reference could.
        switch (declared.kind()) {
            case type_kind::user_class: return g_.object(n) != nullptr;
            case type_kind::array: {
                const auto* a = g_.array(n);
                // Element types must be equal; there is no array covariance, so an array of a
                // derived class does not fit an array of its base.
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

    // Elements of a record array, `length` long: slots past the given values are padding, null
    // for reference types and 0 for enums.
    void elements(const type& element, std::span<const value> items, std::size_t length, const place& where,
                  int depth) const {
        // Enum slots cannot be covered by a run of nulls, so each padding slot gets a record of
        // its own. A null among the given values ends in a mismatch.
        if (element.kind() == type_kind::user_enum) {
            for (const value& v : items) member_value(element, v, where, depth);
            for (std::size_t i = items.size(); i < length; ++i) enum_record(element, 0);
            return;
        }
        // Neighbouring nulls are joined into one run, whether they were given or are padding. For
        // items [x, null, null] and length 5, x is written first and then a single run of 4.
        std::size_t i = 0;
        while (i < length) {
            if (i < items.size() && !items[i].is_null()) {
                member_value(element, items[i], where, depth);
                ++i;
                continue;
            }
            // Slot i is known to be null or past the items, so j moves at least one step and the
            // loop always advances.
            std::size_t j = i;
            while (j < length && (j >= items.size() || items[j].is_null())) ++j;
            w_.nulls(j - i);
            i = j;
        }
    }

    // Writes the array header that suits the element type, then exactly `length` slots. `length`
    // must not be less than items.size().
    void array_record(const type& element, std::span<const value> items, std::size_t length, std::int32_t id,
                      const place& where, int depth) const {
        switch (element.kind()) {
            case type_kind::primitive: {
                const primitive_type p = element.primitive();
                w_.primitive_array(id, length, p);
                for (const value& v : items) {
                    // Elements of a primitive array are bare bytes with no marker between them, so
                    // a null or a value of another type could not be told apart and must be
                    // refused.
                    if (!v.is(p)) mismatch(g_, where, v, element);
                    primitive(p, v);
                }
                // This subtraction is unsigned and would wrap to a huge count if length were
                // smaller than the item count.
                padding(p, length - items.size());
                return;
            }
            case type_kind::string: w_.string_array(id, length); break;
            case type_kind::object: w_.object_array(id, length); break;
            // Enums, classes, arrays, lists and dictionaries need the general array record, which
            // carries a description of the element type.
            default: w_.binary_array(id, length, element_of(element)); break;
        }
        elements(element, items, length, where, depth);
    }

    // Writes `count` default values, for example 12 zero bytes for three int32 slots.
    void padding(primitive_type p, std::size_t count) const {
        if (p == primitive_type::decimal) {
            // A decimal travels as text, so its zero is the string "0" and not a run of zero
            // bytes.
            for (std::size_t i = 0; i < count; ++i) w_.length_prefixed("0");
            return;
        }
        // fixed_size gives 0 for a char because its UTF-8 length varies, but U+0000 takes exactly
        // one byte.
        w_.zeros(count * (p == primitive_type::char_ ? 1 : wire::fixed_size(p)));
    }

    // ---- top-level records ----

    void class_record(const class_object& o, std::int32_t id, int depth) const {
        // An object with 64 levels of structs inside it still passes; the 65th fails. This is what
        // ends a struct that contains itself.
        if (depth > max_inline_depth)
            fail_write(o.class_name() + ": value types nest deeper than " + std::to_string(max_inline_depth));
        const auto& members = o.layout->members();
        // Values are matched to members by position alone, so the counts must agree before the
        // loop indexes both.
        if (o.values.size() != members.size())
            fail_write(o.class_name() + ": has " + std::to_string(o.values.size()) + " values for " +
                       std::to_string(members.size()) + " members");
        // The header goes first, then the values in layout order with nothing to name them; a
        // reader pairs them with the header's members by position.
        w_.class_header(layout_shape(*o.layout), id);
        for (std::size_t i = 0; i < members.size(); ++i)
            member_value(*members[i].declared, o.values[i], {o.class_name(), members[i].name}, depth);
    }

    // Finds the record shape of a class, building its member list only the first time the layout
    // is met. The key is the layout's address, so layouts must stay where they are during a write.
    const record_shape& layout_shape(const class_layout& layout) const {
        const auto [it, inserted] = shapes_.try_emplace(&layout, nullptr);
        if (inserted) {
            std::vector<member_spec> members;
            members.reserve(layout.members().size());
            for (const member& m : layout.members()) members.push_back({m.name, *m.declared});
            it->second = &class_shape(layout.name(), members, library_);
        }
        return *it->second;
    }

    // The stored capacity counts only if it can hold the items: 8 is kept for 5 items, while 4 is
    // replaced by added_capacity(5). The sign is tested before the cast, since -1 as a size_t
    // would look large enough.
    static std::int32_t capacity_of(const list_object& l) {
        if (l.capacity && *l.capacity >= 0 && static_cast<std::size_t>(*l.capacity) >= l.items.size())
            return *l.capacity;
        return added_capacity(l.items.size());
    }

    // Writes only the list's own record and passes items_job along for the backing array. Without
    // a stored version the item count is used, the value a .NET list reaches when each item is
    // added once.
    void list_record(const list_object& l, std::int32_t id) const {
        w_.list(list_of(*l.element), id, element_of(*l.element), l.items.size(), capacity_of(l),
                l.version.value_or(static_cast<std::int32_t>(l.items.size())), &items_job, this, &l);
    }

    // A stored 0 is accepted only for a dictionary without entries; with 3 entries it is replaced
    // by added_hash_size(3).
    static std::int32_t hash_size_of(const dictionary_object& d) {
        if (d.hash_size && (*d.hash_size > 0 || (*d.hash_size == 0 && d.entries.empty()))) return *d.hash_size;
        return added_hash_size(d.entries.size());
    }

    void dictionary_record(const dictionary_object& d, std::int32_t id) const {
        const std::int32_t hash_size = hash_size_of(d);
        // An empty dictionary with hash size 0 has no pairs array at all, while an empty one with
        // a non-zero size still gets an array of length 0. The two forms use different shapes.
        const bool with_pairs = !d.entries.empty() || hash_size != 0;
        w_.dictionary(dictionary_of(*d.key, *d.mapped, with_pairs), id, comparer_of(*d.key), d.entries.size(),
                      d.version.value_or(static_cast<std::int32_t>(d.entries.size())), hash_size, &pairs_job, this,
                      &d);
    }

    // Checks every key before the array header is written, then writes the entries in the order
    // the graph holds them.
    void pairs_record(const dictionary_object& d, std::int32_t id) const {
        const place key_place{"dictionary", "key"}, value_place{"dictionary", "value"};
        for (const auto& [k, v] : d.entries)
            if (k.is_null()) fail_write("a dictionary has a null key");
        if (const auto dup = find_duplicate_key(d.entries))
            fail_write("a dictionary has the same key twice (entry " + std::to_string(*dup) + ")");
        const record_shape& pair = pair_of(*d.key, *d.mapped);
        w_.pair_array(id, d.entries.size(), pair);
        for (const auto& [k, v] : d.entries) {
            // Each pair is an inline value type, so it takes a header and an id of its own,
            // followed by key and then value.
            w_.class_header(pair, w_.inline_id());
            member_value(*d.key, k, key_place, 0);
            member_value(*d.mapped, v, value_place, 0);
        }
    }

    // The process's shapes, looked up once per graph type: the graph interns its types, so a
    // type's address stands for its content.
    enum class shape_kind : std::uint8_t { enumeration, list, element, dictionary, empty_dictionary, pair, comparer };
    // Runs `make` once for each combination of kind and types and keeps the address of what it
    // returns. `make` must therefore return a reference to something that outlives the walker,
    // hence the `-> auto&` on the lambdas.
    template <class Make>
    const auto& cached(shape_kind kind, const type& a, const type* b, Make make) const {
        using shape = std::remove_cvref_t<decltype(make())>;
        const auto [it, inserted] = cache_.try_emplace({kind, &a, b}, nullptr);
        if (inserted) it->second = &make();
        // The stored pointer has lost its type, so a shape_kind must always go with the same shape
        // type; sharing a kind between record_shape and element_shape would make this cast wrong.
        return *static_cast<const shape*>(it->second);
    }
    const record_shape& enum_of(const type& e) const {
        return cached(shape_kind::enumeration, e, nullptr, [&]() -> auto& { return enum_shape(e, library_); });
    }
    const record_shape& list_of(const type& element) const {
        return cached(shape_kind::list, element, nullptr, [&]() -> auto& { return list_shape(element, library_); });
    }
    const element_shape& element_of(const type& element) const {
        return cached(shape_kind::element, element, nullptr,
                      [&]() -> auto& { return element_shape_of(element, library_); });
    }
    const record_shape& dictionary_of(const type& key, const type& mapped, bool with_pairs) const {
        // with_pairs has to be part of the key, or whichever form came first would be returned for
        // both.
        return cached(with_pairs ? shape_kind::dictionary : shape_kind::empty_dictionary, key, &mapped,
                      [&]() -> auto& { return dictionary_shape(key, mapped, with_pairs, library_); });
    }
    const record_shape& pair_of(const type& key, const type& mapped) const {
        return cached(shape_kind::pair, key, &mapped, [&]() -> auto& { return pair_shape(key, mapped, library_); });
    }
    const record_shape& comparer_of(const type& key) const {
        return cached(shape_kind::comparer, key, nullptr, [&]() -> auto& { return comparer_shape(key, library_); });
    }

    // b is null for shapes that depend on a single type.
    struct cache_key {
        shape_kind kind;
        const type* a;
        const type* b;
        bool operator==(const cache_key&) const = default;
    };
    struct cache_hash {
        std::size_t operator()(const cache_key& k) const {
            const auto h = std::hash<const void*>{};
            // Different factors for a and b keep Dictionary<A,B> and Dictionary<B,A> from hashing
            // alike by design; equality still compares all three fields.
            return h(k.a) * 31 + h(k.b) * 7 + static_cast<std::size_t>(k.kind);
        }
    };

    const graph& g_;
    record_writer& w_;
    std::string_view library_;
    // The jobs see the walker as const, so both caches are mutable. They belong to one walker, and
    // so to a single write.
    mutable std::unordered_map<const class_layout*, const record_shape*> shapes_;
    mutable std::unordered_map<cache_key, const void*, cache_hash> cache_;
};

}  // namespace

// Builds a fresh record writer and walker for each call, so ids and queued records do not carry
// over between streams.
write_result write(const graph& g, node_id root, const write_options& options) {
    write_result result;
    try {
        record_writer w(options.library);
        // The bytes are assigned only when run returns, so after an error they stay empty.
        result.bytes = graph_walker(g, w, options.library).run(root);
    } catch (const write_error& e) {
        result.error = e.message;
    } catch (const std::bad_alloc&) {
        result.error = "out of memory while writing";
    }
    return result;
}

}  // namespace engine::nrbf
