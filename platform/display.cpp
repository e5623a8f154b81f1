// The screen state and the quality levels.
#include "platform/display.h"

#include <algorithm>

namespace engine {

display_state& display() {
    static display_state state;
    return state;
}

const std::vector<std::string>& quality_level_names() {
    static const std::vector<std::string> names{"Low", "Medium", "High"};
    return names;
}

void set_quality_level(int level) {
    display().quality_level = std::clamp(level, 0, static_cast<int>(quality_level_names().size()) - 1);
}

}  // namespace engine
