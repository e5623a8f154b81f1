// Which links may reach the browser, and that a run without a browser declines them.
#include "platform/link_opener.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace {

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
    engine::allow_opening_links(false);
    EXPECT_FALSE(engine::open_link("https://example.com/arcade/group"));
    EXPECT_TRUE(日志.contains(engine::log_level::info, "没有可用的浏览器，不打开链接: https://example.com/arcade/group"));
    EXPECT_FALSE(engine::open_link("file:///etc/passwd"));
    EXPECT_TRUE(日志.contains(engine::log_level::warning, "只打开 http 或 https 链接，已拒绝: file:///etc/passwd"));
}

}  // namespace
