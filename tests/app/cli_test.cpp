// The arcade command line, run as a process: help and bad flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/游戏场景.h"
#include "support/arcade_process.h"
#include "support/case_name.h"

namespace {

// Runs the arcade program as a separate process and checks its exit status, output and error text.
// The help tests look for fragments only, so the wording around them is free to change. The
// bad-input cases share one test body: each supplies arguments and a fragment of the expected
// message, and must end with status 2, one error line and no output. line_count counts newline
// characters, so that error line must also end with one.
std::size_t line_count(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(Cli, HelpListsEveryCommandAndCommonFlag) {
    const auto r = run_arcade_process({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* text : {"arcade [play]", "arcade sim --seconds S", "--autoplay", "--fast-forward-offline H",
                             "arcade shot FILE.png", "--room 1|2|3", "--open PANEL", "--home", "--quiet", "arcade save dump FILE",
                             "arcade save check FILE", "arcade workbook check FILE", "--data-dir", "--assets",
                             "--seed", "--log-level"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
}

TEST(Cli, CommandHelpShowsItsFlags) {
    // Status 0 shows that --help takes precedence over the FILE that shot otherwise demands.
    const auto r = run_arcade_process({"shot", "--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* flag : {"--room", "FILE", "--autoplay", "--home", "--quiet"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST(Cli, ShotHelpListsEveryPanelOfTheScene) {
    const auto r = run_arcade_process({"shot", "--help"});
    EXPECT_EQ(r.status, 0);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(游戏场景::面板对象().empty());
    // The names come from the scene itself, so a panel added there but absent from the help text
    // fails here.
    for (const char* panel : 游戏场景::面板对象()) EXPECT_NE(r.out.find(panel), std::string::npos) << panel;
}

struct bad_case {
    std::vector<std::string> args;
    // The part of the message that names the refused argument or the reason.
    std::string fragment;
};

class CliBadInput : public testing::TestWithParam<bad_case> {};

TEST_P(CliBadInput, GetsAOneLineErrorWithStatusTwo) {
    const auto r = run_arcade_process(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(line_count(r.err), 1u) << r.err;
    // A search that may only match at position 0 tests for the prefix.
    EXPECT_EQ(r.err.rfind("arcade: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().fragment), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// Several values sit just outside a limit: 4294967296 is 2 to the power 32, one more than 32
// unsigned bits hold; 315360001 is one second over ten years of 365 days; 86401 is one over a day;
// rooms 0 and 7 lie outside 1 to 3. 1e400 is too large for a double. --seed with --replay appears
// both before and after the command, since both places must be refused. Test names are built from
// the arguments and GoogleTest requires unique names, so two cases should not share the same
// arguments.
INSTANTIATE_TEST_SUITE_P(
    Flags, CliBadInput,
    testing::Values(bad_case{{"sim", "--seconds", "abc"}, "--seconds"}, bad_case{{"sim", "--seconds", "-1"}, "--seconds"},
                    bad_case{{"sim", "--seconds", "inf"}, "--seconds"}, bad_case{{"sim", "--seconds", "1e400"}, "--seconds"},
                    bad_case{{"sim"}, "--seconds is required"},
                    bad_case{{"sim", "--seconds", "1", "--fast-forward-offline", "x"}, "--fast-forward-offline"},
                    bad_case{{"shot", "a.png", "--room", "7"}, "--room"}, bad_case{{"shot", "a.png", "--room", "abc"}, "--room"},
                    bad_case{{"shot", "a.png", "--room", "0"}, "--room"}, bad_case{{"shot"}, "FILE"},
                    bad_case{{"shot", "a.png", "--seconds", "-2"}, "--seconds"},
                    bad_case{{"--seed", "-1"}, "--seed"}, bad_case{{"--seed", "4294967296"}, "--seed"},
                    bad_case{{"--seed", "x"}, "--seed"}, bad_case{{"--log-level", "loud"}, "--log-level"},
                    bad_case{{"--data-dir", ""}, "--data-dir"}, bad_case{{"--bogus"}, "--bogus"},
                    bad_case{{"dance"}, "dance"}, bad_case{{"save"}, "save needs a command: dump or check"},
                    bad_case{{"save", "frob", "x"}, "save has no command frob"},
                    bad_case{{"workbook", "frob"}, "workbook has no command frob"},
                    bad_case{{"workbook"}, "workbook needs a command: check"},
                    bad_case{{"sim", "--seconds", "315360001"}, "ten game-years"},
                    bad_case{{"shot", "a.png", "--seconds", "86401"}, "one game-day"},
                    bad_case{{"shot", "a.png", "--home", "--room", "2"}, "--home"},
                    bad_case{{"shot", "a.png", "--home", "--autoplay"}, "--home"},
                    bad_case{{"save", "dump"}, "FILE"}, bad_case{{"workbook", "check"}, "FILE"},
                    bad_case{{"play", "--seconds", "5"}, "--seconds"},
                    bad_case{{"sim", "--replay", "r.replay", "--seconds", "5"}, "--seconds excludes --replay"},
                    bad_case{{"sim", "--replay", "r.replay", "--autoplay"}, "--autoplay excludes --replay"},
                    bad_case{{"sim", "--replay", "r.replay", "--fast-forward-offline", "2"}, "--fast-forward-offline excludes --replay"},
                    bad_case{{"sim", "--replay", "r.replay", "--record", "s.replay"}, "--record excludes --replay"},
                    bad_case{{"sim", "--replay", "r.replay", "--seed", "3"}, "drop --seed"},
                    bad_case{{"--seed", "3", "sim", "--replay", "r.replay"}, "drop --seed"},
                    bad_case{{"sim", "--replay", "r.replay", "--data-dir", "d"}, "drop --data-dir"},
                    bad_case{{"sim", "--seconds", "5", "--record", "r.replay", "--data-dir", "d"}, "drop --data-dir"},
                    bad_case{{"sim", "--replay", ""}, "--replay"}, bad_case{{"play", "--record", ""}, "--record"}),
    [](const auto& info) { return case_name(info.param.args); });

}  // namespace
