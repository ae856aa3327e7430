#include "game/objects/DevilRoleController.h"

#include "engine/core/Transform.h"

namespace game {

void DevilRoleController::SetData(const DevilRoleData& data) {
    devilRoleState = data.devilRoleState;
    roleType = data.roleType;
    speed = data.speed;
}

DevilRoleData DevilRoleController::GetData() const {
    DevilRoleData data;
    data.devilRoleState = devilRoleState;
    data.transformData.SetTransfor(transform());
    data.roleType = roleType;
    data.speed = speed;
    return data;
}

}  // namespace game
