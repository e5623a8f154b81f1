// The process-wide handle table behind ref<T>.
#include "platform/handle.h"

#include <vector>

namespace engine::handles {

constinit std::vector<slot> slots;

namespace {

// Indices released for reuse; slot 0 is never issued.
constinit std::vector<std::uint32_t> free_indices;

}  // namespace

handle acquire(void* target) {
    if (slots.empty()) slots.emplace_back();
    std::uint32_t index;
    if (!free_indices.empty()) {
        index = free_indices.back();
        free_indices.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].target = target;
    return {index, slots[index].generation};
}

void release(handle h) {
    if (h.index == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) return;
    slots[h.index].target = nullptr;
    ++slots[h.index].generation;
    free_indices.push_back(h.index);
}

}  // namespace engine::handles
