// `arcade sim` as a process: the JSON line of a played half hour, the same line for the same seed,
// the offline path, and a workbook that cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/folder_lock.h"
#include "support/arcade_process.h"

namespace {

namespace fs = std::filesystem;

// Runs the arcade program as a child process with its sim command and judges it from outside: exit
// status, the JSON line on stdout, messages on stderr and the files it leaves. The fixture gives
// each test a folder path of its own, and the helper adds the command name and that folder, runs
// the process and hands back the parsed line. A run loads the save it finds in its folder, so two
// runs on one folder are one continued game, while sub-folders give independent new games. Tests
// that expect a failure or read log text start the process themselves.
class sim_command : public ::testing::Test {
protected:
    fs::path data_dir;
    void SetUp() override {
        // The process id keeps two builds' test runs on one machine out of each other's folders.
        data_dir = fs::temp_directory_path() /
                   ("arcade_sim_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of a broken-off run could hold a save, and the first run would then continue
        // it instead of starting a new game. The folder is not created here, so a test that puts
        // files in it first calls create_directories.
        fs::remove_all(data_dir);
    }
    void TearDown() override { fs::remove_all(data_dir); }

    // Runs the sim in a fresh data folder of its own; the JSON line parsed, its fields in their order.
    nlohmann::ordered_json sim(std::vector<std::string> args, const fs::path& folder) {
        args.insert(args.begin(), "sim");
        args.insert(args.end(), {"--data-dir", folder.string(), "--log-level", "error"});
        const arcade_run r = run_arcade_process(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        // With exceptions turned off, unparsable output gives a discarded value, which fails the
        // object check below with the output printed instead of throwing here.
        auto line = nlohmann::ordered_json::parse(r.out, nullptr, false);
        EXPECT_TRUE(line.is_object()) << r.out;
        return line;
    }
};

}  // namespace

TEST_F(sim_command, AnAutoplayedHalfHourServesCustomersAndBuysWithoutErrors) {
    const auto line = sim({"--seconds", "1800", "--seed", "7", "--autoplay"}, data_dir);
    std::vector<std::string> keys;
    for (const auto& [key, value] : line.items()) keys.push_back(key);
    // The ordered JSON type keeps fields as printed, so this compares their order as well as their
    // names: a field added, dropped or moved fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"game_seconds", "frames", "wall_ms", "coins", "popularity",
                                              "earning_speed", "customers_served", "customers_angry", "rank",
                                              "machines_unlocked", "halls_unlocked", "errors", "state_hash",
                                              "purchases", "first_upgrade_s", "console_hall_s", "vr_hall_s",
                                              "angry_share"}));
    EXPECT_DOUBLE_EQ(line["game_seconds"].get<double>(), 1800);
    // 1800 seconds at 60 frames a second make 108000 frames, however fast the machine runs them.
    EXPECT_EQ(line["frames"].get<int>(), 108000);
    EXPECT_GT(line["customers_served"].get<int>(), 50);
    EXPECT_EQ(line["errors"].get<int>(), 0);
    EXPECT_GT(line["machines_unlocked"].get<int>(), 1);
    EXPECT_GT(line["earning_speed"].get<int>(), 10);
    EXPECT_GT(line["purchases"].get<int>(), 10);
    EXPECT_LE(line["first_upgrade_s"].get<double>(), 60);
    const double share = line["angry_share"].get<double>();
    // The share is angry / (angry + served), rounded to four decimals: 1 angry and 2 served give
    // 3333.33, rounded to 3333, so 0.3333. The factor is a double, which keeps the division from
    // dropping the fraction.
    EXPECT_DOUBLE_EQ(share, std::round(10000.0 * line["customers_angry"].get<int>() /
                                       (line["customers_angry"].get<int>() + line["customers_served"].get<int>())) /
                                10000.0);
    EXPECT_EQ(line["state_hash"].get<std::string>().size(), 16u);
}

