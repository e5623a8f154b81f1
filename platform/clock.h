// The local clock: the system's local time, or a fake one for tests and `arcade sim` that starts at a
// fixed instant and moves only when told to. Main thread only.
#pragma once
#include <cstdint>

#include "platform/date_time.h"

namespace engine::local_clock {

// The current local date and time (kind local).
date_time now();
// The current time in UTC (kind utc). The fake clock counts as a clock in UTC: both read the same.
date_time utc_now();
// Ticks of now(), the stamp that makes generated names unique.
std::int64_t now_ticks();

// A UTC instant as local wall time (kind local) and back (kind utc), with the offset in force at
// that instant. Under the fake clock local time is UTC, as now() and utc_now() read the same.
date_time to_local(date_time utc);
date_time to_utc(date_time local);

// From here on now() is `start` (taken as a local wall time) until advanced or switched back.
void use_fake(date_time start);
// Moves the fake clock forward; fractions of a tick add up over calls. Negative or
// non-finite amounts, and any call while the real clock is in use, are ignored with a warning.
void advance(double seconds);
void use_real();
bool is_fake();

// Fakes the clock for the life of a test and restores the real one after.
class fake_scope {
public:
    explicit fake_scope(date_time start) { use_fake(start); }
    ~fake_scope() { use_real(); }
    fake_scope(const fake_scope&) = delete;
    fake_scope& operator=(const fake_scope&) = delete;
};

}  // namespace engine::local_clock
