/*
 * Runs the end-of-level screen in two stages: a progress bar towards the next skin, skipped once
 * isAllUnlock is set, and then a coin page where a swinging pointer sets a multiplier. Show picks
 * the stage, and the skin buttons or the next button lead from the first to ShowNextScenePanel.
 * Either take button pays through SetMoney and starts LoadNextScene, which closes the panel,
 * chooses the scene and saves. isMoveNumber and isRotate gate the two animations in Update, and
 * itemIndex carries the won skin from the full bar to the buttons.
 */
#include "game/panels/GameWinsPanel.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/build/BuildDataModel.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/UIManager.h"
#include "game/panels/PanelKit.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"
#include "game/services/MediationAdManager.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"
#include "game/services/RemoteConfig.h"

namespace game {
namespace {

constexpr engine::Color kBadNews{1, 0, 0, 1};
const engine::ForgetAtReset forgetMissingScenes{[] { GameWinsPanel::missingScenesReported.clear(); }};
constexpr engine::Color kGoodNews{0, 1, 0, 1};

void GrowIn(engine::Transform& t) {
    // A tween still running on the object is stopped first, or it would go on overwriting the
    // scale set here.
    engine::tween::DOKill(t);
    t.SetLocalScale(engine::Vec3(0));
    engine::tween::DOScale(t, 1.0f, GameWinsPanel::kGrowSeconds);
}

void SetScale(engine::Transform& t, float scale) {
    engine::tween::DOKill(t);
    t.SetLocalScale(engine::Vec3(scale));
}

std::string Percent(float progress) {
    char text[32];
    // Rounds to one decimal: 33.33 reads "33.3%", and 99.96 already reads "100.0%" although the
    // bar is not yet full.
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(progress));
    return text;
}

}  // namespace

// The label, the running total and the video payout all go through here, so they agree for the
// same angle.
int GameWinsPanel::Multiplier(float angle) { return kZoneMultipliers[static_cast<size_t>(DialZone(angle))]; }

std::string GameWinsPanel::MultiplierLabel(float angle) { return "领取 X" + std::to_string(Multiplier(angle)); }

// Worded by the target and by the side the run ended on. For a man, a Hell target that ends on
// Heaven's side reads "你救了他", and one that stays on Hell's side reads "他罪有应得".
std::string GameWinsPanel::Verdict(LevelTargetType target, int fraction, bool roleIsMan) {
    const std::string pronoun = roleIsMan ? "他" : "她";
    const bool heaven = PlayerModel::IsHeaven(fraction);
    if (target == LevelTargetType::Hell) return heaven ? "你救了" + pronoun : pronoun + "罪有应得";
    return heaven ? pronoun + "值得去天堂" : "堕落的人";
}

bool GameWinsPanel::RunFailed(LevelTargetType target, int fraction) {
    const bool heaven = PlayerModel::IsHeaven(fraction);
    // A run fails when the fraction's side does not match the target, so reaching Heaven with a
    // Hell target is a failure too.
    return target == LevelTargetType::Heaven ? !heaven : heaven;
}

bool GameWinsPanel::RunFailed() const {
    return RunFailed(gameData->playerRoleModel.GetRoleDtat().levelTargetType, playerModel->GetFraction());
}

// Also updates the caller's counter, which the caller must store. Level 3 goes to the Heaven scene
// and leaves the counter alone. From level 4 with a count of 0, five calls give ordinary levels
// and raise it to 5; the sixth sets it back to 0 and offers a building scene, Heaven before Hell.
std::string GameWinsPanel::NextScene(int level, int& count, bool heavenCanBuild, bool hellCanBuild) {
    if (level == 3) return kHeavenScene;
    if (count < 5 || level < 4) {
        ++count;
        return GameDataModel::LoadSceneName();
    }
    // Reset even when neither place can be built, so five more ordinary levels pass before the
    // next offer.
    count = 0;
    if (heavenCanBuild) return kHeavenScene;
    if (hellCanBuild) return kHellScene;
    return GameDataModel::LoadSceneName();
}

std::string GameWinsPanel::SceneToLoad(const std::string& scene) {
    if (engine::Engine::Get().HasScene(scene)) return scene;
    // insert reports true for a name not yet in the set, so a missing scene is logged once and not
    // after every level.
    if (missingScenesReported.insert(scene).second)
        engine::Log::Warning("level win: no scene \"" + scene + "\" in this build; the next level loads instead");
    return GameDataModel::LoadSceneName();
}

