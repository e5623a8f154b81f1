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

namespace {
screen_capturer& capturer_slot() {
    static screen_capturer capturer;
    return capturer;
}
}  // namespace

void set_screen_capturer(screen_capturer capturer) { capturer_slot() = std::move(capturer); }

bool capture_screen(const std::filesystem::path& file, std::string& error) {
    if (!capturer_slot()) {
        error = "no screen to capture without a display backend";
        return false;
    }
    return capturer_slot()(file, error);
}

}  // namespace engine
