// "Player Game Scene": every level is built into it from its level file by the scene's own
// script. The scene's fixed parts stand here: the player object with its motion and its
// controller, the four virtual cameras of the rig with the points they follow, the real camera
// they drive, the light that turns with the runner, and the mist under the runner. The road,
// its objects, the end and the game-over volume under the road come from the level file.
#include "content/Content.h"
#include "content/art/BlobShadow.h"
#include "content/art/Palette.h"
#include "content/art/Sky.h"
#include "content/art/SkyLife.h"
#include "content/prefabs/RunnerProps.h"
#include "engine/runtime/Engine.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/VirtualCamera.h"
#include "engine/resources/Resources.h"
#include "game/frame/DebugConsole.h"
#include "game/frame/ModelManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/level/MainGameSceneScript.h"
#include "game/player/DamageNumberSpawner.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;

// A switch of shot blends over this long; the start shot gives way to the run shot in one
// smooth move once the run starts, and a fall pulls the view over the runner as fast.
constexpr engine::CameraBrain::Blend kRigBlend{engine::CameraBrain::BlendStyle::EaseInOut, 0.8f};

// How far behind and above its target each shot stands, and where it looks.
struct Shot {
    const char* name;
    Vec3 followOffset;
    Vec3 lookAtOffset;
    float fieldOfView;
    float damping;
    int priority;
    bool on;
};

// The start shot frames the runner from low behind, with the first doors up the road; the run
// shot rides higher and further back with the runner's head at the same height on the screen,
// where the heart meter hangs; the end shot takes over the run shot's place when the
// stairs end; the fall shot looks down on a runner dropping through the sky, close behind the
// runner itself (the follow points trail a fast fall by far).
constexpr Shot kShots[] = {
    {"CM_Vcam1", {0, 9, -12}, {0, 0, 17}, 55, 0.12f, 10, true},
    {"CM_Vcam2", {0, 6, -10}, {0, 3, 6}, 50, 0.3f, 30, false},
    {"CM_Vcam3", {0, 7.5f, -10.5f}, {0, 0.5f, 16}, 50, 0.0f, 20, true},
    {"CM_Vcam4", {0, 10, -5}, {0, -2, 2}, 60, 0.0f, 25, false},
};

GameObject* BuildShot(const Shot& shot, engine::Transform* follow) {
    auto* go = GameObject::Create(shot.name);
    auto* cam = go->AddComponent<engine::VirtualCamera>();
    cam->follow = follow;
    cam->followOffset = shot.followOffset;
    cam->lookAt = follow;
    cam->lookAtOffset = shot.lookAtOffset;
    cam->fieldOfView = shot.fieldOfView;
    cam->positionDamping = shot.damping;
    cam->rotationDamping = shot.damping;
    cam->priority = shot.priority;
    go->SetActive(shot.on);
    return go;
}

// A soft sheet of cloud that hangs under the runner while the sky is heavenly.
GameObject* BuildMist() {
    auto* mist = GameObject::Create("Mist");
    const Vec3 puffs[] = {{-5, 0, 2}, {4, -0.4f, 4}, {0, -0.8f, -3}, {-2, -0.3f, 9}, {6, -0.6f, -4}};
    for (size_t i = 0; i < std::size(puffs); ++i) {
        GameObject* cloud = BuildCloud(static_cast<int>(i % kCloudVariants), &mist->transform());
        cloud->transform().SetLocalPosition(puffs[i]);
        cloud->transform().SetLocalScale({1.6f, 0.7f, 1.6f});
    }
    return mist;
}

// What every level has beside its file: the destiny gate on the first straight (every level
// starts with one that reaches its first door 45 units on), the drifting clouds and sparkles
// around the runner, and, on the way to Hell, the lava sea far under the road.
constexpr Vec3 kDestinyGateAt{0, 0, 25};
constexpr float kLavaDepth = -22;

void BuildRoadScenery(GameObject& player) {
    auto& resources = engine::Engine::Get().resources();
    if (auto gate = resources.prefabs.Find("ElseFolder/BigDoor")) {
        GameObject* go = engine::Instantiate(*gate);
        go->transform().SetPosition(kDestinyGateAt);
    }
    const auto& role = game::ModelManager::GetModel<game::GameDataModel>()->playerRoleModel.GetRoleDtat();
    const bool toHell = role.levelTargetType == game::LevelTargetType::Hell;
    BuildSkyLife(&player.transform(), toHell);
    if (toHell)
        if (auto lava = resources.prefabs.Find("ElseFolder/Lava"))
            engine::Instantiate(*lava)->transform().SetPosition({0, kLavaDepth, 0});
}

