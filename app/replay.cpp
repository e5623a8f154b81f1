// Recording a run's presses and hashes, and playing a recording back.
#include "app/replay.h"

#include <cstdio>
#include <utility>

#include "app/sim_report.h"
#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace arcade {
namespace {

// Writes a run's button presses and state hashes to a text file and checks a second run against
// them. The recorder notes clicks through the engine's click observer and adds hashes in
// after_frame; the player compares its own hash at those frames and then clicks the buttons
// recorded for the next one. Buttons are identified by names and ordinals from the scene root
// down, so path_of and button_at have to count siblings in the same way. Both classes expect
// after_frame(0) first, then the frames in order, then finish.
std::string game_second(std::uint64_t frame) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(frame) / replay_frames_per_second);
    return text;
}

// The same-named siblings before o among these.
std::size_t ordinal_among(const std::vector<engine::scene_object*>& siblings, const engine::scene_object& o) {
    std::size_t earlier = 0;
    for (const engine::scene_object* s : siblings) {
        if (s == &o) break;
        earlier += s->name() == o.name() ? 1 : 0;
    }
    return earlier;
}

engine::scene_object* nth_named(const std::vector<engine::scene_object*>& among, const path_step& step) {
    // Counts matching names alone, as the && skips the increment for others: among A, B, A,
    // ordinal 1 passes the first A, ignores B and returns the last.
    std::size_t seen = 0;
    for (engine::scene_object* o : among)
        if (o->name() == step.name && seen++ == step.ordinal) return o;
    return nullptr;
}

const 游戏存档数据* current_save() {
    数据* data = 数据::单例();
    return data ? data->存档数据.get() : nullptr;
}

}  // namespace

button_path path_of(const engine::scene_object& object) {
    button_path path;
    // Climbs from the object to its root, so the steps come out leaf first and are reversed on
    // return.
    for (const engine::scene_object* o = &object; o; o = o->parent()) {
        const engine::scene_object* parent = o->parent();
        const std::size_t ordinal = ordinal_among(parent ? parent->children() : engine::world::current().roots(), *o);
        path.push_back({o->name(), ordinal});
    }
    return {path.rbegin(), path.rend()};
}

engine::button* button_at(const button_path& path) {
    engine::scene_object* at = nullptr;
    for (const path_step& step : path) {
        at = nth_named(at ? at->children() : engine::world::current().roots(), step);
        if (!at) return nullptr;
    }
    return at ? at->get_component<engine::button>() : nullptr;
}

std::string current_state_hash() {
    const 游戏存档数据* save = current_save();
    // Without a save the hash of empty text is used, so there is still a string to write or
    // compare.
    return save ? state_hash(*save) : fnv1a_hex({});
}

replay_recorder::replay_recorder(const std::filesystem::path& file, replay_header header)
    : file_(file), out_(file, std::ios::binary | std::ios::trunc) {
    if (!out_) {
        error_ = "cannot write the replay " + file.string();
        return;
    }
    out_ << header_text(header);
    // The observer captures this, so it has to be removed before the recorder goes away; finish
    // and the destructor do that.
    engine::observe_clicks([this](const engine::button& button) { pressed(button); });
}

replay_recorder::~replay_recorder() {
    if (ready()) engine::observe_clicks({});
}

void replay_recorder::pressed(const engine::button& button) {
    out_ << "press " << frame_ << ' ' << path_text(path_of(button.object())) << '\n';
    pressed_ = true;
}

void replay_recorder::after_frame(std::uint64_t frame) {
    if (!ready()) return;
    if (frame == 0) {
        out_ << "start-hash " << current_state_hash() << '\n';
    } else if (pressed_ || frame % replay_hash_interval == 0) {
        // A frame with a press gets its own hash, so a press with a different effect is found
        // there and not up to an interval later.
        out_ << "hash " << frame << ' ' << current_state_hash() << '\n';
    }
    // Clicks that arrive from now on belong to the coming frame; replay_player::after_frame uses
    // the same frame + 1.
    frame_ = frame + 1;
    pressed_ = false;
}

bool replay_recorder::finish(std::uint64_t frames, const std::string& state_hash) {
    if (!ready()) return false;
    engine::observe_clicks({});
    out_ << "end " << frames << ' ' << state_hash << '\n';
    // Closing flushes the buffered text, so a write error may show in the stream state just here;
    // the test has to follow it.
    out_.close();
    if (!out_) error_ = "the replay " + file_.string() + " could not be written completely";
    return ready();
}

replay_player::replay_player(replay_file recorded) : recorded_(std::move(recorded)) {}

bool replay_player::differs(std::uint64_t frame, const std::string& expected, const std::string& actual) {
    if (expected == actual) return false;
    difference_ = "the replay differs at frame " + std::to_string(frame) + " (game second " + game_second(frame) +
                  "): expected state hash " + expected + ", got " + actual;
    return true;
}

bool replay_player::after_frame(std::uint64_t frame) {
    if (frame == 0) {
        if (differs(0, recorded_.header.start_hash, current_state_hash())) return false;
    } else if (next_hash_ < recorded_.hashes.size() && recorded_.hashes[next_hash_].frame == frame) {
        // next_hash_ moves past a hash once it is compared, so the hashes need to be in frame
        // order.
        if (differs(frame, recorded_.hashes[next_hash_++].value, current_state_hash())) return false;
    }
    press_for(frame + 1);
    // press_for reports an impossible press through difference_, which is why the result is read
    // from there.
    return difference_.empty();
}

// The presses recorded for the frame, against the scene as the previous press left it.
void replay_player::press_for(std::uint64_t frame) {
    for (; next_press_ < recorded_.presses.size() && recorded_.presses[next_press_].frame == frame; ++next_press_) {
        const button_path& path = recorded_.presses[next_press_].path;
        engine::button* button = button_at(path);
        const char* why = !button ? "there is no button at " : !button->interactable || !button->active_and_enabled()
                                                                   ? "the button cannot be pressed at "
                                                                   : nullptr;
        if (why) {
            difference_ = "the replay differs at frame " + std::to_string(frame) + " (game second " + game_second(frame) +
                          "): " + why + path_text(path) + ", which the recording pressed";
            return;
        }
        button->click();
    }
}

bool replay_player::finish(std::uint64_t frames, const std::string& state_hash) {
    // The length is compared first, since end hashes taken at different frames could not be
    // compared fairly.
    if (frames != recorded_.frames) {
        difference_ = "the replay stopped at frame " + std::to_string(frames) + " of " + std::to_string(recorded_.frames);
        return false;
    }
    if (!differs(frames, recorded_.end_hash, state_hash)) return true;
    difference_ += " (the state hash at the end of the run)";
    return false;
}

}  // namespace arcade
