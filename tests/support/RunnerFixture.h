#pragma once
// The runner as the level scene sets it up, at the start of the road: the character motion,
// the camera points, the virtual cameras (the first and third live), the damage numbers and
// the four wing effects. One place for every test that drives a PlayerController, so a new
// reference the runner needs is added once.
#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/physics/Physics.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/render/ParticleEffect.h"
#include "game/player/DamageNumberSpawner.h"
#include "game/player/PlayerController.h"

namespace testing_support {

inline game::PlayerController& MakeRunner() {
    using engine::GameObject;
    auto* player = GameObject::Create("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0, 0.1f, 0});
    auto* motion = player->AddComponent<engine::CharacterMotion>();
    motion->SetRadius(0.6f);
    motion->SetHeight(2.6f);
    motion->SetCenter({0, 1.3f, 0});
    auto* c = player->AddComponent<game::PlayerController>();
    c->movement = motion;
    c->CM_Vcam1_Follow = &GameObject::Create("CM_Vcam1_Follow")->transform();
    c->cameraFollowPoint = &GameObject::Create("CameraFollowPoint")->transform();
    c->roadOrigin = &GameObject::Create("RoadOrigin")->transform();
    c->mistTransform = &GameObject::Create("Mist")->transform();
    c->lightT = &GameObject::Create("Light Rig")->transform();
    for (auto* cam : {&c->CM_Vcam1, &c->CM_Vcam2, &c->CM_Vcam3, &c->CM_Vcam4})
        *cam = GameObject::Create("CM_Vcam");
    c->CM_Vcam2->SetActive(false);
    c->CM_Vcam4->SetActive(false);
    c->groundLayerMask = engine::Physics::DefaultRaycastLayers;
    c->poolLM = 1u << content::kPoolLayer;
    auto spawner = [](engine::FloatingNumbers::Style style) {
        auto* s = GameObject::Create("Numbers")->AddComponent<game::DamageNumberSpawner>();
        s->style = style;
        return s;
    };
    c->damageT = spawner(engine::FloatingNumbers::Style::Positive);
    c->damageE = spawner(engine::FloatingNumbers::Style::Negative);
    for (auto* fx : {&c->angelFX, &c->devilFX, &c->angelFX_Up, &c->devilFX_Up})
        *fx = GameObject::Create("FX", &player->transform())->AddComponent<engine::ParticleEffect>();
    return *c;
}

}  // namespace testing_support
