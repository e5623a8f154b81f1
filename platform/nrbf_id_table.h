// The reader's table from a stream's ids (objects, libraries, strings) to its own indexes. The ids
// come from the file, so a fixed hash would let a crafted stream pile them all into one chain:
// the slot comes from a tabulation hash whose tables are drawn once per process, which no stream
// can aim at without knowing them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine::nrbf {

class id_table {
public:
    explicit id_table(std::size_t expected = 0);
    ~id_table();
    id_table(const id_table&) = delete;
    id_table& operator=(const id_table&) = delete;

    // False when the id is already there (the table keeps the first value).
    bool insert(std::int32_t id, std::uint32_t value);
    // The same, completed a few inserts later: the slot is fetched ahead, so a run of inserts into
    // a table far larger than the caches overlaps its memory waits. find() and size() see it at
    // once; the first id found twice is answered by twice().
    void insert_soon(std::int32_t id, std::uint32_t value);
    std::optional<std::int32_t> twice() const { return twice_; }
    std::optional<std::uint32_t> find(std::int32_t id);
    std::size_t size() const { return used_ + waiting_; }

private:
    struct entry {
        std::int32_t id = 0;
        std::uint32_t value_plus_one = 0;  // 0: a free slot
    };
    static constexpr std::size_t ahead = 16;
    std::size_t slot_of(std::int32_t id) const;
    bool place(entry e);
    void settle();
    void grow();

    // Zeroed memory straight from the system: a large table costs only the pages it touches.
    static entry* zeroed(std::size_t count);

    entry* slots_ = nullptr;
    std::size_t capacity_ = 0;
    unsigned shift_ = 0;
    std::size_t used_ = 0;
    entry queue_[ahead];
    std::size_t first_ = 0, waiting_ = 0;
    std::optional<std::int32_t> twice_;
};

}  // namespace engine::nrbf
