// The process-wide handle table behind ref<T>.
#include "platform/handle.h"

#include <vector>

namespace engine::handles {
namespace {

struct slot {
    void* target = nullptr;
    std::uint32_t generation = 1;
};

struct table {
    std::vector<slot> slots{1};  // slot 0 stays empty
    std::vector<std::uint32_t> free;
};

table& the_table() {
    static table t;
    return t;
}

}  // namespace

handle acquire(void* target) {
    auto& t = the_table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].target = target;
    return {index, t.slots[index].generation};
}

void release(handle h) {
    auto& t = the_table();
    if (h.index == 0 || h.index >= t.slots.size() || t.slots[h.index].generation != h.generation) return;
    t.slots[h.index].target = nullptr;
    ++t.slots[h.index].generation;
    t.free.push_back(h.index);
}

void* resolve(handle h) {
    auto& t = the_table();
    if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
    const slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.target : nullptr;
}

}  // namespace engine::handles
