// The object graph of an MS-NRBF stream (the .NET BinaryFormatter format): declared types, values,
// class objects whose members are found by name, arrays, List<T> and Dictionary<K,V>. The writer
// turns a graph into bytes and the reader builds one from bytes; the game maps its classes onto it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::nrbf {

// The stream's own codes for the .NET primitives.
enum class primitive_type : std::uint8_t {
    boolean = 1,
    byte = 2,
    char_ = 3,
    decimal = 5,
    double_ = 6,
    int16 = 7,
    int32 = 8,
    int64 = 9,
    sbyte = 10,
    single = 11,
    time_span = 12,
    date_time = 13,
    uint16 = 14,
    uint32 = 15,
    uint64 = 16,
};

// A .NET DateTime as stored: 100 ns ticks since 0001-01-01 00:00:00 and its kind.
// The wall-clock value is kept as it is; nothing converts between time zones.
enum class time_kind : std::uint8_t { unspecified = 0, utc = 1, local = 2 };
struct date_ticks {
    std::int64_t ticks = 0;
    time_kind kind = time_kind::unspecified;
    friend bool operator==(const date_ticks&, const date_ticks&) = default;
};
// 9999-12-31 23:59:59.9999999, the largest tick count .NET accepts.
inline constexpr std::int64_t max_date_ticks = 3'155'378'975'999'999'999;

enum class type_kind : std::uint8_t { primitive, string, object, user_class, user_enum, array, list, dictionary };

// A declared .NET type: what a member, element, key or value is declared as. User classes and
// enums are named bare (the library is the writer's); enums are backed by Int32.
class type {
public:
    type() = default;  // object
    static type of(primitive_type p);
    static type string();
    static type object();
    static type user_class(std::string name);
    static type user_enum(std::string name);
    // One dimension, zero-based.
    static type array_of(type element);
    static type list_of(type element);
    static type dictionary_of(type key, type mapped);

    type_kind kind() const { return kind_; }
    primitive_type primitive() const { return primitive_; }
    const std::string& name() const { return name_; }
    // Array and list element; dictionary key and value type.
    const type& element() const { return args().at(0); }
    const type& key() const { return args().at(0); }
    const type& mapped() const { return args().at(1); }

    // A copy belongs to no graph, whatever the original did.
    type(const type& other)
        : kind_(other.kind_), primitive_(other.primitive_), name_(other.name_), args_(other.args_), hash_(other.hash_) {}
    type(type&& other) noexcept
        : kind_(other.kind_),
          primitive_(other.primitive_),
          name_(std::move(other.name_)),
          args_(std::move(other.args_)),
          hash_(other.hash_) {}
    type& operator=(const type& other) {
        if (this != &other) *this = type(other);
        return *this;
    }
    type& operator=(type&& other) noexcept {
        kind_ = other.kind_;
        primitive_ = other.primitive_;
        name_ = std::move(other.name_);
        args_ = std::move(other.args_);
        hash_ = other.hash_;
        return *this;
    }
    friend bool operator==(const type& a, const type& b) {
        return a.hash_ == b.hash_ && a.kind_ == b.kind_ && a.primitive_ == b.primitive_ && a.name_ == b.name_ &&
               (a.args_ == b.args_ || a.args() == b.args());
    }

private:
    friend class graph;
    type_kind kind_ = type_kind::object;
    primitive_type primitive_ = primitive_type::int32;
    std::string name_;
    // Generic arguments, shared by copies: a type never changes once made, so a copy is cheap.
    std::shared_ptr<const std::vector<type>> args_;
    const std::vector<type>& args() const {
        static const std::vector<type> none;
        return args_ ? *args_ : none;
    }
    std::uint64_t owner_ = 0;  // the graph that interned this very object, or 0
    // Of the content, made with it: the graph finds its types by content.
    std::size_t hash_ = object_hash();
    void rehash();
    static std::size_t plain_hash(std::string_view name, type_kind kind, primitive_type p) {
        return (std::hash<std::string_view>{}(name) * 31 + static_cast<std::size_t>(kind)) * 31 +
               static_cast<std::size_t>(p);
    }
    static std::size_t object_hash() {
        static const std::size_t h = plain_hash({}, type_kind::object, primitive_type::int32);
        return h;
    }
};

