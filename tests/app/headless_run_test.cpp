// Headless runs as processes in odd environments: no folder for temporary files, no home, and a
// stop by SIGINT or SIGTERM; the player's own folder is never touched and no scratch folder is left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <csignal>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>

#include "support/arcade_process.h"
#include "support/workbook_maker.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The arcade binary started with some variables changed (a value of nothing removes one), in a
// working folder of the test's choosing, its output going to files.
class arcade_child {
public:
    // Builds the child's environment and arguments as strings, forks, and in the child turns them
    // into the null-terminated pointer arrays that execve needs. Statuses 120 and 121 mean the
    // child failed before arcade ran: it could not enter the folder, or could not start the
    // binary.
    arcade_child(const std::vector<std::string>& args, const std::map<std::string, std::optional<std::string>>& env,
                 const fs::path& cwd)
        : out_(cwd / "stdout"), err_(cwd / "stderr") {
        std::vector<std::string> vars;
        // Copies the parent's variables except those named in env. The name is the part before the
        // equals sign, so HOME=/root is looked up as HOME. A name mapped to nothing is dropped
        // here and not added back below.
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            if (!env.contains(var.substr(0, var.find('=')))) vars.push_back(var);
        }
        for (const auto& [name, value] : env)
            if (value) vars.push_back(name + "=" + *value);
        std::vector<std::string> argv{ARCADE_BINARY_DIR "/arcade"};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            // The child leaves through _exit, not exit, so it neither runs the test program's exit
            // handlers nor flushes a second copy of its buffered output.
            if (::chdir(cwd.c_str()) != 0) ::_exit(120);
            redirect(out_, STDOUT_FILENO);
            redirect(err_, STDERR_FILENO);
            // These arrays point into the strings of argv and vars, so those vectors must not
            // change or go away before execve.
            std::vector<char*> a, v;
            for (auto& s : argv) a.push_back(s.data());
            for (auto& s : vars) v.push_back(s.data());
            a.push_back(nullptr);
            v.push_back(nullptr);
            ::execve(a[0], a.data(), v.data());
            ::_exit(121);
        }
    }
    // A test that stops at a failed ASSERT may leave its run going. This kills it and then waits,
    // so that no zombie process is left. Once wait has stored a status there is nothing to do.
    ~arcade_child() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    arcade_child(const arcade_child&) = delete;
    arcade_child& operator=(const arcade_child&) = delete;

    void signal(int s) const { ::kill(pid_, s); }
    // The exit status, or 256 + the signal that killed it; a run still going after a minute is killed.
    int wait() {
        // The status is kept because a process can be collected just once; later calls, the
        // destructor's included, get the stored value.
        if (status_) return *status_;
        int raw = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, so this polls 6000 times with
        // 10 ms between, which is one minute. On the last round the child is killed and collected
        // by a blocking waitpid, so raw is filled in either way.
        for (int i = 0; i < 6000 && ::waitpid(pid_, &raw, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (i == 5999) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &raw, 0);
            }
        }
        // The offset of 256 keeps the two endings apart, since an exit status is at most 255. A
        // run that handles SIGTERM and exits with 143 gives 143, while one killed by SIGTERM gives
        // 271.
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 256 + WTERMSIG(raw);
        return *status_;
    }
    // Reads the file afresh at each call, so the output of a run still going can be watched too.
    std::string out() const { return file_text(out_); }
    std::string err() const { return file_text(err_); }

private:
    // Called in the child between fork and execve, so that arcade inherits the file as its
    // standard output or error. An old file of that name is emptied first.
    static void redirect(const fs::path& file, int fd) {
        const int f = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(f, fd);
        ::close(f);
    }
    pid_t pid_ = -1;
    std::optional<int> status_;
    fs::path out_, err_;
};

// Lists folders as well as files, at every depth. Directory order is unspecified, so the result is
// sorted to let tests compare it with a fixed list.
std::vector<fs::path> everything_in(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::recursive_directory_iterator(folder)) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

