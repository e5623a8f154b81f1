// Prints an MS-NRBF object graph in the text form of the NRBF oracle's `dump` command, so that
// what .NET read and what we read (or wrote) compare line by line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/nrbf_graph.h"

namespace nrbf_test {

struct text_hints {
    // Enum type -> value -> name; a value without a name prints as "?".
    std::map<std::string, std::map<std::int64_t, std::string>, std::less<>> enum_names;
    // Class -> how many of its last members belong to its base class; the oracle prints base
    // fields first, while the stream lists the derived fields first.
    std::map<std::string, std::size_t, std::less<>> base_members;
};

std::string dump_text(const engine::nrbf::graph& g, engine::nrbf::node_id root, const text_hints& hints);

// The oracle's number text: shortest round-trip digits laid out as JavaScript prints numbers.
std::string shortest_text(float v);
std::string shortest_text(double v);

}  // namespace nrbf_test
