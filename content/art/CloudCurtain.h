#pragma once
// The cloud curtain over scene changes: its animator clips and what they show. Clouds slide in
// from both sides during "聚拢" until the screen is covered, stay while the next scene loads
// behind them, and slide back out during "散开".
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Animator.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace content {

// The curtain's clips: "聚拢" closes the clouds and reports when the screen is covered,
// "散开" parts them and reports when it is clear. "Idle" is the hidden resting state.
inline constexpr float kCurtainCloseSeconds = 0.6f;
inline constexpr float kCurtainOpenSeconds = 0.6f;

std::shared_ptr<const engine::AnimatorController> CloudCurtainController();

// One cloud of the curtain: the part of the screen it covers when closed (anchors, as
// fractions of the screen), the side it comes from (−1 left, +1 right), how late it starts
// (a fraction of the clip) and which cloud picture it shows.
struct CurtainCloud {
    engine::Vec2 anchorMin, anchorMax;
    float side;
    float delay;
    int sprite;
};
const std::vector<CurtainCloud>& CurtainLayout();

// How closed one cloud is (0 away off screen .. 1 in place) in `state` at `normalizedTime`.
float CurtainCloudClosed(std::string_view state, float normalizedTime, float delay);

// Slides the curtain's clouds by its animator's state, each LateUpdate.
class CloudCurtainView : public engine::Component {
public:
    COMPONENT_CLONE(CloudCurtainView)
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::RectTransform>> clouds;  // in CurtainLayout order
    engine::Ref<engine::Image> veil;  // a flat backing that closes the last seams once all are in

    // Places the clouds for the animator's state now.
    void Refresh();

protected:
    void LateUpdate() override { Refresh(); }
};

// Builds the clouds and the veil under `panel` (a full-screen UI rect) and the view that moves
// them; the clouds start away off screen.
CloudCurtainView* BuildCurtainClouds(engine::Transform& panel, engine::Animator& animator);

}  // namespace content