// Index of a reference object (class object, array, list, dictionary) in its graph.
enum class node_id : std::uint32_t {};

enum class value_kind : std::uint8_t { null, primitive, string, enumeration, node };

// One member, element, key or value. Strings and enum values point into the graph that made them
// (graph::text, graph::enumeration); a node value refers to a reference object of that graph.
class value {
public:
    value() = default;  // null
    value(bool v) : value(primitive_type::boolean) { u_ = v; }
    value(std::uint8_t v) : value(primitive_type::byte) { u_ = v; }
    value(std::int8_t v) : value(primitive_type::sbyte) { i_ = v; }
    value(std::int16_t v) : value(primitive_type::int16) { i_ = v; }
    value(std::uint16_t v) : value(primitive_type::uint16) { u_ = v; }
    value(std::int32_t v) : value(primitive_type::int32) { i_ = v; }
    value(std::uint32_t v) : value(primitive_type::uint32) { u_ = v; }
    value(std::int64_t v) : value(primitive_type::int64) { i_ = v; }
    value(std::uint64_t v) : value(primitive_type::uint64) { u_ = v; }
    value(float v) : value(primitive_type::single) { f_ = v; }
    value(double v) : value(primitive_type::double_) { d_ = v; }
    value(char32_t v) : value(primitive_type::char_) { u_ = v; }
    value(date_ticks v);
    value(node_id n) : kind_(value_kind::node) { u_ = static_cast<std::uint32_t>(n); }
    // A pointer would silently become a bool; strings come from graph::text.
    template <class T>
    value(T*) = delete;
    static value time_span(std::int64_t ticks);

    value_kind kind() const { return kind_; }
    bool is_null() const { return kind_ == value_kind::null; }
    bool is(primitive_type p) const { return kind_ == value_kind::primitive && primitive_ == p; }
    // Primitive and decimal values only.
    primitive_type primitive() const { return primitive_; }

    // Each accessor answers the fallback unless the value is of exactly that kind.
    bool as_bool(bool fallback = false) const;
    std::int32_t as_int32(std::int32_t fallback = 0) const;
    std::int64_t as_int64(std::int64_t fallback = 0) const;
    float as_single(float fallback = 0) const;
    double as_double(double fallback = 0) const;
    date_ticks as_date_time(date_ticks fallback = {}) const;
    std::int64_t as_time_span(std::int64_t fallback = 0) const;
    char32_t as_char(char32_t fallback = 0) const;
    // SByte, Int16, Int32 or Int64 widened; Byte, UInt16, UInt32 or UInt64 widened.
    std::int64_t as_signed(std::int64_t fallback = 0) const;
    std::uint64_t as_unsigned(std::uint64_t fallback = 0) const;
    // A string's text, or a decimal's digits; empty for anything else.
    std::string_view as_string() const;
    std::int64_t as_enum(std::int64_t fallback = 0) const;
    // The enum's declared type, or nullptr.
    const type* enum_type() const { return kind_ == value_kind::enumeration ? enum_type_ : nullptr; }
    std::optional<node_id> node() const {
        if (kind_ != value_kind::node) return std::nullopt;
        return static_cast<node_id>(u_);
    }

    // Same kind and content; floats compare by bits, strings by text, enums by type name and number.
    friend bool operator==(const value& a, const value& b);

private:
    friend class graph;
    explicit value(primitive_type p) : kind_(value_kind::primitive), primitive_(p) {}

    value_kind kind_ = value_kind::null;
    primitive_type primitive_ = primitive_type::int32;
    std::uint32_t length_ = 0;  // string bytes
    union {
        std::uint64_t u_ = 0;
        std::int64_t i_;
        float f_;
        double d_;
        const char* text_;
    };
    const type* enum_type_ = nullptr;
};

// A member of a class as its record describes it.
struct member {
    std::string name;
    const type* declared = nullptr;  // interned in the graph that owns the layout
};
struct member_spec {
    std::string name;
    type declared;
};

// The description a class record carries: name and ordered members. A value type (struct) is
// written inline where it is used instead of being referenced.
class class_layout {
public:
    const std::string& name() const { return name_; }
    const std::vector<member>& members() const { return members_; }
    bool is_value_type() const { return value_type_; }
    std::optional<std::size_t> index_of(std::string_view member_name) const;

private:
    friend class graph;
    std::string name_;
    std::vector<member> members_;
    bool value_type_ = false;
};

