#pragma once
// A figure on the road (devil, angel or question mark): its fields as the loader sets them from
// the level's figure records. Its pacing, bobbing and touch belong to the run, not here.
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

    // What the loader copies from a record (the placement is applied by the loader).
    void SetData(const DevilRoleData& data);
    DevilRoleData GetData() const;
};

}  // namespace game
