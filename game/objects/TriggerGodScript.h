#pragma once
// The god on the road before the end, offered to a runner heading for the wrong destination:
// the runner stops, the god panel asks whether to forgive (a Hell-bound runner) or punish (a
// Heaven-bound one), the god answers with his gesture and sets the fraction to 100 or 0, then
// rises out of sight while the runner runs on.
//
// The script sits on the god figure's object; its parent is the whole set piece, which rises
// and is switched off at the end. `roleTrans`, the floating figure, bobs until the answer.
#include <any>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

class PlayerController;
class PlayerModel;

class TriggerGodScript : public engine::Component {
public:
    COMPONENT_CLONE(TriggerGodScript)

    static constexpr float kBobHeight = 0.4f;
    static constexpr float kBobSpeed = 0.25f;  // units a second
    static constexpr float kRise = 20;         // the set piece rises this far over 3 s

    engine::Ref<engine::Animator> ani;
    bool isTrigger = false;
    engine::Ref<PlayerController> player;
    PlayerModel* playerModel = nullptr;
    engine::Ref<engine::Transform> roleTrans;
    engine::Vec3 upMovePos{0, 0, 0}, downMovePos{0, 0, 0};
    bool isUpMove = true;
    engine::Ref<engine::Transform> transformBase;

    // Boxed bool: the player's answer, true when agreed.
    void TriggerGod(const std::any& obj);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Punish();
    void Forgive();
    bool subscribed_ = false;
    bool answered_ = false;
};

}  // namespace game
