// Reads one MS-NRBF stream into an object graph, the safe way: only classes the caller names are
// built (with the mscorlib types they use: primitives, strings, List`1, Dictionary`2 with its
// comparer and KeyValuePair`2), every size is bounded, every reference is checked, and anything
// else ends in an error message. Classes are matched by name, whatever library they come from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/nrbf_graph.h"

namespace engine::nrbf {

struct read_limits {
    int max_depth = 32;                        // inline records inside records; generic arguments
    std::size_t max_string_bytes = 1 << 20;    // one string
    std::size_t max_members = 1024;            // members of one class
    std::size_t max_array_length = 1 << 20;    // one array (null runs make long arrays cheap)
    std::size_t max_total_elements = 1 << 22;  // all elements, items and entries of the graph
};

struct read_options {
    std::vector<std::string> classes;  // user classes that may be built, by bare name
    std::vector<std::string> enums;    // user enums, by bare name
    read_limits limits;
};

struct read_result {
    graph content;
    node_id root{};
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Never throws. Members that a class record lacks read back as null (class_object::operator[]);
// members nobody asks for are kept and ignored. A string with invalid UTF-8 has each bad
// sequence replaced by U+FFFD, as .NET does.
read_result read(std::span<const std::uint8_t> bytes, const read_options& options);

}  // namespace engine::nrbf
