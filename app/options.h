// What the command line gives each command: the common flags and each command's own.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/log.h"
#include "simulation/自动游玩.h"

namespace arcade {

// Flags every command accepts.
struct options {
    std::filesystem::path data_dir;      // writable data folder
    bool data_dir_given = false;         // --data-dir was on the command line
    std::filesystem::path assets;        // read-only asset folder
    std::optional<std::uint32_t> seed;   // the process-wide generator's seed; none: seeded at random
    engine::log_level log_level = engine::log_level::info;
};

struct sim_options {
    double seconds = 0;                    // game time to run
    bool autoplay = false;                 // let the bot play
    游玩策略 strategy = 游玩策略::贪心;    // how the bot plays
    std::optional<double> offline_hours;   // --fast-forward-offline
    bool quiet = false;                    // no progress bar
    std::optional<std::filesystem::path> record;  // write the run's presses and hashes here
    std::optional<std::filesystem::path> replay;  // play this recording back instead
};

struct play_options {
    std::optional<std::filesystem::path> record;  // write the person's presses and the hashes here
};

struct shot_options {
    std::filesystem::path file;     // PNG to write
    double seconds = 0;             // play this long before the frame
    int room = 1;                   // 1 arcade hall, 2 VR hall, 3 console hall
    std::optional<std::string> open_panel;
    bool home = false;              // stay on the home screen
    bool autoplay = false;          // let the bot play before the frame
    bool quiet = false;             // no progress bar
};

// The longest runs that make sense: ten game-years of balance for sim, a game-day for a picture.
inline constexpr double longest_sim_seconds = 10 * 365 * 86400.0;
inline constexpr double longest_shot_seconds = 86400;

}  // namespace arcade
