/*
 * Turns one reel by moving a single row index through a shared table and redrawing its three
 * windows after each step. Init has to come first, because Rows throws while the table is null or
 * empty. StartTurning checks the target and launches the Turning coroutine, which steps at the
 * pace set by SpinWait and reports through the callback.
 */
#include "game/panels/RollerItem.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/panels/PanelKit.h"

namespace game {

int RollerItem::Rows() const {
    const int rows = rewardItemDatas ? static_cast<int>(rewardItemDatas->size()) : 0;
    if (rows == 0) throw std::runtime_error("slot machine reel " + gameObject().name() + ": the reward table is empty");
    return rows;
}

void RollerItem::Init(std::shared_ptr<const std::vector<RewardItemData>> datas, std::int32_t id) {
    rewardItemDatas = std::move(datas);
    ID = id;
    // With 8 rows, reels 0, 1 and 2 start on rows 0, 5 and 2.
    index = (id * 5) % Rows();
    for (int window = 0; window < 3; ++window) {
        auto* image = transform().GetChild(window)->gameObject().GetComponent<engine::Image>();
        if (!image) throw std::runtime_error("slot machine reel " + gameObject().name() + ": window " +
                                             std::to_string(window) + " has no image");
        showItem[static_cast<size_t>(window)] = image;
    }
    Refresh();
}

// The ends wrap: with 8 rows and index 0, window 0 shows row 7 and window 2 shows row 1.
std::int32_t RollerItem::RowInWindow(std::int32_t index, std::int32_t rows, int window) {
    if (window == 0) return index == 0 ? rows - 1 : index - 1;
    if (window == 2) return index == rows - 1 ? 0 : index + 1;
    return index;
}

void RollerItem::Refresh() {
    const int rows = Rows();
    for (int window = 0; window < 3; ++window)
        showItem[static_cast<size_t>(window)]->sprite =
            (*rewardItemDatas)[static_cast<size_t>(RowInWindow(index, rows, window))].rewardSprite;
}

void RollerItem::Step() {
    index = index == Rows() - 1 ? 0 : index + 1;
    Refresh();
}

// Whole rounds, so the spin phase ends on the row it began on. With 8 rows, reel 0 takes 24 steps
// and reel 1 takes 32.
int RollerItem::SpinSteps() const { return Rows() * (ID + 3); }

// With 8 rows, reel 0 has 24 steps: 0 to 2 are fast, 3 is quick, 4 to 13 slow, 14 to 23 slowest. A
// shorter table can skip the quick stage.
float RollerItem::SpinWait(int k) const {
    const int s = SpinSteps();
    if (k < 3 * ID + 3) return kFastStep;
    if (k < s - 20) return kQuickStep;
    if (k < s - 10) return kSlowStep;
    return kSlowestStep;
}

void RollerItem::StartTurning(std::function<void(std::int32_t)> endRotation, std::int32_t moveIndex) {
    // A row outside the table would never match in the settling loop, and the callback would never
    // run.
    if (moveIndex < 0 || moveIndex >= Rows())
        throw std::out_of_range("slot machine reel: no row " + std::to_string(moveIndex) + " to stop on");
    StartCoroutine(Turning(std::move(endRotation), moveIndex));
}

engine::Routine RollerItem::Turning(std::function<void(std::int32_t)> endRotation, std::int32_t target) {
    const int steps = SpinSteps();
    for (int k = 0; k < steps; ++k) {
        Step();
        co_await engine::Wait(SpinWait(k));
        PanelHaptic(engine::HapticType::LightImpact);
    }
    // The index visits each row within one round, so a valid target is met before this bound; if
    // it is already on the line, no extra step is taken.
    for (int settle = 0; settle < Rows() + 5; ++settle) {
        if (index == target) {
            endRotation(target);
            co_return;
        }
        Step();
        co_await engine::Wait(kSlowestStep);
        PanelHaptic(engine::HapticType::LightImpact);
    }
}


}  // namespace game
