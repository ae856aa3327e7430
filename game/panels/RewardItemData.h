#pragma once
#include <cstdint>
#include <memory>

#include "engine/ui/Sprite.h"

namespace game {

enum class RewardCoinType : std::int32_t { AngelCoin = 0, DevilCoin = 1 };

// One row of the slot machine's reward table.
struct RewardItemData {
    RewardCoinType rewardCoinType = RewardCoinType::AngelCoin;
    std::int32_t rewardChance = 1;  // relative weight of the row in a draw
    std::int32_t rewardVaiue = 0;   // coins paid
    std::shared_ptr<engine::Sprite> rewardSprite;
};

}  // namespace game
