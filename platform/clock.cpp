// The real local clock through std::chrono and localtime_r, and the fake one.
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>

#include "platform/log.h"

namespace engine::local_clock {
namespace {

// The fake time is the start plus the seconds advanced so far, rounded to a tick only when read, so
// many small steps (1/60 s frames) add up without drift.
struct fake_state {
    std::int64_t start_ticks = 0;
    double elapsed_seconds = 0;

    std::int64_t ticks() const {
        const double elapsed = std::min(elapsed_seconds * static_cast<double>(date_time::ticks_per_second),
                                        static_cast<double>(date_time::max_ticks));
        return (date_time(start_ticks) + tick_duration(std::llround(elapsed))).ticks();
    }
};

std::optional<fake_state>& fake() {
    static std::optional<fake_state> state;
    return state;
}

// System time as ticks since 0001-01-01 in UTC.
std::int64_t system_utc_ticks() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return date_time::unix_epoch_ticks + std::chrono::duration_cast<tick_duration>(since_epoch).count();
}

std::int64_t local_ticks_of(std::int64_t utc_ticks) {
    const std::int64_t unix_seconds = (utc_ticks - date_time::unix_epoch_ticks) / date_time::ticks_per_second;
    const std::time_t seconds = static_cast<std::time_t>(unix_seconds);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return utc_ticks;
    return utc_ticks + std::int64_t{local.tm_gmtoff} * date_time::ticks_per_second;
}

}  // namespace

date_time now() {
    if (fake()) return date_time(fake()->ticks(), date_kind::local);
    return date_time(local_ticks_of(system_utc_ticks()), date_kind::local);
}

date_time utc_now() {
    if (fake()) return date_time(fake()->ticks(), date_kind::utc);
    return date_time(system_utc_ticks(), date_kind::utc);
}

std::int64_t now_ticks() { return now().ticks(); }

date_time to_local(date_time utc) {
    if (fake()) return utc.with_kind(date_kind::local);
    return date_time(local_ticks_of(utc.ticks()), date_kind::local);
}

// The offset is looked up at the guessed instant and once more at the corrected one, which settles
// it also next to a daylight-saving change.
date_time to_utc(date_time local) {
    if (fake()) return local.with_kind(date_kind::utc);
    const std::int64_t guess = local.ticks() - (local_ticks_of(local.ticks()) - local.ticks());
    const std::int64_t offset = local_ticks_of(guess) - guess;
    return date_time(local.ticks() - offset, date_kind::utc);
}

void use_fake(date_time start) { fake() = fake_state{start.ticks(), 0}; }

void advance(double seconds) {
    if (!fake()) {
        log_warning("local_clock::advance on the real clock is ignored");
        return;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        log_warning("local_clock::advance ignores " + std::to_string(seconds) + " seconds");
        return;
    }
    fake()->elapsed_seconds += seconds;
}

void use_real() { fake().reset(); }

bool is_fake() { return fake().has_value(); }

}  // namespace engine::local_clock
