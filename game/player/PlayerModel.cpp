/*
 * Applies score changes to the run's fraction and maps a score to its look. A change first
 * announces the amount to show, then stores the clamped value, then announces the refresh, a
 * possible sky switch and the score, so a listener that reads the fraction on the refresh finds
 * the new value. The shown amount depends on the source and can differ from the real change.
 */
#include "game/player/PlayerModel.h"

#include <algorithm>

#include "game/frame/MsgManager.h"

namespace game {

int PlayerModel::DisplayAmount(FractionType fractionType, int number, int coinCount) {
    switch (fractionType) {
        case FractionType::LittleAngelWings: return 1;
        case FractionType::BigAngelWings: return 3;
        case FractionType::LittleDevilWings: return -1;
        case FractionType::BigDevilWings: return -3;
        case FractionType::DevilRoleNumber: return -5;
        case FractionType::AngelRoleNumber: return 5;
        case FractionType::QuestionRoleNumber: return coinCount;
        case FractionType::PoolNumber: return number < 0 ? -1 : 1;
        case FractionType::DoorNumber: return number < 0 ? -10 : 10;
        case FractionType::TriggerGod: return 0;
    }
    return number < 0 ? -5 : 5;  // a source without its own amount
}

void PlayerModel::SetFraction(FractionType fractionType, int number, int coinCount) {
    MsgManager::Invoke(MsgManagerType::ShowDamageNumber, DisplayAmount(fractionType, number, coinCount));
    // Set before the refresh goes out: items shown or hidden on it can send TextScale, whose
    // handler reads this flag.
    isPulsNumber = number >= 0;
    // In 64 bits: a starting score is not clamped, and the sum must not overflow.
    const std::int64_t sum = static_cast<std::int64_t>(_fraction) + number;
    _fraction = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, 100));
    MsgManager::Invoke(MsgManagerType::RefreshFraction);
    // Between the two limits the sky keeps its state: dark at 29, it stays dark at 50 and lights
    // up at 71.
    if (isSky && _fraction < kHellSkyBelow) {
        isSky = false;
        MsgManager::Invoke(MsgManagerType::ChangeSky, false);
    } else if (!isSky && _fraction > kHeavenSkyAbove) {
        isSky = true;
        MsgManager::Invoke(MsgManagerType::ChangeSky, true);
    }
    MsgManager::Invoke(MsgManagerType::RefreshScore, static_cast<int>(_fraction));
}

// The tests run from the top down, so one lower bound each is enough: 79 fails the test for 80 and
// lands in the band from 56.
PlayerModel::FractionBand PlayerModel::GetBand(int fraction) {
    if (fraction >= 100) return {2, -1, "#42ff00", "天使"};
    if (fraction >= 80) return {1, -1, "#90ff00", "半天使"};
    if (fraction >= 56) return {0, -1, "#ffba00", "好人"};
    if (fraction >= 45) return {-1, -1, "#ff7800", "普通人"};
    if (fraction >= 21) return {-1, 0, "#ff4800", "坏家伙"};
    if (fraction >= 1) return {-1, 1, "#ff0000", "半恶魔"};
    return {-1, 2, "#e00000", "恶魔"};
}

}  // namespace game
