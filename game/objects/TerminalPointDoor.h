#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

class GameDataModel;
class PlayerModel;

// One multiplier door on a branch of the fork: passed while the fraction qualifies, the first
// one that does not stops the runner; the last door met sets the reward multiple.
class TerminalPointDoor : public engine::Component {
public:
    COMPONENT_CLONE(TerminalPointDoor)

    enum class DoorStart { Angel = 0, Demon = 1 };
    static constexpr int kPerfectMultiple = 5;

    DoorStart doorState = DoorStart::Angel;
    engine::Ref<engine::Animator> doorAni;
    std::int32_t scores = 0;
    std::int32_t multiple = 1;
    PlayerModel* playerModel = nullptr;
    GameDataModel* gameData = nullptr;

    // An angel door is passed at its threshold or above, a demon door at it or below.
    bool Blocks(int fraction) const;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
