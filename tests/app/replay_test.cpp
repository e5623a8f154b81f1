// Recorded runs: button paths that find the pressed button again, the recordings kept under tests/
// played back through the real command, a recording that no longer matches named at its first
// differing frame, and files that are not sound recordings refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/replay.h"
#include "platform/widgets.h"
#include "support/arcade_process.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// The kept recordings are read from the source tree, so a recording added there is played back
// without a change to this code. The tests that damage one edit a copy in their own folder.
const fs::path recorded_replays = fs::path(ARCADE_SOURCE_DIR) / "tests" / "replays";

class button_paths : public world_test {};

// The number after a name counts earlier siblings with that same name, from zero, and zero is left
// out. The wanted button sits under the second root and the second of two like-named children, so
// both get #1. Its own name is unique and gets no number.
TEST_F(button_paths, APathFindsTheSameButtonAmongSameNamedSiblingsAndRoots) {
    // This root is there just to make the next one the second of its name.
    w.create_object("画布");
    engine::scene_object* root = w.create_object("画布");
    engine::scene_object* first = w.create_object("a/b c", root);
    engine::scene_object* second = w.create_object("a/b c", root);
    engine::scene_object* odd = w.create_object("#50%\n", second);
    first->add_component<engine::button>();
    auto* wanted = odd->add_component<engine::button>();

    const arcade::button_path path = arcade::path_of(*odd);
    // Characters that would be read as path syntax are escaped: the slash as %2F, the space as
    // %20, the hash sign as %23, the percent sign as %25 and the newline as %0A. The Chinese name
    // stays as it is.
    EXPECT_EQ(arcade::path_text(path), "画布#1/a%2Fb%20c#1/%2350%25%0A");
    EXPECT_EQ(arcade::parse_path(arcade::path_text(path)), path);
    EXPECT_EQ(arcade::button_at(path), wanted);
    // The first sibling's button must be found by its own path, so the two do not share one.
    EXPECT_EQ(arcade::button_at(arcade::path_of(*first)), first->get_component<engine::button>());

    // Once the first of the names is gone the path leads nowhere, rather than to another button.
    w.destroy_now(first);
    // The second sibling is now the first of its name, so number 1 no longer exists. A replay has
    // to notice this as a difference and not press something else.
    EXPECT_EQ(arcade::button_at(path), nullptr);
}

// Covers an empty text, escapes that are cut short or not hexadecimal, numbers that are missing,
// doubled or not digits, and a raw space or tab. The number 0 is refused as well: it is written by
// leaving it out, so each path has a single spelling.
TEST(button_path_text, MalformedPathsAreRefused) {
    for (const char* text : {"", "a/%4", "a/%G0", "a#0", "a#x", "a#", "a b", "a#1#2", "a/\tb"})
        EXPECT_FALSE(arcade::parse_path(text)) << text;
    EXPECT_TRUE(arcade::parse_path("a//b"));  // an object may have an empty name
}

// An object may have an empty name, the first of a path too: its text keeps every separator.
TEST(button_path_text, PathsWithEmptyNamesReadBackAsTheSamePath) {
    // A slash separates names, so the text "/" is two empty names and "a/" is a name followed by
    // an empty one. "#1/a" starts at the second root with an empty name. Dropping an empty part
    // would lead to another object.
    for (const char* text : {"/a/b", "a//b", "a/", "/", "#1/a"}) {
        const std::optional<arcade::button_path> path = arcade::parse_path(text);
        ASSERT_TRUE(path) << text;
        EXPECT_EQ(arcade::path_text(*path), text);
        EXPECT_EQ(arcade::parse_path(arcade::path_text(*path)), path) << text;
    }
}

// Binary mode keeps the bytes as they are, so a changed copy differs from the recording just where
// the test changed it.
std::string text_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes the lines that end in a newline; text after the last newline is left out, so "a\nb\n"
// gives a and b, but "a\nb" gives a alone. An empty text gives no lines. For a text that ends in a
// newline, joined gives back the same text.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text.append(line).append("\n");
    return text;
}

