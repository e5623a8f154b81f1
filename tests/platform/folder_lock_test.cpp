// The data folder's lock: one holder at a time, free again once the holder goes or dies, and a folder
// where no lock file can be made is not refused.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/folder_lock.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a new folder under the system's temporary directory, named by process id and
// test name so that parallel runs do not contend for one lock. folder_lock::take returns an
// optional: no value means that another holder has the folder, while a value whose held() is false
// means that no lock could be made and the caller may go on. The tests release a lock inside one
// process, then kill a forked holder, then ask for a folder that does not exist.
class folder_lock_test : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override {
        folder = fs::temp_directory_path() / ("arcade_folder_lock_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(folder_lock_test, OneHolderAtATime) {
    std::string error;
    std::optional<engine::folder_lock> first = engine::folder_lock::take(folder, error);
    ASSERT_TRUE(first && first->held()) << error;
    EXPECT_FALSE(engine::folder_lock::take(folder, error));
    EXPECT_NE(error.find("another game is running on the data folder " + folder.string()), std::string::npos) << error;
    // Resetting the optional destroys the holder, and the take below succeeds only if that alone
    // frees the lock.
    first.reset();
    error.clear();
    const auto second = engine::folder_lock::take(folder, error);
    EXPECT_TRUE(second && second->held()) << error;
}

TEST_F(folder_lock_test, AHolderKilledLeavesTheFolderFree) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child writes its byte only after take has returned, so the parent's blocking read
    // ensures that the lock is held before the parent tries it.
    if (child == 0) {
        std::string error;
        const auto held = engine::folder_lock::take(folder, error);
        const char told = held ? 'y' : 'n';
        (void)!::write(ready[1], &told, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char told = 0;
    ASSERT_EQ(::read(ready[0], &told, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(told, 'y');
    std::string error;
    EXPECT_FALSE(engine::folder_lock::take(folder, error));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The lock file outlives its killed holder, so a leftover file must not count as a held lock.
    EXPECT_TRUE(fs::exists(folder / engine::folder_lock::file_name));
    const auto after = engine::folder_lock::take(folder, error);
    EXPECT_TRUE(after && after->held()) << error;
}

TEST_F(folder_lock_test, AFolderWithoutRoomForTheLockIsNotRefused) {
    std::string error;
    const auto missing = engine::folder_lock::take(folder / "not-there", error);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->held());
}

}  // namespace