void GameWinsPanel::Init() {
    UIBase::Init();
    playerModel = ModelManager::GetModel<PlayerModel>();
    gameData = ModelManager::GetModel<GameDataModel>();
    buildData = ModelManager::GetModel<BuildDataModel>();
    noShanksButton->AddListener([this] { NoShanksButton(); });
    getFillADButton->AddListener([this] { GetFillADButton(); });
    // Both skin buttons share one handler; the stored kWingsTakenKey, not the button pressed,
    // decides whether a video is needed.
    getFillNoADButton->AddListener([this] { GetFillADButton(); });
    nextSceneButton->AddListener([this] { Level_Next(); });
    nextADSceneButton->AddListener([this] { Level_AD_Next(); });
    nextButton->AddListener([this] { OnNextButtonClick(); });
}

void GameWinsPanel::Show() {
    UIBase::Show();
    PanelAnimate(ani.get(), "Show");
    UIManager& ui = UIManager::Instance();
    ui.CloseUI(PanelName::MainPanel);
    ui.CloseUI(PanelName::RoleDescriptionPanel);
    isMoveNumber = false;
    // The pointer has to stand still on the bar page; ShowNextScenePanel turns it on when the coin
    // page opens.
    isRotate = false;

    if (gameData->angelAndDevilData.isAllUnlock) {
        getFillBase->SetActive(false);
        ShowNextScenePanel();
    } else {
        ShowGetFillItemPanel();
    }

    const PlayerRoleData role = gameData->playerRoleModel.GetRoleDtat();
    const int fraction = playerModel->GetFraction();
    const bool failed = RunFailed(role.levelTargetType, fraction);
    youWinText->text = Verdict(role.levelTargetType, fraction, role.roleSexIsM);
    youWinText->color = failed ? kBadNews : kGoodNews;
    GrowIn(youWinText->transform());

    const int level = GameDataModel::LevelNnmber();
    Services::Analytics().ProgressionEvent(failed ? ProgressionStatus::Fail : ProgressionStatus::Complete,
                                           AnalyticsLevelId(level));
    if (failed)
        QZAdsManager::OnLevelFail(level);
    else
        QZAdsManager::OnLevelWin(level);

    if (QZAdsManager::HasInstance()) QZAdsManager::Instance().showOriginAds();
    // Cleared after the page is set up but before ShowTakeButton reads it, because that coroutine
    // waits kTakeDelay first.
    useAd = false;
}

void GameWinsPanel::Hide() {
    UIBase::Hide();
    PanelAnimateOut(ani.get());
    QZAdsManager::hideOriginAds();
}

void GameWinsPanel::ShowGetFillItemPanel() {
    getCoinBase->SetActive(false);
    getFillBase->SetActive(true);
    noShanksButton->gameObject().SetActive(true);
    ShowNextButton(false);

    const bool videoReady = QZAdsManager::isRewardedAvailableAndSendOnShow(QZAdsManager::skin_mfzs);
    const bool firstSkin = engine::PlayerPrefs::GetInt(kWingsTakenKey, 0) == 0;
    // The first skin is free. Later ones offer the video button if a video is ready; otherwise the
    // refusal button is the one left.
    getFillNoADButton->gameObject().SetActive(firstSkin);
    getFillADButton->gameObject().SetActive(!firstSkin && videoReady);
    // Active but scaled to nothing, the buttons stay out of sight until FillImageUpdate grows them
    // on a full bar.
    for (engine::Button* button : {noShanksButton.get(), getFillADButton.get(), getFillNoADButton.get()})
        SetScale(button->transform(), 0);

    AngelAndDevilData& skins = gameData->angelAndDevilData;
    speedPluse = skins.GetRandomMoveNumber();
    // speedPluse is both the gain and the speed per second, so an uncapped gain takes one second.
    // From 30 with a gain of 25 the bar runs to 55; from 90 it stops at 100 after 0.4 seconds.
    toMoveNumber = std::min(skins.progressNumber + speedPluse, 100.0f);
    RefreshBar();
    // An index of -1 means there is no skin to show, and the pictures are left as they are.
    if (skins.unlockItemIndex != -1) {
        const std::string skin = std::to_string(skins.unlockItemIndex);
        angelImage->sprite = ResourcesManager::Load<engine::Sprite>(ResourcesType::Sprite, "Angel_" + skin);
        devilImage->sprite = ResourcesManager::Load<engine::Sprite>(ResourcesType::Sprite, "Devil_" + skin);
    }
    StartCoroutine(StartBar());
}

engine::Routine GameWinsPanel::StartBar() {
    co_await engine::Wait(kBarDelay);
    isMoveNumber = true;
}

void GameWinsPanel::RefreshBar() {
    const float progress = gameData->angelAndDevilData.progressNumber;
    // The image covers the part still missing, so it shrinks as progress grows: 30 percent gives a
    // fill of 0.7.
    fillImage->SetFillAmount((100 - progress) / 100);
    fillNumberText->text = Percent(progress);
}

