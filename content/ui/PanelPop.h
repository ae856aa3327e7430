#pragma once
// How the run's offer panels and the level win panel come and go: the card springs up from a
// little smaller and fades in on "Show", and shrinks and fades on "Hide". The panel plays the
// state on its animator; PanelPopView poses the card from it every frame.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Animator.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace content::ui {

inline constexpr float kPopShowSeconds = 0.35f, kPopHideSeconds = 0.2f;

// "Idle" (the card at rest), "Show" and "Hide"; both go back to "Idle" at their end.
std::shared_ptr<const engine::AnimatorController> PanelPopController();

struct PopPose {
    float scale = 1;
    float alpha = 1;
};
PopPose PanelPopPose(std::string_view state, float normalizedTime);

class PanelPopView : public engine::Component {
public:
    COMPONENT_CLONE(PanelPopView)
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CanvasGroup> group;

protected:
    void LateUpdate() override;
};

// Makes `card` pop: adds the animator, the canvas group and the view, and returns the animator
// for the panel to play.
engine::Animator* MakePop(engine::GameObject& card);

}  // namespace content::ui
