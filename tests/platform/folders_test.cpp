// Folders: XDG defaults, the data folder made on first use, and the whole-file read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/folders.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test.
class env_scope {
public:
    // A null value clears the variable instead of setting it.
    env_scope(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the change, because setenv or unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string. Nested scopes
    // unwind in reverse order, so each one puts back what it found.
    ~env_scope() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the scope; the string literals used here
    // do.
    const char* name_;
    // No value means that the variable was not set, which differs from set but empty.
    std::optional<std::string> saved_;
};

class Folders : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("arcade_folders_" + std::to_string(getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died early may have left a folder of the same name, since process ids are
        // reused.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    // Back to the start-up defaults so later tests do not see a deleted folder.
    void TearDown() override {
        engine::forget_data_folder();
        engine::set_asset_folder(engine::default_asset_folder());
        fs::remove_all(root_);
    }

    // The temporary stream is closed at the end of its statement, so the bytes are written out
    // before the path is returned.
    fs::path write(const std::string& name, const std::string& bytes) {
        const auto path = root_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path root_;
};

TEST_F(Folders, DataFolderDefaultsFollowXdg) {
    {
        env_scope xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(engine::default_data_folder(), fs::path("/srv/data/arcade"));
    }
    env_scope home("HOME", "/home/player");
    {
        // The XDG rules accept only absolute paths, so a relative value counts as unset and HOME
        // decides.
        env_scope xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(engine::default_data_folder(), fs::path("/home/player/.local/share/arcade"));
    }
    {
        env_scope xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(engine::default_data_folder(), fs::path("/home/player/.local/share/arcade"));
        // XDG_DATA_HOME is still cleared by the scope above, so neither source is left and the
        // answer is no value.
        env_scope no_home("HOME", nullptr);
        EXPECT_EQ(engine::default_data_folder(), std::nullopt);  // never the working folder
    }
}

TEST_F(Folders, WithNoFolderSetAndNoDefaultTheDataFolderIsEmptyAndSaysSo) {
    env_scope xdg("XDG_DATA_HOME", nullptr);
    env_scope no_home("HOME", nullptr);
    // A folder set earlier would hide the missing default, so it is dropped before data_folder is
    // asked.
    engine::forget_data_folder();
    engine::log_capture log;
    EXPECT_EQ(engine::data_folder(), fs::path());
    EXPECT_TRUE(log.contains(engine::log_level::error, "neither XDG_DATA_HOME nor HOME"));
}

TEST_F(Folders, AssetFolderDefaultsToTheOneBesideTheBinary) {
    // On Linux this link names the running binary, so the expected path does not depend on the
    // working folder.
    const auto binary = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(engine::default_asset_folder(), binary.parent_path() / "assets");
    engine::set_asset_folder(root_ / "assets");
    EXPECT_EQ(engine::asset_folder(), root_ / "assets");
}

TEST_F(Folders, DataFolderIsCreatedOnFirstUse) {
    const auto folder = root_ / "a" / "b";
    engine::set_data_folder(folder);
    // Setting the folder touches nothing on disk; the data_folder call below creates both missing
    // levels, "a" and "a/b".
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(engine::data_folder(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(Folders, UncreatableDataFolderIsReportedOnce) {
    // A regular file stands where a parent folder is needed, so creation fails even for a user
    // whom permissions would not stop.
    const auto blocker = write("file", "x");
    engine::set_data_folder(blocker / "inside");
    engine::log_capture log;
    EXPECT_EQ(engine::data_folder(), blocker / "inside");
    EXPECT_EQ(engine::data_folder(), blocker / "inside");
    // Both calls still return the path that was set, but the failure is logged for the first one
    // only.
    EXPECT_EQ(log.count(engine::log_level::error), 1u);
    EXPECT_TRUE(log.contains(engine::log_level::error, "data folder"));
}

TEST_F(Folders, ReadFileReturnsEveryByte) {
    // The explicit length keeps the leading zero byte, at which a plain C string would end.
    const std::string bytes("\x00\x01\xff\n\r\x1a中文", 10);
    const auto file = engine::read_file(write("bin", bytes));
    ASSERT_TRUE(file.bytes.has_value()) << file.error;
    EXPECT_EQ(std::string(file.bytes->begin(), file.bytes->end()), bytes);
    EXPECT_TRUE(file.error.empty());
}

TEST_F(Folders, ReadFileOfAnEmptyFileIsEmpty) {
    const auto file = engine::read_file(write("empty", ""));
    // An empty file is a success with no bytes, so callers can tell it from a failed read, which
    // has no value.
    ASSERT_TRUE(file.bytes.has_value());
    EXPECT_TRUE(file.bytes->empty());
}

TEST_F(Folders, ReadFileFailuresSayWhy) {
    const auto missing = engine::read_file(root_ / "missing");
    EXPECT_FALSE(missing.bytes.has_value());
    EXPECT_NE(missing.error.find("no such file"), std::string::npos);
    const auto folder = engine::read_file(root_);
    EXPECT_FALSE(folder.bytes.has_value());
    EXPECT_NE(folder.error.find("not a regular file"), std::string::npos);
}

TEST_F(Folders, ReadFileRefusesAFileOverItsLimitUnread) {
    const auto path = write("big", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes against 99 is refused with too_large set, while the same
    // file against 100 is read in full.
    const auto refused = engine::read_file(path, 99);
    EXPECT_FALSE(refused.bytes.has_value());
    EXPECT_TRUE(refused.too_large);
    EXPECT_NE(refused.error.find("has 100 bytes, more than the 99 allowed"), std::string::npos) << refused.error;
    const auto read = engine::read_file(path, 100);
    ASSERT_TRUE(read.bytes.has_value()) << read.error;
    EXPECT_EQ(read.bytes->size(), 100u);
    EXPECT_FALSE(read.too_large);
}

}  // namespace
