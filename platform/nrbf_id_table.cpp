// Open addressing with linear probing over a power-of-two table, at most three quarters full.
#include "platform/nrbf_id_table.h"

#include <sys/mman.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <random>

namespace engine::nrbf {

namespace {

// Simple tabulation hashing: one random word per byte value of each of the id's four bytes, the
// words of its bytes xor-ed. Unlike a multiplier, it keeps linear probing fast on structured
// sets of ids (arithmetic progressions and the like) as well as random ones.
struct hash_key {
    std::uint64_t words[4][256];
};

std::uint64_t entropy() {
    try {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    } catch (...) {
        // No random device: the clock and an address still differ from run to run.
        static int here = 0;
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (reinterpret_cast<std::uintptr_t>(&here) << 16);
    }
}

const hash_key& process_key() {
    static const hash_key key = [] {
        std::seed_seq seed{entropy(), entropy()};
        std::mt19937_64 draw(seed);
        hash_key k;
        for (auto& table : k.words)
            for (auto& word : table) word = draw();
        return k;
    }();
    return key;
}

constexpr std::size_t smallest = 16;

}  // namespace

id_table::entry* id_table::zeroed(std::size_t count) {
    auto* p = static_cast<entry*>(std::calloc(count, sizeof(entry)));
    if (!p) throw std::bad_alloc();
    // Ids land anywhere in a big table: large pages spare a page walk per insert.
    constexpr std::size_t large_page = std::size_t{2} << 20;
    if (count * sizeof(entry) >= 2 * large_page) {
        const auto begin = (reinterpret_cast<std::uintptr_t>(p) + large_page - 1) & ~(large_page - 1);
        const auto end = (reinterpret_cast<std::uintptr_t>(p) + count * sizeof(entry)) & ~(large_page - 1);
        if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
    return p;
}

id_table::id_table(std::size_t expected) {
    capacity_ = smallest;
    unsigned bits = 4;
    while (capacity_ < expected + expected / 3) {
        capacity_ *= 2;
        ++bits;
    }
    slots_ = zeroed(capacity_);
    shift_ = 64 - bits;
}

id_table::~id_table() { std::free(slots_); }

std::size_t id_table::slot_of(std::int32_t id) const {
    const auto& w = process_key().words;
    const auto x = static_cast<std::uint32_t>(id);
    return static_cast<std::size_t>((w[0][x & 0xFF] ^ w[1][(x >> 8) & 0xFF] ^ w[2][(x >> 16) & 0xFF] ^ w[3][x >> 24]) >>
                                    shift_);
}

bool id_table::insert(std::int32_t id, std::uint32_t value) {
    settle();
    return place({id, value + 1});
}

bool id_table::place(entry e) {
    if (4 * (used_ + 1) > 3 * capacity_) grow();
    const std::size_t mask = capacity_ - 1;
    for (std::size_t at = slot_of(e.id);; at = (at + 1) & mask) {
        entry& here = slots_[at];
        if (here.value_plus_one == 0) {
            here = e;
            ++used_;
            return true;
        }
        if (here.id == e.id) return false;
    }
}

void id_table::insert_soon(std::int32_t id, std::uint32_t value) {
    if (waiting_ == ahead) {
        const entry oldest = queue_[first_];
        first_ = (first_ + 1) % ahead;
        --waiting_;
        if (!place(oldest) && !twice_) twice_ = oldest.id;
    }
    __builtin_prefetch(&slots_[slot_of(id)], 1);
    queue_[(first_ + waiting_) % ahead] = {id, value + 1};
    ++waiting_;
}

void id_table::settle() {
    while (waiting_ > 0) {
        const entry oldest = queue_[first_];
        first_ = (first_ + 1) % ahead;
        --waiting_;
        if (!place(oldest) && !twice_) twice_ = oldest.id;
    }
}

std::optional<std::uint32_t> id_table::find(std::int32_t id) {
    settle();
    const std::size_t mask = capacity_ - 1;
    for (std::size_t at = slot_of(id);; at = (at + 1) & mask) {
        const entry& e = slots_[at];
        if (e.value_plus_one == 0) return std::nullopt;
        if (e.id == id) return e.value_plus_one - 1;
    }
}

void id_table::grow() {
    entry* const old = slots_;
    const std::size_t old_capacity = capacity_;
    slots_ = zeroed(2 * old_capacity);
    capacity_ = 2 * old_capacity;
    --shift_;
    const std::size_t mask = capacity_ - 1;
    for (std::size_t i = 0; i < old_capacity; ++i) {
        const entry& e = old[i];
        if (e.value_plus_one == 0) continue;
        std::size_t at = slot_of(e.id);
        while (slots_[at].value_plus_one != 0) at = (at + 1) & mask;
        slots_[at] = e;
    }
    std::free(old);
}

}  // namespace engine::nrbf
