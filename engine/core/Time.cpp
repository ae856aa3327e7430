/*
 * Answers time questions from the clock of the running World and keeps no time of its own, so
 * reading a value throws std::logic_error when no engine runs.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/World.h"

namespace engine {
namespace {
World::Clock& Clock() { return World::Get().clock(); }
}  // namespace

float Time::deltaTime() {
    auto& c = Clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
// The clock counts in double and is narrowed only here; over a long run the float loses fine steps
// that timeAsDouble keeps.
float Time::time() { return static_cast<float>(Clock().time); }
double Time::timeAsDouble() { return Clock().time; }
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
double Time::unscaledTimeAsDouble() { return Clock().unscaledTime; }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
float Time::realtimeSinceStartup() {
    auto d = std::chrono::steady_clock::now() - Clock().startWall;
    return std::chrono::duration<float>(d).count();
}
std::int64_t Time::frameCount() { return Clock().frameCount; }
float Time::timeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) {
    // The negated comparison also rejects NaN, which compares false with everything; isfinite then
    // rejects infinity.
    if (!(scale >= 0) || !std::isfinite(scale)) throw std::invalid_argument("time scale must be 0 or more");
    Clock().timeScale = scale;
}

}  // namespace engine
