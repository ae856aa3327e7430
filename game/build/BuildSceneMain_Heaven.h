#pragma once
#include "engine/core/Component.h"
#include "game/build/BuildSceneMianScript.h"

namespace engine { struct AnimatorController; }

namespace game {

// Heaven's place: its first frame points the build data at Heaven, plays the intro on the
// first visit and sets the look flag that says Heaven has been seen.
class BuildSceneMain_Heaven : public BuildSceneMianScript {
public:
    COMPONENT_CLONE(BuildSceneMain_Heaven)

protected:
    void Start() override;
};

}  // namespace game
