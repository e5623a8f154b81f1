// The shared generator. Draws are built from raw 32-bit outputs by our own unbiased mapping, not by
// the standard distributions, whose results differ between standard libraries.
#include "platform/random.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 g;
    return g;
}

std::uint64_t next_64() {
    auto& g = generator();
    const std::uint64_t high = g();
    return (high << 32) | g();
}

// Lemire's multiply-and-reject: uniform over [0, width) for width >= 1.
std::uint64_t below(std::uint64_t width) {
    unsigned __int128 product = static_cast<unsigned __int128>(next_64()) * width;
    auto low = static_cast<std::uint64_t>(product);
    if (low < width) {
        const std::uint64_t threshold = (0 - width) % width;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(next_64()) * width;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

constexpr std::int64_t unit_steps = std::int64_t{1} << 24;

}  // namespace

void seed_random(std::uint32_t seed) { generator().seed(seed); }

std::int64_t random_int(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo) return lo;
    const auto width = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + below(width));
}

float random_float(float lo, float hi) {
    const float t = static_cast<float>(random_int(0, unit_steps + 1)) / static_cast<float>(unit_steps);
    // The weighted sum is exact at t = 0 and t = 1 and never overflows; rounding in between is clamped.
    const float value = (1.0f - t) * lo + t * hi;
    return std::clamp(value, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace engine
