// The arcade binary: parses the command line, applies the common flags and runs one command.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

using arcade::options;

// Turns the command line into option structs and hands them to one run function, whose result
// becomes the exit status. main declares the flags with their per-value checks, parses, and then
// tests the combinations left to it. After that resolve fills in default folders and apply sets up
// logging, folders and the random generator, which has to happen before a command runs. Usage
// errors end with status 2 and a line on stderr; a missing save folder ends with status 1.
constexpr const char* command_list =
    "Commands:\n"
    "  arcade [play]                         open the window and play\n"
    "  arcade play --record FILE             play and write the presses down (see README, Recorded runs)\n"
    "  arcade sim --seconds S [--seed N] [--autoplay [--strategy greedy|idle]] [--data-dir D]\n"
    "            [--fast-forward-offline H] [--record FILE] [--quiet]\n"
    "                                        run headless for S seconds of game time, print one JSON line\n"
    "  arcade sim --replay FILE [--quiet]    play a recorded run back, naming the first frame that differs\n"
    "  arcade shot FILE.png [--seconds S] [--autoplay] [--room 1|2|3] [--open PANEL] [--home] [--quiet]\n"
    "                                        render one frame after S seconds into a PNG\n"
    "  arcade save dump FILE                 print a save file as JSON\n"
    "  arcade save check FILE                validate a save file\n"
    "  arcade workbook check FILE            check a workbook's sheets, columns and row order\n"
    "Common flags: --data-dir D, --assets D, --seed N, --log-level info|warning|error";

// A finite decimal number, 0 or more (seconds, hours), and at most the limit when one is given
// (its meaning in words for the message).
CLI::Validator non_negative_number(double most = 0, std::string most_means = {}) {
    // CLI11 takes an empty string as accepted and other text as the error message. A limit of 0
    // means no limit, which is how --fast-forward-offline uses it.
    return CLI::Validator(
        [most, most_means](std::string& text) -> std::string {
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The number has to fill the whole text: for "5s" parsing stops at the s, so end falls
            // short and the value is refused. from_chars accepts "inf" and "nan", hence the
            // isfinite test.
            if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
                return "must be a number, 0 or more (got \"" + text + "\")";
            // llround prints the limit without decimals: ten game-years read as 315360000, where
            // to_string on the double would add six zeros.
            if (most > 0 && value > most)
                return "must be at most " + std::to_string(std::llround(most)) + ", " + most_means + " (got " + text + ")";
            return {};
        },
        "NUMBER>=0");
}

// A group of commands (save, workbook) names the word it does not know, or asks for one.
int unknown_command(const CLI::App& group, const std::string& commands) {
    // Holds the words the parser could not place; if there are several, the first is named.
    const std::vector<std::string> extra = group.remaining();
    if (extra.empty())
        std::fprintf(stderr, "arcade: %s needs a command: %s (see arcade --help)\n", group.get_name().c_str(),
                     commands.c_str());
    else
        std::fprintf(stderr, "arcade: %s has no command %s; it takes %s (see arcade --help)\n",
                     group.get_name().c_str(), extra.front().c_str(), commands.c_str());
    return 2;
}

CLI::Validator non_empty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                          "");
}

struct common_flags {
    std::string data_dir;
    std::string assets;
    std::uint32_t seed = 0;
    // Kept to tell a given seed from the default, since --seed 0 leaves the same value in seed as
    // no flag at all.
    CLI::Option* seed_option = nullptr;
    std::string log_level = "info";
};

void add_common_flags(CLI::App& app, common_flags& flags) {
    app.add_option("--data-dir", flags.data_dir, "writable data folder (default $XDG_DATA_HOME/arcade, else "
                                                 "~/.local/share/arcade)")
        ->check(non_empty());
    app.add_option("--assets", flags.assets, "read-only asset folder (default: assets beside the binary)")
        ->check(non_empty());
    flags.seed_option = app.add_option("--seed", flags.seed, "seed of the random generator (0 to 4294967295)");
    app.add_option("--log-level", flags.log_level, "lowest level printed")
        ->check(CLI::IsMember({"info", "warning", "error"}));
}

