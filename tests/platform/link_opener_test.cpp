// Which links may reach the browser, and that a run without a browser declines them.
#include "platform/link_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backend.h"
#include "platform/log.h"
#include "support/workbook_maker.h"

namespace {

// Follows a link from the filter to the browser. is_web_link is first checked alone against a
// table, then engine::open_link is tried without a browser, and last with a backend that hands
// links to open_in_browser. For that last part the fixture makes its backend current and points
// PATH at a folder whose only program is a script named xdg-open. The script runs on its own and
// leaves its arguments in a file, which the test waits for and reads back.
TEST(链接, OnlyPlainHttpAndHttpsLinksQualify) {
    struct 情形 {
        const char* 链接;
        bool 可以;
    };
    const 情形 表[] = {
        {"https://example.com/arcade/group", true},
        {"http://example.com", true},
        {"https://qm.example.com/q/AbC123?x=1&y=2", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"--help", false},
        {"", false},
        {"HTTPS://EXAMPLE.COM", false},
    };
    for (const 情形& c : 表) EXPECT_EQ(engine::is_web_link(c.链接), c.可以) << c.链接;
}

TEST(链接, WithoutABrowserALinkIsLoggedAndDeclined) {
    engine::log_capture 日志;
    // Both refusals in this test return false, so only the log tells them apart: a valid link
    // without a browser is information, a wrong scheme is a warning.
    EXPECT_FALSE(engine::open_link("https://example.com/arcade/group"));
    EXPECT_TRUE(日志.contains(engine::log_level::info, "没有可用的浏览器，不打开链接: https://example.com/arcade/group"));
    EXPECT_FALSE(engine::open_link("file:///etc/passwd"));
    EXPECT_TRUE(日志.contains(engine::log_level::warning, "只打开 http 或 https 链接，已拒绝: file:///etc/passwd"));
}

}  // namespace

namespace {

// A backend with a browser, as the window has.
struct 有浏览器的后端 final : engine::backend {
    有浏览器的后端() : engine::backend(std::make_unique<engine::fixed_step_clock>(1.0f / 60)) {}
    const char* name() const override { return "有浏览器"; }
    bool poll_input(engine::world&) override { return true; }
    void present(engine::world&) override {}
    // The launch result is passed on, so a browser that cannot be started shows up as false from
    // engine::open_link.
    bool open_link(const std::string& link) override { return engine::open_in_browser(link); }
};

// A stand-in xdg-open that writes the arguments it was given, one a line.
class 假浏览器 : public testing::Test {
protected:
    test_workbooks::temp_folder 目录;
    std::string 旧路径;
    有浏览器的后端 后端;
    // Declared after the backend it refers to, so it is destroyed first and the current backend is
    // not left pointing at a dead object.
    engine::current_backend_scope 当前{后端};
    void SetUp() override {
        const char* 路径 = std::getenv("PATH");
        旧路径 = 路径 ? 路径 : "";
        const auto 程序 = 目录.path() / "xdg-open";
        // Quoting "$@" keeps each argument whole, so one line in the file means one argument. The
        // file is named after the script itself and lands beside it.
        test_workbooks::write_text(程序, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
        std::filesystem::permissions(程序, std::filesystem::perms::owner_all);
        ::setenv("PATH", 目录.path().c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", 旧路径.c_str(), 1); }
    // The launcher runs on its own; give it a moment to write.
    std::string 收到的参数() {
        const auto 文件 = 目录.path() / "xdg-open.args";
        // Waits at most 200 times 10 ms, two seconds. The shell creates the file before it writes
        // to it, hence the further short pause below.
        for (int i = 0; i < 200 && !std::filesystem::exists(文件); ++i) ::usleep(10'000);
        ::usleep(20'000);
        std::ifstream 输入(文件);
        return {std::istreambuf_iterator<char>(输入), std::istreambuf_iterator<char>()};
    }
};

TEST_F(假浏览器, TheLinkIsHandedOverAsOneArgumentNoShellReadsIt) {
    // The substitutions, the semicolon and the pipe would all be acted on by a shell; the link
    // must arrive unchanged.
    const std::string 链接 = "https://example.com/q?a=$(touch%20pwned)&b=`id`;c|d";
    EXPECT_TRUE(engine::open_link(链接));
    EXPECT_EQ(收到的参数(), 链接 + "\n");
    EXPECT_FALSE(std::filesystem::exists(目录.path() / "pwned"));
}

TEST_F(假浏览器, WithoutXdgOpenTheLinkIsNotOpened) {
    // The script's folder is all that PATH holds, so without it no xdg-open can be found.
    std::filesystem::remove(目录.path() / "xdg-open");
    engine::log_capture 日志;
    EXPECT_FALSE(engine::open_link("https://example.com"));
    EXPECT_TRUE(日志.contains(engine::log_level::error, "无法打开链接: cannot start xdg-open: No such file or directory"));
}

}  // namespace
