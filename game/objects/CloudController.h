#pragma once
// A rising cloud ("UpCloud"): the lift for good souls. The data side: the loader applies an
// UpCloudData record (SetData), the authoring tool reads one back (GetData).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/level/GameSceneData.h"

namespace game {

class PlayerModel;

class CloudController : public engine::Component {
public:
    COMPONENT_CLONE(CloudController)

    engine::Ref<engine::Transform> cloudObject;      // the visible cloud that rises
    engine::Ref<engine::Transform> cloudUpPostiion;  // the top: where the cloud ends up
    bool isTrigger = false;
    PlayerModel* playerModel = nullptr;

    // This object takes transformData, the top marker cloudUpPostiionData and the object's box
    // volume colliderSizeData. A model without its marker or its box fails naming the model.
    void SetData(const UpCloudData& upCloudData);
    // A new record from the object, its marker and its box. The particle shape that the files
    // carry is not used by the cloud; it is kept from the applied record so that saving a
    // level does not drop it.
    UpCloudData GetData() const;

protected:
    void Awake() override;

private:
    FXShapeData carriedShape_;
};

}  // namespace game
