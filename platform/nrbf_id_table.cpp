// Open addressing with linear probing over a power-of-two table, at most three quarters full.
#include "platform/nrbf_id_table.h"

#include <chrono>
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

id_table::id_table(std::size_t expected) {
    std::size_t capacity = smallest;
    unsigned bits = 4;
    while (capacity < expected + expected / 3) {
        capacity *= 2;
        ++bits;
    }
    slots_.resize(capacity);
    shift_ = 64 - bits;
}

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
    if (4 * (used_ + 1) > 3 * slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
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
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = slot_of(id);; at = (at + 1) & mask) {
        const entry& e = slots_[at];
        if (e.value_plus_one == 0) return std::nullopt;
        if (e.id == id) return e.value_plus_one - 1;
    }
}

void id_table::grow() {
    std::vector<entry> old(slots_.size() * 2);
    old.swap(slots_);
    --shift_;
    const std::size_t mask = slots_.size() - 1;
    for (const entry& e : old) {
        if (e.value_plus_one == 0) continue;
        std::size_t at = slot_of(e.id);
        while (slots_[at].value_plus_one != 0) at = (at + 1) & mask;
        slots_[at] = e;
    }
}

}  // namespace engine::nrbf
