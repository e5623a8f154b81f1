// The MS-NRBF object graph: types, values and the nodes a graph owns.
#include "platform/nrbf_graph.h"

#include <algorithm>
#include <cstring>
#include <atomic>
#include <unordered_set>

#include "platform/nrbf_wire.h"

namespace engine::nrbf {

// ---- type ----

type type::of(primitive_type p) {
    type t;
    t.kind_ = type_kind::primitive;
    t.primitive_ = p;
    // Must come after the last field is set: until then hash_ is still that of the plain object
    // type, and both == and the graph's lookup rely on it.
    t.rehash();
    return t;
}

type type::string() {
    type t;
    t.kind_ = type_kind::string;
    t.rehash();
    return t;
}

// No rehash is needed: a default type already has the object kind and the matching hash from
// object_hash.
type type::object() { return type(); }

void type::rehash() {
    std::size_t h = plain_hash(name_, kind_, primitive_);
    // Arguments bring their stored hashes, so nested types are not walked again. Order counts:
    // with M = 1'000'003, arguments hashed a and b give h * M * M + a * M + b, so swapping a
    // dictionary's key and value types normally changes the hash.
    for (const type& a : args()) h = h * 1'000'003 + a.hash_;
    hash_ = h;
}

type type::user_class(std::string name) {
    type t;
    t.kind_ = type_kind::user_class;
    t.name_ = std::move(name);
    t.rehash();
    return t;
}

type type::user_enum(std::string name) {
    type t;
    t.kind_ = type_kind::user_enum;
    t.name_ = std::move(name);
    t.rehash();
    return t;
}

type type::array_of(type element) {
    type t;
    t.kind_ = type_kind::array;
    // The element is argument 0, where element() looks for it. The vector is const and shared, so
    // copying the type copies a pointer and not the nested type.
    t.args_ = std::make_shared<const std::vector<type>>(std::vector<type>{std::move(element)});
    t.rehash();
    return t;
}

type type::list_of(type element) {
    type t;
    t.kind_ = type_kind::list;
    t.args_ = std::make_shared<const std::vector<type>>(std::vector<type>{std::move(element)});
    t.rehash();
    return t;
}

type type::dictionary_of(type key, type mapped) {
    type t;
    t.kind_ = type_kind::dictionary;
    // The order is fixed by the accessors: key() reads argument 0 and mapped() argument 1.
    t.args_ = std::make_shared<const std::vector<type>>(std::vector<type>{std::move(key), std::move(mapped)});
    t.rehash();
    return t;
}

// ---- value ----

namespace {
using wire::date_kind_shift;
constexpr std::uint64_t date_ticks_mask = (std::uint64_t{1} << date_kind_shift) - 1;
}  // namespace

value::value(date_ticks v) : value(primitive_type::date_time) {
    // The ticks are masked so that their high bits cannot spill into the kind. One word then holds
    // both, and == compares them together through u_.
    u_ = (static_cast<std::uint64_t>(v.ticks) & date_ticks_mask) |
         (static_cast<std::uint64_t>(v.kind) << date_kind_shift);
}

// A named maker, because a bare std::int64_t would become an int64 value; both keep their number
// in i_ and differ only in primitive_.
value value::time_span(std::int64_t ticks) {
    value v(primitive_type::time_span);
    v.i_ = ticks;
    return v;
}

bool value::as_bool(bool fallback) const { return is(primitive_type::boolean) ? u_ != 0 : fallback; }

std::int32_t value::as_int32(std::int32_t fallback) const {
    return is(primitive_type::int32) ? static_cast<std::int32_t>(i_) : fallback;
}

std::int64_t value::as_int64(std::int64_t fallback) const { return is(primitive_type::int64) ? i_ : fallback; }

float value::as_single(float fallback) const { return is(primitive_type::single) ? f_ : fallback; }

double value::as_double(double fallback) const { return is(primitive_type::double_) ? d_ : fallback; }

date_ticks value::as_date_time(date_ticks fallback) const {
    if (!is(primitive_type::date_time)) return fallback;
    return {static_cast<std::int64_t>(u_ & date_ticks_mask), static_cast<time_kind>(u_ >> date_kind_shift)};
}

std::int64_t value::as_time_span(std::int64_t fallback) const { return is(primitive_type::time_span) ? i_ : fallback; }

char32_t value::as_char(char32_t fallback) const {
    return is(primitive_type::char_) ? static_cast<char32_t>(u_) : fallback;
}

std::int64_t value::as_signed(std::int64_t fallback) const {
    if (kind_ != value_kind::primitive) return fallback;
    // Narrow types were sign-extended into i_ when the value was made, so an sbyte of -5 reads as
    // -5. A time_span also lives in i_ but gets the fallback.
    switch (primitive_) {
        case primitive_type::sbyte:
        case primitive_type::int16:
        case primitive_type::int32:
        case primitive_type::int64: return i_;
        default: return fallback;
    }
}

std::uint64_t value::as_unsigned(std::uint64_t fallback) const {
    if (kind_ != value_kind::primitive) return fallback;
    switch (primitive_) {
        case primitive_type::byte:
        case primitive_type::uint16:
        case primitive_type::uint32:
        case primitive_type::uint64: return u_;
        default: return fallback;
    }
}

std::string_view value::as_string() const {
    // The text has no terminating zero, so length_ must go with it. The view points into the
    // graph's text blocks and is valid only as long as they are.
    if (kind_ == value_kind::string || is(primitive_type::decimal)) return {text_, length_};
    return {};
}

std::int64_t value::as_enum(std::int64_t fallback) const { return kind_ == value_kind::enumeration ? i_ : fallback; }

bool operator==(const value& a, const value& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case value_kind::null: return true;
        case value_kind::string: return a.as_string() == b.as_string();
        // Names are compared and not pointers, so enum values made by two graphs can be equal.
        case value_kind::enumeration: return a.i_ == b.i_ && a.enum_type_->name() == b.enum_type_->name();
        // Only the index is compared, which has meaning only between values of the same graph.
        case value_kind::node: return a.u_ == b.u_;
        case value_kind::primitive: break;
    }
    if (a.primitive_ != b.primitive_) return false;
    // text_ is a pointer, so decimals must be compared as text before the final test on u_ is
    // reached. As text, "1.0" and "1.00" differ.
    if (a.primitive_ == primitive_type::decimal) return a.as_string() == b.as_string();
    // The float constructor writes only f_, so the comparison stays within its four bytes. By
    // bits, a NaN equals an identical NaN, while 0.0 and -0.0 differ.
    if (a.primitive_ == primitive_type::single) return std::memcmp(&a.f_, &b.f_, sizeof a.f_) == 0;
    return a.u_ == b.u_;
}

