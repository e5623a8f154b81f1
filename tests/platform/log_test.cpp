// Log capture: lines are recorded with their level and errors are counted.
#include <gtest/gtest.h>

#include "platform/log.h"

TEST(Log, CaptureRecordsLevelsAndCountsErrors) {
    engine::log_capture capture;
    const auto errors_before = engine::log_error_count();
    engine::log_info("一");
    engine::log_warning("二");
    engine::log_error("三");
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_TRUE(capture.contains(engine::log_level::warning, "二"));
    EXPECT_FALSE(capture.contains(engine::log_level::error, "二"));
    EXPECT_EQ(capture.count(engine::log_level::error), 1u);
    EXPECT_EQ(engine::log_error_count(), errors_before + 1);
}

TEST(Log, ParseLevelRejectsUnknownNames) {
    engine::log_level level{};
    EXPECT_TRUE(engine::parse_log_level("warning", level));
    EXPECT_EQ(level, engine::log_level::warning);
    EXPECT_FALSE(engine::parse_log_level("loud", level));
}
