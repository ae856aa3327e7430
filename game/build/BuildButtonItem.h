#pragma once
// One button floating over a build scene: a coin button offers the next item of a group for its
// price, a locked button names the level at which a group opens. It keeps to the group's anchor
// on screen every frame (after the camera has moved) and hides while the anchor is behind the
// camera or off the screen.
//
// A press of a coin button pays the price from the balance of the place's kind, records the item
// as built, saves both the coins and the build data at once and tells the scene to drop the new
// part in. Coins that fall short open the coin-shortage pop-up and change nothing; so does an
// item priced -1 (not for sale), without the pop-up.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Transient.h"
#include "game/build/BuildSceneData.h"

namespace engine {
class Camera;
class CanvasGroup;
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace game {

class BuildDataModel;
class GameDataModel;

class BuildButtonItem : public engine::Component {
public:
    COMPONENT_CLONE(BuildButtonItem)

    static constexpr int kCoinButton = 0;
    static constexpr int kLockButton = 2;
    // The button floats this far above its anchor.
    static constexpr float kAnchorLift = 2;
    // How far past the screen's edge (as a share of it) an anchor may be before its button hides.
    static constexpr float kScreenMargin = 0.05f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 1;

    // Which item a button stands for; also what the scene hears when it has been built.
    struct BuildIndex {
        int key = -1;    // group key
        int index = -1;  // position in the group
        BuildSceneUpgradeData buildSceneUpgradeData;
    };

    BuildIndex buildIndex;
    engine::Vec3 position{0, 0, 0};  // world position of the anchor
    LoadBuildSceneType loadBuildSceneType = LoadBuildSceneType::Hell;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::CanvasScaler> _scaler;
    engine::Ref<engine::RectTransform> rectTransform;
    int buttonType = kCoinButton;
    GameDataModel* gameData = nullptr;
    BuildDataModel* buildData = nullptr;

    void Init(int key, int index, const BuildSceneUpgradeData& data, engine::Vec3 anchor, LoadBuildSceneType place,
              int kind);
    // A world position as an anchored position on the reference canvas (its centre at 0, 0).
    static engine::Vec3 WorldToUI(const engine::CanvasScaler& scaler, const engine::Camera& camera, engine::Vec3 pos);
    // Whether a viewport point (WorldToViewportPoint) is in front of the camera and on the screen.
    static bool OnScreen(engine::Vec3 viewport);
    void SelectButton();
    void StartBuild(int coinCount);

    bool isPulsing() const { return pulse_.value.IsActive(); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FollowAnchor();

    engine::Transient<engine::Sequence> pulse_;
    engine::Ref<engine::CanvasGroup> group_;  // hides the button while its anchor is not on screen
};

}  // namespace game
