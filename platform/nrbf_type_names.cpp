// Building and parsing .NET type names for MS-NRBF streams.
#include "platform/nrbf_type_names.h"

#include <array>
#include <utility>

namespace engine::nrbf {

namespace {

// One table serves both directions, primitive_name and primitive_from_name, so an entry added or
// changed here affects writing and parsing alike. Codes and names must each stay unique, since
// both searches stop at the first match.
constexpr std::array<std::pair<primitive_type, std::string_view>, 15> primitive_names{{
    {primitive_type::boolean, "System.Boolean"},
    {primitive_type::byte, "System.Byte"},
    {primitive_type::char_, "System.Char"},
    {primitive_type::decimal, "System.Decimal"},
    {primitive_type::double_, "System.Double"},
    {primitive_type::int16, "System.Int16"},
    {primitive_type::int32, "System.Int32"},
    {primitive_type::int64, "System.Int64"},
    {primitive_type::sbyte, "System.SByte"},
    {primitive_type::single, "System.Single"},
    {primitive_type::time_span, "System.TimeSpan"},
    {primitive_type::date_time, "System.DateTime"},
    {primitive_type::uint16, "System.UInt16"},
    {primitive_type::uint32, "System.UInt32"},
    {primitive_type::uint64, "System.UInt64"},
}};

constexpr std::string_view generic_namespace = "System.Collections.Generic.";

// Writes one generic argument as "[name, assembly]". It and dotnet_name call each other through
// generic_name, so a nested argument carries its own assembly at each level.
void append_qualified(std::string& out, const type& t, std::string_view library) {
    out += '[';
    out += dotnet_name(t, library);
    out += ", ";
    out += assembly_of(t, library);
    out += ']';
}

// Each argument has its own brackets inside the outer pair. With A standing for the mscorlib
// assembly, a pair of string and int gives
// "System.Collections.Generic.KeyValuePair`2[[System.String, A],[System.Int32, A]]".
std::string generic_name(std::string_view base, std::initializer_list<const type*> args, std::string_view library) {
    std::string out(generic_namespace);
    out += base;
    out += '[';
    bool first = true;
    for (const type* a : args) {
        if (!first) out += ',';
        first = false;
        append_qualified(out, *a, library);
    }
    out += ']';
    return out;
}

}  // namespace

// A code missing from the table gives an empty view, which dotnet_name passes on as an empty
// string.
std::string_view primitive_name(primitive_type p) {
    for (const auto& [code, name] : primitive_names)
        if (code == p) return name;
    return {};
}

// The match is exact and case-sensitive: "System.Int32" is found, while "int" and "system.int32"
// give nullopt.
std::optional<primitive_type> primitive_from_name(std::string_view name) {
    for (const auto& [code, known] : primitive_names)
        if (known == name) return code;
    return std::nullopt;
}

// The outermost type gets no assembly; only generic arguments are qualified. Array suffixes follow
// the complete element name, so an array of int arrays becomes "System.Int32[][]".
std::string dotnet_name(const type& t, std::string_view library) {
    switch (t.kind()) {
        case type_kind::primitive: return std::string(primitive_name(t.primitive()));
        case type_kind::string: return "System.String";
        case type_kind::object: return "System.Object";
        case type_kind::user_class:
        case type_kind::user_enum: return t.name();
        case type_kind::array: return dotnet_name(t.element(), library) + "[]";
        case type_kind::list: return generic_name("List`1", {&t.element()}, library);
        case type_kind::dictionary: return generic_name("Dictionary`2", {&t.key(), &t.mapped()}, library);
    }
    return {};
}

// Gives C#-style text without assemblies or the generic namespace. It can't be read back by
// parse_type_name, which would take "List<int>" as one plain base name with no arguments.
std::string display_name(const type& t) {
    switch (t.kind()) {
        case type_kind::primitive:
            switch (t.primitive()) {
                case primitive_type::boolean: return "bool";
                case primitive_type::byte: return "byte";
                case primitive_type::char_: return "char";
                case primitive_type::decimal: return "decimal";
                case primitive_type::double_: return "double";
                case primitive_type::int16: return "short";
                case primitive_type::int32: return "int";
                case primitive_type::int64: return "long";
                case primitive_type::sbyte: return "sbyte";
                case primitive_type::single: return "float";
                case primitive_type::time_span: return "TimeSpan";
                case primitive_type::date_time: return "DateTime";
                case primitive_type::uint16: return "ushort";
                case primitive_type::uint32: return "uint";
                case primitive_type::uint64: return "ulong";
            }
            return {};
        case type_kind::string: return "string";
        case type_kind::object: return "object";
        case type_kind::user_class:
        case type_kind::user_enum: return t.name();
        case type_kind::array: return display_name(t.element()) + "[]";
        case type_kind::list: return "List<" + display_name(t.element()) + ">";
        case type_kind::dictionary: return "Dictionary<" + display_name(t.key()) + "," + display_name(t.mapped()) + ">";
    }
    return {};
}

// An array belongs to its innermost element's assembly, so an array of a user class gives
// `library`. A list or dictionary gives mscorlib even when it holds user classes, because their
// assembly appears inside the argument brackets instead.
std::string_view assembly_of(const type& t, std::string_view library) {
    if (t.kind() == type_kind::user_class || t.kind() == type_kind::user_enum) return library;
    if (t.kind() == type_kind::array) return assembly_of(t.element(), library);
    return mscorlib_assembly;
}

std::string key_value_pair_name(const type& key, const type& mapped, std::string_view library) {
    return generic_name("KeyValuePair`2", {&key, &mapped}, library);
}

std::string comparer_name(const type& key, std::string_view library) {
    if (key.kind() == type_kind::user_enum) return generic_name("EnumEqualityComparer`1", {&key}, library);
    // Byte has a comparer of its own without type arguments, so this test must come before the
    // general primitive one, which would also match it.
    if (key.kind() == type_kind::primitive && key.primitive() == primitive_type::byte)
        return std::string(generic_namespace) + "ByteEqualityComparer";
    if (key.kind() == type_kind::primitive || key.kind() == type_kind::string)
        return generic_name("GenericEqualityComparer`1", {&key}, library);
    // What remains is object, user classes, arrays, lists and dictionaries.
    return generic_name("ObjectEqualityComparer`1", {&key}, library);
}

// ---- parsing ----

namespace {

// A recursive-descent parser with a single cursor that only moves forward. A failure at any level
// returns nullopt up through the callers, with no attempt to back up and retry.
class name_parser {
public:
    name_parser(std::string_view text, int max_depth) : text_(text), max_depth_(max_depth) {}

