#pragma once
// The level screen's side menu before a run: the skin button slides in from the right edge,
// the Heaven and Hell buttons from the left. Heaven and Hell open from level 4 on and carry a
// red dot when something there can be built and paid for now. A press slides the menu out and
// does its action at the end of the slide; the first touch outside the UI slides it out with
// no action, so that the same touch can start the run.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/frame/UIBase.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class BuildDataModel;
class GameDataModel;

class MainScenePanel : public UIBase {
public:
    COMPONENT_CLONE(MainScenePanel)

    // The slide: buttons stand at ±98.15 from their edge, inside or outside the screen.
    static constexpr float kOutNumber = -98.15f;
    static constexpr float kInNumber = 98.15f;
    static constexpr float kSlideSpeed = 3000;  // units per second
    // Heaven and Hell open above this level number.
    static constexpr int kLockedUpToLevel = 3;
    static constexpr const char* kHeavenScene = "Heaven Game Scene";
    static constexpr const char* kHellScene = "Hell Game Scene";

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Button> selectA_DButton;
    engine::Ref<engine::Button> goAngelSceneButton;
    engine::Ref<engine::Button> goDevilSceneButton;
    engine::Ref<engine::RectTransform> selectA_DButtonTrans;
    engine::Ref<engine::RectTransform> goAngelSceneButtonTrans;
    engine::Ref<engine::RectTransform> goDevilSceneButtonTrans;
    engine::Ref<engine::GameObject> occlusionRayImage;
    engine::Ref<engine::GameObject> AngelRedDot;
    engine::Ref<engine::GameObject> DevilRedDot;
    GameDataModel* gameData = nullptr;
    BuildDataModel* buildData = nullptr;

    float moveNumber = kOutNumber;
    float toMoveNumber = kInNumber;
    bool isImageMove = false;
    bool isCloseUI = false;
    std::function<void()> implementAction;  // runs when the slide-out ends
    bool isKeyDown = false;

    void Init() override;
    void Show() override;
    void Hide() override;
    // Blocks touches, locks the buttons and slides the menu out.
    void ClosePanel();
    void AelectA_DButton();
    void GoAngelSceneButton();
    void GoDevilSceneButton();

protected:
    void Update() override;

private:
    void SetHorizontalPositions(float skinX, float placeX);
    void GoBuildScene(const char* sceneName);
    void SetGate(engine::Button& button, bool open);
};

}  // namespace game