TEST_F(sim_command, TheIdleStrategyTapsNothingAndBuysNothing) {
    const auto line = sim({"--seconds", "300", "--seed", "7", "--autoplay", "--strategy", "idle"}, data_dir);
    EXPECT_EQ(line["customers_served"].get<int>(), 0);
    EXPECT_EQ(line["purchases"].get<int>(), 0);
    // A milestone never reached is null, not 0, which would read as reached at the start.
    EXPECT_TRUE(line["first_upgrade_s"].is_null());
    EXPECT_TRUE(line["console_hall_s"].is_null());
    EXPECT_TRUE(line["vr_hall_s"].is_null());
    EXPECT_DOUBLE_EQ(line["angry_share"].get<double>(), 1.0);
    // The sub-folder holds no save yet, so this is a second new game with the same seed and not a
    // continuation of the first.
    const auto without = sim({"--seconds", "300", "--seed", "7"}, data_dir / "none");
    EXPECT_EQ(line["state_hash"], without["state_hash"]) << "idle is the game without the player";
}

TEST_F(sim_command, AStrategyNeedsTheAutomaticPlayerAndANameItKnows) {
    // Each list breaks one of two rules: a strategy without --autoplay, then an unknown name with
    // it. The first spells out its type because the element type cannot be deduced from bare inner
    // braces.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"sim", "--seconds", "1", "--strategy", "idle"},
                                                 {"sim", "--seconds", "1", "--autoplay", "--strategy", "lazy"}}) {
        const arcade_run r = run_arcade_process(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("--strategy"), std::string::npos) << r.err;
    }
}

TEST_F(sim_command, TheSameSeedGivesTheSameLine) {
    auto first = sim({"--seconds", "600", "--seed", "7", "--autoplay"}, data_dir / "a");
    auto second = sim({"--seconds", "600", "--seed", "7", "--autoplay"}, data_dir / "b");
    first.erase("wall_ms");
    second.erase("wall_ms");
    EXPECT_EQ(first, second);
    auto other = sim({"--seconds", "600", "--seed", "8", "--autoplay"}, data_dir / "c");
    // The counterpart: a program that ignored the seed would pass the comparison above but fail
    // here.
    EXPECT_NE(other["state_hash"], first["state_hash"]);
}

TEST_F(sim_command, WithoutThePlayerNobodyIsServedAndTheDeskTurnsCustomersAway) {
    const auto line = sim({"--seconds", "300", "--seed", "7"}, data_dir);
    EXPECT_EQ(line["customers_served"].get<int>(), 0);
    EXPECT_GT(line["customers_angry"].get<int>(), 0);
    EXPECT_EQ(line["coins"].get<int>(), 1000);
    EXPECT_EQ(line["errors"].get<int>(), 0);
}

