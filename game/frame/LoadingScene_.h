#pragma once
#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// The first scene: hands over to the start-up scene at once.
class LoadingScene_ : public engine::Component {
public:
    COMPONENT_CLONE(LoadingScene_)

protected:
    void Start() override;
};

}  // namespace game
