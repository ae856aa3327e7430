#pragma once
// One wing skin on the skin panel: its angel and devil pictures side by side, a frame that
// turns green while the skin is in use, and a locked caption over skins not yet won.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class AngelAndDevilPanel;

class AngelAndDevilItem : public engine::Component {
public:
    COMPONENT_CLONE(AngelAndDevilItem)

    // The frame's two looks.
    static constexpr engine::Color kSelectedColor{0x4C / 255.0f, 0xD9 / 255.0f, 0x64 / 255.0f};
    static constexpr engine::Color kIdleColor = engine::Color::White();

    engine::Ref<engine::Button> selectItemButton;
    engine::Ref<engine::Image> selectImage;  // the frame
    engine::Ref<engine::Image> angelImage, devilImage;
    engine::Ref<engine::GameObject> lockTextObjhect;  // the locked caption
    // A tick beside the frame for the skin in use (optional: the frame alone says it too).
    engine::Ref<engine::GameObject> selectMark;

    int _ID = 0;
    bool isUnlock = false;  // as last shown
    engine::Ref<AngelAndDevilPanel> angelAndDevilPanel;

    // Wires the button, keeps the id and the panel, and loads the pictures "Sprite/Angel_<id>"
    // and "Sprite/Devil_<id>".
    void Init(int id, AngelAndDevilPanel* panel);
    void SelectItemButton();
    // Pictures only when unlocked, the caption only when locked; the frame is green for an
    // unlocked skin whose id is `selectID`.
    void RefreshItem(bool unlocked, float selectID);
    void SetSelectItemActive(bool value);
};

}  // namespace game