// ---- layouts and objects ----

std::optional<std::size_t> class_layout::index_of(std::string_view member_name) const {
    // The scan stops at the first match, so of two members with the same name only the earlier can
    // be found.
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i].name == member_name) return i;
    return std::nullopt;
}

const value& class_object::operator[](std::string_view member_name) const {
    // One shared null outlives the call, so a reference can be returned for a missing member too.
    // The caller cannot tell that from a member that holds null.
    static const value none{};
    const auto i = layout->index_of(member_name);
    return i && *i < values.size() ? values[*i] : none;
}

bool class_object::set(std::string_view member_name, value v) {
    const auto i = layout->index_of(member_name);
    // values can be shorter than the layout when the node was added with its own vector, so the
    // index is checked against both.
    if (!i || *i >= values.size()) return false;
    values[*i] = v;
    return true;
}

// ---- graph ----

namespace {
constexpr std::size_t text_block_size = 16 * 1024;
}

namespace {
std::uint64_t new_graph_id() {
    // Counting starts at 1 because an owner_ of 0 means that no graph has interned the type. The
    // atomic keeps ids distinct when graphs are made on several threads.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

graph::graph() : id_(new_graph_id()) {}
graph::graph(graph&& other) noexcept : id_(0) { *this = std::move(other); }
graph::~graph() = default;

// The graph left behind takes a new id, so what it interns later is never taken for ours.
graph& graph::operator=(graph&& other) noexcept {
    if (this == &other) return *this;
    // The moved types carry this id in owner_, so it has to travel with them.
    id_ = other.id_;
    // Moving a deque hands over its storage: elements keep their addresses, and the pointers held
    // by the index, layouts and nodes stay valid.
    types_ = std::move(other.types_);
    type_index_ = std::move(other.type_index_);
    layouts_ = std::move(other.layouts_);
    nodes_ = std::move(other.nodes_);
    text_blocks_ = std::move(other.text_blocks_);
    text_next_ = other.text_next_;
    text_left_ = other.text_left_;
    other.id_ = new_graph_id();
    other.types_.clear();
    other.layouts_.clear();
    other.nodes_.clear();
    other.text_blocks_.clear();
    // Without this reset the emptied graph would write its next string into a block that now
    // belongs to this one.
    other.text_next_ = nullptr;
    other.text_left_ = 0;
    return *this;
}

struct graph::type_index {
    struct content_hash {
        std::size_t operator()(const type* t) const { return t->hash_; }
    };
    struct same_content {
        bool operator()(const type* a, const type* b) const { return *a == *b; }
    };
    // Holds pointers to elements of types_ but hashes and compares what they point to, so a type
    // built elsewhere finds its interned twin.
    std::unordered_set<const type*, content_hash, same_content> by_content;
};

const type& graph::intern(const type& t) {
    if (t.owner_ == id_) return t;  // already ours: the common case, and cheap
    if (!type_index_) type_index_ = std::make_unique<type_index>();
    if (const auto known = type_index_->by_content.find(&t); known != type_index_->by_content.end()) return **known;
    type& added = types_.emplace_back(t);
    // The copy arrives with owner_ 0; marking it lets later calls with this very object take the
    // early return.
    added.owner_ = id_;
    type_index_->by_content.insert(&added);
    return added;
}

const class_layout& graph::define_class(std::string name, std::vector<member_spec> members, bool value_type) {
    class_layout& layout = layouts_.emplace_back();
    layout.name_ = std::move(name);
    layout.value_type_ = value_type;
    layout.members_.reserve(members.size());
    // The layout points at the graph's own types and not into the specs, which are gone after this
    // call.
    for (member_spec& m : members) layout.members_.push_back({std::move(m.name), &intern(m.declared)});
    return layout;
}

const class_layout& graph::define_class(std::string name, std::vector<member> members, bool value_type) {
    class_layout& layout = layouts_.emplace_back();
    layout.name_ = std::move(name);
    layout.value_type_ = value_type;
    layout.members_ = std::move(members);
    // A pointer from this graph comes back unchanged, and one from elsewhere is replaced with this
    // graph's copy. It is dereferenced, so it must not be null.
    for (member& m : layout.members_) m.declared = &intern(*m.declared);
    return layout;
}

value graph::text(std::string_view s) {
    char* copy = nullptr;
    // The limit is 4096 bytes. A 5000-byte string gets its own block, and the shared one keeps its
    // free space for later short strings.
    if (s.size() > text_block_size / 4) {
        copy = text_blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(s.size())).get();  // a block of its own
    } else {
        // The rest of the old block is given up, at most 4095 bytes as s is no longer than 4096.
        // For 3000 bytes with 1000 left, a new block of 16384 is started and 13384 remain.
        if (s.size() > text_left_) {
            text_next_ = text_blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(text_block_size)).get();
            text_left_ = text_block_size;
        }
        copy = text_next_;
        text_next_ += s.size();
        text_left_ -= s.size();
    }
    // An empty string may come before any block exists; copy is then null, which memcpy must not
    // be given.
    if (!s.empty()) std::memcpy(copy, s.data(), s.size());
    value v;
    v.kind_ = value_kind::string;
    v.text_ = copy;
    v.length_ = static_cast<std::uint32_t>(s.size());
    return v;
}

