// The process's age comes from the kernel's start record, so it is never negative and grows with time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/process_age.h"

TEST(process_age, IsPositiveAndGrowsWithWallTime) {
    const auto first = engine::process_age_ms();
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(*first, 0.0);
    EXPECT_LT(*first, 24 * 3600 * 1000.0) << "a test process is not a day old";
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto second = engine::process_age_ms();
    ASSERT_TRUE(second.has_value());
    EXPECT_GE(*second - *first, 25.0);
}