    // Leftover text is a failure, so "System.Int32]" is rejected, and so is a top-level name
    // followed by a comma and an assembly.
    std::optional<type_name> whole() {
        auto t = one(0);
        if (!t || pos_ != text_.size()) return std::nullopt;
        return t;
    }

private:
    bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    // Leaves the cursor alone on a mismatch or at the end of the text, so it can also test for an
    // optional character, as the argument loop does with the comma.
    bool take(char c) {
        if (!at(c)) return false;
        ++pos_;
        return true;
    }

    std::optional<type_name> one(int depth) {
        // Bounds the recursion on deeply nested input. With max_depth 1, a list of int passes
        // because its argument is at depth 1, but a list of lists of int fails at depth 2. Array
        // suffixes don't count.
        if (depth > max_depth_) return std::nullopt;
        type_name t;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '[' && text_[pos_] != ']' && text_[pos_] != ',') ++pos_;
        t.base = text_.substr(start, pos_ - start);
        // Rejects empty text and names that start with a bracket or comma, such as "[]".
        if (t.base.empty()) return std::nullopt;
        // Two opening brackets mean generic arguments, while "[]" is an array suffix, so both
        // characters are checked before anything is consumed.
        if (pos_ + 1 < text_.size() && text_[pos_] == '[' && text_[pos_ + 1] == '[') {
            // Only the outer bracket is skipped; qualified consumes the inner one.
            ++pos_;
            do {
                auto arg = qualified(depth + 1);
                if (!arg) return std::nullopt;
                t.args.push_back(std::move(*arg));
            } while (take(','));
            if (!take(']')) return std::nullopt;
        }
        // Counts one-dimensional suffixes: "System.Int32[][]" gives base "System.Int32" and arrays
        // 2. A "[,]" suffix is left unread, which makes the caller fail.
        while (pos_ + 1 < text_.size() && text_[pos_] == '[' && text_[pos_ + 1] == ']') {
            pos_ += 2;
            ++t.arrays;
        }
        return t;
    }

    // "[name, assembly]"; the assembly runs to the closing bracket.
    std::optional<type_name> qualified(int depth) {
        if (!take('[')) return std::nullopt;
        auto t = one(depth);
        if (!t || !take(',')) return std::nullopt;
        // The assembly's text is checked for presence but not kept. Commas don't end it, because a
        // full assembly name contains them between its parts.
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ']' && text_[pos_] != '[') ++pos_;
        if (pos_ == start || !take(']')) return std::nullopt;
        return t;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int max_depth_;
};

}  // namespace

// A max_depth of 0 accepts names without generic arguments only, and a negative one rejects
// everything.
std::optional<type_name> parse_type_name(std::string_view text, int max_depth) {
    return name_parser(text, max_depth).whole();
}

}  // namespace engine::nrbf