options resolve(const common_flags& flags) {
    options o;
    // Stays empty when there is no default folder; main refuses that later, and just for playing
    // the game.
    o.data_dir = flags.data_dir.empty() ? engine::default_data_folder().value_or(std::filesystem::path())
                                        : std::filesystem::path(flags.data_dir);
    o.data_dir_given = !flags.data_dir.empty();
    o.assets = flags.assets.empty() ? engine::default_asset_folder() : std::filesystem::path(flags.assets);
    if (flags.seed_option->count() > 0) o.seed = flags.seed;
    engine::parse_log_level(flags.log_level, o.log_level);
    return o;
}

void apply(const options& o) {
    engine::set_log_level(o.log_level);
    if (!o.data_dir.empty()) engine::set_data_folder(o.data_dir);
    engine::set_asset_folder(o.assets);
    // The test is for presence, not value, so seed 0 is used as given; without a seed each run
    // draws a new one.
    engine::seed_random(o.seed ? *o.seed : std::random_device{}());
}

// CLI11 messages can span lines; the user gets one.
int usage_error(const CLI::Error& e) {
    std::string text = e.what();
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    std::fprintf(stderr, "arcade: %s (see arcade --help)\n", text.c_str());
    return 2;
}

// What the sim's flags cannot be together beyond what the parser checks (the common flags live on the
// parent), or none.
const char* sim_flags_problem(const CLI::Option& seconds, const CLI::Option& record, const CLI::Option& replay,
                              const common_flags& flags) {
    if (record.count() > 0 && !flags.data_dir.empty())
        return "--record starts from a new game in a scratch folder, so that the recording holds all the run needs; "
               "drop --data-dir";
    // --seconds cannot be marked required in the parser because a replay takes its length from the
    // recording, so its absence is an error just when --replay is absent too.
    if (replay.count() == 0) return seconds.count() == 0 ? "sim: --seconds is required" : nullptr;
    if (flags.seed_option->count() > 0) return "--replay takes the seed from the recording; drop --seed";
    if (!flags.data_dir.empty()) return "--replay plays in a scratch folder, as the recording did; drop --data-dir";
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("游戏厅 — run an arcade: machines, games, staff and customers.", "arcade");
    app.fallthrough();  // common flags may come after the command
    app.require_subcommand(0, 1);
    // CLI11 binds options to these variables by reference, so they and the option structs below
    // have to outlive app.parse.
    common_flags flags;
    add_common_flags(app, flags);

    arcade::play_options play;
    std::string play_record;
    auto* play_command = app.add_subcommand("play", "open the window and play (the default)");
    play_command->add_option("--record", play_record, "write the presses and the save's hashes to this file")
        ->check(non_empty());

    arcade::sim_options sim;
    double offline_hours = 0;
    auto* sim_command = app.add_subcommand("sim", "run headless as fast as possible and print one JSON line");
    auto* seconds = sim_command->add_option("--seconds", sim.seconds, "seconds of game time (required without --replay)")
                        ->check(non_negative_number(arcade::longest_sim_seconds, "ten game-years"));
    auto* autoplay = sim_command->add_flag("--autoplay", sim.autoplay, "let the automatic player play");
    // Parsed as text and mapped to the enum after parsing; needs(autoplay) refuses a strategy
    // given without --autoplay.
    std::string strategy = "greedy";
    sim_command->add_option("--strategy", strategy, "how the automatic player plays: greedy buys, idle taps nothing")
        ->check(CLI::IsMember({"greedy", "idle"}))
        ->needs(autoplay);
    sim_command->add_flag("--quiet", sim.quiet, "no progress bar on the terminal");
    auto* offline = sim_command->add_option("--fast-forward-offline", offline_hours, "hours away before the run")
                        ->check(non_negative_number());
    std::string record, replay;
    auto* record_option = sim_command->add_option("--record", record, "write the presses and the save's hashes to this file")
                              ->check(non_empty());
    // These exclusions cover sim's own flags; --seed and --data-dir also conflict with a replay
    // and are tested in sim_flags_problem.
    auto* replay_option = sim_command->add_option("--replay", replay, "play this recording back; it gives the run")
                              ->check(non_empty())
                              ->excludes(seconds)
                              ->excludes(autoplay)
                              ->excludes(offline)
                              ->excludes(record_option);

    arcade::shot_options shot;
    std::string panel;
    auto* shot_command = app.add_subcommand("shot", "render one frame into a PNG without a display");
    shot_command->add_option("FILE", shot.file, "PNG file to write")->required()->check(non_empty());
    shot_command->add_option("--seconds", shot.seconds, "seconds of play before the frame")
        ->check(non_negative_number(arcade::longest_shot_seconds, "one game-day"));
    shot_command->add_flag("--autoplay", shot.autoplay, "let the automatic player play before the frame");
    auto* room = shot_command->add_option("--room", shot.room, "hall to show: 1 arcade, 2 VR, 3 console")
                     ->check(CLI::Range(1, 3));
    auto* open = shot_command->add_option("--open", panel, "panel to open before the frame: " + arcade::panel_names())
                     ->check(non_empty());
    // --autoplay is fetched by name because its pointer was not kept; it has to be added before
    // this line, or get_option throws.
    shot_command->add_flag("--home", shot.home, "draw the home screen instead of a hall")
        ->excludes(room)
        ->excludes(shot_command->get_option("--autoplay"));
    shot_command->add_flag("--quiet", shot.quiet, "no progress bar on the terminal");

    // One variable serves three commands, which works because at most one of them can be parsed in
    // a run.
    std::filesystem::path file;
    // Zero subcommands and extras are both allowed so that "arcade save foo" parses: no subcommand
    // is chosen, foo stays in remaining(), and unknown_command then prints its own message.
    auto* save = app.add_subcommand("save", "save files: dump or check")->require_subcommand(0, 1)->allow_extras();
    auto* save_dump = save->add_subcommand("dump", "print a save file as JSON");
    save_dump->add_option("FILE", file, "save file")->required();
    auto* save_check = save->add_subcommand("check", "validate a save file");
    save_check->add_option("FILE", file, "save file")->required();
    auto* workbook = app.add_subcommand("workbook", "workbooks: check")->require_subcommand(0, 1)->allow_extras();
    auto* workbook_check = workbook->add_subcommand("check", "check a workbook's sheets, columns and row order");
    workbook_check->add_option("FILE", file, "workbook (.xlsx or .xls)")->required();
    // A word the groups do not know stays with them, to be named (see unknown_command).
    save->fallthrough(false);
    workbook->fallthrough(false);

    app.footer(command_list);  // set last so the commands' own help does not repeat it

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return usage_error(e);
    }

    if (*save && save->get_subcommands().empty()) return unknown_command(*save, "dump or check");
    if (*workbook && workbook->get_subcommands().empty()) return unknown_command(*workbook, "check");

    // These rules apply to sim alone: under another command its --seconds has a count of 0, and
    // the check would report it as missing.
    if (*sim_command) {
        if (const char* problem = sim_flags_problem(*seconds, *record_option, *replay_option, flags)) {
            std::fprintf(stderr, "arcade: %s (see arcade --help)\n", problem);
            return 2;
        }
    }

    options common = resolve(flags);
    // A recording must say its seed to be repeated, so one is drawn here when none was given.
    if (*sim_command && record_option->count() > 0 && !common.seed) common.seed = std::random_device{}();
    // Comes after the draw above, so the generator is seeded with the same number that run_sim
    // receives in common.
    apply(common);
    // Option counts become filled or empty optionals, which lets the commands tell an absent flag
    // from a default value.
    if (record_option->count() > 0) sim.record = record;
    if (replay_option->count() > 0) sim.replay = replay;
    if (!play_record.empty()) play.record = play_record;
    if (offline->count() > 0) sim.offline_hours = offline_hours;
    sim.strategy = strategy == "idle" ? 游玩策略::放置 : 游玩策略::贪心;
    if (open->count() > 0) shot.open_panel = panel;

    // The headless runs play in a scratch folder and the file commands touch no data folder; the game
    // itself needs one for the save.
    const bool plays = !*sim_command && !*shot_command && !*save && !*workbook;
    if (plays && common.data_dir.empty()) {
        std::fprintf(stderr, "arcade: neither XDG_DATA_HOME nor HOME is set, so there is no folder to keep the "
                             "save in; name one with --data-dir D\n");
        return 1;
    }
    if (*sim_command) return arcade::run_sim(common, sim);
    if (*shot_command) return arcade::run_shot(common, shot);
    if (*save_dump) return arcade::run_save_dump(common, file);
    if (*save_check) return arcade::run_save_check(common, file);
    if (*workbook_check) return arcade::run_workbook_check(common, file);
    // A bare save or workbook has already ended in unknown_command, so what reaches this line is
    // play, named or implied.
    return arcade::run_play(common, play);
}
