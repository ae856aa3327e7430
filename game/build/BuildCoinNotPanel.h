#pragma once
// The pop-up of a build scene when the coins do not cover a price: it names the coin that is
// short, says how to earn more, and sends the player back to the levels (or just closes).
#include "engine/core/GameObject.h"
#include "game/frame/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class BuildCoinNotPanel : public UIBase {
public:
    COMPONENT_CLONE(BuildCoinNotPanel)

    engine::Ref<engine::Button> goGameSceneButton;
    engine::Ref<engine::Button> closeButton;  // may be missing from a layout
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> wenan;  // the advice line
    engine::Ref<engine::GameObject> A_Image, D_Image;

    void Init() override;
    void Show() override;
    void Hide() override;
    void CloseButton();
    void GoGameSceneButton();

};

}  // namespace game
