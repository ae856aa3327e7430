/*
 * Flies a reward to the runner and replaces it with a short burst on contact. Init supplies the
 * target and starts the warm-up; Update moves the object from then on, and WarmUp only switches
 * the acceleration on.
 */
#include "game/objects/RewardItemsScript.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"

namespace game {

void RewardItemsScript::Init(engine::Transform* runner, std::shared_ptr<const engine::Prefab> burst, float runSpeed) {
    player = runner;
    fx_Obj = std::move(burst);
    // A running speed of 5 gives a top speed of 50.
    tempSpeed = runSpeed * homing::kTopSpeedFactor;
    auto* box = gameObject().AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    StartCoroutine(WarmUp());
}

engine::Routine RewardItemsScript::WarmUp() {
    co_await engine::Wait(homing::kWarmUp);
    isFloadMove = true;
}

void RewardItemsScript::Update() {
    // Until Init has set a player the reward stays where it was placed.
    if (player) homing::Step(transform(), *player, speed, tempSpeed, isFloadMove, engine::Time::deltaTime());
}

void RewardItemsScript::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag() != "Player") return;
    if (fx_Obj && player) {
        engine::GameObject* burst = engine::Instantiate(*fx_Obj);
        burst->transform().SetPosition(player->position() + homing::kAim);
        burst->transform().SetRotation(engine::Quat(1, 0, 0, 0));
        burst->transform().SetLocalScale({kBurstScale, kBurstScale, kBurstScale});
        // The burst is an object of its own, so it outlasts the reward destroyed below and needs
        // its own timed removal.
        engine::Destroy(burst, kBurstSeconds);
    }
    engine::Destroy(&gameObject());
}

}  // namespace game