value graph::decimal(std::string_view digits) {
    // Storage is the same as for a string; only the labels change, and as_string reads both.
    value v = text(digits);
    v.kind_ = value_kind::primitive;
    v.primitive_ = primitive_type::decimal;
    return v;
}

value graph::enumeration(const type& enum_type, std::int64_t number) {
    value v;
    v.kind_ = value_kind::enumeration;
    v.i_ = number;
    // Interning frees the value from the lifetime of the caller's enum_type.
    v.enum_type_ = &intern(enum_type);
    return v;
}

namespace {
value default_of(const type& t, graph& g) {
    if (t.kind() == type_kind::user_enum) return g.enumeration(t, 0);
    if (t.kind() != type_kind::primitive) return {};
    switch (t.primitive()) {
        case primitive_type::boolean: return value(false);
        case primitive_type::byte: return value(std::uint8_t{0});
        case primitive_type::sbyte: return value(std::int8_t{0});
        case primitive_type::int16: return value(std::int16_t{0});
        case primitive_type::uint16: return value(std::uint16_t{0});
        case primitive_type::int32: return value(std::int32_t{0});
        case primitive_type::uint32: return value(std::uint32_t{0});
        case primitive_type::int64: return value(std::int64_t{0});
        case primitive_type::uint64: return value(std::uint64_t{0});
        case primitive_type::single: return value(0.0f);
        case primitive_type::double_: return value(0.0);
        case primitive_type::char_: return value(char32_t{0});
        case primitive_type::date_time: return value(date_ticks{});
        case primitive_type::time_span: return value::time_span(0);
        // Unlike the other primitives, a decimal is text and needs storage in g.
        case primitive_type::decimal: return g.decimal("0");
    }
    return {};
}
}  // namespace

