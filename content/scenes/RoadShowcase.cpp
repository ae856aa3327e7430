// "Road Showcase": the objects the runner meets on the road, in the level's scale and light,
// seen from where the run camera rides: the destiny gate for Heaven and for Hell, the three
// figures, a choice-door pair, a score column with its pig, a raised flag, a rising cloud,
// a bridge, the door rewards and the two bursts. For checking the models at phone size:
// `--scene "Road Showcase" --screenshot road.png@1.5`.
#include "content/Content.h"
#include "content/art/Sky.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/level/GameSceneDataManager.h"
#include "game/objects/BigDoorScript.h"
#include "game/objects/DoorBase.h"
#include "game/objects/TriggerFlagScript.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;

GameObject* Place(const std::string& name, const Vec3& at, float yaw = 0) {
    GameObject* go = game::GameSceneDataManager::InstantiateObject(game::ResourcesType::ElseFolder, name);
    go->transform().SetPosition(at);
    go->transform().SetEulerAngles({0, yaw, 0});
    return go;
}

// A gate dressed for one side by hand: the showcase has no role to read the target from.
void Gate(const Vec3& at, bool heaven) {
    GameObject* go = Place("BigDoor", at);
    auto* gate = go->GetComponent<game::BigDoorScript>();
    gate->SetEnabled(false);
    gate->doorMR->SetSharedMaterial(heaven ? gate->aMaterial : gate->dMaterial);
    (heaven ? gate->aObject : gate->dObject)->SetActive(true);
    gate->showText->text = heaven ? "请前往天堂" : "请前往地狱";
}

void Doors(const Vec3& at) {
    GameObject* go = Place("Door", at);
    game::DoorBaseData record;
    record.titleText = "过马路";
    record.transformData.position = {at.x, at.y, at.z};
    record.transformData.rotation = {0, 0, 0, 1};
    record.doorTransformData = record.transformData;
    record.doorDatas = {{{}, "扶老人过马路", "Help", 15, game::SituationalState::懒惰},
                        {{}, "插队", "Hate", -15, game::SituationalState::色欲}};
    for (float side : {-1.0f, 1.0f}) {
        game::DoorRewardsData reward;
        reward.name = side < 0 ? "Cake" : "Coin";
        reward.transformData = record.transformData;
        reward.transformData.position = {at.x + side * 4.2f, at.y, at.z + 1};
        record.rewardsDatas.push_back(reward);
    }
    go->GetComponent<game::DoorBase>()->SetDoorBaseData(record);
}

void Burst(const std::string& name, const Vec3& at) {
    auto prefab = engine::Engine::Get().resources().prefabs.Find("FX/" + name);
    GameObject* go = engine::Instantiate(*prefab);
    go->transform().SetPosition(at);
    go->transform().SetLocalScale({2, 2, 2});
    auto* fx = go->GetComponent<engine::ParticleEffect>();
    fx->loop = true;
    fx->duration = 0.7f;
}

void BuildRoadShowcase() {
    ApplySkyLook(0);
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->farClipPlane = 400;
    cam->transform().SetPosition({0, 11, -19});
    cam->transform().SetEulerAngles({22, 0, 0});
    auto* light = GameObject::Create("Directional Light");
    light->AddComponent<engine::Light>()->intensity = 0.65f;
    light->transform().SetEulerAngles({50, -30, 0});

    Gate({-4.6f, 0, 34}, true);
    Gate({4.6f, 0, 34}, false);
    Doors({0, 0, 22});
    // Turned to the camera, as the levels turn them to the runner.
    Place("DevilRole", {-4, 0, 12}, 180);
    Place("AngelRole", {0, 0, 12}, 180);
    Place("QuestionRole", {4, 0, 12}, 180);
    Place("Column", {-4.5f, 0, 3}, 180);
    Place("AnglePig", {-1.3f, 0, 1}, 180);
    GameObject* flag = Place("Flag", {3.5f, 0, 4});
    flag->transform().SetLocalScale({0.6f, 1, 1});
    flag->GetComponent<game::TriggerFlagScript>()->ani->SetBool("UpFlag", true);
    Place("UpCloud", {4, 0, -4});
    Place("Bridge", {-4, 0, -4})->transform().SetLocalScale({1, 1, 0.25f});
    Burst("Eat_FX", {-1.2f, 2.5f, -6});
    Burst("Money_FX", {1.4f, 2.5f, -6});
}

}  // namespace

void RegisterRoadShowcase(engine::Engine& engine) { engine.RegisterScene("Road Showcase", BuildRoadShowcase); }

}  // namespace content
