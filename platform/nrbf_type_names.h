// .NET type-name strings as MS-NRBF streams carry them: building them for the writer and taking
// them apart for the reader ("System.Collections.Generic.List`1[[设备类, LIBRARY]]").
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf_graph.h"

namespace engine::nrbf {

inline constexpr std::string_view mscorlib_assembly =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "System.Int32", "System.Single" …
std::string_view primitive_name(primitive_type p);

// The full name of a type, with generic arguments qualified by their assemblies; user classes
// and enums are bare names belonging to `library`.
std::string dotnet_name(const type& t, std::string_view library);
// mscorlib, or `library` for user types and arrays of them.
std::string_view assembly_of(const type& t, std::string_view library);

// The C# spelling: "int", "float", "DateTime", "设备类[]", "Dictionary<int,List<设备类>>".
std::string display_name(const type& t);

// The helper types a Dictionary<K,V> writes: its pairs and the default comparer of K.
std::string key_value_pair_name(const type& key, const type& mapped, std::string_view library);
std::string comparer_name(const type& key, std::string_view library);

// A type name taken apart: base name (with the `N arity), generic arguments, and the number of
// "[]" that follow.
struct type_name {
    std::string_view base;
    std::vector<type_name> args;
    int arrays = 0;
};
// Nothing for a malformed name or one whose generic arguments nest deeper than max_depth.
// Assembly names of the arguments are skipped: classes are matched by name.
std::optional<type_name> parse_type_name(std::string_view text, int max_depth);

// The primitive a "System.X" name stands for.
std::optional<primitive_type> primitive_from_name(std::string_view name);

}  // namespace engine::nrbf