node_id graph::add_object(const class_layout& layout) {
    std::vector<value> values;
    values.reserve(layout.members().size());
    for (const member& m : layout.members()) values.push_back(default_of(*m.declared, *this));
    return add_object(layout, std::move(values));
}

node_id graph::add_object(const class_layout& layout, std::vector<value> values) {
    auto [n, o] = add<class_object>();
    // Only the address is kept, so the layout must outlive the node. The number of values is not
    // compared with the number of members.
    o.layout = &layout;
    o.values = std::move(values);
    return n;
}

node_id graph::add_array(const type& element, std::vector<value> elements) {
    auto [n, a] = add<array_object>();
    a.element = &intern(element);
    a.elements = std::move(elements);
    return n;
}

node_id graph::add_list(const type& element, std::vector<value> items) {
    auto [n, l] = add<list_object>();
    l.element = &intern(element);
    l.items = std::move(items);
    return n;
}

node_id graph::add_dictionary(const type& key, const type& mapped, std::vector<std::pair<value, value>> entries) {
    auto [n, d] = add<dictionary_object>();
    d.key = &intern(key);
    d.mapped = &intern(mapped);
    d.entries = std::move(entries);
    return n;
}

template <class T>
std::pair<node_id, T&> graph::add() {
    // The new node is last, so its id is size - 1, and the first node gets 0. Ids are positions:
    // removing a node would shift the ids after it.
    auto& made = std::get<T>(nodes_.emplace_back(std::in_place_type<T>));
    return {static_cast<node_id>(nodes_.size() - 1), made};
}

std::optional<node_kind> graph::kind(node_id n) const {
    const auto i = static_cast<std::size_t>(n);
    if (i >= nodes_.size()) return std::nullopt;
    // The cast works because node_kind lists its names in the order of the variant's alternatives;
    // the two must change together.
    return static_cast<node_kind>(nodes_[i].index());
}

// find is const, so the cast only takes off the const it added; this overload needs a non-const
// graph to begin with.
class_object* graph::object(node_id n) { return const_cast<class_object*>(find<class_object>(n)); }
const class_object* graph::object(node_id n) const { return find<class_object>(n); }
array_object* graph::array(node_id n) { return const_cast<array_object*>(find<array_object>(n)); }
const array_object* graph::array(node_id n) const { return find<array_object>(n); }
list_object* graph::list(node_id n) { return const_cast<list_object*>(find<list_object>(n)); }
const list_object* graph::list(node_id n) const { return find<list_object>(n); }
dictionary_object* graph::dictionary(node_id n) { return const_cast<dictionary_object*>(find<dictionary_object>(n)); }
const dictionary_object* graph::dictionary(node_id n) const { return find<dictionary_object>(n); }

