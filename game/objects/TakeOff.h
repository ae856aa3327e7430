#pragma once
#include <any>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "game/level/GameSceneData.h"

namespace game {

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

}  // namespace game
