// The progress of a long headless run on stderr: game time done out of the whole and an estimate of
// the time left, redrawn in place. It shows only on a terminal, and only once the run has taken a
// second, so short runs and logs piped to a file stay clean.
#pragma once
#include <chrono>
#include <string>

namespace arcade {

class progress_bar {
public:
    // Nothing is drawn when shown is false (--quiet) or stderr is no terminal.
    progress_bar(std::string command, double total_seconds, bool shown);
    ~progress_bar();  // clears the line it drew
    progress_bar(const progress_bar&) = delete;
    progress_bar& operator=(const progress_bar&) = delete;

    // Called with the game seconds done; cheap when nothing is due.
    void update(double done_seconds);

private:
    using clock = std::chrono::steady_clock;
    std::string command_;
    double total_ = 0;
    bool shown_ = false;
    bool drawn_ = false;
    clock::time_point start_;
    clock::time_point next_draw_;
};

}  // namespace arcade