void GameWinsPanel::FillImageUpdate() {
    if (!isMoveNumber) return;
    AngelAndDevilData& skins = gameData->angelAndDevilData;
    skins.progressNumber = engine::math::MoveTowards(skins.progressNumber, toMoveNumber, speedPluse * engine::Time::deltaTime());
    RefreshBar();
    // Started again whenever it has run out, so the sound lasts as long as the bar moves.
    if (AudioMrg* audio = AudioMrg::instance.get(); audio && !audio->IsPlaying(AudioClipPath::new_skin))
        audio->PlaySound(AudioClipPath::new_skin);
    // The exact comparison relies on MoveTowards landing on the target itself once it is within
    // one step.
    if (skins.progressNumber != toMoveNumber) return;

    isMoveNumber = false;
    if (skins.progressNumber >= 100) {
        skins.progressNumber = 0;
        // Kept before FindLockItem runs, so TakeSkin and the click report still mean the skin just
        // shown even if the search moves unlockItemIndex on.
        itemIndex = skins.unlockItemIndex;
        skins.FindLockItem(true);
        engine::tween::DOScale(getFillADButton->transform(), 1.0f, kGrowSeconds);
        engine::tween::DOScale(getFillNoADButton->transform(), 1.0f, kGrowSeconds);
        engine::tween::DOScale(noShanksButton->transform(), 1.0f, kGrowSeconds).SetDelay(kNoThanksDelay);
        ShowNextButton(false);
    } else {
        ShowNextButton(true);
    }
}

void GameWinsPanel::ShowNextButton(bool toShow) { nextButton->gameObject().SetActive(toShow); }

void GameWinsPanel::ShowCoinObject(bool isShowAnge) {
    for (auto& picture : angeCoinImage) picture->SetActive(isShowAnge);
    for (auto& picture : devilCoinImage) picture->SetActive(!isShowAnge);
}

void GameWinsPanel::NoShanksButton() {
    ShowNextScenePanel();
    // A refusal is stored as well, because the full bar has already been set back to 0.
    gameData->angelAndDevilData.SaveData();
    engine::PlayerPrefs::Save();
    PanelHaptic(engine::HapticType::Selection);
    QZAdsManager::OnUniversalSkinClick(itemIndex, 0);
}

// unlockWay is 1 for the free skin and 2 for one earned by video; NoShanksButton reports 0 for a
// refusal. The free way sets kWingsTakenKey, which sends later skins through the video.
void GameWinsPanel::TakeSkin(int unlockWay) {
    ShowNextScenePanel();
    gameData->angelAndDevilData.UnlockItem(itemIndex);
    gameData->angelAndDevilData.SaveData();
    if (unlockWay == 1) engine::PlayerPrefs::SetInt(kWingsTakenKey, 1);
    engine::PlayerPrefs::Save();
    QZAdsManager::OnUniversalSkinClick(itemIndex, unlockWay);
}

void GameWinsPanel::GetFillADButton() {
    PanelHaptic(engine::HapticType::Selection);
    if (engine::PlayerPrefs::GetInt(kWingsTakenKey, 0) == 1)
        MediationAdManager::ShowRewardedAd([this] { TakeSkin(2); }, QZAdsManager::skin_mfzs);
    else
        TakeSkin(1);
}

void GameWinsPanel::OnNextButtonClick() { ShowNextScenePanel(); }

// Both routes end here: straight from Show when there is no skin left to win, or from the buttons
// of the bar page. It hides the whole bar page and restarts the pointer from angle 0.
void GameWinsPanel::ShowNextScenePanel() {
    ShowNextButton(false);
    getFillBase->SetActive(false);
    x3Button->SetActive(QZAdsManager::isRewardedAvailableAndSendOnShow(QZAdsManager::level_win_mfzs));
    noShanksButton->gameObject().SetActive(false);
    getFillADButton->gameObject().SetActive(false);
    getFillNoADButton->gameObject().SetActive(false);
    getCoinBase->SetActive(true);

    rotateNumber = 0;
    isRotate = true;
    isUpRotate = true;
    pointerImage->SetEulerAngles(engine::Vec3(0));

    GrowIn(*nextADSceneButton->transform().parent());
    // The plain take button starts hidden and is grown later by ShowTakeButton, while the
    // multiplier group grows at once.
    SetScale(nextSceneButton->transform(), 0);
    StartCoroutine(ShowTakeButton());

    ShowCoinObject(PlayerModel::IsHeaven(playerModel->GetFraction()));
    // The unmultiplied amount is kept, since Update works out the shown total from it each frame.
    coinCounr = gameData->GetCoinCount();
    coinCountText->text = std::to_string(coinCounr);
    rewardCoinCountText->text = std::to_string(coinCounr);
    get_X_NumberText->text = MultiplierLabel(rotateNumber);
    nextSceneButton->interactable = true;
    nextADSceneButton->interactable = true;
}

