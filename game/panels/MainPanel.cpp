/*
 * Runs the start screen: it turns the first touch in the level scene into the start of the level
 * and manages a settings drawer. The sound and vibration switches live in PlayerPrefs, not in
 * fields; the buttons write them there, and SetupAllImage reads them back to update the icons and
 * the haptics. The drawer's state is split between isOpenSetupImage, which flips at once, and the
 * tween that follows it. Show resets both, so each showing begins with a closed drawer.
 */
#include "game/panels/MainPanel.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Math.h"
#include "engine/haptics/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ManagementTool.h"
#include "game/frame/ModelManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/player/GameDataModel.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace game {
namespace {

engine::Image& ButtonImage(engine::Button& button) {
    auto* image = button.GetComponent<engine::Image>();
    if (!image) throw std::runtime_error("button " + button.gameObject().name() + " has no image to show its switch");
    return *image;
}

}  // namespace

// A missing key reads as 1, so sound and vibration are both on until the player switches them off.
// The setters do not save; the button handlers do.
bool MainPanel::_setupAudio() { return engine::PlayerPrefs::GetInt(kSetupAudioKey, 1) != 0; }
void MainPanel::Set_setupAudio(bool on) { engine::PlayerPrefs::SetInt(kSetupAudioKey, on ? 1 : 0); }
bool MainPanel::_setupVibroon() { return engine::PlayerPrefs::GetInt(kSetupVibroonKey, 1) != 0; }
void MainPanel::Set_setupVibroon(bool on) { engine::PlayerPrefs::SetInt(kSetupVibroonKey, on ? 1 : 0); }

void MainPanel::Init() {
    UIBase::Init();
    gameData = ModelManager::GetModel<GameDataModel>();
    setupButton->AddListener([this] { SetupButton(); });
    audioButton->AddListener([this] { AudioButton(); });
    vibroonButton->AddListener([this] { VibroonButton(); });
    privacyButton->AddListener([this] { OpenPrivacy(); });
    userButton->AddListener([this] { OpenUser(); });
    // The start hint breathes for as long as the panel lives; hidden, it costs one tween.
    if (flagImage)
        engine::tween::DOScale(flagImage->transform(), 1.06f, 0.7f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void MainPanel::Show() {
    UIBase::Show();
    isMouseDown = false;
    // In other scenes the start hint stays hidden and a touch does not report a level start.
    isPlayerGameScene = engine::Engine::Get().activeScene().name() == GameDataModel::LoadSceneName();
    flagImage->SetActive(isPlayerGameScene);
    // The value() call throws if the colour constant does not parse.
    levelImage->color = engine::math::ParseHtmlColor(kLevelLabelColor).value();
    levelText->text = "关卡 " + std::to_string(gameData->LevelNnmber());
    // The tween has to die before the reset, or a running one would write its own fill over the 0.
    drawerTween_.Kill();
    SetDrawerFill(0);
    isOpenSetupImage = false;
    setupImage->gameObject().SetActive(false);
    SetupAllImage();
}

void MainPanel::Hide() { UIBase::Hide(); }

void MainPanel::SetupAllImage() {
    // Entry 0 is the off picture and entry 1 the on picture, so both sprite lists need two
    // entries.
    ButtonImage(*audioButton).sprite = audioSprite[_setupAudio() ? 1 : 0];
    const bool vibroon = _setupVibroon();
    ButtonImage(*vibroonButton).sprite = vibroonSprite[vibroon ? 1 : 0];
    engine::Haptics::SetEnabled(vibroon);
}

void MainPanel::Update() {
    // In the level scene isMouseDown latches on the first touch, so the start is reported once per
    // showing. Elsewhere it stays false, and every touch seen here can close an open drawer.
    if (isMouseDown || !ManagementTool::IsScreenTouched()) return;

    if (isPlayerGameScene) {
        isMouseDown = true;
        const int level = gameData->LevelNnmber();
        Services::Analytics().ProgressionEvent(ProgressionStatus::Start, AnalyticsLevelId(level));
        flagImage->SetActive(false);
        QZAdsManager::OnLevelStart(level);
    }
    // The touch that starts the level gets here too, so it also folds away an open drawer.
    if (isOpenSetupImage) CloseDrawer();
}

void MainPanel::SetupButton() {
    // The flag flips when a move begins, not when it ends, so a press during closing opens the
    // drawer again from its current fill.
    if (isOpenSetupImage)
        CloseDrawer();
    else
        OpenDrawer();
    SelectionHaptic();
}

void MainPanel::AudioButton() {
    // The new value must be stored first, because SetupAllImage and ToggleSound both read it back.
    Set_setupAudio(!_setupAudio());
    SetupAllImage();
    SelectionHaptic();
    AudioMrg::ToggleSound(_setupAudio());
    // A setting is a deliberate choice: keep it even if the app is killed before the next save.
    engine::PlayerPrefs::Save();
}

void MainPanel::VibroonButton() {
    Set_setupVibroon(!_setupVibroon());
    // This hands the new setting to the haptics before the tap below, so the tap already follows
    // the player's choice.
    SetupAllImage();
    SelectionHaptic();
    engine::PlayerPrefs::Save();
}

void MainPanel::OpenPrivacy() { SdkCore::ShowPrivacyPolicy(); }

void MainPanel::OpenUser() { SdkCore::ShowUserAgreement(); }

void MainPanel::OpenDrawer() {
    isOpenSetupImage = true;
    // A finished close leaves the drawer inactive, so it is activated before its fill can be seen
    // growing.
    setupImage->gameObject().SetActive(true);
    AnimateDrawer(1, false);
}

void MainPanel::CloseDrawer() {
    isOpenSetupImage = false;
    AnimateDrawer(0, true);
}

void MainPanel::AnimateDrawer(float to, bool hideAtEnd) {
    // Only the latest move counts: a close still running must not hide a drawer opened again.
    drawerTween_.Kill();
    engine::Image* image = setupImage.get();
    // The tween starts from the current fill and takes kDrawerSeconds whatever the distance, so a
    // move from 0.4 to 1 lasts as long as one from 0.
    drawerTween_ = engine::tween::DOFillAmount(
        image, [image] { return image->fillAmount; }, [this](float fill) { SetDrawerFill(fill); }, to,
        kDrawerSeconds);
    if (hideAtEnd) drawerTween_.OnComplete([this] { setupImage->gameObject().SetActive(false); });
}

void MainPanel::SetDrawerFill(float fill) {
    setupImage->SetFillAmount(fill);
    // The content fades with the fill the image actually holds, and a layout without that group
    // simply skips the fade.
    if (setupContent) setupContent->alpha = setupImage->fillAmount;
}

void MainPanel::SelectionHaptic() {
    // The haptics object lives from start-up on; a scene run without it still switches.
    if (VibrateClassScript* haptics = VibrateClassScript::GetInstancee()) haptics->Haptic(engine::HapticType::Selection);
}

}  // namespace game
