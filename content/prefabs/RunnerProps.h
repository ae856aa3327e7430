#pragma once
// What the runner's own scenes bring onto the road: the woman of the lust door ("ElseFolder/nv")
// and the heart over the kiss ("FX/Heart_FX"), and the runner's glow and sparkle effects, built
// into the level scene.
#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine

namespace content {

void RegisterRunnerProps(engine::Engine& engine);

// The runner's appearance effects: a burst when an angel or devil item appears, and a steady
// glow at the very top or bottom of the fraction. Built stopped and hidden under `parent`.
enum class RunnerEffect { AngelBurst, DevilBurst, AngelGlow, DevilGlow };
engine::GameObject* BuildRunnerEffect(RunnerEffect kind, engine::Transform* parent);

}  // namespace content
