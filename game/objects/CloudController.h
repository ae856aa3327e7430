#pragma once
// A rising cloud ("UpCloud"): the lift for good souls. A runner whose fraction is above 50
// steps onto it, is carried up to the marker at 9.9853 units a second and steps off ahead;
// anyone else gets nothing, and the cloud is spent either way. The loader applies an
// UpCloudData record (SetData); the authoring tool reads one back (GetData).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/level/GameSceneData.h"

namespace game {

class PlayerModel;

class CloudController : public engine::Component {
public:
    COMPONENT_CLONE(CloudController)

    static constexpr float kRiseSpeed = 9.9853f;   // units per second
    static constexpr int kLiftFrom = 51;           // fractions from here up ride the cloud
    static constexpr float kStepOn = 1.3f;         // how far ahead of the runner the cloud's middle is
    static constexpr float kStepOff = 2.5f;        // behind the marker's forward, where it steps off
    static constexpr const char* kIdleState = "A等待1";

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

    // Seconds the rise takes from where the cloud is now.
    float RiseSeconds() const;

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Lift(engine::GameObject& runner);

    FXShapeData carriedShape_;
};

}  // namespace game
