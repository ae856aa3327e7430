#pragma once
// The slot machine on the road: the player pulls the lever (or presses spin), the reels spin
// and stop one after the other on a weighted draw from the reward table, and three of a kind
// shows that row's coins. Spin again, take the coins with the get button (free the first time
// on a device, then behind a rewarded video) or leave with no thanks; the runner waits while
// the panel is shown.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frame/UIBase.h"
#include "game/panels/RollerItem.h"

namespace game {

class SlotMachinePanel : public UIBase {
public:
    COMPONENT_CLONE(SlotMachinePanel)

    static constexpr const char* kFreeRewardKey = "SlotMachineAD";  // 1 once the free reward was taken
    static constexpr const char* kLightBool = "SlotMachine_FlashOfLight";
    static constexpr const char* kLightPath = "SlotMachineBase/Base/lighting Base";
    static constexpr float kLeverSeconds = 0.2f;
    static constexpr float kWinPause = 2, kWinGrowSeconds = 0.25f, kNoThanksPause = 1;
    static constexpr float kCloseSeconds = 0.5f;

    bool isRandomSameReward = true;  // every reel stops on the same drawn row
    std::vector<RewardItemData> rewardItemDatas;
    std::vector<engine::Ref<RollerItem>> rollerItems;  // left to right
    std::array<engine::Ref<engine::GameObject>, 2> coinFX;      // win effect: 0 angel, 1 devil
    std::array<engine::Ref<engine::GameObject>, 2> coinImages;  // coin icon: 0 angel, 1 devil (each with an image)
    std::shared_ptr<engine::Sprite> pullDownSprite, pullUpSprite;
    engine::Ref<engine::Button> pullRodButton, spinButton;  // spin: child 0 idle face, child 1 spinning face
    engine::Ref<engine::Animator> ani;                      // the light frame
    engine::Ref<engine::GameObject> ShowRewardItem;         // the first row of the table on screen
    engine::Ref<engine::Transform> ShowRewardItemBase;      // parent of the further rows
    engine::Vec2 rewardRowSpacing{0, -120};                 // x: from one column to the next, y: from one row to the next
    int rewardColumns = 1;                                  // rows of the table side by side
    engine::Ref<engine::GameObject> showRewardBase;         // the win display
    engine::Ref<engine::Text> showCoinCountText;
    engine::Ref<engine::Button> adGetButton;  // children "Get Text" (free) and "AD Base" (video)
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<engine::Animator> showAni;  // the machine's "Show" and "Hide", when the layout has them
    bool isButtonDown = false;              // a spin runs: the lever is locked
    std::int32_t countID = 0;               // reels stopped in this spin
    bool SlotMachine_FlashOfLight = true;   // the light pattern of the next pull
    std::vector<std::int32_t> rewardItemIndex;  // each reel's result in this spin
    std::optional<RewardItemData> getRewardData;  // the row of the last win
    std::int32_t randomUpperLimit = 1000;
    bool useAd = false;

    // The row at position `position` of the draw table of `chances` (each row weighs
    // randomUpperLimit × its chance; a row of chance 0 still takes one place when it is
    // reached, and the last places are cut by as many). Pure, for the draw and its tests.
    static std::int32_t RowAt(const std::vector<std::int32_t>& weights, std::int64_t position);
    std::vector<std::int32_t> Weights() const;
    // One weighted draw of a table row.
    std::int32_t RandomRewardItemID();

    void Init() override;
    void Show() override;
    void Hide() override;

    void PullRodDown();
    void AdGetButton();
    void NoThanksButton();
    // A reel reports its result; the last one decides the win.
    void EndRotation(std::int32_t index);
    // Buttons off, the panel closed 0.5 s later and the runner on its way 0.5 s after that.
    void CloasUI();


private:
    void BuildRewardTable();
    void PayReward();
    engine::GameObject& Face(engine::Button& button, const char* name);
    engine::Routine LeverBack();
    engine::Routine ShowWin();
    bool tableBuilt_ = false;
};

}  // namespace game
