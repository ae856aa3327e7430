/*
 * SetData places the cloud from a record and GetData builds a record back. In play, the first
 * player contact spends the cloud, and a high enough fraction starts Lift, which works out all its
 * waypoints up front and then plays them as one tween sequence. The callbacks run later, so they
 * hold Refs and test them before use.
 */
#include "game/objects/CloudController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/frame/ModelManager.h"
#include "engine/render/Animator.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"

namespace game {

void CloudController::Awake() { playerModel = ModelManager::GetModel<PlayerModel>(); }

void CloudController::SetData(const UpCloudData& upCloudData) {
    auto* box = GetComponent<engine::BoxCollider>();
    // Both parts are checked before anything is applied, so a model that fails keeps its old
    // placement.
    if (!cloudUpPostiion) throw std::runtime_error("cloud model \"" + gameObject().name() + "\" has no top marker");
    if (!box) throw std::runtime_error("cloud model \"" + gameObject().name() + "\" has no box volume");
    upCloudData.transformData.GetTransfor(transform());
    upCloudData.cloudUpPostiionData.GetTransfor(*cloudUpPostiion);
    upCloudData.colliderSizeData.GetBoxCollider(*box);
    carriedShape_ = upCloudData.fXShapeData;
}

// Needs both cloudObject and cloudUpPostiion to be set. A marker 20 units above the cloud gives 20
// / 9.9853, about 2 seconds.
float CloudController::RiseSeconds() const {
    // A marker placed below the cloud makes no lift downward; the tweens take no negative time.
    return std::max(0.0f, (cloudUpPostiion->position().y - cloudObject->position().y) / kRiseSpeed);
}

void CloudController::OnTriggerEnter(engine::Collider& other) {
    if (isTrigger || other.gameObject().tag() != "Player") return;
    isTrigger = true;
    // Without a player model there is no lift, though the cloud is already spent.
    if (playerModel && playerModel->GetFraction() >= kLiftFrom) Lift(other.gameObject());
}

void CloudController::Lift(engine::GameObject& runnerObject) {
    namespace tween = engine::tween;
    // The runner's own operations stop it, switch its camera and start it again; whatever else
    // wears the runner's tag is only carried.
    engine::Ref<PlayerController> runner = runnerObject.GetComponent<PlayerController>();
    engine::Transform& body = runnerObject.transform();
    if (runner) {
        runner->PlayerStopMove();
        runner->shangshengYun(true);
    }

    const float t = RiseSeconds();
    // With the runner at the origin facing +z, and a marker at height 20 facing -z, onCloud is (0,
    // 0, 1.3), top is (0, 20, 1.3) and off is (0, 20, 3.8). The runner goes straight up because
    // top takes only its height from the marker.
    const engine::Vec3 onCloud = body.position() + kStepOn * body.forward();
    const engine::Vec3 top{onCloud.x, cloudUpPostiion->position().y, onCloud.z};
    const engine::Vec3 off = top - kStepOff * cloudUpPostiion->forward();
    // Copied before the rise, so the cloud heads for a fixed point even if the marker moves along
    // with it.
    const engine::Vec3 cloudTop = cloudUpPostiion->position();

    engine::Ref<engine::Transform> cloud = cloudObject;
    engine::Ref<engine::Transform> rider = &body;
    // The rise runs beside the wait rather than inside the sequence: the runner and the cloud
    // go up together while the sequence waits for them.
    tween::Sequence()
        .Append(tween::DOMove(body, onCloud, 0.5f))
        .AppendCallback([runner, cloud, rider, top, cloudTop, t] {
            if (runner && runner->ani) runner->ani->CrossFade(kIdleState, 0.2f);
            if (cloud) tween::DOMove(*cloud, cloudTop, t);
            if (rider) tween::DOMove(*rider, top, t);
        })
        .AppendInterval(t + 0.1f)
        .AppendCallback([runner] {
            // The extra 0.1 seconds in the interval lets both rise tweens, which the sequence does
            // not track, finish before the runner steps off.
            if (runner) runner->GetPao(false);
        })
        .Append(tween::DOMove(body, off, 0.2f))
        .AppendCallback([runner] {
            if (!runner) return;
            // Reached about t + 0.8 seconds after the contact: 0.5 to step on, t to rise, 0.1
            // spare and 0.2 to step off.
            runner->PlayerPlayMove();
            runner->shangshengYun(false);
        })
        .AppendInterval(1.5f)
        .AppendCallback([runner] {
            if (runner) runner->shangshengYun(false);
        });
}

UpCloudData CloudController::GetData() const {
    UpCloudData data;
    data.transformData.SetTransfor(transform());
    // Unlike SetData, a missing marker or box is no failure here; its part of the record keeps the
    // defaults.
    if (cloudUpPostiion) data.cloudUpPostiionData.SetTransfor(*cloudUpPostiion);
    data.fXShapeData = carriedShape_;
    if (auto* box = GetComponent<engine::BoxCollider>()) data.colliderSizeData.SetBoxCollider(*box);
    return data;
}

}  // namespace game
