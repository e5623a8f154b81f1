// The screen as the game asks for it: resolution and full-screen mode, frame-rate target, vertical
// sync, antialiasing, quality level, sleep time-out, the cursor and multi-touch. Plain values; the
// window applies the resolution, full-screen mode, vertical sync and cursor and keeps the first
// three as the window really is. The others, and everything headless, are what was last asked for.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"

namespace engine {

struct screen_size {
    int width = 540;
    int height = 960;
    friend bool operator==(screen_size, screen_size) = default;
};

enum class cursor_lock { none = 0, locked = 1, confined = 2 };

struct display_state {
    screen_size resolution;
    bool fullscreen = false;
    int target_frame_rate = 60;
    int vsync_count = 1;
    int antialiasing = 0;
    int quality_level = 2;
    // Seconds before the screen may sleep; negative values are the platform's "never" and "system".
    int sleep_timeout = -2;
    bool cursor_visible = true;
    cursor_lock cursor_lock_mode = cursor_lock::none;
    // None: the platform's own arrow.
    std::shared_ptr<const texture> cursor_image;
    vec2 cursor_hot_spot;
    bool multi_touch = true;
};

display_state& display();

// The quality levels by index, lowest first.
const std::vector<std::string>& quality_level_names();
// Out-of-range indices are clamped to the levels that exist.
void set_quality_level(int level);

// Writes the current frame as a PNG through the backend whose frames run; one that draws nothing
// (headless) has no screen and the capture fails with the reason.
bool capture_screen(const std::filesystem::path& file, std::string& error);

}  // namespace engine
