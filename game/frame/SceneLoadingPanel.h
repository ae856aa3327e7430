#pragma once
// The cloud curtain over scene changes. "聚拢" gathers the clouds over the screen and calls
// AnimatorOpenPanel_ once it is covered; "散开" parts them and calls AnimatorCloasPanel_.
// A scene change runs on real time from start to end, so pausing the game (the exit dialog
// sets the time scale to 0) never leaves it stuck behind the clouds.
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine { class Animator; }

namespace game {

class SceneLoadingPanel : public engine::Component {
public:
    COMPONENT_CLONE(SceneLoadingPanel)
    engine::Ref<engine::Animator> animator;
    static constexpr float kHoldSeconds = 0.25f;  // covered, before the loading screen loads

    void OpenPanel();
    void CloasPanel();
    void AnimatorOpenPanel_();
    void AnimatorCloasPanel_();

protected:
    void Awake() override;

private:
    engine::Routine WaitThenLoad();
    void HookEvents();
    bool hooked_ = false;
};

}  // namespace game
