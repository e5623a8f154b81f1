// Writes an object graph as one MS-NRBF stream that .NET's BinaryFormatter reads, in the order
// and with the object ids BinaryFormatter itself would use.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf_graph.h"

namespace engine::nrbf {

// The library (assembly) our classes are announced under; readers match classes by name.
inline constexpr std::string_view default_library = "游戏厅, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

struct write_options {
    std::string library{default_library};
};

struct write_result {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Writes `root` and everything reachable from it. Equal strings are written once. A value that
// does not fit its declared type, or a reference to a missing node, ends in an error naming the
// class and member. Never throws.
write_result write(const graph& g, node_id root, const write_options& options = {});

}  // namespace engine::nrbf
