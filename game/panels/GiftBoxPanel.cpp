/*
 * Turns the angle of a swinging needle into a coin offer and pays it out. The ShowGiftBoxPanelType
 * message picks the box kind, loads that kind's balance and chooses the free or the video face of
 * the button. Update then moves the needle and redraws the offer from the same rotateNumber that
 * the grant later reads. The free take and the watched video both end in ADButtonDown, so the two
 * pay by one rule.
 */
#include "game/panels/GiftBoxPanel.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/panels/PanelKit.h"
#include "game/player/GameDataModel.h"
#include "game/services/MediationAdManager.h"

namespace game {

float GiftBoxPanel::Multiplier(float r) { return kZoneMultipliers[static_cast<size_t>(DialZone(r))]; }

std::int32_t GiftBoxPanel::Offer(std::int32_t balance, float needleAngle) {
    // A balance of 101 with the needle at -120 falls in the ×1.5 zone: 151.5, returned as 151.
    const float offer = static_cast<float>(balance) * Multiplier(needleAngle);
    // A balance near the top of the range offers the most a balance can hold, not a wrapped value.
    if (offer >= 2147483520.0f) return std::numeric_limits<std::int32_t>::max();
    // The bound above is the largest float below 2^31, so a product that gets here cannot overflow
    // upward in the cast.
    return static_cast<std::int32_t>(offer);
}

void GiftBoxPanel::Init() {
    UIBase::Init();
    noThanksButton->AddListener([this] { NoThanksButton(); });
    getADButton->AddListener([this] { GetADButton(); });
    MsgManager::Add(MsgManagerType::ShowGiftBoxPanelType, this, &GiftBoxPanel::ShowGiftBoxPanelType);
    gameData = ModelManager::GetModel<GameDataModel>();
}

void GiftBoxPanel::Show() {
    UIBase::Show();
    PanelAnimate(ani.get(), "Show");
    pointerImage->SetEulerAngles(engine::Vec3(0));
    engine::Transform& noThanks = noThanksButton->transform();
    // A grow tween left from an earlier showing would go on scaling the button after the reset to
    // 0.
    engine::tween::DOKill(noThanks);
    noThanks.SetLocalScale(engine::Vec3(0));
    engine::tween::DOScale(noThanks, 1.0f, kNoThanksGrowSeconds).SetDelay(kNoThanksDelay);
    isRotate = true;
    isUpRotate = true;
    rotateNumber = 0;
}

void GiftBoxPanel::Hide() {
    UIBase::Hide();
    PanelAnimateOut(ani.get());
}

engine::GameObject& GiftBoxPanel::Face(const char* name) {
    engine::Transform* face = getADButton->transform().Find(name);
    if (!face) throw std::runtime_error(std::string("gift box panel: the get button has no \"") + name + "\"");
    return face->gameObject();
}

void GiftBoxPanel::ShowGiftBoxPanelType(const std::any& obj) {
    // The pointer form of any_cast matches the exact type, so an int payload throws here, before
    // any state has changed.
    const bool* angel = std::any_cast<bool>(&obj);
    if (!angel) throw std::invalid_argument("gift box panel: ShowGiftBoxPanelType expects a bool");
    isAngel = *angel;
    AngelImage->SetActive(isAngel);
    DevilImage->SetActive(!isAngel);
    coinCount = GameDataModel::GetAllCoinCount(isAngel);
    baseImage->color = colors.at(isAngel ? 0 : 1);
    // A key that was never written reads as 0, which means the free take is still open.
    const bool free = engine::PlayerPrefs::GetInt(FreeKey(isAngel), 0) == 0;
    Face("Get Text").SetActive(free);
    Face("AD Base").SetActive(!free);
    showCoinCountText->text = std::to_string(Offer(coinCount, rotateNumber));
}

void GiftBoxPanel::Update() {
    if (!isRotate) return;
    SwingingPointer::Step(rotateNumber, isUpRotate, engine::Time::deltaTime());
    pointerImage->SetEulerAngles({0, 0, rotateNumber});
    ShowText(*showCoinCountText, std::to_string(Offer(coinCount, rotateNumber)));
}

// Declining grants nothing and leaves the free key alone, so a free offer stays available for the
// next box of this kind.
void GiftBoxPanel::NoThanksButton() {
    UIManager::Instance().CloseUI(PanelName::GiftBoxPanel);
    MsgManager::Invoke(MsgManagerType::DestroyGiftBox);
    PanelHaptic(engine::HapticType::Selection);
}

void GiftBoxPanel::GetADButton() {
    const char* key = FreeKey(isAngel);
    if (engine::PlayerPrefs::GetInt(key, 0) == 0) {
        ADButtonDown();
        // The key is written after the grant, and ADButtonDown has already saved by then, so the
        // key needs its own save.
        engine::PlayerPrefs::SetInt(key, 1);
        engine::PlayerPrefs::Save();
    } else {
        // The needle swings on while the video plays; nothing is granted unless it is watched.
        MediationAdManager::ShowRewardedAd([this] { ADButtonDown(); }, kAdName);
    }
    PanelHaptic(engine::HapticType::Selection);
}

void GiftBoxPanel::ADButtonDown() {
    UIManager::Instance().CloseUI(PanelName::GiftBoxPanel);
    MsgManager::Invoke(MsgManagerType::DestroyGiftBox);
    isRotate = false;
    // Only the part above the current balance is passed on: an offer of 151 on a balance of 101
    // gives a gain of 50.
    const std::int32_t gain = Offer(coinCount, rotateNumber) - coinCount;
    gameData->X_2Coin(gain, isAngel, CoinSource::GiftBox);
    engine::PlayerPrefs::Save();
}


}  // namespace game
