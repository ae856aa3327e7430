/*
 * Runs the slot machine from the pull of the lever to the payout. Init wires the buttons and
 * builds the table on screen, and Show resets the machine and gives the reels their copy of the
 * table. PullRodDown draws the target rows before anything turns, so the reels only play out a
 * result that is already decided. Each reel reports to EndRotation, and the last report compares
 * the results and starts ShowWin on a match. ShowWin displays the row and unlocks the lever; coins
 * are paid in PayReward alone, after the get button. isButtonDown, countID and rewardItemIndex
 * describe the spin in progress.
 */
#include "game/panels/SlotMachinePanel.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/panels/PanelKit.h"
#include "game/player/GameDataModel.h"
#include "game/services/MediationAdManager.h"
#include "game/services/QZAdsManager.h"

namespace game {
namespace {

// Throws with the object's name when the layout lacks an image, so callers can use the reference
// without a null test.
engine::Image& ImageOf(engine::GameObject& go, const char* what) {
    auto* image = go.GetComponent<engine::Image>();
    if (!image) throw std::runtime_error(std::string("slot machine panel: ") + what + " " + go.name() + " has no image");
    return *image;
}

engine::Transform& ChildOf(engine::Transform& parent, int index) {
    if (index >= parent.childCount())
        throw std::runtime_error("slot machine panel: the table row " + parent.gameObject().name() + " has no child " +
                                 std::to_string(index));
    return *parent.GetChild(index);
}

// The index shared by coinFX and coinImages, which must keep the same order.
size_t CoinIndex(RewardCoinType type) { return type == RewardCoinType::AngelCoin ? 0 : 1; }

}  // namespace

// Weights 1000, 0 and 2000 put positions 0 to 999 on row 0, position 1000 on row 1 and everything
// from 1001 on row 2. The total drawn from is 3000, so the place taken by row 1 comes out of row
// 2, which keeps 1999.
std::int32_t SlotMachinePanel::RowAt(const std::vector<std::int32_t>& weights, std::int64_t position) {
    // Walks the rows as the table is filled: each row holds its weight in places, a row of
    // weight 0 holds one place, and whatever lies past the last row's places is the last row.
    std::int64_t end = 0;
    for (size_t row = 0; row < weights.size(); ++row) {
        end += weights[row] > 0 ? weights[row] : 1;
        if (position < end) return static_cast<std::int32_t>(row);
    }
    // An empty list would give -1 here; RandomRewardItemID throws on its zero total before it gets
    // this far.
    return static_cast<std::int32_t>(weights.size()) - 1;
}

std::vector<std::int32_t> SlotMachinePanel::Weights() const {
    std::vector<std::int32_t> weights;
    weights.reserve(rewardItemDatas.size());
    for (const RewardItemData& row : rewardItemDatas) {
        // Multiplied in 64 bits so that an oversized product is caught by the check below instead
        // of overflowing. With randomUpperLimit at 1000, the largest chance accepted is 33554.
        const std::int64_t w = static_cast<std::int64_t>(randomUpperLimit) * row.rewardChance;
        if (w < 0 || w > std::numeric_limits<std::int32_t>::max() / 64)
            throw std::out_of_range("slot machine panel: a reward chance of " + std::to_string(row.rewardChance) +
                                    " is outside what a draw can weigh");
        weights.push_back(static_cast<std::int32_t>(w));
    }
    return weights;
}

std::int32_t SlotMachinePanel::RandomRewardItemID() {
    const std::vector<std::int32_t> weights = Weights();
    // Summed in 64 bits, so the check sees the true total before it is narrowed to int for the
    // draw.
    const std::int64_t total = std::accumulate(weights.begin(), weights.end(), std::int64_t{0});
    if (total <= 0 || total > std::numeric_limits<int>::max())
        throw std::runtime_error("slot machine panel: the reward table has no chance to draw from");
    return RowAt(weights, engine::Random::Range(0, static_cast<int>(total)));
}

void SlotMachinePanel::Init() {
    UIBase::Init();
    // The raised lever picture comes from the layout and is kept before the first pull replaces
    // it; LeverBack puts it back.
    pullUpSprite = ImageOf(pullRodButton->gameObject(), "the lever").sprite;
    // Lever and spin button share one handler, and with it one lock.
    pullRodButton->AddListener([this] { PullRodDown(); });
    spinButton->AddListener([this] { PullRodDown(); });
    adGetButton->AddListener([this] { AdGetButton(); });
    noThanksButton->AddListener([this] { NoThanksButton(); });
    if (engine::Transform* light = transform().Find(kLightPath)) ani = light->gameObject().GetComponent<engine::Animator>();
    BuildRewardTable();
}

void SlotMachinePanel::BuildRewardTable() {
    // The row already in the layout serves as row 0 and as the template for the others, which are
    // placed relative to its position.
    const auto* first = engine::RectTransform::Of(*ShowRewardItem);
    const engine::Vec2 origin = first ? first->anchoredPosition() : engine::Vec2(0);
    for (size_t i = 0; i < rewardItemDatas.size(); ++i) {
        engine::GameObject* row = ShowRewardItem.get();
        if (i > 0) {
            row = engine::Instantiate(*ShowRewardItem, ShowRewardItemBase.get());
            // At least one column, or the remainder would divide by zero. With 3 columns and a
            // spacing of (200, -120), row 4 falls in column 1 of the second line, at the origin
            // plus (200, -120).
            const int columns = std::max(rewardColumns, 1), at = static_cast<int>(i);
            if (auto* rect = engine::RectTransform::Of(*row))
                rect->SetAnchoredPosition(origin + engine::Vec2(static_cast<float>(at % columns) * rewardRowSpacing.x,
                                                                static_cast<float>(at / columns) * rewardRowSpacing.y));
        }
        const RewardItemData& data = rewardItemDatas[i];
        engine::Transform& t = row->transform();
        // The child order is a contract with the layout: 0 to 2 are the reward pictures, 3 the
        // amount text, 4 the coin icon.
        for (int k = 0; k < 3; ++k) ImageOf(ChildOf(t, k).gameObject(), "the table picture").sprite = data.rewardSprite;
        auto* amount = ChildOf(t, 3).gameObject().GetComponent<engine::Text>();
        if (!amount) throw std::runtime_error("slot machine panel: the table row's amount has no text");
        amount->text = "= " + std::to_string(data.rewardVaiue);
        ImageOf(ChildOf(t, 4).gameObject(), "the table coin").sprite =
            ImageOf(*coinImages[CoinIndex(data.rewardCoinType)], "the coin icon").sprite;
    }
}

engine::GameObject& SlotMachinePanel::Face(engine::Button& button, const char* name) {
    engine::Transform* face = button.transform().Find(name);
    if (!face) throw std::runtime_error(std::string("slot machine panel: ") + button.gameObject().name() + " has no \"" + name + "\"");
    return face->gameObject();
}

void SlotMachinePanel::Show() {
    UIBase::Show();
    PanelAnimate(showAni.get(), "Show");
    // Holds the runner; the matching true is sent by CloasUI, so closing the panel another way
    // would not release him from here.
    MsgManager::Invoke(MsgManagerType::SetPlayerMove, false);
    noThanksButton->interactable = true;
    adGetButton->gameObject().SetActive(QZAdsManager::isRewardedAvailableAndSendOnShow(QZAdsManager::box_mfzs));
    adGetButton->interactable = true;
    for (size_t i = 0; i < 2; ++i) {
        coinFX[i]->SetActive(false);
        coinImages[i]->SetActive(false);
    }
    showRewardBase->SetActive(false);
    // Reels that were spinning when the panel last closed stopped with it: whatever spin was
    // running then is over, and a lever left locked would never move again.
    isButtonDown = false;
    // The reels share a copy made at each showing, while EndRotation looks the reported row up in
    // rewardItemDatas itself. That vector must therefore keep its rows and their order while the
    // panel is open.
    auto table = std::make_shared<const std::vector<RewardItemData>>(rewardItemDatas);
    for (size_t i = 0; i < rollerItems.size(); ++i) rollerItems[i]->Init(table, static_cast<std::int32_t>(i));
    spinButton->transform().GetChild(0)->gameObject().SetActive(true);
    spinButton->transform().GetChild(1)->gameObject().SetActive(false);
    // A missing key reads as 0, meaning the free reward has not been taken yet.
    const bool free = engine::PlayerPrefs::GetInt(kFreeRewardKey, 0) == 0;
    Face(*adGetButton, "Get Text").SetActive(free);
    Face(*adGetButton, "AD Base").SetActive(!free);
}

void SlotMachinePanel::Hide() {
    UIBase::Hide();
    PanelAnimateOut(showAni.get());
}

void SlotMachinePanel::PullRodDown() {
    // Presses during a spin are dropped, whichever of the two buttons they come from.
    if (isButtonDown) return;
    isButtonDown = true;
    if (ani) ani->SetBool(kLightBool, SlotMachine_FlashOfLight);
    SlotMachine_FlashOfLight = !SlotMachine_FlashOfLight;
    ImageOf(pullRodButton->gameObject(), "the lever").sprite = pullDownSprite;
    spinButton->transform().GetChild(0)->gameObject().SetActive(false);
    spinButton->transform().GetChild(1)->gameObject().SetActive(true);
    // The lever and the spin button's face return after 0.2 s, while the reels may still be
    // turning; isButtonDown, not the picture, tells whether a pull is accepted.
    StartCoroutine(LeverBack());

    // Must be reset before the reels start. A count left from the last spin would make the first
    // reel's report pass for the final one.
    rewardItemIndex.assign(rollerItems.size(), 0);
    countID = 0;
    std::int32_t m = RandomRewardItemID();
    for (auto& reel : rollerItems) {
        // With isRandomSameReward the single draw above serves all the reels, so the spin always
        // wins; otherwise each reel draws its own row and a win needs equal draws.
        if (!isRandomSameReward) m = RandomRewardItemID();
        reel->StartTurning([this](std::int32_t result) { EndRotation(result); }, m);
    }
    PanelHaptic(engine::HapticType::Selection);
    PanelSound(AudioClipPath::game_reward);
}

engine::Routine SlotMachinePanel::LeverBack() {
    co_await engine::Wait(kLeverSeconds);
    ImageOf(pullRodButton->gameObject(), "the lever").sprite = pullUpSprite;
    spinButton->transform().GetChild(0)->gameObject().SetActive(true);
    spinButton->transform().GetChild(1)->gameObject().SetActive(false);
}

void SlotMachinePanel::EndRotation(std::int32_t index) {
    // Results are stored in order of arrival, not by reel position, which is enough because they
    // are only compared for equality.
    if (countID < static_cast<std::int32_t>(rewardItemIndex.size())) rewardItemIndex[static_cast<size_t>(countID)] = index;
    ++countID;
    if (countID < static_cast<std::int32_t>(rollerItems.size()) || rollerItems.size() <= 1) return;
    for (std::int32_t result : rewardItemIndex)
        if (result != rewardItemIndex.front()) return;  // no win: the lever stays locked
    getRewardData = rewardItemDatas.at(static_cast<size_t>(rewardItemIndex.front()));
    StartCoroutine(ShowWin());
}

engine::Routine SlotMachinePanel::ShowWin() {
    useAd = false;
    const RewardItemData row = *getRewardData;
    const bool angel = row.rewardCoinType == RewardCoinType::AngelCoin;
    PanelSound(angel ? AudioClipPath::coin_angle : AudioClipPath::coin_devil);
    coinFX[CoinIndex(row.rewardCoinType)]->SetActive(true);
    coinImages[CoinIndex(row.rewardCoinType)]->SetActive(true);
    showCoinCountText->text = std::string(angel ? "<color=green>" : "<color=red>") + std::to_string(row.rewardVaiue) + "</color>";
    co_await engine::Wait(kWinPause);

    showRewardBase->SetActive(true);
    showRewardBase->transform().SetLocalScale(engine::Vec3(0));
    engine::tween::DOScale(showRewardBase->transform(), 1.0f, kWinGrowSeconds);
    // A grow tween left from an earlier win would otherwise enlarge the button again right after
    // it is set to zero.
    engine::tween::DOKill(noThanksButton->transform());
    noThanksButton->transform().SetLocalScale(engine::Vec3(0));
    // From here the player may pull again instead of taking the coins; getRewardData keeps this
    // row until another win replaces it.
    isButtonDown = false;
    co_await engine::Wait(kNoThanksPause);

    engine::Transform* noThanks = &noThanksButton->transform();
    // The callback may run only after an interstitial, so it holds its own Ref and tests it
    // instead of relying on this coroutine's pointer.
    auto grow = [noThanks = engine::Ref<engine::Transform>(noThanks)] {
        if (noThanks) engine::tween::DOScale(*noThanks, 1.0f, kWinGrowSeconds);
    };
    // useAd is true here if the reward video was watched for this win during the pause; the
    // interstitial is then skipped.
    if (useAd)
        grow();
    else
        QZAdsManager::showInterstitial(QZAdsManager::activity_win, grow);
}

void SlotMachinePanel::AdGetButton() {
    PanelHaptic(engine::HapticType::Selection);
    // The button can be pressed before any win, and PayReward relies on this check when it reads
    // the row.
    if (!getRewardData) {
        engine::Log::Warning("slot machine panel: nothing won to take yet");
        return;
    }
    if (engine::PlayerPrefs::GetInt(kFreeRewardKey, 0) == 1) {
        // Nothing is paid unless the video is watched; the panel stays open meanwhile.
        MediationAdManager::ShowRewardedAd(
            [this] {
                PayReward();
                useAd = true;
            },
            QZAdsManager::box_mfzs);
        return;
    }
    PayReward();
}

// Both the free and the video path end here. Setting the key to 1 on either one makes later
// payouts ask for a video.
void SlotMachinePanel::PayReward() {
    engine::PlayerPrefs::SetInt(kFreeRewardKey, 1);
    const RewardItemData& row = *getRewardData;
    ModelManager::GetModel<GameDataModel>()->X_2Coin(row.rewardVaiue, row.rewardCoinType == RewardCoinType::AngelCoin,
                                                     CoinSource::SlotMachine);
    engine::PlayerPrefs::Save();
    CloasUI();
    QZAdsManager::use_spin = 2;
}

void SlotMachinePanel::NoThanksButton() {
    CloasUI();
    PanelHaptic(engine::HapticType::Selection);
    // use_spin becomes 1 when the player declines and 2 after a payout.
    QZAdsManager::use_spin = 1;
}

void SlotMachinePanel::CloasUI() {
    // The panel stays up for another half second, and a second press in that time could pay or
    // close twice. Show enables both buttons again.
    noThanksButton->interactable = false;
    adGetButton->interactable = false;
    // On game time, on their own: the panel's object is off by the time the runner is let go.
    engine::tween::DelayedCall(kCloseSeconds, [] { UIManager::Instance().CloseUI(PanelName::SlotMachinePanel); }, false);
    // Counted from the same moment as the close, so the runner moves 1 s after the press. Neither
    // callback captures the panel, so they don't depend on it.
    engine::tween::DelayedCall(2 * kCloseSeconds, [] { MsgManager::Invoke(MsgManagerType::SetPlayerMove, true); }, false);
}


}  // namespace game
