// Liveness-checked references: an index plus a generation, so a reference to something destroyed
// reads as none instead of dangling.
#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class scene_object;
class component;

struct handle {
    std::uint32_t index = 0;  // 0 is never issued: a default handle is none
    std::uint32_t generation = 0;
    friend bool operator==(handle, handle) = default;
};

namespace handles {
handle acquire(void* target);
void release(handle h);

// The table is read on every ref and every frame hook, so resolving is inline. It is constant-
// initialised: usable before any dynamic initialiser runs and alive until the last one is undone.
struct slot {
    void* target = nullptr;
    std::uint32_t generation = 1;
};
extern constinit std::vector<slot> slots;

inline void* resolve(handle h) {
    if (h.index == 0 || h.index >= slots.size()) return nullptr;
    const slot& s = slots[h.index];
    return s.generation == h.generation ? s.target : nullptr;
}
}  // namespace handles

// A reference to a scene object or a component (of class T or derived) that reads as none once its
// target is destroyed.
template <class T>
class ref {
public:
    ref() = default;
    ref(std::nullptr_t) {}
    ref(T* target) : handle_(target ? target->id() : handle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    ref(const ref<U>& other) : handle_(other.raw_handle()) {}

    T* get() const {
        void* p = handles::resolve(handle_);
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<component, T> && !std::is_same_v<component, T>) {
            return static_cast<T*>(static_cast<component*>(p));
        } else {
            return static_cast<T*>(p);
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    handle raw_handle() const { return handle_; }
    friend bool operator==(const ref& a, const ref& b) { return a.get() == b.get(); }
    friend bool operator==(const ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    handle handle_;
};

}  // namespace engine
