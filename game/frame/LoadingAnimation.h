#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// "加载中" with zero to three dots, one more every 0.4 s.
class LoadingAnimation : public engine::Component {
public:
    COMPONENT_CLONE(LoadingAnimation)
    engine::Ref<engine::Text> LoadingText;
    int index = 0;
    std::array<std::string, 4> loading{"加载中", "加载中.", "加载中..", "加载中..."};

protected:
    void Start() override;

private:
    engine::Routine Cycle();
    void Show();
};

}  // namespace game
