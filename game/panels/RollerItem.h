#pragma once
// One of the slot machine's reels.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/panels/RewardItemData.h"

namespace game {

// One reel: three windows over the reward table, the middle one on the result line. A spin
// runs a few rounds through the table, slowing down, then steps on until its target is on the
// line and reports it. Later reels spin longer, so the reels stop one after the other.
class RollerItem : public engine::Component {
public:
    COMPONENT_CLONE(RollerItem)

    static constexpr float kFastStep = 0.01f, kQuickStep = 0.05f, kSlowStep = 0.1f, kSlowestStep = 0.15f;

    std::shared_ptr<const std::vector<RewardItemData>> rewardItemDatas;  // the panel's table
    std::array<engine::Ref<engine::Image>, 3> showItem;  // windows 0, 1 (the result line) and 2
    std::int32_t ID = 0;     // position of the reel, 0 for the first
    std::int32_t index = 0;  // the row in window 1

    // The reel at position `id` over `datas`; it starts on row (id × 5) mod the row count.
    void Init(std::shared_ptr<const std::vector<RewardItemData>> datas, std::int32_t id);
    // Spins until row `moveIndex` is in window 1, then calls `endRotation(moveIndex)`.
    void StartTurning(std::function<void(std::int32_t)> endRotation, std::int32_t moveIndex);

    // Steps of the spin phase, and the wait after step k of it (seconds).
    int SpinSteps() const;
    float SpinWait(int k) const;
    // The row shown in window `window` (0, 1 or 2) for a reel on row `index` of `rows` rows.
    static std::int32_t RowInWindow(std::int32_t index, std::int32_t rows, int window);

private:
    int Rows() const;
    void Step();
    void Refresh();
    engine::Routine Turning(std::function<void(std::int32_t)> endRotation, std::int32_t target);
};

}  // namespace game
