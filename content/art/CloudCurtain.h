#pragma once
#include <memory>

#include "engine/render/Animator.h"

namespace content {

// The curtain's clips: "聚拢" closes the clouds and reports when the screen is covered,
// "散开" parts them and reports when it is clear. "Idle" is the hidden resting state.
inline constexpr float kCurtainCloseSeconds = 0.6f;
inline constexpr float kCurtainOpenSeconds = 0.6f;

std::shared_ptr<const engine::AnimatorController> CloudCurtainController();

}  // namespace content
