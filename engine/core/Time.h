#pragma once
// Frame time of the running engine. Scaled time stops at timeScale 0; unscaled time goes on.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();          // fixedDeltaTime inside FixedUpdate
    static float unscaledDeltaTime();
    static float time();               // scaled seconds since start
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedDeltaTime();
    static float realtimeSinceStartup();  // wall clock
    static std::int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

class Random {
public:
    static void InitState(std::uint32_t seed);
    // [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
};

}  // namespace engine
