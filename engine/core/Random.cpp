#include <cmath>
#include <random>

#include "engine/core/Time.h"

namespace engine {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(12345);
    return generator;
}
// Our own mapping from raw bits, so a seed gives the same draws with every standard library.
double Unit53() {
    auto& g = Generator();
    std::uint64_t hi = g() >> 5, lo = g() >> 6;  // 27 + 26 bits
    return (static_cast<double>(hi) * 67108864.0 + static_cast<double>(lo)) / 9007199254740992.0;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    auto pick = static_cast<std::uint64_t>(Unit53() * static_cast<double>(span));
    if (pick >= span) pick = span - 1;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 32 random bits over 2^32 - 1: both ends can come up.
    double t = static_cast<double>(Generator()()) / 4294967295.0;
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