// The sim's JSON line without what depends on the machine.
nlohmann::ordered_json result_of(const arcade_run& run) {
    auto line = nlohmann::ordered_json::parse(run.out, nullptr, false);
    // Parsing is told not to throw, so a run that printed no JSON gives a discarded value. That is
    // not an object, and erasing a key from it would throw.
    if (line.is_object()) line.erase("wall_ms");
    return line;
}

// Gives each test a folder of its own and the one way in which these tests play a recording.
class replay_command : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override {
        // Process number and test name together keep tests apart when they run in parallel.
        folder = fs::temp_directory_path() / ("arcade_replay_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same number may have left.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const std::string& text) const {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // The file is the sole source of the seed, the length and the presses; nothing about the run
    // is repeated on the command line. With logging cut down to errors, the tests can check
    // exactly what reaches the error output.
    static arcade_run replay(const fs::path& file) {
        return run_arcade_process({"sim", "--replay", file.string(), "--quiet", "--log-level", "error"});
    }
};

TEST_F(replay_command, EveryKeptRecordingPlaysBackAsRecorded) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(recorded_replays))
        if (entry.path().extension() == ".replay") files.push_back(entry.path());
    // Without this, a folder with no recordings in it would let the loop pass having tested
    // nothing.
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        const arcade_run r = replay(file);
        EXPECT_EQ(r.status, 0) << file << ": " << r.err;
        const std::vector<std::string> lines = lines_of(text_of(file));
        ASSERT_FALSE(lines.empty()) << file;
        // Builds the recording's last line from what the replay printed: the word end, the number
        // of frames and the final state hash. A 300-second run must therefore end at frame 18000
        // with the same hash.
        EXPECT_EQ("end " + result_of(r)["frames"].dump() + " " + result_of(r)["state_hash"].get<std::string>(),
                  lines.back())
            << file;
    }
}

// Recording hashes the save along the way; that must not change the run, and playing it back without
// the automatic player must give its very line.
TEST_F(replay_command, ARecordedRunPlaysBackToTheLineItPrinted) {
    // Three runs are compared: one plain, one with recording switched on, and one played back from
    // the file. The first two differ by just the --record flag.
    const std::vector<std::string> run{"sim", "--seconds", "150", "--seed", "5", "--autoplay", "--quiet", "--log-level", "error"};
    const arcade_run plain = run_arcade_process(run);
    std::vector<std::string> recording = run;
    recording.insert(recording.end(), {"--record", (folder / "run.replay").string()});
    const arcade_run recorded = run_arcade_process(recording);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    EXPECT_EQ(result_of(recorded), result_of(plain));
    // The automatic player must have bought something, or a recording without any presses would
    // pass as well.
    EXPECT_GT(result_of(recorded)["purchases"].get<int>(), 0);

    const arcade_run again = replay(folder / "run.replay");
    // Status 0 says that no hash differed on the way; the next check adds that the printed results
    // agree too.
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(result_of(again), result_of(recorded));
}

// One way to spoil a good recording. The change works on the lines in place, and the fragment is
// what the error must say besides the frame.
struct changed_recording {
    const char* name;
    // Changes the lines of a kept recording; returns the frame the replay must name.
    std::function<std::string(std::vector<std::string>&)> change;
    std::string fragment;
};

// Counts from zero, so 40 means the 41st such line. The counter goes down on matching lines alone,
// because the prefix is tested first. When there are too few, the result is the number of lines,
// which is not a valid index; callers rely on the kept recording being long enough.
std::size_t nth_line_starting(const std::vector<std::string>& lines, const std::string& word, int n) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(word, 0) == 0 && n-- == 0) return i;
    return lines.size();
}

