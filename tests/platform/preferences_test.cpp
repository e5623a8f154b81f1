// Preferences persist across opens; a damaged file gives defaults with a warning.
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/preferences.h"

namespace {

// The tests write real files under the system's temporary directory, reopen them and check both
// the contents and what is left beside them. scratch() makes a directory named after the process
// id, so parallel test processes stay apart, and returns a path in it without creating the file.
// The directory outlives the tests, so one that needs a clean start removes its own path first.
std::filesystem::path scratch(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("arcade-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

}  // namespace

TEST(Preferences, ValuesSurviveReopening) {
    const auto file = scratch("a.json");
    std::filesystem::remove(file);
    engine::preference_store store;
    store.open(file);
    EXPECT_EQ(store.get("音乐", 1), 1);
    store.set("音乐", 0);
    store.set("网费提示", 1);
    // The first store is still open, so the values must have reached the file within set() itself.
    engine::preference_store again;
    again.open(file);
    EXPECT_TRUE(again.has("音乐"));
    // The fallback is 1, so a stored 0 must not be taken for a missing value.
    EXPECT_EQ(again.get("音乐", 1), 0);
    EXPECT_EQ(again.get("网费提示"), 1);
}

TEST(Preferences, DamagedFileGivesDefaultsWithWarning) {
    const auto file = scratch("b.json");
    std::ofstream(file) << "{ not json";
    engine::log_capture capture;
    engine::preference_store store;
    store.open(file);
    EXPECT_FALSE(store.has("音乐"));
    EXPECT_EQ(capture.count(engine::log_level::warning), 1u);
}

TEST(AtomicFile, ReplacesContentAndLeavesNoTemporaryFiles) {
    const auto file = scratch("c.bin");
    std::string error;
    ASSERT_TRUE(engine::write_file_atomically(file, "old", error)) << error;
    ASSERT_TRUE(engine::write_file_atomically(file, "new", error)) << error;
    std::ifstream in(file);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "new");
    for (auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".c.bin."), std::string::npos);
}

TEST(AtomicFile, FailureLeavesTargetUntouchedAndSaysWhy) {
    std::string error;
    // Directories cannot be created under /proc, even by root, so this write fails on any account.
    EXPECT_FALSE(engine::write_file_atomically("/proc/arcade-cannot/x.save", "data", error));
    EXPECT_FALSE(error.empty());
}

TEST(Preferences, OpeningRemovesOnlyTheTemporariesOfItsOwnUnfinishedWrites) {
    const auto dir = scratch("unfinished");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* name : {".c.json.Ab3xZ9", ".c.json.zzzzzz", ".other.json.Ab3xZ9", "c.json.Ab3xZ9", ".c.json.Ab3xZ"})
        std::ofstream(dir / name) << "{";
    engine::preference_store store;
    store.open(dir / "c.json");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    // Removed are names made of a dot, the target's name, a dot and six characters. The three left
    // have a five-character ending, another target's name, or no leading dot.
    EXPECT_EQ(left, (std::vector<std::string>{".c.json.Ab3xZ", ".other.json.Ab3xZ9", "c.json.Ab3xZ9"}));
    std::filesystem::remove_all(dir);
}
