// The quit request flag.
#include <gtest/gtest.h>

#include "platform/application.h"

// Requests quitting twice and clears once, to show that requests do not add up; the first clear
// removes any earlier request.
TEST(Application, QuitRequestIsSetAndCleared) {
    engine::clear_quit_request();
    EXPECT_FALSE(engine::quit_requested());
    engine::request_quit();
    engine::request_quit();
    EXPECT_TRUE(engine::quit_requested());
    engine::clear_quit_request();
    EXPECT_FALSE(engine::quit_requested());
}
