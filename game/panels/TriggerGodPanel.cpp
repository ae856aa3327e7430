/*
 * Asks the player whether God should step in and sends the answer as a TriggerGod message. Show
 * reads the fraction once and derives the question, the action word and the button colour from it,
 * so the three agree. Declining sends false at once. Accepting goes through AD_Button, which
 * either counts a free use or waits for the video's reward, and both routes meet in AdButtonDown,
 * which sends true.
 */
#include "game/panels/TriggerGodPanel.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/panels/PanelKit.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"
#include "game/services/MediationAdManager.h"
#include "game/services/QZAdsManager.h"
#include "game/services/RemoteConfig.h"

namespace game {

std::string TriggerGodPanel::Question(int fraction, bool roleIsMan) {
    const char* pronoun = roleIsMan ? "他" : "她";
    if (PlayerModel::IsHeaven(fraction)) return std::string("你想要上帝\n<color=#FF0000>惩罚</color> ") + pronoun + "吗?";
    return std::string("你想要上帝\n<color=#55FF00>宽恕</color> ") + pronoun + "吗?";
}

const char* TriggerGodPanel::ActionWord(int fraction) { return PlayerModel::IsHeaven(fraction) ? "惩罚" : "宽恕"; }

bool TriggerGodPanel::NextUseIsFree() {
    // A missing key reads as 0, so the first acceptance passes. With RVFreeTimes 3, the stored
    // values 0, 2 and 3 pass and 4 does not, which gives three free uses.
    return RemoteConfigData_AD::_this.RVFreeTimes >= engine::PlayerPrefs::GetInt(kFreeUsesKey, 0);
}

void TriggerGodPanel::Init() {
    UIBase::Init();
    gameData = ModelManager::GetModel<GameDataModel>();
    playerModel = ModelManager::GetModel<PlayerModel>();
    noButton->AddListener([this] { NO_Button(); });
    adButton->AddListener([this] { AD_Button(); });
    // The action button breathes for the life of the panel.
    engine::tween::Sequence()
        .Append(engine::tween::DOScale(adButton->transform(), kPulseScale, kPulseSeconds))
        .Append(engine::tween::DOScale(adButton->transform(), 1.0f, kPulseSeconds))
        .SetLoops(-1);
}

void TriggerGodPanel::Show() {
    UIBase::Show();
    PanelAnimate(ani.get(), "Show");
    adButton->gameObject().SetActive(QZAdsManager::isRewardedAvailableAndSendOnShow(QZAdsManager::add_energy_mfzs));
    adButton->transform().SetLocalScale(engine::Vec3(1));
    const bool free = NextUseIsFree();
    // One face is shown at a time; AD_Button repeats the same test when pressed, so the face
    // matches what the press does as long as the count and the config stay the same.
    adButton->transform().GetChild(0)->gameObject().SetActive(free);
    adButton->transform().GetChild(1)->gameObject().SetActive(!free);

    const int fraction = playerModel->GetFraction();
    showText->text = Question(fraction, gameData->playerRoleModel.GetRoleDtat().roleSexIsM);
    // Both faces get the word, so it is right whichever one is showing.
    btnText->text = noAdsBtnText->text = ActionWord(fraction);
    if (adButtonImage) adButtonImage->color = PlayerModel::IsHeaven(fraction) ? punishColor : forgiveColor;
}

void TriggerGodPanel::Hide() {
    UIBase::Hide();
    PanelAnimateOut(ani.get());
}

void TriggerGodPanel::NO_Button() {
    UIManager::Instance().CloseUI(PanelName::TriggerGodPanel);
    MsgManager::Invoke(MsgManagerType::TriggerGod, false);
    // use_god is 1 after a refusal and 2 after an acceptance.
    QZAdsManager::use_god = 1;
    PanelHaptic(engine::HapticType::Selection);
}

void TriggerGodPanel::AD_Button() {
    PanelHaptic(engine::HapticType::Selection);
    if (!NextUseIsFree()) {
        // The panel stays open until the video's reward arrives; a video closed early grants nothing.
        MediationAdManager::ShowRewardedAd([this] { AdButtonDown(); }, QZAdsManager::add_energy_mfzs);
        return;
    }
    // A missing key counts as 1 here, not 0 as in NextUseIsFree, so the first free use stores 2.
    const int stored = engine::PlayerPrefs::HasKey(kFreeUsesKey) ? engine::PlayerPrefs::GetInt(kFreeUsesKey) : 1;
    engine::PlayerPrefs::SetInt(kFreeUsesKey, stored + 1);
    // The use is saved before it is granted, so leaving the game right afterwards doesn't give it
    // back.
    engine::PlayerPrefs::Save();
    AdButtonDown();
}

void TriggerGodPanel::AdButtonDown() {
    UIManager::Instance().CloseUI(PanelName::TriggerGodPanel);
    MsgManager::Invoke(MsgManagerType::TriggerGod, true);
    QZAdsManager::use_god = 2;
}


}  // namespace game
