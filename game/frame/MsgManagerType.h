#pragma once
#include <cstdint>

namespace game {

// Message ids of the bus. The numbers are part of the bus's contract; never renumber.
enum class MsgManagerType : std::int32_t {
    RefreshFraction = 0,
    RefreshHearSlider = 1,
    ChangeSky = 2,
    StepMove = 3,
    DevilEndDistance = 4,
    AngelEndDistance = 5,
    GameEndReward_Infernal = 6,
    GameEndReward_Lineage = 7,
    CoinCountPlus = 8,
    TriggerTurnACorner = 9,
    TriggerAngelSkyState = 10,
    TriggerJumpState = 11,
    TriggerFallState = 12,
    DoorTriggerEnter = 13,
    DoorTriggerExit = 14,
    TriggerEnterBridge = 15,
    TriggerDownBridge = 16,
    CloudsDissipated = 17,
    DestroyCollider = 18,
    ShowAngelCoin = 19,
    ShowDevilCoin = 20,
    ShowDamageNumber = 21,
    TriggerDevilRole = 22,
    RefreshScore = 23,
    LockRefreshScore = 24,
    ShowGiftBoxPanelType = 25,
    DestroyGiftBox = 26,
    SetPlayerMove = 27,
    RefreshWingsItem = 28,
    BuildLoadButton = 29,
    RefreshBuildScene = 30,
    TriggerAngelRole = 31,
    TriggerQuestionRole = 32,
    FORGIVENESS_PUNISHMENT = 33,
    AllEndObject = 34,
    TriggerGod = 35,
    TextScale = 36,
    CoinsPaid = 37,  // a CoinPayment, after the balance it changed is stored
};

}  // namespace game