// Like the function above, but counts just the presses whose path ends at an upgrade button.
std::size_t nth_upgrade(const std::vector<std::string>& lines, int n) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("press ", 0) == 0 && lines[i].ends_with("/升级按钮") && n-- == 0) return i;
    return lines.size();
}

// Takes the second word of a line: in "press 1234 a/b" the first space is at 5, so the word starts
// at 6 and ends before the next space, giving 1234.
std::string frame_of(const std::string& line) {
    const std::size_t first = line.find(' ') + 1;
    return line.substr(first, line.find(' ', first) - first);
}

class replay_differences : public replay_command, public ::testing::WithParamInterface<changed_recording> {};

// A replay that differs ends with status 1 and prints no result, unlike a file that cannot be read
// as a recording, which gives status 2.
TEST_P(replay_differences, NameTheFirstDifferingFrame) {
    std::vector<std::string> lines = lines_of(text_of(recorded_replays / "greedy-seed7-300s.replay"));
    // The change must come before the lines are written out: it edits them and returns the frame
    // that the error has to name.
    const std::string frame = GetParam().change(lines);
    const arcade_run r = replay(write("changed.replay", joined(lines)));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("arcade sim: the replay differs at frame " + frame + " (game second "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().fragment), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, replay_differences,
    testing::Values(
        changed_recording{"AHash",
                          [](std::vector<std::string>& lines) {
                              std::string& line = lines[nth_line_starting(lines, "hash ", 40)];
                              // Copied out before the line is overwritten, since the new line and
                              // the expected error both need it.
                              const std::string frame = frame_of(line);
                              line = "hash " + frame + " 0123456789abcdef";
                              return frame;
                          },
                          "expected state hash 0123456789abcdef, got "},
        // An upgrade changes the save at once, so the hash of its frame shows it missing.
        changed_recording{"AnUpgradeOneFrameLater",
                          [](std::vector<std::string>& lines) {
                              std::string& line = lines[nth_upgrade(lines, 10)];
                              const std::string frame = frame_of(line);
                              // The frame goes up by one and the rest stays. "press " has 6
                              // characters, so the text after the frame number starts at 6 plus
                              // its length: "press 1234 a/b" becomes "press 1235 a/b". The
                              // difference is still expected at the old frame, where the upgrade
                              // is now missing.
                              line = "press " + std::to_string(std::stoull(frame) + 1) + line.substr(6 + frame.size());
                              return frame;
                          },
                          "expected state hash "},
        changed_recording{"APressOfAButtonThatIsNotThere",
                          [](std::vector<std::string>& lines) {
                              std::string& line = lines[nth_line_starting(lines, "press ", 40)];
                              const std::string frame = frame_of(line);
                              // The frame stays, but no object has this path, so the replay must
                              // stop there instead of skipping the press.
                              line = "press " + frame + " 游戏场景/没有这个按钮";
                              return frame;
                          },
                          "there is no button at 游戏场景/没有这个按钮, which the recording pressed"},
        changed_recording{"TheEndHash",
                          [](std::vector<std::string>& lines) {
                              // 300 seconds at 60 frames each make 18000 frames. The length stays
                              // right and just the hash is wrong, so the whole run plays before
                              // the difference shows.
                              lines.back() = "end 18000 0123456789abcdef";
                              return std::string("18000");
                          },
                          "(the state hash at the end of the run)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file's content and a part of the reason for refusing it. The text is a std::string and not a
// plain pointer because one case holds zero bytes, which would end a C string early.
struct bad_file {
    const char* name;
    std::string text;
    std::string fragment;
};

const std::string good_header = "arcade-replay 1\nplayer greedy\nseed 7\nseconds 10\nstart-hash 4eb942bc5229cb5e\n";

class bad_replays : public replay_command, public ::testing::WithParamInterface<bad_file> {};

// The error must be a single line that starts with the command's name, even for binary content or
// a line of 100000 characters. Nothing may reach standard output.
TEST_P(bad_replays, AreRefusedWithTheirReasonAndStatusTwo) {
    const arcade_run r = replay(write("bad.replay", GetParam().text));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("arcade sim: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().fragment), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, bad_replays,
    testing::Values(
        bad_file{"Empty", "", "not a replay"},
        bad_file{"Foreign", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "not a replay (it does not begin with \"arcade-replay 1\")"},
        bad_file{"OneLongLine", std::string(100000, 'x'), "not a replay"},
        bad_file{"OtherVersion", "arcade-replay 2\n", "a replay of another version (\"arcade-replay 2\")"},
        bad_file{"CutShort", good_header + "press 5 游戏场景/招募顾客\n", "stops before its end line"},
        bad_file{"NoSeed", "arcade-replay 1\nplayer greedy\nseconds 10\nstart-hash 4eb942bc5229cb5e\nend 600 4eb942bc5229cb5e\n",
                 "line 5: the header has no \"seed\" line"},
        bad_file{"HeaderOnly", "arcade-replay 1\nplayer none\n", "the header has no \"start-hash\" line"},
        bad_file{"KeyTwice", "arcade-replay 1\nseed 1\nseed 2\n", "line 3: \"seed\" is given twice"},
        bad_file{"UnknownLine", good_header + "jump 5\n", "line 6: unknown line \"jump\""},
        bad_file{"BadSeed", "arcade-replay 1\nseed -3\n", "line 2: \"seed\" must be a whole number"},
        bad_file{"EndlessSeconds", "arcade-replay 1\nseconds inf\n", "\"seconds\" must be a number of game seconds"},
        bad_file{"UnknownPlayer", "arcade-replay 1\nplayer robot\n", "\"player\" must be greedy, idle, none or window"},
        bad_file{"ShortHash", good_header + "hash 600 12ab\nend 600 4eb942bc5229cb5e\n", "line 6: a hash must be 16"},
        bad_file{"PressOfFrameZero", good_header + "press 0 游戏场景/招募顾客\n", "\"press\" needs a frame number from 1"},
        bad_file{"PressesOutOfOrder", good_header + "press 9 a\npress 8 a\n", "line 7: a press of frame 8 after one of frame 9"},
        bad_file{"HashesOutOfOrder", good_header + "hash 9 0123456789abcdef\nhash 9 0123456789abcdef\n",
                 "a hash of frame 9 after one of frame 9"},
        bad_file{"BadPath", good_header + "press 3 游戏场景/%ZZ\n", "\"游戏场景/%ZZ\" is not a button path"},
        bad_file{"EndBeforeItsLines", good_header + "press 30 a\nend 20 0123456789abcdef\n", "ends at frame 20, before the lines of frame 30"},
        bad_file{"EndBeyondTheSeconds", good_header + "end 601 0123456789abcdef\n", "beyond the 10 seconds"},
        bad_file{"LineAfterTheEnd", good_header + "end 600 0123456789abcdef\nhash 600 0123456789abcdef\n",
                 "line 7: a line follows the end line"},
        bad_file{"RecordedInTheWindow",
                 "arcade-replay 1\nplayer window\nstart-hash 4eb942bc5229cb5e\nend 600 0123456789abcdef\n",
                 "was recorded in the window"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read counts as a wrong argument, with the same status as a malformed one.
TEST_F(replay_command, AMissingFileIsABadCommandLine) {
    const arcade_run r = replay(folder / "nothing.replay");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot read the replay"), std::string::npos) << r.err;
}

// The command line is fine here, but the folders above the file do not exist, so the run fails
// with status 1 and not 2. A recording that was asked for must not get lost unnoticed.
TEST_F(replay_command, ARecordingThatCannotBeWrittenFailsTheRun) {
    const arcade_run r = run_arcade_process(
        {"sim", "--seconds", "1", "--seed", "1", "--record", (folder / "no" / "such" / "r.replay").string(), "--quiet"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write the replay"), std::string::npos) << r.err;
}

}  // namespace
