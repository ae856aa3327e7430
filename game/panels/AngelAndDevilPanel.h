#pragma once
// The wing skin panel: every skin as a pair of pictures, locked ones marked, the one in use
// framed. It slides up from the bottom of the screen, lets the player pick among the skins
// already won (the level-win panel unlocks them) and gives the Heaven-or-Hell menu back when
// it has slid away again.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/frame/UIBase.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class AngelAndDevilItem;
class GameDataModel;

class AngelAndDevilPanel : public UIBase {
public:
    COMPONENT_CLONE(AngelAndDevilPanel)

    // The body's vertical anchored position when open and when closed, and the slide speed.
    static constexpr float kOpenY = 583.5f;
    static constexpr float kClosedY = -583.5f;
    static constexpr float kSlideSpeed = 5000;  // units per second

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> baseImage;  // the body that slides
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::RectTransform> itemParent;  // the list's content holder
    engine::Ref<engine::GameObject> itemObject;     // the first item, the template of the rest
    // Where the copies go: item k sits `itemSpacing` apart from its neighbours, `itemColumns`
    // to a row, counted from the first item's place (rows run downward).
    int itemColumns = 2;
    engine::Vec2 itemSpacing{500, 460};

    GameDataModel* gameData = nullptr;
    std::vector<engine::Ref<AngelAndDevilItem>> angelAndDevilItems;

    float upMoveNumber = kClosedY;
    float toMoveNumber = kOpenY;
    bool isUpMove = false;
    bool isClosePanel = false;

    void Init() override;
    void Show() override;
    void CloseButton();
    // Puts skin `_ID` in use if it is unlocked and not in use already.
    void SelectItem(int _ID);

protected:
    void Update() override;
};

}  // namespace game