class 无头运行 : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp());
        fs::create_directories(cwd());
        // The player's own save, which no headless run may read or replace.
        test_workbooks::write_text(玩家存档(), "the player's progress");
    }
    fs::path tmp() const { return root.path() / "tmp"; }
    fs::path cwd() const { return root.path() / "cwd"; }
    fs::path home() const { return root.path() / "home"; }
    fs::path 玩家存档() const { return home() / ".local/share/arcade/存档/游戏存档/游戏存档.save"; }
    // HOME points at the test's home and XDG_DATA_HOME is removed, so a run that fell back to the
    // player's folder would land on the save made in SetUp. Passing nothing for tmpdir removes
    // TMPDIR as well.
    std::map<std::string, std::optional<std::string>> 环境(std::optional<std::string> tmpdir) const {
        return {{"HOME", home().string()}, {"XDG_DATA_HOME", std::nullopt}, {"TMPDIR", std::move(tmpdir)}};
    }
    // Comparing the whole tree, and not just the save, also catches a file or folder added beside
    // it.
    void 玩家的文件夹原样() const {
        EXPECT_EQ(everything_in(home()),
                  (std::vector<fs::path>{home() / ".local", home() / ".local/share", home() / ".local/share/arcade",
                                         home() / ".local/share/arcade/存档", 玩家存档().parent_path(), 玩家存档()}));
        EXPECT_EQ(file_text(玩家存档()), "the player's progress");
    }
    // Waits until the run has made its scratch folder and its save folders in it.
    bool 已在游戏中() const {
        // Polls for up to 30 seconds, 3000 rounds of 10 ms. The scratch folder's name is not
        // known, so each entry of the temporary folder is tried. It must be empty before the run
        // starts, or an older run's folder would pass for this one's.
        for (int i = 0; i < 3000; ++i) {
            for (const auto& e : fs::directory_iterator(tmp()))
                if (fs::is_directory(e.path() / "存档" / "游戏存档")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    test_workbooks::temp_folder root;
};

TEST_F(无头运行, WithNoFolderForTemporaryFilesTheRunStopsAndLeavesThePlayersSaveAlone) {
    // One setting of TMPDIR and the reason the run must then give.
    struct 例 {
        const char* tmpdir;
        const char* 原因;
    };
    // The first folder exists but no folder can be made in it; the second does not exist. They
    // fail at different steps, so each has its own message.
    for (const 例& e : {例{"/proc", "cannot make a scratch data folder in /proc"},
                        例{"/no/such/folder", "no folder for temporary files"}}) {
        for (const char* 命令 : {"sim", "shot"}) {
            std::vector<std::string> args{命令, "--seconds", "70"};
            // The picture's path goes straight after the command: shot, the path, --seconds, 70.
            if (std::string(命令) == "shot") args.insert(args.begin() + 1, (cwd() / "a.png").string());
            arcade_child run(args, 环境(e.tmpdir), cwd());
            EXPECT_EQ(run.wait(), 1) << 命令 << " " << e.tmpdir << "\n" << run.err();
            EXPECT_NE(run.err().find(std::string("arcade ") + 命令 + ": " + e.原因), std::string::npos) << run.err();
            // The message must also name the flag that lets the user choose a folder.
            EXPECT_NE(run.err().find("--data-dir"), std::string::npos) << run.err();
            EXPECT_TRUE(run.out().empty()) << run.out();
            玩家的文件夹原样();
        }
    }
}

// Without both variables there is no place to derive the save folder from, and a relative path
// would end up in the working folder. The listing at the end therefore allows just the two files
// that hold the run's output.
TEST_F(无头运行, WithNeitherHomeNorXdgDataHomeTheGameRefusesInsteadOfSavingInTheWorkingFolder) {
    arcade_child run({"play"}, {{"HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}}, cwd());
    EXPECT_EQ(run.wait(), 1) << run.err();
    EXPECT_NE(run.err().find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos) << run.err();
    EXPECT_NE(run.err().find("--data-dir"), std::string::npos) << run.err();
    EXPECT_EQ(everything_in(cwd()), (std::vector<fs::path>{cwd() / "stderr", cwd() / "stdout"}));
}

// The missing home does not matter here because TMPDIR gives the run its scratch folder. That
// folder must be gone again once the run has ended.
TEST_F(无头运行, WithoutAHomeAHeadlessRunStillPlaysInItsScratchFolder) {
    arcade_child run({"sim", "--seconds", "2"}, {{"HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt},
                                                 {"TMPDIR", tmp().string()}},
                     cwd());
    EXPECT_EQ(run.wait(), 0) << run.err();
    EXPECT_EQ(nlohmann::json::parse(run.out())["game_seconds"], 2.0);
    EXPECT_TRUE(fs::is_empty(tmp()));
    EXPECT_EQ(everything_in(cwd()), (std::vector<fs::path>{cwd() / "stderr", cwd() / "stdout"}));
}

TEST_F(无头运行, ASignalEndsASimulationWithItsLineForTheTimePlayedAndNoScratchFolderLeft) {
    for (const int 信号 : {SIGINT, SIGTERM, SIGHUP}) {
        // So many game seconds that the run cannot finish by itself; the signal is what ends it.
        // The three signals share one temporary folder, so each run must leave it empty for the
        // next wait to be meaningful.
        arcade_child run({"sim", "--seconds", "100000000"}, 环境(tmp().string()), cwd());
        ASSERT_TRUE(已在游戏中());
        // The save folders appear early, so this gives the run some time to get on to playing.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        run.signal(信号);
        // The run must catch the signal, clean up and exit by itself: 143 for SIGTERM. Dying of it
        // would give 271 here.
        EXPECT_EQ(run.wait(), 128 + 信号) << run.err();
        const auto 结果 = nlohmann::json::parse(run.out());
        // A signal that comes while the game still loads ends it before the first frame.
        EXPECT_GE(结果["game_seconds"].get<double>(), 0.0);
        EXPECT_LT(结果["game_seconds"].get<double>(), 1e8);
        // The game steps at 60 frames a second, so the two figures must agree even when the run is
        // cut short: 2.5 seconds go with 150 frames. Rounding absorbs the error of the
        // floating-point product.
        EXPECT_EQ(结果["frames"].get<double>(), std::round(结果["game_seconds"].get<double>() * 60));
        EXPECT_TRUE(fs::is_empty(tmp())) << 信号;
        玩家的文件夹原样();
    }
}

// A shot takes its picture at the end of its game time, so a run stopped before that must leave no
// file at the picture's path, not even a partial one.
TEST_F(无头运行, ASignalEndsAShotWithoutAPictureAndNoScratchFolderLeft) {
    arcade_child run({"shot", (cwd() / "a.png").string(), "--seconds", "86000"}, 环境(tmp().string()), cwd());
    ASSERT_TRUE(已在游戏中());
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(), 128 + SIGTERM) << run.err();
    EXPECT_FALSE(fs::exists(cwd() / "a.png"));
    EXPECT_TRUE(fs::is_empty(tmp()));
    玩家的文件夹原样();
}

TEST_F(无头运行, WhenNothingCanBeSavedTheRunSaysSoInItsErrorLinesAndCount) {
    // A plain file stands where the data folder should be, so no folder can be made beneath it and
    // every save fails, whatever the rights of the user running the test.
    std::ofstream(cwd() / "a file") << "not a folder";
    arcade_child run({"sim", "--seconds", "61", "--data-dir", (cwd() / "a file").string()}, 环境(tmp().string()), cwd());
    // The exit status is not checked; the test is about what the run reports. The failure must
    // show in the log lines and in the JSON line's error count, with no line claiming a successful
    // save.
    run.wait();
    EXPECT_NE(run.err().find("[error] [存档管理] 保存游戏存档失败: "), std::string::npos) << run.err();
    EXPECT_GT(nlohmann::json::parse(run.out())["errors"].get<int>(), 0) << run.out();
    EXPECT_EQ(run.err().find("存档成功"), std::string::npos) << run.err();
}

}  // namespace

// A kill can land anywhere, the writing of a save included: every time, the next run loads the last save
// written (never a new game over the player's progress), the save is sound, and what an interrupted
// write leaves is removed by the next start instead of piling up.
TEST_F(无头运行, KillsAtAnyMomentLeaveASoundSaveThatTheNextRunLoads) {
    const fs::path 数据 = root.path() / "data";
    const fs::path 存档 = 数据 / "存档" / "游戏存档" / "游戏存档.save";
    // Whatever lies beside the save in its folder counts as a temporary file of a write, so this
    // needs no knowledge of how such files are named.
    const auto 临时文件 = [&] {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(存档.parent_path()))
            if (e.path() != 存档) found.push_back(e.path());
        return found;
    };
    const auto 运行 = [&](const std::string& seconds, int seed) {
        return std::vector<std::string>{"sim", "--data-dir", 数据.string(), "--seconds", seconds, "--autoplay",
                                        "--seed", std::to_string(seed), "--quiet"};
    };
    // Runs to its end undisturbed, so that a complete save exists before the first kill and each
    // later run has progress to load.
    arcade_child first(运行("120", 0), 环境(tmp().string()), cwd());
    ASSERT_EQ(first.wait(), 0) << first.err();
    // A fixed seed gives the same row of delays each time the test runs.
    std::mt19937 delays(7);
    std::vector<fs::path> 上次留下的;
    for (int kill = 1; kill <= 8; ++kill) {
        fs::remove(cwd() / "stderr");  // the last run's lines must not pass for this one's
        arcade_child run(运行("100000000", kill), 环境(tmp().string()), cwd());
        bool 已读取 = false;
        // Waits up to 3000 rounds of 2 ms for the log line that says the save was read. Killing
        // earlier would not show whether this start could load what the previous kill left.
        for (int i = 0; i < 3000 && !已读取; ++i) {
            已读取 = run.err().find("成功读取游戏存档") != std::string::npos;
            if (!已读取) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(已读取) << "kill " << kill << "\n" << run.err();
        for (const fs::path& 留下的 : 上次留下的)
            EXPECT_FALSE(fs::exists(留下的)) << "kill " << kill << ": the start removes what the last kill left";
        // Every other kill waits for a save to be under way: its temporary file is there.
        if (kill % 2 == 0) {
            // Looks without sleeping, since a temporary file may exist for just a moment. If none
            // is seen in all these rounds, the kill comes anyway.
            for (int i = 0; i < 200000 && 临时文件().empty(); ++i) {
            }
        } else {
            // Odd kills come 0 to 39 ms after loading, wherever the game happens to be.
            std::this_thread::sleep_for(std::chrono::milliseconds(delays() % 40));
        }
        // SIGKILL cannot be caught, so the run has no chance to clean up or finish its write.
        run.signal(SIGKILL);
        EXPECT_EQ(run.wait(), 256 + SIGKILL);
        EXPECT_EQ(run.err().find("成功创建新游戏存档"), std::string::npos) << run.err();
        // Remembered for the next round, which checks after its own start that these files are
        // gone. More than one would mean that leftovers pile up.
        上次留下的 = 临时文件();
        EXPECT_LE(上次留下的.size(), 1u) << "kill " << kill;
        // Asks the arcade's own checker, in a new process, whether the file left by the kill can
        // still be loaded.
        const arcade_run 检查 = run_arcade_process({"save", "check", 存档.string()});
        EXPECT_EQ(检查.status, 0) << "kill " << kill << "\n" << 检查.out << 检查.err;
    }
}
