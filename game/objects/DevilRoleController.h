#pragma once
// A figure on the road (devil, angel or question mark). It bobs, may pace 4 units either side
// of where it was placed, and keeps its label turned to the camera; the runner's touch makes
// it report its kind on the bus (the runner applies the strike, the blessing or the gamble)
// and vanish. In the level-editing scene it keeps still but can still be touched.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/level/GameSceneData.h"

namespace game {

class DevilRoleController : public engine::Component {
public:
    COMPONENT_CLONE(DevilRoleController)

    using RoleType = game::RoleType;

    RoleType roleType = RoleType::DevilRole;
    DevilRoleState devilRoleState = DevilRoleState::Idle;
    engine::Ref<engine::Transform> roleTrans;  // the body that bobs
    engine::Ref<engine::Transform> TextTrans;  // the label facing the camera
    float speed = 5;
    bool isMove = false;
    engine::Vec3 pos_1{0, 0, 0}, pos_2{0, 0, 0};
    engine::Ref<engine::Transform> cameraTrann;
    engine::Vec3 upMovePos{0, 0, 0}, downMovePos{0, 0, 0};
    bool isUpMove = true;
    bool isMovePos_1 = true;
    bool isTrigger = false;

    static constexpr float kPaceReach = 4;       // each end of the stretch from the start
    static constexpr float kTurnWithin = 0.3f;   // distance to an end at which it turns round
    static constexpr float kBobHeight = 0.4f;
    static constexpr float kBobRate = 3;         // share of the remaining way per second
    static constexpr float kBobTurnWithin = 0.05f;

    // What the loader copies from a record (the placement is applied by the loader).
    void SetData(const DevilRoleData& data);
    DevilRoleData GetData() const;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
