/*
 * Steps the object toward the runner each frame through homing::Step, with a flag that a coroutine
 * raises after the warm-up wait. Nothing moves while player is empty.
 */
#include "game/objects/AttractiveForce.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"

namespace game {

void AttractiveForce::Init(engine::Transform* runner) {
    player = runner;
    // Derived from speed at this moment, so a custom speed has to be set before Init.
    tempSpeed = speed * homing::kTopSpeedFactor;
}

void AttractiveForce::Start() { StartCoroutine(WarmUp()); }

engine::Routine AttractiveForce::WarmUp() {
    co_await engine::Wait(homing::kWarmUp);
    isFloadMove = true;
}

void AttractiveForce::Update() {
    if (player) homing::Step(transform(), *player, speed, tempSpeed, isFloadMove, engine::Time::deltaTime());
}

}  // namespace game