engine::Routine GameWinsPanel::ShowTakeButton() {
    co_await engine::Wait(kTakeDelay);
    // Held as a Ref and tested inside grow, which may run much later from the interstitial's
    // callback, when the button could be gone.
    engine::Ref<engine::Transform> button = &nextSceneButton->transform();
    auto grow = [button] {
        if (button) engine::tween::DOScale(*button, 1.0f, kGrowSeconds);
    };
    // On oppo channels the plain button waits for an interstitial, unless a video was watched.
    if (useAd || !QZAdsManager::IsOppoChannel())
        grow();
    else
        QZAdsManager::showInterstitial(QZAdsManager::game_win, grow);
}

void GameWinsPanel::Update() {
    FillImageUpdate();
    if (!isRotate) return;
    SwingingPointer::Step(rotateNumber, isUpRotate, engine::Time::deltaTime());
    pointerImage->SetEulerAngles({0, 0, rotateNumber});
    ShowText(*get_X_NumberText, MultiplierLabel(rotateNumber));
    // Widened before multiplying, since 500000000 coins times 5 would already overflow an int.
    ShowText(*rewardCoinCountText, std::to_string(static_cast<std::int64_t>(coinCounr) * Multiplier(rotateNumber)));
}

void GameWinsPanel::Level_AD_Next() {
    MediationAdManager::ShowRewardedAd(
        [this] {
            // The pointer is stopped and the multiplier read when the reward arrives, not at the
            // press, so a video that gives no reward leaves the page running.
            isRotate = false;
            SetMoney(Multiplier(rotateNumber));
            StartCoroutine(LoadNextScene());
            QZAdsManager::use_multi_reward = true;
            QZAdsManager::OnSelfInGame();
            useAd = true;
        },
        QZAdsManager::level_win_mfzs);
    PanelHaptic(engine::HapticType::Selection);
}

void GameWinsPanel::Level_Next() {
    const int level = GameDataModel::LevelNnmber();
    // Tells apart players who move on after a failed run; the level travels as the event's value.
    if (RunFailed()) Services::Analytics().DesignEvent("FailNext", static_cast<float>(level));
    SetMoney(1);
    isRotate = false;
    StartCoroutine(LoadNextScene());
    PanelHaptic(engine::HapticType::Selection);
    // Oppo channels are left out because ShowTakeButton already asked for their interstitial
    // before this button appeared.
    if (!QZAdsManager::IsOppoChannel()) QZAdsManager::showInterstitial(QZAdsManager::level_win);
    QZAdsManager::use_multi_reward = false;
    QZAdsManager::OnSelfInGame();
}

void GameWinsPanel::SetMoney(int X_Number) {
    // With a threshold of 3, level 2 leaves the ad switch as it is and level 3 turns it on.
    if (Inter_First_Show::_this.InterFirstShow <= static_cast<float>(GameDataModel::LevelNnmber()))
        Inter_First_Show::_this.setIsShowAD(true);
    // Handlers get the multiplier, not a coin total: 1 for the plain button, the pointer's value
    // after a video.
    MsgManager::Invoke(MsgManagerType::ShowAngelCoin, X_Number);
    MsgManager::Invoke(MsgManagerType::CoinCountPlus);
}

engine::Routine GameWinsPanel::LoadNextScene() {
    // Both buttons are locked before the first wait, so a second press during the three seconds
    // cannot pay again.
    nextSceneButton->interactable = false;
    nextADSceneButton->interactable = false;
    co_await engine::Wait(1);
    SetScale(*nextADSceneButton->transform().parent(), 0);
    SetScale(nextSceneButton->transform(), 0);
    co_await engine::Wait(2);

    UIManager& ui = UIManager::Instance();
    ui.CloseUI(PanelName::GameWinsPanel);
    ui.CloseUI(PanelName::SlotMachinePanel);
    gameData->SaveData();

    // NextScene changes this copy through its reference, so it has to be written back below or the
    // count would never advance.
    int count = engine::PlayerPrefs::GetInt(kBuildCountKey, 0);
    const int level = GameDataModel::LevelNnmber();
    const std::string scene =
        SceneToLoad(NextScene(level, count, buildData->IsShowAngelRedDot(), buildData->IsShowDevilRedDot()));
    SceneLevelManager::Loading(scene);
    engine::PlayerPrefs::SetInt(kBuildCountKey, count);
    // Comes after the scene has been chosen, so the choice rests on the level just finished; the
    // final Save then stores the counter too.
    gameData->LoadNextSceneData();
    engine::PlayerPrefs::Save();
}


}  // namespace game
