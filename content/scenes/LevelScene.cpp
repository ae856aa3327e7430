// "Player Game Scene": every level is built into it from its level file by the scene's own
// script. The scene's fixed parts stand here: the player object with its motion and its
// controller, the four virtual cameras of the rig with the points they follow, the real camera
// they drive, the light that turns with the runner, and the mist under the runner. The road,
// its objects, the end and the game-over volume under the road come from the level file.
#include "content/Content.h"
#include "content/art/Sky.h"
#include "engine/runtime/Engine.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/VirtualCamera.h"
#include "game/frame/DebugConsole.h"
#include "game/frame/ResourcesManager.h"
#include "game/level/MainGameSceneScript.h"
#include "game/player/PlayerController.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;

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
// stairs end; the fall shot looks down on a runner dropping through the sky.
constexpr Shot kShots[] = {
    {"CM_Vcam1", {0, 9, -12}, {0, 0, 17}, 55, 0.12f, 10, true},
    {"CM_Vcam2", {0, 6, -10}, {0, 3, 6}, 50, 0.3f, 30, false},
    {"CM_Vcam3", {0, 7.5f, -10.5f}, {0, 0.5f, 16}, 50, 0.0f, 20, true},
    {"CM_Vcam4", {0, 10, -5}, {0, -2, 2}, 60, 0.08f, 25, false},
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

void BuildLevelScene() {
    ApplySkyLook(0);  // every run starts in the heavenly sky; the fraction moves it

    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->farClipPlane = 400;
    cam->transform().SetPosition({0, 5.5f, -8});
    AddLevelHeightFog(*cam);

    auto* light = GameObject::Create("Directional Light");
    light->AddComponent<engine::Light>()->intensity = 0.65f;
    light->transform().SetEulerAngles({50, -30, 0});

    // The rig's anchors: the controller draws both toward the runner every frame.
    auto* follow = GameObject::Create("CM_Vcam1_Follow");
    auto* cameraFollowPoint = GameObject::Create("CameraFollowPoint");
    auto* roadOrigin = GameObject::Create("RoadOrigin");
    GameObject* mist = BuildMist();
    mist->transform().SetPosition({0, -3, 0});

    auto* player = GameObject::Create("Player");
    player->SetTag("Player");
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
    controller->lightT = &light->transform();
    controller->groundLayerMask = engine::Physics::DefaultRaycastLayers;
    GameObject* shots[4];
    for (int i = 0; i < 4; ++i) shots[i] = BuildShot(kShots[i], &follow->transform());
    controller->CM_Vcam1 = shots[0];
    controller->CM_Vcam2 = shots[1];
    controller->CM_Vcam3 = shots[2];
    controller->CM_Vcam4 = shots[3];

    // The development build's debug panel belongs to the level scene.
    if (game::DebugTools::enabled) {
        if (auto prefab = game::ResourcesManager::Load<engine::Prefab>(game::ResourcesType::UI, "DEBUG_PANEL"))
            engine::Instantiate(*prefab)->SetName("DEBUG_PANEL");
    }

    // Last, so the level it builds finds the player and the rig in place.
    GameObject::Create("Player Game Scene")->AddComponent<game::MainGameSceneScript>();
}

}  // namespace

void RegisterLevelScene(engine::Engine& engine) { engine.RegisterScene("Player Game Scene", BuildLevelScene); }

}  // namespace content
