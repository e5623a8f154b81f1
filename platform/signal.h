// A list of listeners called in the order they were added (widget events).
#pragma once
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class signal {
public:
    using listener = std::function<void(Args...)>;
    void add(listener l) {
        if (l) listeners_.push_back(std::move(l));
    }
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }
    // Listeners added while invoking run from the next invocation on.
    void invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (auto& l : snapshot) l(args...);
    }

private:
    std::vector<listener> listeners_;
};

}  // namespace engine