// The id is looked up in this graph whatever graph made it, so a value from another graph could
// reach an unrelated node here.
const class_object* graph::object(const value& v) const { return v.node() ? object(*v.node()) : nullptr; }
const array_object* graph::array(const value& v) const { return v.node() ? array(*v.node()) : nullptr; }
const list_object* graph::list(const value& v) const { return v.node() ? list(*v.node()) : nullptr; }
const dictionary_object* graph::dictionary(const value& v) const { return v.node() ? dictionary(*v.node()) : nullptr; }

// ---- dictionary keys ----

namespace {
// Orders comparable keys: kind, then primitive type or enum name, then content.
bool key_less(const value& a, const value& b) {
    if (a.kind() != b.kind()) return a.kind() < b.kind();
    if (a.kind() == value_kind::string) return a.as_string() < b.as_string();
    if (a.kind() == value_kind::enumeration) {
        if (a.enum_type()->name() != b.enum_type()->name()) return a.enum_type()->name() < b.enum_type()->name();
        return a.as_enum() < b.as_enum();
    }
    if (a.primitive() != b.primitive()) return a.primitive() < b.primitive();
    if (a.primitive() == primitive_type::decimal) return a.as_string() < b.as_string();
    // Any consistent order serves: compare the widened bits.
    auto bits = [](const value& v) {
        switch (v.primitive()) {
            case primitive_type::single: {
                const float f = v.as_single();
                std::uint32_t u;
                // Bits do not follow numeric order: 1.0f is 0x3F800000 and -1.0f is 0xBF800000, so
                // -1 sorts after 1. They match ==, which also compares floats by bits.
                std::memcpy(&u, &f, sizeof u);
                return std::uint64_t{u};
            }
            case primitive_type::double_: {
                const double d = v.as_double();
                std::uint64_t u;
                std::memcpy(&u, &d, sizeof u);
                return u;
            }
            case primitive_type::boolean: return std::uint64_t{v.as_bool()};
            case primitive_type::char_: return std::uint64_t{v.as_char()};
            case primitive_type::date_time: return static_cast<std::uint64_t>(v.as_date_time().ticks);
            case primitive_type::time_span: return static_cast<std::uint64_t>(v.as_time_span());
            // as_signed supplies the fallback of as_unsigned, so whichever family fits gives the
            // number. A signed -1 becomes 2^64 - 1 and sorts after the positive ones.
            default: return v.as_unsigned(static_cast<std::uint64_t>(v.as_signed()));
        }
    };
    return bits(a) < bits(b);
}

bool comparable_key(const value& v) {
    return v.kind() == value_kind::primitive || v.kind() == value_kind::string || v.kind() == value_kind::enumeration;
}
}  // namespace

std::optional<std::size_t> find_duplicate_key(const std::vector<std::pair<value, value>>& entries) {
    constexpr std::size_t few = 16;  // compared pairwise, without sorting
    if (entries.size() <= few) {
        // Since i grows and j stays below it, the first hit is the lowest index that repeats an
        // earlier key. At 16 entries this takes at most 120 comparisons.
        for (std::size_t i = 1; i < entries.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (comparable_key(entries[i].first) && entries[i].first == entries[j].first) return i;
        return std::nullopt;
    }
    std::vector<std::size_t> order;
    order.reserve(entries.size());
    // Indices are sorted and not the entries, so the original positions stay known. Null and node
    // keys are left out and never count as duplicates.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (comparable_key(entries[i].first)) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key_less(entries[a].first, entries[b].first); });
    std::optional<std::size_t> first;
    // Sorted order is not entry order, so the scan runs to the end and keeps the lowest index. If
    // one string key stands at 3, 9 and 17, the stable sort keeps that order, the matches are 9
    // and 17, and 9 is the answer unless another key repeats earlier.
    for (std::size_t i = 1; i < order.size(); ++i)
        if (entries[order[i - 1]].first == entries[order[i]].first && (!first || order[i] < *first)) first = order[i];
    return first;
}

}  // namespace engine::nrbf
