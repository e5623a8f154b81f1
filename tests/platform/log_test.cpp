// Log capture: lines are recorded with their level and errors are counted; the status line stays below the
// lines on stderr.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

namespace {

// What the calls print on stderr.
template <class F>
std::string stderr_of(F&& calls) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("arcade_log_" + std::to_string(::getpid()) + ".err");
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    std::FILE* out = std::fopen(file.c_str(), "w");
    ::dup2(::fileno(out), STDERR_FILENO);
    calls();
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    std::fclose(out);
    std::ifstream in(file);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(file);
    return text;
}

}  // namespace

// A progress bar at the foot of the terminal: a log line clears it, prints, and puts it back below.
TEST(Log, LinesPrintAboveTheStatusLine) {
    const std::string printed = stderr_of([] {
        engine::show_status_line("bar 1");
        engine::log_warning("警告");
        engine::show_status_line("");
        engine::log_warning("之后");
    });
    EXPECT_EQ(printed, "\rbar 1\033[K\r\033[K[warning] 警告\nbar 1\r\033[K[warning] 之后\n");
}

namespace {

// What stderr holds so far, read back from the file it was sent to.
std::string written_so_far() {
    std::ifstream in("/proc/self/fd/2");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A batch gathers its lines and writes them when the outermost one ends; a warning goes at once with
// those before it; outside a batch every line is written as it comes.
TEST(Log, LinesOfABatchAreWrittenTogetherWhenItEndsAndAWarningAtOnce) {
    std::vector<std::string> seen;
    const std::string printed = stderr_of([&] {
        {
            const engine::log_batch outer;
            engine::log_info("一");
            {
                const engine::log_batch inner;
                engine::log_info("二");
            }
            seen.push_back(written_so_far());
            engine::log_warning("三");
            seen.push_back(written_so_far());
            engine::log_info("四");
            seen.push_back(written_so_far());
        }
        seen.push_back(written_so_far());
        engine::log_info("五");
    });
    const std::string up_to_3 = "[info] 一\n[info] 二\n[warning] 三\n";
    EXPECT_EQ(seen, (std::vector<std::string>{"", up_to_3, up_to_3, up_to_3 + "[info] 四\n"}));
    EXPECT_EQ(printed, up_to_3 + "[info] 四\n[info] 五\n");
}
