#pragma once
// The road's small triggers: turn corners ("TurnTrigger"), take-off points ("JumpTrigger"),
// bridges ("Bridge") and flags ("Flag"), and the lava surface that follows the runner. Each
// only tells the runner where it is (a bus message) or decorates the way; what the runner does
// then is its own business.
#include <any>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/routine/Routine.h"
#include "game/level/GameSceneData.h"

namespace game {

// Publishes TriggerTurnACorner with itself (the runner reads the direction and the next
// road's origin) the first time the runner enters; the last turn also shows the end.
class TurnACorner : public engine::Component {
public:
    COMPONENT_CLONE(TurnACorner)

    TurningDirection turningDirection = TurningDirection::Left;
    engine::Ref<engine::Transform> nextRoadOrigin;  // start and heading of the road after the turn
    bool isEndTurnACorner = false;
    bool isTrigger = true;

    // The record of this turn: its placement, the next road's origin and the two switches.
    TurnTriggerData GetData() const;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

// A cliff, a cloud bridge or a drop: publishes the runner's new way of moving, with itself,
// the first time the runner enters. Once fired it goes at the next DestroyCollider, so the
// runner cannot meet it again on the way back down.
class TakeOff : public engine::Component {
public:
    COMPONENT_CLONE(TakeOff)

    MoveState moveState = MoveState::Ground;
    bool isTrigger = true;

    // The record of this take-off point; the volume is the object's first child.
    JumpTriggerData GetData() const;
    void DestroyCollider(const std::any& obj);
    // Something entered the point's volume (on this object or on its volume child).
    void VolumeEntered(engine::Collider& other);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override { VolumeEntered(other); }
};

// On the take-off point's volume child, which the level sizes to the gap: passes what enters
// on to the point.
class TakeOffVolume : public engine::Component {
public:
    COMPONENT_CLONE(TakeOffVolume)

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

// A plank bridge: stepping on and off are told on every pass. Once the runner has stepped on,
// the next TriggerDownBridge (from this bridge or from a runner falling off) removes the solid
// deck, so a runner that has left it cannot land on it again.
class BridgeScript : public engine::Component {
public:
    COMPONENT_CLONE(BridgeScript)

    engine::Ref<engine::BoxCollider> box;  // the solid deck
    bool isTrigger = false;

    void TriggerDownBridge(const std::any& obj);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// A flag over the road that goes up as the runner passes; half a second later an
// interstitial may follow, when the ads' flag switch is on.
class TriggerFlagScript : public engine::Component {
public:
    COMPONENT_CLONE(TriggerFlagScript)

    static constexpr float kAdDelay = 0.5f;
    static constexpr const char* kAdName = "TriggerFlag";
    // Where the flag asks for its interstitial: the mediation manager's, or a test's stand-in.
    using AskInterstitial = bool (*)(const std::function<void()>& callbackFunction, const std::string& adName,
                                     bool FirstAppearanceAD);
    static AskInterstitial showInterstitial;

    engine::Ref<engine::Animator> ani;
    bool isTrigger = false;

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine AskForInterstitial();
};

// The lava surface: keeps its height and stays under the runner wherever it goes.
class YanJiangGenSuo : public engine::Component {
public:
    COMPONENT_CLONE(YanJiangGenSuo)

    engine::Ref<engine::Transform> player;

protected:
    void Update() override;
};

}  // namespace game
