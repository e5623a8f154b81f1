// Recorded runs: every button press with its frame, and the save's hash along the way, written as
// plain text (see replay_file.h); played back, the same presses on the same frames must give the same
// hashes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/replay_file.h"

namespace engine {
class button;
class scene_object;
}  // namespace engine

namespace arcade {

// Besides after every frame with a press, the save is hashed this often.
inline constexpr std::uint64_t replay_hash_interval = 600;

// The path of an object from a root of the world.
button_path path_of(const engine::scene_object& object);
// The button on the object at the path now, or none.
engine::button* button_at(const button_path& path);

// The state hash of the running game's save (that of the sim's report); that of no save when the game
// holds none.
std::string current_state_hash();

// Writes a recording while the run plays: the header at once, each press as the button delivers it,
// the hashes from after_frame. Only one recorder at a time listens to the buttons.
class replay_recorder {
public:
    replay_recorder(const std::filesystem::path& file, replay_header header);
    ~replay_recorder();
    replay_recorder(const replay_recorder&) = delete;
    replay_recorder& operator=(const replay_recorder&) = delete;

    // False (with error()) when the file cannot be written.
    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Called after frame N (0: once the game has started): hashes when due; later presses belong to N + 1.
    void after_frame(std::uint64_t frame);
    // Writes the end line; false (with error()) when the file could not be written completely.
    bool finish(std::uint64_t frames, const std::string& state_hash);

private:
    void pressed(const engine::button& button);

    std::filesystem::path file_;
    std::ofstream out_;
    std::string error_;
    std::uint64_t frame_ = 0;  // the frame that presses now belong to
    bool pressed_ = false;     // a press in frame_
};

// Plays a recording back: after each frame it checks the hash recorded for it, then presses the buttons
// recorded for the next one. The first difference ends the run.
class replay_player {
public:
    explicit replay_player(replay_file recorded);

    const replay_header& header() const { return recorded_.header; }
    std::uint64_t frames() const { return recorded_.frames; }

    // False at the first difference (see difference()).
    bool after_frame(std::uint64_t frame);
    // Checks the end of the run against the recording's end.
    bool finish(std::uint64_t frames, const std::string& state_hash);
    const std::string& difference() const { return difference_; }

private:
    bool differs(std::uint64_t frame, const std::string& expected, const std::string& actual);
    void press_for(std::uint64_t frame);

    replay_file recorded_;
    std::size_t next_press_ = 0;
    std::size_t next_hash_ = 0;
    std::string difference_;
};

// What a headless run does with recordings: nothing, writes one, or plays one back.
struct replay_session {
    std::optional<replay_recorder> recorder;
    std::optional<replay_player> player;

    // The run's one call after each frame (0: once the game has started); false stops the run at a
    // difference from the recording.
    bool after_frame(std::uint64_t frame) {
        if (recorder) recorder->after_frame(frame);
        return !player || player->after_frame(frame);
    }
};

}  // namespace arcade
