#pragma once
// The cloud curtain over scene changes. "聚拢" gathers the clouds over the screen and calls
// AnimatorOpenPanel_ once it is covered; "散开" parts them and calls AnimatorCloasPanel_.
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine { class Animator; }

namespace game {

class SceneLoadingPanel : public engine::Component {
public:
    COMPONENT_CLONE(SceneLoadingPanel)
    engine::Ref<engine::Animator> animator;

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
