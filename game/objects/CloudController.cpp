#include "game/objects/CloudController.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/frame/ModelManager.h"
#include "game/player/PlayerModel.h"

namespace game {

void CloudController::Awake() { playerModel = ModelManager::GetModel<PlayerModel>(); }

void CloudController::SetData(const UpCloudData& upCloudData) {
    auto* box = GetComponent<engine::BoxCollider>();
    if (!cloudUpPostiion) throw std::runtime_error("cloud model \"" + gameObject().name() + "\" has no top marker");
    if (!box) throw std::runtime_error("cloud model \"" + gameObject().name() + "\" has no box volume");
    upCloudData.transformData.GetTransfor(transform());
    upCloudData.cloudUpPostiionData.GetTransfor(*cloudUpPostiion);
    upCloudData.colliderSizeData.GetBoxCollider(*box);
    carriedShape_ = upCloudData.fXShapeData;
}

UpCloudData CloudController::GetData() const {
    UpCloudData data;
    data.transformData.SetTransfor(transform());
    if (cloudUpPostiion) data.cloudUpPostiionData.SetTransfor(*cloudUpPostiion);
    data.fXShapeData = carriedShape_;
    if (auto* box = GetComponent<engine::BoxCollider>()) data.colliderSizeData.SetBoxCollider(*box);
    return data;
}

}  // namespace game
