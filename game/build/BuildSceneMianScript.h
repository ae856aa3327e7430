#pragma once
// The script on the root of a build scene. The root's children are the place's groups in the
// order of their group keys (child k is group k); under a group, every name of an item's
// upgradeName is a part of that item, and the group's first child is where its build button
// floats. The script shows exactly the parts the build data marks as built, drops a part that
// has just been built into place with the build sound, plays the place's intro on the first
// visit, and tells the build panel when to rebuild its buttons.
//
// The two places differ only in their first frame: which place the build data shows, and
// which look flag says the place has been seen.
#include <any>
#include <memory>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Transient.h"

namespace engine { struct AnimatorController; }

namespace game {

class BuildDataModel;

class BuildSceneMianScript : public engine::Component {
public:
    // Before the intro starts, and how a part that has just been built comes down.
    static constexpr float kIntroDelay = 1.5f;
    static constexpr float kDropHeight = 1;
    static constexpr float kDropDelay = 0.5f;
    static constexpr float kDropSeconds = 0.3f;

    std::shared_ptr<const engine::AnimatorController> animatorController;  // the place's intro
    BuildDataModel* buildData = nullptr;
    float aniTimeNum = 4.3f;  // seconds of the intro

    // `value` true on the first visit: the intro plays before the panel and the parts come.
    void FirstLoad(bool value);
    // Shows and hides the parts from the build data and asks the panel for its buttons.
    void RefreshBuildScene();
    // Bus listener: a BuildButtonItem::BuildIndex that has just been built.
    void RefreshBuildScene(const std::any& obj);
    bool isIntroPlaying() const { return intro_.value.IsActive(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Transient<engine::Sequence> intro_;
};

}  // namespace game
