#pragma once
// The road's triggers react to the runner alone: the one object the level scene tags "Player".
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

inline constexpr const char* kRunnerTag = "Player";

inline bool IsRunner(const engine::Collider& other) { return other.gameObject().CompareTag(kRunnerTag); }

}  // namespace game
