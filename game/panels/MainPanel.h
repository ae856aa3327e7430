#pragma once
// The top bar of the level scene and of both build scenes: the level label, the start hint
// (level scene only) and the settings drawer with the sound and vibration switches and the
// publisher's privacy policy and user agreement pages.
//
// In the level scene the first touch outside the UI of each showing is the level's start: it
// is reported to the analytics SDK and to the publisher and the start hint goes away. A touch
// outside the UI also closes an open drawer.
#include <array>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frame/UIBase.h"

namespace game {

class GameDataModel;

class MainPanel : public UIBase {
public:
    COMPONENT_CLONE(MainPanel)

    static constexpr const char* kSetupAudioKey = "SetupAudio";
    static constexpr const char* kSetupVibroonKey = "VibroonAudio";
    static constexpr const char* kLevelLabelColor = "#695C77";
    static constexpr float kDrawerSeconds = 0.3f;

    engine::Ref<engine::Image> levelImage;   // behind the level label
    engine::Ref<engine::Text> levelText;     // "关卡 " and the level number
    engine::Ref<engine::GameObject> flagImage;  // the start hint
    engine::Ref<engine::Image> setupImage;   // the settings drawer, opened by its fill amount
    engine::Ref<engine::Button> setupButton, audioButton, vibroonButton, privacyButton, userButton;
    GameDataModel* gameData = nullptr;
    bool isPlayerGameScene = false;
    bool isMouseDown = false;       // this showing's level start has been taken
    bool isOpenSetupImage = false;  // the drawer is open
    std::array<std::shared_ptr<engine::Sprite>, 2> audioSprite;    // 0 sound off, 1 on
    std::array<std::shared_ptr<engine::Sprite>, 2> vibroonSprite;  // 0 vibration off, 1 on
    // The drawer's buttons, faded in and out with its fill; may be missing.
    engine::Ref<engine::CanvasGroup> setupContent;

    // The two switches, stored as ints: on unless the stored value is 0.
    static bool _setupAudio();
    static void Set_setupAudio(bool on);
    static bool _setupVibroon();
    static void Set_setupVibroon(bool on);

    void Init() override;
    void Show() override;
    void Hide() override;
    // The switch buttons' pictures from the two switches; the haptics follow the vibration one.
    void SetupAllImage();

    void SetupButton();
    void AudioButton();
    void VibroonButton();
    void OpenPrivacy();
    void OpenUser();

protected:
    void Update() override;

private:
    void OpenDrawer();
    void CloseDrawer();
    void AnimateDrawer(float to, bool hideAtEnd);
    void SetDrawerFill(float fill);
    static void SelectionHaptic();

    engine::Tween drawerTween_;
};

}  // namespace game
