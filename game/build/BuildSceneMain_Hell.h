#pragma once
#include "engine/core/Component.h"
#include "game/build/BuildSceneMianScript.h"

namespace engine { struct AnimatorController; }

namespace game {

// Hell's place: its first frame points the build data at Hell, plays the intro on the
// first visit and sets the look flag that says Hell has been seen.
class BuildSceneMain_Hell : public BuildSceneMianScript {
public:
    COMPONENT_CLONE(BuildSceneMain_Hell)

protected:
    void Start() override;
};

}  // namespace game