TEST_F(sim_command, ASecondRunOnTheSameSaveTakesTheOfflinePath) {
    sim({"--seconds", "120", "--seed", "7", "--autoplay"}, data_dir);
    // Fatal, because without a save the next run would be a new game, with no time away to pay
    // for.
    ASSERT_TRUE(fs::exists(data_dir / "存档" / "游戏存档" / "游戏存档.save"));
    const arcade_run r = run_arcade_process({"sim", "--seconds", "10", "--seed", "7", "--fast-forward-offline", "2",
                                             "--data-dir", data_dir.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto line = nlohmann::json::parse(r.out);
    // Two hours at the earning speed the first run reached, paid at the single rate.
    EXPECT_EQ(line["offline_earnings"].get<int>(), 2 * 60 * line["earning_speed"].get<int>());
}

TEST_F(sim_command, DaysAwayPayTwelveHoursAtMost) {
    sim({"--seconds", "90", "--seed", "7"}, data_dir);  // auto-saved once
    const auto line = sim({"--seconds", "1", "--seed", "7", "--fast-forward-offline", "72"}, data_dir);
    // At a speed of 0 both sides below would be 0 and the limit would go untested.
    ASSERT_GT(line["earning_speed"].get<int>(), 0);
    // The 72 hours count as 12, and the factor 60 turns hours into minutes, the unit the speed is
    // paid by: at a speed of 30 the payment is 12 * 60 * 30 = 21600, not 129600.
    EXPECT_EQ(line["offline_earnings"].get<int>(), 12 * 60 * line["earning_speed"].get<int>());
}

TEST_F(sim_command, TheAutomaticPlayerTakesTheLuckyCatsBonusesAndTheSponsorship) {
    const auto line = sim({"--seconds", "450", "--seed", "7", "--autoplay"}, data_dir);  // saved at 420 s, in month 3
    EXPECT_EQ(line["errors"].get<int>(), 0);
    EXPECT_FALSE(line.contains("offline_earnings")) << "a new game has no time away";
    const arcade_run dump =
        run_arcade_process({"save", "dump", (data_dir / "存档" / "游戏存档" / "游戏存档.save").string()});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const auto save = nlohmann::json::parse(dump.out);
    EXPECT_TRUE(save["自动拾取网费"].get<bool>());
    EXPECT_TRUE(save["永久加倍顾客刷新速度"].get<bool>());
    // Checked first and fatally: a sponsorship that cannot be claimed means it was taken only in a
    // month that offers one.
    ASSERT_EQ(save["当前月份"].get<int>(), 3) << "a month with a sponsorship";
    EXPECT_FALSE(save["本月事件可领取"].get<bool>());
}

TEST_F(sim_command, BrokenBuildSettingsTurnAdvertsOffAndTheGameGoesOn) {
    fs::create_directories(data_dir);
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // process starts.
    std::ofstream(data_dir / "构建设置.json") << R"({"广告应用ID": "TOO-SHORT"})";
    const arcade_run r = run_arcade_process(
        {"sim", "--seconds", "120", "--seed", "7", "--autoplay", "--data-dir", data_dir.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto line = nlohmann::json::parse(r.out);
    EXPECT_EQ(line["errors"].get<int>(), 1) << r.err;
    EXPECT_GT(line["customers_served"].get<int>(), 0);
    EXPECT_NE(r.err.find("构建设置"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("广告和一键加群已停用"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("正在加载广告"), std::string::npos) << r.err;
}

TEST_F(sim_command, AWorkbookThatCannotBeReadStopsWithAClearMessage) {
    const fs::path assets = data_dir / "assets";
    fs::create_directories(assets);
    // The assets are a full copy of the built ones with just the workbook spoiled, so nothing else
    // differs from a working set.
    fs::copy(fs::path(ARCADE_BINARY_DIR) / "assets", assets, fs::copy_options::recursive);
    {
        // The block closes the stream, and so writes the text out, before the process reads the
        // file.
        std::ofstream broken(assets / "全表.xlsx", std::ios::binary | std::ios::trunc);
        broken << "this is not a workbook";
    }
    const arcade_run r = run_arcade_process(
        {"sim", "--seconds", "10", "--assets", assets.string(), "--data-dir", (data_dir / "d").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("arcade sim: the game cannot start"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST_F(sim_command, WithoutADataFolderThePlayersSaveIsNeitherReadNorWritten) {
    const fs::path player = data_dir / "player";
    fs::create_directories(player / "arcade" / "存档" / "游戏存档");
    const fs::path save = player / "arcade" / "存档" / "游戏存档" / "游戏存档.save";
    { std::ofstream(save, std::ios::binary) << "the player's own save"; }
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied at once, since setenv may invalidate the pointer getenv returned.
    const std::string kept = before ? before : "";
    ::setenv("XDG_DATA_HOME", player.c_str(), 1);
    const arcade_run r = run_arcade_process({"sim", "--seconds", "120", "--seed", "7", "--log-level", "error"});
    // Restored before the first check, and removed again if it was not set: an empty variable is
    // not the same as none, and later tests may run in this process.
    if (before) ::setenv("XDG_DATA_HOME", kept.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file_text(save), "the player's own save");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(player / "arcade")) ++entries;
    EXPECT_EQ(entries, 3u);  // 存档, 游戏存档 and the save: nothing added, nothing moved aside
}

namespace {

// FNV-1a over the bytes, 64 bits wide, computed apart from the program so that its state_hash has
// something independent to match.
std::string fnv1a_hex(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Unsigned bytes matter: as a negative char, the byte 0xe5 would be widened to
    // 0xffffffffffffffe5 and flip the upper bits too. The product wraps modulo 2^64, as the hash
    // requires.
    for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

// Shorter than the auto-save's minute: only the save at the end can have written the file.
TEST_F(sim_command, TheRunEndsWithASaveOfTheStateItReports) {
    const auto line = sim({"--seconds", "30", "--seed", "7", "--autoplay"}, data_dir);
    const fs::path save = data_dir / "存档" / "游戏存档" / "游戏存档.save";
    ASSERT_TRUE(fs::exists(save));
    std::ifstream in(save, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The hash is taken over the file's raw bytes, so equality means the line describes the very
    // state that was saved.
    EXPECT_EQ(line["state_hash"].get<std::string>(), fnv1a_hex(bytes));
}

TEST_F(sim_command, ASaveThatCannotBeWrittenEndsTheRunWithStatusOneAfterItsLine) {
    // With a plain file in its place the folder cannot be created, so no save can be written,
    // whatever the user's permissions.
    fs::create_directories(data_dir / "存档");
    { std::ofstream(data_dir / "存档" / "游戏存档") << "a file where the save folder belongs"; }
    const arcade_run r = run_arcade_process(
        {"sim", "--seconds", "90", "--seed", "7", "--data-dir", data_dir.string(), "--log-level", "error"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(nlohmann::json::parse(r.out, nullptr, false).is_object()) << r.out;
    EXPECT_NE(r.err.find("saves could not be written"), std::string::npos) << r.err;
}

// On a terminal a run longer than a second draws its progress; --quiet and a pipe draw none. The
// wait before the bar is set to nothing, so the test does not depend on the machine's speed.
TEST_F(sim_command, ALongRunShowsItsProgressOnATerminalUnlessQuiet) {
    const std::vector<std::string> run{"sim", "--seconds", "1500", "--seed", "7", "--log-level", "error"};
    // Builds one variant of the command: shared flags, the extra ones, then a sub-folder, so that
    // no run continues another's save.
    auto with = [&](std::vector<std::string> extra, const char* folder) {
        std::vector<std::string> args = run;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"--data-dir", (data_dir / folder).string()});
        return args;
    };
    const arcade_run shown = run_arcade_on_terminal(with({}, "a"), {{"ARCADE_PROGRESS_AFTER_MS", "0"}});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.err.find("arcade sim ["), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find(" of 25:00 game time, about "), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find(" left"), std::string::npos) << shown.err;
    EXPECT_TRUE(nlohmann::json::parse(shown.out, nullptr, false).is_object()) << shown.out;

    const arcade_run quiet = run_arcade_on_terminal(with({"--quiet"}, "b"), {{"ARCADE_PROGRESS_AFTER_MS", "0"}});
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    // Empty, not merely without a bar: at log level error a good run has nothing else to say on
    // stderr.
    EXPECT_EQ(quiet.err, "");
    const arcade_run piped = run_arcade_process(with({}, "c"));
    EXPECT_EQ(piped.err, "");
}

// Two games on one folder would each load the same save and the later writer would throw away the
// other's progress: while another process holds the folder, a run refuses before it reads or writes.
TEST_F(sim_command, ARunRefusesAFolderAnotherGameIsPlayingIn) {
    sim({"--seconds", "90", "--seed", "7", "--autoplay"}, data_dir);
    const fs::path save = data_dir / "存档" / "游戏存档" / "游戏存档.save";
    const std::string before = file_text(save);
    {
        std::string error;
        // The test process itself plays the other game. The lock lasts as long as this object, so
        // it must stay in scope until the child has ended; the closing brace then frees the folder
        // for the last run.
        const auto playing = engine::folder_lock::take(data_dir, error);
        ASSERT_TRUE(playing && playing->held()) << error;
        const arcade_run r = run_arcade_process(
            {"sim", "--seconds", "90", "--seed", "8", "--data-dir", data_dir.string(), "--log-level", "error"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("another game is running on the data folder " + data_dir.string()), std::string::npos)
            << r.err;
        EXPECT_EQ(file_text(save), before);
    }
    // Once the other game is gone the folder is free again.
    sim({"--seconds", "90", "--seed", "8", "--autoplay"}, data_dir);
    EXPECT_NE(file_text(save), before);
}
