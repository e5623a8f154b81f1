// How long this process has been running, from the kernel's record of its start (so the time spent
// loading the program and its libraries counts too).
#pragma once
#include <optional>

namespace engine {

// Milliseconds since the process started (the kernel counts in ticks, 10 ms on most systems); none
// where the system does not say.
std::optional<double> process_age_ms();

}  // namespace engine
