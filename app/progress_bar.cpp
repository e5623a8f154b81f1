// Drawing the progress of a headless run.
#include "app/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/log.h"

namespace arcade {
namespace {

// Draws a throttled status line with a bar and a time estimate. The constructor decides once
// whether to draw at all and sets the first due time; update returns early until that time is
// reached, then builds the text and moves the due time on. The destructor clears the line if one
// was drawn.
constexpr std::chrono::seconds quiet_start{1};
constexpr std::chrono::milliseconds redraw_every{200};
constexpr int bar_width = 30;

// 1:02:03, or 2:03 under an hour.
std::string clock_text(double seconds) {
    // Rounded before it is split, so 3599.6 seconds become 3600 and print as 1:00:00 instead of
    // 59:60.
    const long long s = std::llround(std::max(0.0, seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

// The bar, the game time done of the whole, and the wall time left at the pace so far.
std::string line(const std::string& command, double done_seconds, double total_seconds, double wall_seconds) {
    const double share = total_seconds > 0 ? std::clamp(done_seconds / total_seconds, 0.0, 1.0) : 1.0;
    const int filled = static_cast<int>(share * bar_width);
    std::string text = "arcade " + command + " [" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(bar_width - filled), '.') + "] ";
    text += clock_text(done_seconds) + " of " + clock_text(total_seconds) + " game time";
    // A quarter done after 10 wall seconds gives 10 * 0.75 / 0.25, so 30 seconds left; a share of
    // 0 would divide by zero.
    if (share > 0) text += ", about " + clock_text(wall_seconds * (1 - share) / share) + " left";
    return text;
}

}  // namespace

progress_bar::progress_bar(std::string command, double total_seconds, bool shown)
    : command_(std::move(command)),
      total_(total_seconds),
      shown_(shown && total_seconds > 0 && ::isatty(STDERR_FILENO) == 1),
      start_(clock::now()),
      next_draw_(start_ + quiet_start) {}

progress_bar::~progress_bar() {
    if (drawn_) engine::show_status_line("");
}

void progress_bar::update(double done_seconds) {
    if (!shown_) return;
    const clock::time_point now = clock::now();
    if (now < next_draw_) return;
    // Counted from now, so a late update is not followed by a burst of catch-up draws.
    next_draw_ = now + redraw_every;
    const double wall = std::chrono::duration<double>(now - start_).count();
    engine::show_status_line(line(command_, done_seconds, total_, wall));
    drawn_ = true;
}

}  // namespace arcade
