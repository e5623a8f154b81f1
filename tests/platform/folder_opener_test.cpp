// Opening a folder: the path reaches xdg-open as one argument, never through a shell, and a missing
// folder or opener is reported.
#include "platform/folder_opener.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/workbook_maker.h"

namespace {

namespace fs = std::filesystem;

// PATH holds only a stand-in xdg-open that writes its arguments, one a line, to a file.
class 打开文件夹 : public ::testing::Test {
protected:
    void SetUp() override {
        原PATH = std::getenv("PATH") ? std::getenv("PATH") : "";
        const fs::path 脚本 = 工具.path() / "xdg-open";
        std::ofstream(脚本) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << 记录().string()
                            << ".tmp' && mv '" << 记录().string() << ".tmp' '" << 记录().string() << "'\n";
        chmod(脚本.c_str(), 0755);
        setenv("PATH", (工具.path().string() + ":/bin:/usr/bin").c_str(), 1);
    }
    void TearDown() override { setenv("PATH", 原PATH.c_str(), 1); }
    fs::path 记录() const { return 工具.path() / "args.txt"; }
    // The stand-in runs on its own; give it a moment.
    std::string 等记录() const {
        for (int i = 0; i < 200 && !fs::exists(记录()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(记录());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string 原PATH;
    test_workbooks::temp_folder 工具;
    test_workbooks::temp_folder 目标;
};

}  // namespace

TEST_F(打开文件夹, TheFolderIsOneArgumentEvenWithSpacesAndQuotes) {
    const fs::path 文件夹 = 目标.path() / "我的 存档; echo 'x'";
    fs::create_directories(文件夹);
    std::string 错误;
    ASSERT_TRUE(engine::open_folder(文件夹, 错误)) << 错误;
    EXPECT_EQ(等记录(), 文件夹.string() + "\n");
}

TEST_F(打开文件夹, AMissingFolderOrOpenerIsReported) {
    std::string 错误;
    EXPECT_FALSE(engine::open_folder(目标.path() / "没有", 错误));
    EXPECT_NE(错误.find("no such folder"), std::string::npos) << 错误;
    EXPECT_FALSE(fs::exists(记录()));
    setenv("PATH", 目标.path().c_str(), 1);
    EXPECT_FALSE(engine::open_folder(目标.path(), 错误));
    EXPECT_NE(错误.find("cannot start xdg-open: "), std::string::npos) << 错误;
}
