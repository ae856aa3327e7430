#pragma once
#include "engine/core/Component.h"

namespace game {

// Base of a scene's controller: registers itself as the current one when created and hears
// when its scene is left.
class LevelBase : public engine::Component {
public:
    virtual void OnLeave() {}

protected:
    void Awake() override;
};

}  // namespace game
