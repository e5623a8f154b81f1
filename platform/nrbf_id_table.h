// The reader's table from a stream's ids (objects, libraries, strings) to its own indexes. The ids
// come from the file, so a fixed hash would let a crafted stream pile them all into one chain:
// the slot is taken from the high bits of a*id + b with a and b drawn once per process
// (multiply-shift hashing), which no stream can aim at without knowing them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::nrbf {

class id_table {
public:
    explicit id_table(std::size_t expected = 0);

    // False when the id is already there (the table keeps the first value).
    bool insert(std::int32_t id, std::uint32_t value);
    std::optional<std::uint32_t> find(std::int32_t id) const;
    std::size_t size() const { return used_; }

private:
    struct entry {
        std::int32_t id = 0;
        std::uint32_t value_plus_one = 0;  // 0: a free slot
    };
    std::size_t slot_of(std::int32_t id) const;
    void grow();

    std::vector<entry> slots_;
    unsigned shift_ = 0;
    std::size_t used_ = 0;
};

}  // namespace engine::nrbf
