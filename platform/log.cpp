// Log sinks: stderr, a file, and any live captures.
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

namespace engine {
namespace {

// Hands each line to the live captures, to stderr and to an optional file, all under one mutex.
// Lines for stderr gather in pending and go out at once, or when the last log_batch ends, while
// captures and the file get theirs immediately. The mutex is not recursive, so code running under
// it must not log.
struct log_state {
    std::mutex mutex;
    log_level minimum = log_level::info;
    std::ofstream file;
    std::size_t errors = 0;
    // Not owned: each capture adds itself when built and removes itself when destroyed.
    std::vector<log_capture*> captures;
    std::string status_line;
    int batches = 0;      // log_batch objects alive
    std::string pending;  // lines for stderr gathered while a batch lives
    ~log_state();         // an exit in the middle of a frame still writes its lines
};

log_state& state() {
    static log_state s;
    return s;
}

const char* prefix(log_level level) {
    switch (level) {
        case log_level::info: return "[info] ";
        case log_level::warning: return "[warning] ";
        case log_level::error: return "[error] ";
    }
    return "";
}

// The gathered lines go above the status line, which is drawn again below them.
void flush_pending(log_state& s) {
    if (s.pending.empty()) return;
    // The escape returns to the first column and erases the status line, so that a shorter log
    // line leaves none of it behind.
    std::fprintf(stderr, "%s%.*s%s", s.status_line.empty() ? "" : "\r\033[K", static_cast<int>(s.pending.size()),
                 s.pending.data(), s.status_line.c_str());
    s.pending.clear();
}

log_state::~log_state() { flush_pending(*this); }

}  // namespace

void log_write(log_level level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Counted before filtering, so errors kept off stderr by a capture are included.
    if (level == log_level::error) ++s.errors;
    // Without captures lines go to stderr; with some, only if at least one of them echoes.
    bool echo = s.captures.empty();
    for (auto* capture : s.captures) {
        capture->lines_.push_back({level, std::string(text)});
        echo = echo || capture->echo_;
    }
    // The minimum level applies to stderr alone; captures and the file receive lower levels as
    // well.
    if (echo && level >= s.minimum) {
        s.pending += prefix(level);
        s.pending += text;
        s.pending += '\n';
        // A warning or error does not wait for the batch to end, and it takes the earlier gathered
        // lines with it, so the order holds.
        if (s.batches == 0 || level >= log_level::warning) flush_pending(s);
    }
    if (s.file.is_open()) {
        s.file << prefix(level) << text << '\n';
        // Flushed per line, so the file is up to date if the process dies.
        s.file.flush();
    }
}

void log_info(std::string_view text) { log_write(log_level::info, text); }
void log_warning(std::string_view text) { log_write(log_level::warning, text); }
void log_error(std::string_view text) { log_write(log_level::error, text); }

void show_status_line(std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Gathered lines go out while the old status line is still recorded, since that is what has to
    // be erased.
    flush_pending(s);
    s.status_line = text;
    // The new text overwrites the old and the rest of the line is then erased, so "done" after
    // "loading" leaves no "ing".
    std::fprintf(stderr, "\r%s\033[K", s.status_line.c_str());
    std::fflush(stderr);
}

void set_log_level(log_level minimum) {
    std::lock_guard lock(state().mutex);
    state().minimum = minimum;
}

// Names match exactly, in lower case; for others out is left untouched.
bool parse_log_level(std::string_view name, log_level& out) {
    if (name == "info") out = log_level::info;
    else if (name == "warning") out = log_level::warning;
    else if (name == "error") out = log_level::error;
    else return false;
    return true;
}

void set_log_file(const std::filesystem::path& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // An open stream refuses a second open, so the old file is closed first. An empty path just
    // stops logging to a file.
    s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

std::size_t log_error_count() {
    std::lock_guard lock(state().mutex);
    return state().errors;
}

log_batch::log_batch() {
    std::lock_guard lock(state().mutex);
    ++state().batches;
}

log_batch::~log_batch() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Batches may nest or overlap; only the last one to end writes the gathered lines.
    if (--s.batches == 0) flush_pending(s);
}

log_capture::log_capture() {
    std::lock_guard lock(state().mutex);
    state().captures.push_back(this);
}

log_capture::~log_capture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

// The level must match exactly and the text may be any part of the line, so asking for a warning
// does not find an error with the same words.
bool log_capture::contains(log_level level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const log_line& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}

std::size_t log_capture::count(log_level level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const log_line& l) { return l.level == level; }));
}

}  // namespace engine