void BuildLevelScene() {
    ApplySkyLook(0);  // every run starts in the heavenly sky; the fraction moves it

    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->farClipPlane = 400;
    cam->transform().SetPosition({0, 5.5f, -8});
    AddLevelHeightFog(*cam);

    // The light hangs in a rig that turns with the runner, so the sun keeps its slant over the
    // runner's shoulder whichever way the road runs.
    auto* lightRig = GameObject::Create("Light Rig");
    // A warm key light; the runner's real shadow comes from it (the player is set as its focus
    // below), the rest of the road keeps its blob shadows.
    auto* light = GameObject::Create("Directional Light", &lightRig->transform());
    auto* sun = light->AddComponent<engine::Light>();
    // Over the ambient light the road's top comes to just under full: brighter would wash its
    // colour out to white.
    sun->intensity = 0.58f;
    sun->color = content::art::kSunWarm;
    sun->shadowStrength = 0.75f;
    light->transform().SetLocalEulerAngles({50, -30, 0});

    // The rig's anchors: the controller draws both toward the runner every frame.
    auto* follow = GameObject::Create("CM_Vcam1_Follow");
    auto* cameraFollowPoint = GameObject::Create("CameraFollowPoint");
    auto* roadOrigin = GameObject::Create("RoadOrigin");
    GameObject* mist = BuildMist();
    mist->transform().SetPosition({0, -3, 0});

    auto* player = GameObject::Create("Player");
    player->SetTag("Player");
    sun->shadowFocus = &player->transform();
    // A small soft contact shadow right under the feet still grounds the runner where the sun's
    // shadow falls away from them.
    content::art::AddBlobShadow(player, {1.1f, 1.1f});
    auto* motion = player->AddComponent<engine::CharacterMotion>();
    motion->SetRadius(0.6f);
    motion->SetHeight(2.6f);
    motion->SetCenter({0, 1.3f, 0});
    auto* controller = player->AddComponent<game::PlayerController>();
    controller->movement = motion;
    controller->cameraFollowPoint = &cameraFollowPoint->transform();
    controller->roadOrigin = &roadOrigin->transform();
    controller->mistTransform = &mist->transform();
    controller->CM_Vcam1_Follow = &follow->transform();
    controller->lightT = &lightRig->transform();
    controller->groundLayerMask = engine::Physics::DefaultRaycastLayers;
    // Pools lie on a layer of their own, which the pool probe looks at; the ground probes look at
    // solid colliders on every layer and pass through trigger volumes.
    engine::Physics::SetLayerName(kPoolLayer, kPoolLayerName);
    controller->poolLM = 1u << kPoolLayer;
    controller->angelFX = BuildRunnerEffect(RunnerEffect::AngelBurst, &player->transform())->GetComponent<engine::ParticleEffect>();
    controller->devilFX = BuildRunnerEffect(RunnerEffect::DevilBurst, &player->transform())->GetComponent<engine::ParticleEffect>();
    controller->angelFX_Up = BuildRunnerEffect(RunnerEffect::AngelGlow, &player->transform())->GetComponent<engine::ParticleEffect>();
    controller->devilFX_Up = BuildRunnerEffect(RunnerEffect::DevilGlow, &player->transform())->GetComponent<engine::ParticleEffect>();
    auto spawner = [](const char* name, engine::FloatingNumbers::Style style) {
        auto* s = GameObject::Create(name)->AddComponent<game::DamageNumberSpawner>();
        s->style = style;
        return s;
    };
    controller->damageT = spawner("DamageNumbers Gain", engine::FloatingNumbers::Style::Positive);
    controller->damageE = spawner("DamageNumbers Loss", engine::FloatingNumbers::Style::Negative);

    GameObject* shots[4];
    for (int i = 0; i < 4; ++i) shots[i] = BuildShot(kShots[i], i == 3 ? &player->transform() : &follow->transform());
    if (auto* brain = engine::Engine::Get().GetModule<engine::CameraBrain>()) brain->defaultBlend = kRigBlend;
    controller->CM_Vcam1 = shots[0];
    controller->CM_Vcam2 = shots[1];
    controller->CM_Vcam3 = shots[2];
    controller->CM_Vcam4 = shots[3];

    BuildRoadScenery(*player);

    // The development build's debug panel belongs to the level scene.
    if (game::DebugTools::enabled) {
        if (auto prefab = game::ResourcesManager::Load<engine::Prefab>(game::ResourcesType::UI, "DEBUG_PANEL"))
            engine::Instantiate(*prefab)->SetName("DEBUG_PANEL");
    }

    // Last, so the level it builds finds the player and the rig in place.
    GameObject::Create("Player Game Scene")->AddComponent<game::MainGameSceneScript>();
}

}  // namespace

void RegisterLevelScene(engine::Engine& engine) {
    RegisterRunnerProps(engine);
    engine.RegisterScene("Player Game Scene", BuildLevelScene);
}

}  // namespace content
