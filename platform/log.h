// The log: info / warning / error lines to stderr and an optional file; tests capture them.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class log_level { info = 0, warning = 1, error = 2 };

struct log_line {
    log_level level;
    std::string text;
};

void log_info(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);
void log_write(log_level level, std::string_view text);

// Lines below this level are not printed to stderr (they are still captured and counted).
void set_log_level(log_level minimum);
// A line that stays at the foot of stderr (a progress bar): log lines print above it. Shown again
// with new text, cleared with an empty one.
void show_status_line(std::string_view text);
// Parses "info", "warning" or "error"; false for anything else.
bool parse_log_level(std::string_view name, log_level& out);
// Also appends every line to this file (empty path: no file).
void set_log_file(const std::filesystem::path& path);
// Error lines written since the process started.
std::size_t log_error_count();

// While one lives, lines bound for stderr are gathered and written together when the last one ends
// (a frame's lines leave in one write); a warning or an error is written at once with those before it.
class log_batch {
public:
    log_batch();
    ~log_batch();
    log_batch(const log_batch&) = delete;
    log_batch& operator=(const log_batch&) = delete;
};

// Collects every line written while it lives; nested captures each see all lines.
class log_capture {
public:
    log_capture();
    ~log_capture();
    log_capture(const log_capture&) = delete;
    log_capture& operator=(const log_capture&) = delete;

    const std::vector<log_line>& lines() const { return lines_; }
    bool contains(log_level level, std::string_view text) const;
    std::size_t count(log_level level) const;
    void clear() { lines_.clear(); }
    // Captured lines are printed to stderr only when this is set (tests stay quiet by default).
    void set_echo(bool echo) { echo_ = echo; }

private:
    friend void log_write(log_level, std::string_view);
    std::vector<log_line> lines_;
    bool echo_ = false;
};

}  // namespace engine