struct class_object {
    const class_layout* layout = nullptr;
    std::vector<value> values;  // in the layout's member order

    const std::string& class_name() const { return layout->name(); }
    // The member's value, or null when the class has no such member (readers match by name).
    const value& operator[](std::string_view member_name) const;
    // False when the class has no such member.
    bool set(std::string_view member_name, value v);
};

struct array_object {
    const type* element = nullptr;
    std::vector<value> elements;
};

// List<T>. capacity is the length of the backing array (unset: as Add grows it, 0 4 8 16 …);
// version the mutation counter (unset: the count, as for a list built only by Add).
struct list_object {
    const type* element = nullptr;
    std::vector<value> items;
    std::optional<std::int32_t> capacity;
    std::optional<std::int32_t> version;
};

// Dictionary<K,V>, entries in enumeration order. Unset version is the count and unset hash_size
// the bucket count of a dictionary built only by Add.
struct dictionary_object {
    const type* key = nullptr;
    const type* mapped = nullptr;
    std::vector<std::pair<value, value>> entries;
    std::optional<std::int32_t> version;
    std::optional<std::int32_t> hash_size;
};

enum class node_kind : std::uint8_t { object, array, list, dictionary };

// Owns the types, layouts, strings and reference objects of one object graph. Pointers and
// references to its nodes stay valid while more nodes are added.
class graph {
public:
    graph();
    graph(graph&&) noexcept;
    graph& operator=(graph&&) noexcept;
    ~graph();

    // The graph's own copy of a type; pointers and references to it stay valid.
    const type& intern(const type& t);
    // Members in the serializer's order: a derived class's own fields first, then its base's.
    const class_layout& define_class(std::string name, std::vector<member_spec> members, bool value_type = false);
    // The same with the members' types given by pointer, as this graph interned them.
    const class_layout& define_class(std::string name, std::vector<member> members, bool value_type = false);

    value text(std::string_view s);
    // A Decimal, kept as the text the stream carries.
    value decimal(std::string_view digits);
    value enumeration(const type& enum_type, std::int64_t number);

    // Members start at their defaults: zero for primitives, enum 0, null otherwise.
    node_id add_object(const class_layout& layout);
    node_id add_object(const class_layout& layout, std::vector<value> values);
    node_id add_array(const type& element, std::vector<value> elements);
    node_id add_list(const type& element, std::vector<value> items);
    node_id add_dictionary(const type& key, const type& mapped, std::vector<std::pair<value, value>> entries);

    std::size_t size() const { return nodes_.size(); }
    std::optional<node_kind> kind(node_id n) const;
    // nullptr when the node is missing or of another kind.
    class_object* object(node_id n);
    const class_object* object(node_id n) const;
    array_object* array(node_id n);
    const array_object* array(node_id n) const;
    list_object* list(node_id n);
    const list_object* list(node_id n) const;
    dictionary_object* dictionary(node_id n);
    const dictionary_object* dictionary(node_id n) const;
    // The same, looked up through a node value; nullptr for any other value.
    const class_object* object(const value& v) const;
    const array_object* array(const value& v) const;
    const list_object* list(const value& v) const;
    const dictionary_object* dictionary(const value& v) const;

private:
    using node = std::variant<class_object, array_object, list_object, dictionary_object>;
    template <class T>
    const T* find(node_id n) const {
        const auto i = static_cast<std::size_t>(n);
        return i < nodes_.size() ? std::get_if<T>(&nodes_[i]) : nullptr;
    }
    template <class T>
    std::pair<node_id, T&> add();

    struct type_index;  // the interned types by content
    std::uint64_t id_;  // marks the types this graph interned; never reused by another graph
    std::deque<type> types_;
    std::unique_ptr<type_index> type_index_;
    std::deque<class_layout> layouts_;
    std::deque<node> nodes_;  // a deque: nodes stay put while more are added
    std::vector<std::unique_ptr<char[]>> text_blocks_;
    char* text_next_ = nullptr;
    std::size_t text_left_ = 0;
};

// Index of the first key that equals an earlier one (primitive, string and enum keys), if any;
// .NET refuses such a dictionary when it reads it back.
std::optional<std::size_t> find_duplicate_key(const std::vector<std::pair<value, value>>& entries);

}  // namespace engine::nrbf
