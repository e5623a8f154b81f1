// The text of a recorded run: a plain, versioned, line-based file (described in the README, "Recorded
// runs"): its header, its presses and hashes by frame, its end; and button paths as that text writes them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arcade {

inline constexpr int replay_version = 1;
// A recording counts the headless run's frames of 1/60 s.
inline constexpr std::uint64_t replay_frames_per_second = 60;

// One step of a button's path from a root of the world: the object's name, and how many earlier
// siblings (roots, for the first step) carry the same name.
struct path_step {
    std::string name;
    std::size_t ordinal = 0;
    bool operator==(const path_step&) const = default;
};
using button_path = std::vector<path_step>;

// As a replay line writes it: steps joined by '/', "#k" after the k-th repeat of a name, and '%', '/',
// '#', spaces and control bytes of a name as %XX.
std::string path_text(const button_path& path);
// The path that text names; none when it is not a well-formed path.
std::optional<button_path> parse_path(std::string_view text);

// Who pressed the buttons: the automatic player's strategy, nobody, or a person in the window.
enum class replay_player_kind { greedy, idle, nobody, window };

struct replay_header {
    replay_player_kind player = replay_player_kind::nobody;
    std::optional<std::uint32_t> seed;    // always there for a headless run
    std::optional<double> seconds;        // the length asked for; a window run has none
    std::optional<double> offline_hours;  // --fast-forward-offline
    std::string start_hash;               // the save once the game has started (frame 0)
};

// A recorded run as read back. Frame N is the N-th step of the world; a press of frame N came
// before that step, a hash of frame N after it.
struct replay_file {
    replay_header header;
    struct press {
        std::uint64_t frame;
        button_path path;
    };
    struct hash {
        std::uint64_t frame;
        std::string value;
    };
    std::vector<press> presses;  // in frame order
    std::vector<hash> hashes;    // in frame order, one per frame at most
    std::uint64_t frames = 0;    // how many frames the run played
    std::string end_hash;        // the state hash the run reported at its end
};

// The file read and checked; none with the reason (naming the line) when it is missing, damaged or
// not a replay of this version.
std::optional<replay_file> read_replay(const std::filesystem::path& file, std::string& error);

// The header's lines as a recording begins: the first line, the player, seed, seconds and offline hours
// (the start hash follows once the game has started).
std::string header_text(const replay_header& header);

}  // namespace arcade
