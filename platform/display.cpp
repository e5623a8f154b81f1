// The screen state and the quality levels.
#include "platform/display.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/world.h"

namespace engine {

// Made on the first call; callers share this one object and change it through the reference.
display_state& display() {
    static display_state state;
    return state;
}

const std::vector<std::string>& quality_level_names() {
    static const std::vector<std::string> names{"Low", "Medium", "High"};
    return names;
}

void set_quality_level(int level) {
    // The upper bound follows the list of names: with three levels, 7 becomes 2 and -5 becomes 0.
    display().quality_level = std::clamp(level, 0, static_cast<int>(quality_level_names().size()) - 1);
}

bool capture_screen(const std::filesystem::path& file, std::string& error) {
    return current_backend().capture_frame(world::current(), file, error);
}

}  // namespace engine
