// Every model a level file names: the frame with its groups, road pieces, floors, triggers,
// clouds, pools, the choice doors with the deed pictures, bridges, figures, offers and the end.
//
// One scale for all of them, so the level files can be laid out by hand: a straight road tile
// is 10 units long on z and 6 wide on x, its top at y = 0 and its origin at the centre of its
// top face; the runner (about 2 units tall) runs along +z at 12 units a second, so one tile
// passes in under a second. Trigger volumes stand on the road top and reach 3 units up.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/art/BlobShadow.h"
#include "content/art/Contrast.h"
#include "content/art/DeedPictures.h"
#include "content/art/MeshKit.h"
#include "content/art/Palette.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "engine/core/Time.h"
#include "game/objects/BigDoorScript.h"
#include "game/objects/CloudController.h"
#include "game/objects/ColumnScript.h"
#include "game/objects/DevilRoleController.h"
#include "game/objects/DoorScript.h"
#include "game/objects/DoorBase.h"
#include "game/objects/GiftBox.h"
#include "game/objects/SlotMachineTrigger.h"
#include "game/objects/TurnACorner.h"
#include "game/objects/TakeOff.h"
#include "game/objects/TakeOffVolume.h"
#include "game/objects/BridgeScript.h"
#include "game/objects/TriggerFlagScript.h"
#include "game/objects/YanJiangGenSuo.h"
#include "game/objects/TerminalPointBase.h"
#include "game/objects/TerminalPointScript.h"
#include "game/objects/TerminalPointDoor.h"
#include "game/objects/StepsDoMove.h"
#include "game/objects/TerminalPoint.h"
#include "game/objects/TriggerGodScript.h"
#include <string_view>

namespace content {
namespace {

using namespace content::art;
using engine::GameObject;
namespace prim = engine::primitives;

// The road's own two colours, next to the palette's Heaven and Hell colours.
constexpr Color kStone = Rgb(0xA8BDEB);  // periwinkle: reads against both the white clouds and the sky
constexpr Color kWood = Rgb(0xB9814A);
constexpr Color kSignBoard = Rgb(0x2E3566);  // under white titles

std::shared_ptr<engine::Material> PropMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>("LevelProps", kStandardShader);
        m->SetColor("_Color", Color::White());
        return m;
    }();
    return material;
}

std::shared_ptr<engine::Material> CloudMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>("LevelClouds", kUnlitShader);
        m->SetColor("_Color", Color::White());
        return m;
    }();
    return material;
}

GameObject* Child(GameObject* parent, const std::string& name) { return GameObject::Create(name, &parent->transform()); }

engine::MeshRenderer* Show(GameObject* go, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material = PropMaterial()) {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

engine::BoxCollider* Volume(GameObject* go, const Vec3& center, const Vec3& size, bool trigger = true) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetTrigger(trigger);
    box->SetCenter(center);
    box->SetSize(size);
    return box;
}

engine::TextMesh* Label(GameObject* parent, const std::string& name, const Vec3& at, float size, const Color& color) {
    GameObject* go = Child(parent, name);
    go->transform().SetLocalPosition(at);
    auto* text = go->AddComponent<engine::TextMesh>();
    text->characterSize = size;
    text->color = color;
    // Every sign stands over the sky or the road: a rim in the opposite lightness keeps it legible.
    text->outlineWidth = 2.5f;
    text->outlineColor = content::art::Luminance(color) < 0.25f ? Color(1, 1, 1, 0.85f) : Color(0.1f, 0.06f, 0.14f, 0.85f);
    return text;
}

// A puffy cloud: a few flat ico-spheres, white on top and blue-grey beneath.
std::shared_ptr<engine::Mesh> CloudMesh(const std::string& name, float width, float depth, const Color& top,
                                        const Color& under) {
    MeshBuilder b;
    const int puffs = 5;
    for (int i = 0; i < puffs; ++i) {
        float t = static_cast<float>(i) / (puffs - 1) - 0.5f;
        float r = 0.5f * std::min(width, depth) * (1.0f - 0.5f * std::abs(t));
        b.Add(prim::IcoSphere(r, 1), Trs({t * (width - r), 0.2f * r, std::sin(3.0f * t) * 0.2f * depth}, {0, 0, 0}, {1, 0.6f, 1}));
    }
    engine::Mesh mesh = b.Build(name);
    GradientY(mesh, -0.3f * depth, 0.3f * depth, under, top);
    Facet(mesh, 0.02f);
    return std::make_shared<engine::Mesh>(std::move(mesh));
}

// ---- Props that move by their animator's state -------------------------------------------

// A pose laid over a prop's resting placement.
struct PropPose {
    Vec3 offset{0, 0, 0};
    Vec3 euler{0, 0, 0};
    float scale = 1;
};
using PoseFunction = PropPose (*)(std::string_view state, float normalizedTime, float seconds);

// Puts the pose of its animator's state on one prop every frame, blending out of a cross-fade,
// so the game only plays states and sets parameters, as it does for the runner.
class PropPoser : public engine::Component {
public:
    COMPONENT_CLONE(PropPoser)

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> target;
    PoseFunction pose = nullptr;
    Vec3 restPosition{0, 0, 0};
    Vec3 restEuler{0, 0, 0};

protected:
    void LateUpdate() override {
        if (!animator || !target || !pose) return;
        const float seconds = engine::Time::time();
        PropPose now = pose(animator->currentState(), animator->normalizedTime(), seconds);
        if (animator->IsInTransition()) {
            const PropPose before = pose(animator->previousState(), animator->previousNormalizedTime(), seconds);
            const float w = animator->blendWeight();
            now.offset = engine::math::Lerp(before.offset, now.offset, w);
            now.euler = engine::math::Lerp(before.euler, now.euler, w);
            now.scale = before.scale + (now.scale - before.scale) * w;
        }
        target->SetLocalPosition(restPosition + now.offset);
        target->SetLocalEulerAngles(restEuler + now.euler);
        target->SetLocalScale({now.scale, now.scale, now.scale});
    }
};

// Poses `target` from where it stands now by the state of `animator`.
void PoseProp(engine::Animator* animator, engine::Transform& target, PoseFunction pose) {
    auto* poser = target.gameObject().AddComponent<PropPoser>();
    poser->animator = animator;
    poser->target = &target;
    poser->pose = pose;
    poser->restPosition = target.localPosition();
    poser->restEuler = target.localEulerAngles();
}

float SmoothStep01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// ---- Frame -------------------------------------------------------------------------------

constexpr const char* kGroups[] = {"Roads", "Floor", "JumpTrigger", "TurnTrigger", "Flag", "MoveCloud", "UpCloud", "Pool",
                                   "PoolTrigger", "Door", "Bridge", "DevilRole", "ArcadeGame", "GiftBox", "Wings"};

GameObject* BuildFrame() {
    GameObject* frame = GameObject::Create("SceneDataBase");
    for (const char* group : kGroups) Child(frame, group);
    // Under the whole road: whoever falls through the sky ends the run. The level's "floor"
    // placement scales it to the level's extent.
    GameObject* over = Child(frame, "GameOverTrigger");
    over->SetTag("GameOver");
    Volume(over, {0, 0, 0}, {1, 1, 1});
    return frame;
}

// ---- Road pieces and floors --------------------------------------------------------------

// A level places dozens of the same road tile and floor: each model's mesh is built once and
// shared by every copy (and every level), instead of once per copy.
template <class Make> std::shared_ptr<engine::Mesh> SharedMesh(const std::string& name, Make make) {
    static std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    auto it = meshes.find(name);
    if (it == meshes.end()) it = meshes.emplace(name, make()).first;
    return it->second;
}

// A road slab `length` long, with a raised gold kerb on both sides. Painted white so the
// level's materials give it its colour (Heaven stone, Hell basalt, gold).
GameObject* BuildRoad(const std::string& name, float length, float width) {
    GameObject* road = GameObject::Create(name);
    Show(road, SharedMesh("Roads/" + name, [&] {
        MeshBuilder b;
        // Two bands of slightly different shade per tile, so the road's speed reads at a glance.
        b.Add(prim::Box({width, 1, length * 0.5f}), Trs({0, -0.5f, -length * 0.25f}));
        b.Add(prim::Box({width, 1, length * 0.5f}), Trs({0, -0.5f, length * 0.25f}), Scale(Color::White(), 0.9f));
        b.Add(prim::Box({0.3f, 0.25f, length}), Trs({-width * 0.5f + 0.15f, 0.125f, 0}), Scale(Color::White(), 0.7f));
        b.Add(prim::Box({0.3f, 0.25f, length}), Trs({width * 0.5f - 0.15f, 0.125f, 0}), Scale(Color::White(), 0.7f));
        // A darker band along each kerb frames the lanes and grounds the road in the sky.
        for (float side : {-1.0f, 1.0f})
            b.Add(prim::Box({0.45f, 0.02f, length}), Trs({side * (width * 0.5f - 0.525f), 0.01f, 0}), Scale(Color::White(), 0.78f));
        return Finish(b, "Roads/" + name, 0.02f);
    }));
    Volume(road, {0, -0.5f, 0}, {width, 1, length}, false);
    return road;
}

GameObject* BuildFloor(const std::string& name, bool heaven) {
    GameObject* floor = GameObject::Create(name);
    if (heaven)
        Show(floor, SharedMesh("Floors/" + name, [&] { return CloudMesh("Floors/" + name, 24, 16, kCloud, kCloudShade); }),
             CloudMaterial());
    else {
        Show(floor, SharedMesh("Floors/" + name, [&] {
            MeshBuilder b;
            b.Add(prim::Prism(12, 2, 7), Trs({0, -1, 0}), kViolet);
            b.Add(prim::Prism(9, 0.3f, 7), Trs({0, 0.1f, 0}), kEmber);
            return Finish(b, "Floors/" + name, 0.06f);
        }));
    }
    return floor;
}

std::shared_ptr<engine::Material> RoadMaterial(const std::string& name, const Color& color) {
    auto m = std::make_shared<engine::Material>(name, kStandardShader);
    m->SetColor("_Color", color);
    return m;
}

// ---- Triggers ----------------------------------------------------------------------------

GameObject* BuildJumpTrigger() {
    GameObject* go = GameObject::Create("JumpTrigger");
    go->AddComponent<game::TakeOff>();
    // The volume is the first child, a unit box that the level places and scales to the gap
    // it guards (a level's "szieTransform"); as built it spans the road, 3 units up.
    GameObject* volume = Child(go, "Volume");
    Volume(volume, {0, 0, 0}, {1, 1, 1});
    volume->transform().SetLocalPosition({0, 1.5f, 0});
    volume->transform().SetLocalScale({6, 3, 1});
    volume->AddComponent<game::TakeOffVolume>();
    return go;
}

GameObject* BuildTurnTrigger() {
    GameObject* go = GameObject::Create("TurnTrigger");
    go->AddComponent<game::TurnACorner>();
    Volume(go, {0, 1.5f, 0}, {6, 3, 1});
    return go;
}

// The flag's two states: down until the runner passes, then up (UpFlag).
std::shared_ptr<const engine::AnimatorController> FlagController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Flag";
        c->states = {{"Down", 1.2f, true, 1, {}}, {"Up", 0.9f, false, 1, {}}};
        c->AddTransition("Down", "Up").If("UpFlag").Duration(0);
        return c;
    }();
    return controller;
}

constexpr float kPennantRise = 3.0f;

PropPose FlagPose(std::string_view state, float t, float seconds) {
    PropPose pose;
    const bool up = state == "Up";
    pose.offset.y = up ? kPennantRise * SmoothStep01(t) : 0;
    pose.euler.y = (up ? 14.0f : 5.0f) * std::sin(seconds * (up ? 7.0f : 3.0f));
    return pose;
}

// Two gold poles at the road's kerbs, each with a blue pennant that waits at shoulder height
// and runs up to the gilded top as the runner passes between them.
GameObject* BuildFlag() {
    GameObject* go = GameObject::Create("Flag");
    auto* flag = go->AddComponent<game::TriggerFlagScript>();
    auto* animator = go->AddComponent<engine::Animator>();
    animator->controller = FlagController();
    flag->ani = animator;
    Volume(go, {0, 1.5f, 0}, {6, 3, 1});
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        b.Add(prim::Cylinder(0.1f, 4.8f, 8), Trs({side * 3.4f, 2.4f, 0}), kGoldDeep);
        b.Add(prim::Cylinder(0.28f, 0.2f, 10), Trs({side * 3.4f, 0.1f, 0}), kGoldDeep);
        b.Add(prim::IcoSphere(0.2f, 1), Trs({side * 3.4f, 4.95f, 0}), kGold);
    }
    Show(Child(go, "Poles"), Finish(b, "ElseFolder/Flag"));
    for (float side : {-1.0f, 1.0f}) {
        GameObject* pennant = Child(go, side < 0 ? "Pennant_L" : "Pennant_R");
        pennant->transform().SetLocalPosition({side * 3.4f, 1.2f, 0});
        MeshBuilder p;
        // Hangs from the pole toward the middle of the road.
        p.Add(prim::Box({1.5f, 0.8f, 0.05f}), Trs({-side * 0.85f, 0, 0}), kSkyBlue);
        p.Add(prim::Box({1.5f, 0.16f, 0.07f}), Trs({-side * 0.85f, 0.26f, 0}), kGold);
        p.Add(prim::IcoSphere(0.18f, 1), Trs({-side * 0.85f, -0.08f, -0.05f}, {0, 0, 0}, {1, 1, 0.3f}), kCloud);
        Show(pennant, Finish(p, "ElseFolder/Flag/Pennant"));
        PoseProp(animator, pennant->transform(), FlagPose);
    }
    return go;
}

GameObject* BuildMoveCloud(const std::string& name, const Color& tint) {
    GameObject* go = GameObject::Create(name);
    auto* fx = go->AddComponent<engine::ParticleEffect>();
    fx->shape.type = engine::ParticleEffect::ShapeType::Box;
    fx->startLifetime = {6};
    fx->startSpeed = {0.5f};
    fx->startSize = {4};
    fx->startColor.min = tint;
    fx->startColor.max = Color::White();
    fx->rateOverTime = 6;
    fx->maxParticles = 80;
    fx->simulationSpace = engine::ParticleEffect::SimulationSpace::World;
    return go;
}

std::shared_ptr<engine::Sprite> SoftDot();

GameObject* BuildUpCloud() {
    GameObject* go = GameObject::Create("UpCloud");
    // A volume, not a floor: a runner that steers onto the cloud is lifted, or falls through.
    Volume(go, {0, 0.5f, 0}, {6, 1, 6});
    auto* controller = go->AddComponent<game::CloudController>();
    GameObject* cloud = Child(go, "Cloud");
    Show(cloud, CloudMesh("ElseFolder/UpCloud", 6, 6, kCloud, kCloudShade), CloudMaterial());
    controller->cloudObject = &cloud->transform();
    controller->cloudUpPostiion = &Child(go, "CloudUpPosition")->transform();
    // Gold motes drifting up off the cloud say what it is for; they rise with it.
    auto* motes = Child(cloud, "Motes")->AddComponent<engine::ParticleEffect>();
    motes->shape.type = engine::ParticleEffect::ShapeType::Box;
    motes->shape.scale = {5, 5, 0.3f};  // flat once turned: 5 by 5 across the cloud
    motes->shape.rotation = {-90, 0, 0};  // emitting along the shape's +z: up
    motes->startLifetime = engine::FloatRange(1.2f, 2.0f);
    motes->startSpeed = engine::FloatRange(1.0f, 2.0f);
    motes->startSize = engine::FloatRange(0.45f, 0.8f);
    motes->startColor = engine::ColorRange(kGoldDeep, kGold);
    motes->rateOverTime = 16;
    motes->maxParticles = 40;
    motes->simulationSpace = engine::ParticleEffect::SimulationSpace::Local;
    auto material = std::make_shared<engine::Material>("UpCloudMotes", "Particles/Alpha");
    material->blend = engine::BlendMode::Alpha;
    material->SetTexture("_MainTex", SoftDot());
    motes->SetSharedMaterial(material);
    return go;
}

// ---- Pools -------------------------------------------------------------------------------

// A pool is a rim with its water surfaces as children, in the order the level places them.
// A water is tagged by the side it feeds, which the runner's probe reads.
GameObject* BuildPool(const std::string& name, const std::vector<bool>& waters, float size) {
    GameObject* go = GameObject::Create(name);
    for (size_t i = 0; i < waters.size(); ++i) {
        bool angel = waters[i];
        GameObject* water = Child(go, angel ? "AngelWater" : "DevilWater");
        water->SetTag(angel ? "angel" : "devil");
        water->SetLayer(kPoolLayer);  // where the runner's pool probe looks
        MeshBuilder b;
        b.Add(prim::Plane(size, size, 3, 3), Trs({0, 0.02f, 0}), angel ? kSkyBlue : kHellRed);
        Show(water, Finish(b, "ElseFolder/" + name + "/Water" + std::to_string(i), 0.05f));
        Volume(water, {0, -0.5f, 0}, {size, 1, size});
        if (waters.size() > 1) water->transform().SetLocalPosition({(static_cast<float>(i) - 0.5f) * size, 0, 0});
    }
    GameObject* rim = Child(go, "Rim");
    MeshBuilder b;
    const float w = size * static_cast<float>(waters.size());
    const Color edge = waters.front() ? kGold : kViolet;
    b.Add(prim::Box({w + 0.6f, 0.3f, 0.3f}), Trs({0, 0.15f, size * 0.5f + 0.15f}), edge);
    b.Add(prim::Box({w + 0.6f, 0.3f, 0.3f}), Trs({0, 0.15f, -size * 0.5f - 0.15f}), edge);
    Show(rim, Finish(b, "ElseFolder/" + name + "/Rim"));
    return go;
}

GameObject* BuildPoolTrigger(const std::string& name, bool angel) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(angel ? "angel" : "devil");
    Volume(go, {0, 1.5f, 0}, {6, 3, 1});
    return go;
}

// ---- Choice doors ------------------------------------------------------------------------

// The pair's signs, bottom to top: each deed's picture in its arch; the light lintel across
// both arches with the pair's title in the middle and each deed's score at its own end; and
// each deed's title on a tall dark board over its arch. The title sits under the deed boards
// on purpose: seen up the road, a farther pair stands higher on the screen, so a title on top
// of a pair would cover the next pair's deed signs, and one below them never can. The letters
// are sized to read from the start of the run on a 540-pixel-wide phone: the deed titles come
// in lines of up to three characters on boards a little wider than the arches. The stack is
// kept low, as the run's camera sees far signs rise toward the panels at the top of the screen.
constexpr float kPictureY = 1.25f, kPictureSize = 1.9f;
constexpr float kLintelY = 2.9f, kLintelHeight = 1.2f, kTitleSize = 1.1f;
constexpr float kScoreX = 2.45f, kScoreSize = 0.9f;
constexpr float kDeedBoardX = 1.7f, kDeedBoardY = 4.9f, kDeedBoardWidth = 3.3f, kDeedBoardHeight = 2.6f;
constexpr float kDeedTitleSize = 1.2f;
constexpr float kPostHeight = 6.45f;

GameObject* BuildDoor() {
    GameObject* go = GameObject::Create("Door");
    auto* pair = go->AddComponent<game::DoorBase>();
    pair->titleText = Label(go, "Title", {0, kLintelY, -0.3f}, kTitleSize, kSignBoard);
    GameObject* body = Child(go, "DoorBody");
    MeshBuilder b;
    // Three gold posts and a light cap. Which deed stands on which side is the level's choice,
    // so the frame takes no side: the deed's picture carries its colour.
    for (float x : {-3.0f, 0.0f, 3.0f}) b.Add(prim::Box({0.4f, kPostHeight, 0.4f}), Trs({x, kPostHeight / 2, 0}), kGold);
    b.Add(prim::Box({6.4f, 0.35f, 0.5f}), Trs({0, kPostHeight, 0}), kCloud);
    b.Add(prim::Box({6.9f, kLintelHeight, 0.5f}), Trs({0, kLintelY, 0}), kCloud);
    // Each deed board in a gold rim. Like the rest of the frame it is the same from the front
    // and the back, as a pair may turn its frame round (DoorBase::kTurnedTitle).
    for (float x : {-kDeedBoardX, kDeedBoardX}) {
        b.Add(prim::Box({kDeedBoardWidth + 0.12f, kDeedBoardHeight + 0.12f, 0.5f}), Trs({x, kDeedBoardY, 0}), kGoldDeep);
        b.Add(prim::Box({kDeedBoardWidth, kDeedBoardHeight, 0.56f}), Trs({x, kDeedBoardY, 0}), kSignBoard);
    }
    Show(body, Finish(b, "ElseFolder/Door"));
    pair->entityDoor = &body->transform();
    for (float x : {-3.0f, 0.0f, 3.0f}) content::art::AddBlobShadow(body, {1.1f, 1.1f}, {x, 0, 0});
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        GameObject* doorObject = Child(go, i == 0 ? "Door_0" : "Door_1");
        doorObject->transform().SetLocalPosition({1.5f * side, 0, 0});
        Volume(doorObject, {0, 1.5f, 0}, {2.8f, 3, 0.6f});
        auto* door = doorObject->AddComponent<game::DoorScript>();
        door->titleText = Label(doorObject, "Text", {(kDeedBoardX - 1.5f) * side, kDeedBoardY, -0.34f}, kDeedTitleSize, Color::White());
        door->titleCharsPerLine = 3;
        door->scoreText = Label(doorObject, "Score", {(kScoreX - 1.5f) * side, kLintelY, -0.3f}, kScoreSize, Color::White());
        // On the light lintel: the sides' colours, deepened.
        door->goodScoreColor = Scale(kSkyBlue, 0.62f);
        door->badScoreColor = kBlood;
        GameObject* picture = Child(doorObject, "Picture");
        picture->transform().SetLocalPosition({0, kPictureY, -0.3f});
        auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
        sprite->size = {kPictureSize, kPictureSize};
        door->RewardsSprite = sprite;
        pair->doorScripts.emplace_back(door);
    }
    return go;
}

// Reward models shown beside a pair: what the deed is about (a meal, coins, a bed).
GameObject* BuildReward(const std::string& name, const Color& color, int shape) {
    GameObject* go = GameObject::Create(name);
    content::art::AddBlobShadow(go, {shape == 2 ? 2.0f : 1.2f, 1.2f});
    MeshBuilder b;
    if (shape == 0)
        b.Add(prim::IcoSphere(0.5f, 1), Trs({0, 0.5f, 0}), color);
    else if (shape == 1)
        b.Add(prim::Cylinder(0.4f, 0.15f, 12), Trs({0, 0.1f, 0}), color);
    else
        b.Add(prim::Box({1.6f, 0.4f, 0.8f}), Trs({0, 0.2f, 0}), color);
    Show(go, Finish(b, name + " 01"));
    return go;
}

// ---- Bridges, figures, offers ------------------------------------------------------------

// A plank bridge over a gap: one narrow solid deck the runner has to keep to.
GameObject* BuildBridge() {
    GameObject* go = GameObject::Create("Bridge");
    auto* bridge = go->AddComponent<game::BridgeScript>();
    bridge->box = Volume(go, {0, -0.15f, 0}, {1.2f, 0.3f, 20}, false);
    // Over the deck: stepping on and off are told by this volume, which stays when the deck goes.
    Volume(go, {0, 1.3f, 0}, {1.4f, 2.6f, 20});
    MeshBuilder b;
    for (int i = 0; i < 20; ++i)
        b.Add(prim::Box({1.2f, 0.3f, 0.9f}), Trs({0, -0.15f, -9.5f + static_cast<float>(i)}),
              Scale(kWood, i % 2 ? 0.92f : 1.0f));
    b.Add(prim::Cylinder(0.05f, 20, 6), Trs({-0.7f, 0.6f, 0}, {90, 0, 0}), kGoldDeep);
    b.Add(prim::Cylinder(0.05f, 20, 6), Trs({0.7f, 0.6f, 0}, {90, 0, 0}), kGoldDeep);
    Show(Child(go, "Planks"), Finish(b, "ElseFolder/Bridge", 0.05f));
    return go;
}

// A figure: a round body, a head and the side's sign above (halo, horns or a gold crown of
// question). Its feet at the origin, about 2.5 units tall.
std::shared_ptr<engine::Mesh> FigureMesh(const std::string& name, game::RoleType type) {
    const Color body = type == game::RoleType::AngelRole ? kCloud : type == game::RoleType::DevilRole ? kHellRed : kGold;
    MeshBuilder b;
    b.Add(Lathe({{0.05f, 0}, {0.6f, 0.1f}, {0.55f, 0.9f}, {0.3f, 1.4f}, {0.05f, 1.5f}}, 10), Trs({0, 0, 0}), body);
    b.Add(prim::IcoSphere(0.42f, 1), Trs({0, 1.85f, 0}), Mix(body, Color::White(), 0.3f));
    // Two dark eyes on its forward side: levels turn a figure to face the runner, and a pacing
    // figure looks where it walks.
    b.Add(prim::IcoSphere(0.07f, 0), Trs({-0.15f, 1.92f, 0.38f}), kInk);
    b.Add(prim::IcoSphere(0.07f, 0), Trs({0.15f, 1.92f, 0.38f}), kInk);
    if (type == game::RoleType::AngelRole) {
        b.Add(prim::Torus(0.3f, 0.05f, 16, 6), Trs({0, 2.45f, 0}), kGold);
        b.Add(prim::Box({0.7f, 0.5f, 0.08f}), Trs({-0.55f, 1.15f, -0.25f}, {0, 30, 25}), kFeatherShade);
        b.Add(prim::Box({0.7f, 0.5f, 0.08f}), Trs({0.55f, 1.15f, -0.25f}, {0, -30, -25}), kFeatherShade);
    } else if (type == game::RoleType::DevilRole) {
        b.Add(prim::Cone(0.1f, 0.4f, 6), Trs({-0.22f, 2.3f, 0}, {0, 0, 20}), kViolet);
        b.Add(prim::Cone(0.1f, 0.4f, 6), Trs({0.22f, 2.3f, 0}, {0, 0, -20}), kViolet);
        b.Add(prim::Cone(0.06f, 0.5f, 5), Trs({0, 0.4f, -0.6f}, {60, 0, 0}), kViolet);  // the tail
    } else {
        b.Add(prim::Torus(0.22f, 0.06f, 12, 6), Trs({0, 2.4f, 0}, {90, 0, 0}), kViolet);
    }
    return Finish(b, name);
}

// A figure on the road. The label over its head ("+5", "-5" or "?") turns to the camera.
GameObject* BuildFigure(const std::string& name, game::RoleType type) {
    GameObject* go = GameObject::Create(name);
    auto* controller = go->AddComponent<game::DevilRoleController>();
    controller->roleType = type;
    Volume(go, {0, 1.2f, 0}, {1.6f, 2.4f, 1.6f});
    GameObject* role = Child(go, "Role");
    Show(role, SharedMesh("ElseFolder/" + name, [&] { return FigureMesh("ElseFolder/" + name, type); }));
    controller->roleTrans = &role->transform();
    content::art::AddBlobShadow(go, {1.8f, 1.8f});
    const Color ink = type == game::RoleType::AngelRole ? kGoldDeep : type == game::RoleType::DevilRole ? kHellRed : kViolet;
    auto* label = Label(go, "Text", {0, 3.5f, 0}, 1.3f, ink);
    label->text = type == game::RoleType::QuestionRole ? "?" : type == game::RoleType::AngelRole ? "+5" : "-5";
    controller->TextTrans = &label->transform();
    return go;
}

GameObject* BuildArcade() {
    GameObject* go = GameObject::Create("ArcadeGame");
    go->AddComponent<game::SlotMachineTrigger>();
    Volume(go, {0, 1.5f, 0}, {6, 3, 1});
    MeshBuilder b;
    b.Add(prim::Box({2.2f, 3.0f, 1.4f}), Trs({2.2f, 1.5f, 0}), kViolet);
    b.Add(prim::Box({1.8f, 0.8f, 0.1f}), Trs({2.2f, 2.2f, -0.71f}), Color::White());
    for (int i = 0; i < 3; ++i)
        b.Add(prim::Box({0.45f, 0.6f, 0.05f}), Trs({1.6f + 0.6f * static_cast<float>(i), 2.2f, -0.78f}), i == 1 ? kHellRed : kGold);
    b.Add(prim::Cylinder(0.06f, 1.0f, 6), Trs({3.4f, 2.2f, 0}), kStone);
    b.Add(prim::IcoSphere(0.2f, 1), Trs({3.4f, 2.75f, 0}), kHellRed);
    // An arcade cabinet: a lit marquee on top, a shelf of buttons under the reels, a plinth.
    b.Add(prim::Box({2.5f, 0.65f, 1.6f}), Trs({2.2f, 3.3f, 0}), kHellRed);
    b.Add(prim::Box({2.1f, 0.35f, 0.06f}), Trs({2.2f, 3.3f, -0.82f}), kEmberGlow);
    b.Add(prim::Box({2.2f, 0.18f, 0.7f}), Trs({2.2f, 1.45f, -0.95f}, {-15, 0, 0}), kGoldDeep);
    for (int i = 0; i < 3; ++i)
        b.Add(prim::Cylinder(0.13f, 0.12f, 8), Trs({1.6f + 0.6f * static_cast<float>(i), 1.6f, -1.0f}, {-15, 0, 0}),
              i == 1 ? kGold : kHellRed);
    b.Add(prim::Box({2.6f, 0.3f, 1.8f}), Trs({2.2f, 0.15f, 0}), kVioletDeep);
    Show(Child(go, "Machine"), Finish(b, "ElseFolder/ArcadeGame"));
    return go;
}

GameObject* BuildGiftBox(const std::string& name, bool angel) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(name);  // the box's kind is its tag
    go->AddComponent<game::GiftBox>();
    Volume(go, {0, 1.5f, 0}, {6, 3, 1});
    content::art::AddBlobShadow(go, {2.2f, 2.2f});
    MeshBuilder b;
    const Color box = angel ? kSkyBlue : kHellRed, ribbon = angel ? kGold : kViolet;
    b.Add(prim::Box({1.4f, 1.2f, 1.4f}), Trs({0, 0.6f, 0}), box);
    b.Add(prim::Box({1.5f, 0.25f, 1.5f}), Trs({0, 1.25f, 0}), Mix(box, Color::White(), 0.2f));
    b.Add(prim::Box({0.25f, 1.45f, 1.52f}), Trs({0, 0.7f, 0}), ribbon);
    b.Add(prim::Box({1.52f, 1.45f, 0.25f}), Trs({0, 0.7f, 0}), ribbon);
    b.Add(prim::Torus(0.25f, 0.07f, 12, 6), Trs({0, 1.5f, 0}, {90, 0, 0}), ribbon);
    if (angel) {
        // An angel's gift: a halo over the bow and a little wing on either side.
        b.Add(prim::Torus(0.42f, 0.07f, 20, 6), Trs({0, 2.15f, 0}), kGold);
        for (float side : {-1.0f, 1.0f}) {
            b.Add(prim::IcoSphere(0.5f, 1), Trs({side * 1.0f, 1.0f, 0}, {0, 0, side * -35}, {0.3f, 0.75f, 0.14f}), kFeather);
            b.Add(prim::IcoSphere(0.4f, 1), Trs({side * 1.22f, 0.75f, 0}, {0, 0, side * -60}, {0.25f, 0.6f, 0.12f}), kFeatherShade);
        }
    } else {
        // A devil's gift: horns on the lid and a pointed tail curling up at the side.
        for (float side : {-1.0f, 1.0f})
            b.Add(prim::Cone(0.16f, 0.7f, 6), Trs({side * 0.5f, 1.65f, 0}, {0, 0, side * -28}), kVioletDeep);
        b.Add(prim::Cylinder(0.05f, 0.9f, 6), Trs({0.95f, 0.45f, 0}, {0, 0, -40}), kVioletDeep);
        b.Add(prim::Cone(0.14f, 0.3f, 4), Trs({1.25f, 0.85f, 0}, {0, 0, -40}), kVioletDeep);
    }
    Show(Child(go, "Box"), Finish(b, "ElseFolder/" + name));
    return go;
}

// ---- Destiny gate ------------------------------------------------------------------------

// The gate figures: they breathe while waiting and answer the first touch, the angel with a
// happy hop and a turn, the devil with a stamp.
std::shared_ptr<const engine::AnimatorController> GateFigureController(bool angel) {
    static const auto make = [](bool heaven) {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = heaven ? "GateAngel" : "GateDevil";
        const char* yes = heaven ? "Yes Up" : "Yes Down";
        c->states = {{"Idle", 1.6f, true, 1, {}}, {yes, 0.9f, false, 1, {}}};
        c->AddTransition("Idle", yes).OnTrigger(yes).Duration(0.1f);
        c->AddTransition(yes, "Idle").ExitTime(1).Duration(0.2f);
        return c;
    };
    static const auto heaven = make(true), hell = make(false);
    return angel ? heaven : hell;
}

PropPose GateFigurePose(std::string_view state, float t, float seconds) {
    PropPose pose;
    if (state == "Yes Up") {
        pose.offset.y = 0.9f * std::sin(std::clamp(t, 0.0f, 1.0f) * 3.14159f);
        pose.euler.y = 360 * SmoothStep01(t);
    } else if (state == "Yes Down") {
        const float k = std::sin(std::clamp(t, 0.0f, 1.0f) * 3.14159f * 2);
        pose.offset.y = 0.25f * std::max(0.0f, k);
        pose.scale = 1 - 0.12f * std::max(0.0f, -k);
        pose.euler.z = 10 * k;
    } else {
        pose.offset.y = 0.08f * std::sin(seconds * 3.9f);
    }
    return pose;
}

// The side's decoration on the arch: a figure standing on top (first child, animated), and
// clouds and gold for Heaven or embers and horns for Hell.
GameObject* BuildGateDecoration(GameObject* gate, bool angel) {
    GameObject* deco = Child(gate, angel ? "AngelObject" : "DevilObject");
    const game::RoleType type = angel ? game::RoleType::AngelRole : game::RoleType::DevilRole;
    GameObject* holder = Child(deco, "Figure");
    holder->transform().SetLocalPosition({0, 6.9f, 0.2f});
    holder->transform().SetLocalEulerAngles({0, 180, 0});  // facing the runner coming up the road
    auto* animator = holder->AddComponent<engine::Animator>();
    animator->controller = GateFigureController(angel);
    GameObject* body = Child(holder, "Body");
    Show(body, SharedMesh(std::string("ElseFolder/BigDoor/") + (angel ? "Angel" : "Devil"),
                          [&] { return FigureMesh(angel ? "ElseFolder/BigDoor/Angel" : "ElseFolder/BigDoor/Devil", type); }));
    body->transform().SetLocalScale({1.1f, 1.1f, 1.1f});
    PoseProp(animator, body->transform(), GateFigurePose);
    MeshBuilder b;
    if (angel) {
        for (float side : {-1.0f, 1.0f}) {
            b.Add(prim::IcoSphere(0.9f, 1), Trs({side * 3.6f, 5.3f, 0}, {0, 0, 0}, {1.3f, 0.7f, 1}), kCloud);
            b.Add(prim::IcoSphere(0.6f, 1), Trs({side * 2.7f, 5.9f, 0.1f}, {0, 0, 0}, {1.2f, 0.7f, 1}), kCloudShade);
        }
    } else {
        for (float side : {-1.0f, 1.0f}) {
            b.Add(prim::Cone(0.45f, 1.4f, 6), Trs({side * 3.6f, 5.6f, 0}, {0, 0, -side * 18}), kVioletDeep);
            b.Add(prim::IcoSphere(0.35f, 0), Trs({side * 2.6f, 5.7f, -0.3f}), kEmber);
        }
    }
    Show(Child(deco, "Trim"), Finish(b, std::string("ElseFolder/BigDoor/") + (angel ? "Clouds" : "Horns")));
    deco->SetActive(false);  // the gate shows the role's side when it starts
    return deco;
}

// A round arch over the whole road, in the target side's colour, with the target on a dark
// sign and the side's figure on top; passing under it sends the runner on its way.
GameObject* BuildBigDoor() {
    GameObject* go = GameObject::Create("BigDoor");
    auto* gate = go->AddComponent<game::BigDoorScript>();
    Volume(go, {0, 1.5f, 0}, {7.2f, 3, 1});
    gate->aMaterial = RoadMaterial("BigDoorHeaven", kSkyBlue);
    gate->dMaterial = RoadMaterial("BigDoorHell", kHellRed);

    GameObject* body = Child(go, "Gate");
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) b.Add(prim::Box({0.8f, 4.4f, 0.8f}), Trs({side * 3.6f, 2.2f, 0}));
    // The arch: blocks along a half circle from one pillar to the other.
    const int blocks = 9;
    for (int i = 0; i < blocks; ++i) {
        const float a = 3.14159f * (static_cast<float>(i) + 0.5f) / blocks;
        b.Add(prim::Box({0.8f, 1.35f, 0.8f}), Trs({3.6f * std::cos(a), 4.4f + 1.6f * std::sin(a), 0},
                                                  {0, 0, a * 57.2958f}));
    }
    auto* gateRenderer = Show(body, Finish(b, "ElseFolder/BigDoor/Gate"));
    gate->doorMR = gateRenderer;

    MeshBuilder trim;
    for (float side : {-1.0f, 1.0f}) {
        trim.Add(prim::Box({1.1f, 0.35f, 1.1f}), Trs({side * 3.6f, 0.17f, 0}), kGoldDeep);
        trim.Add(prim::Box({1.0f, 0.25f, 1.0f}), Trs({side * 3.6f, 4.3f, 0}), kGold);
    }
    trim.Add(prim::Box({5.2f, 1.1f, 0.2f}), Trs({0, 4.9f, -0.45f}), kSignBoard);
    trim.Add(prim::Box({5.4f, 0.12f, 0.22f}), Trs({0, 5.5f, -0.45f}), kGold);
    trim.Add(prim::Box({5.4f, 0.12f, 0.22f}), Trs({0, 4.3f, -0.45f}), kGold);
    Show(Child(go, "Trim"), Finish(trim, "ElseFolder/BigDoor/Trim"));

    gate->showText = Label(go, "Sign", {0, 4.9f, -0.6f}, 0.8f, Color::White());
    gate->showText->text = "请前往天堂";
    gate->aObject = BuildGateDecoration(go, true);
    gate->dObject = BuildGateDecoration(go, false);
    return go;
}

// ---- Score column ------------------------------------------------------------------------

// The column's colours by its number: gold from 50, then sky blue, ember and red below 30.
constexpr Color kColumnColors[4] = {kGold, kSkyBlue, kEmber, kHellRed};

// A plinth with the pillar as its first child (a unit-tall block the column stretches to its
// number) and the number before it. The column faces the runner: its forward points back
// down the road, so the number stands between the runner and the pillar.
GameObject* BuildColumn() {
    GameObject* go = GameObject::Create("Column");
    go->transform().SetEulerAngles({0, 180, 0});
    GameObject* pillar = Child(go, "Pillar");
    pillar->transform().SetLocalPosition({0, game::ColumnScript::kTopBase, 0});
    pillar->transform().SetLocalScale({1, game::ColumnScript::kTopStep * game::ColumnScript::kHighest, 1});
    MeshBuilder p;
    p.Add(prim::Prism(0.9f, 1, 8), Trs({0, 0.5f, 0}));
    p.Add(prim::Prism(1.0f, 0.06f, 8), Trs({0, 0.97f, 0}), Scale(Color::White(), 0.85f));
    Show(pillar, Finish(p, "ElseFolder/Column/Pillar", 0.01f), RoadMaterial("ColumnPillar", Color::White()));
    MeshBuilder b;
    b.Add(prim::Prism(1.4f, 0.85f, 8), Trs({0, 0.425f, 0}), kStone);
    b.Add(prim::Prism(1.55f, 0.15f, 8), Trs({0, 0.075f, 0}), kGoldDeep);
    Show(Child(go, "Plinth"), Finish(b, "ElseFolder/Column/Plinth"));
    auto* column = go->AddComponent<game::ColumnScript>();
    for (size_t i = 0; i < 4; ++i) column->showColor[i] = kColumnColors[i];
    // Across the road in front of the pillar, so the runner stops before it.
    Volume(go, {0, 1.5f, 1.6f}, {6, 3, 0.6f});
    column->showNumberText = Label(go, "Number", {0, 0, 0}, 1.4f, Color::White());
    column->showNumberText->transform().SetLocalEulerAngles({0, 180, 0});
    column->showNumberText->text = "60";
    return go;
}

// A round pig: pink for the angel pig with a halo and little wings, dark red for the devil
// pig with horns. Feet at the origin, snout forward (the column turns it to the runner).
GameObject* BuildPig(const std::string& name, bool angel) {
    GameObject* go = GameObject::Create(name);
    content::art::AddBlobShadow(go, {1.4f, 1.8f});
    const Color skin = angel ? kBlush : Mix(kBlood, kViolet, 0.25f);
    const Color snout = Mix(skin, Color::White(), 0.35f);
    MeshBuilder b;
    b.Add(prim::IcoSphere(0.6f, 1), Trs({0, 0.65f, 0}, {0, 0, 0}, {1, 0.9f, 1.2f}), skin);
    b.Add(prim::Cylinder(0.22f, 0.16f, 10), Trs({0, 0.7f, 0.74f}, {90, 0, 0}), snout);
    b.Add(prim::IcoSphere(0.06f, 0), Trs({-0.22f, 0.95f, 0.6f}), kInk);
    b.Add(prim::IcoSphere(0.06f, 0), Trs({0.22f, 0.95f, 0.6f}), kInk);
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.35f, 0.35f}) b.Add(prim::Cylinder(0.12f, 0.3f, 6), Trs({x, 0.15f, z}), Scale(skin, 0.8f));
    if (angel) {
        b.Add(prim::Torus(0.28f, 0.05f, 14, 6), Trs({0, 1.35f, 0}), kGold);
        b.Add(prim::Box({0.5f, 0.35f, 0.06f}), Trs({-0.55f, 0.9f, -0.2f}, {0, 30, 25}), kFeather);
        b.Add(prim::Box({0.5f, 0.35f, 0.06f}), Trs({0.55f, 0.9f, -0.2f}, {0, -30, -25}), kFeather);
    } else {
        b.Add(prim::Cone(0.1f, 0.35f, 6), Trs({-0.25f, 1.2f, 0.2f}, {0, 0, 20}), kVioletDeep);
        b.Add(prim::Cone(0.1f, 0.35f, 6), Trs({0.25f, 1.2f, 0.2f}, {0, 0, -20}), kVioletDeep);
    }
    Show(Child(go, "Body"), SharedMesh("ElseFolder/" + name, [&] { return Finish(b, "ElseFolder/" + name); }));
    go->transform().SetLocalScale({1.3f, 1.3f, 1.3f});
    return go;
}

// ---- Effects and lava --------------------------------------------------------------------

std::shared_ptr<engine::Sprite> SoftDot() {
    static const auto dot = engine::Sprite::Create("Sprite/LevelSoftDot", 32, 32, [](std::uint8_t* rgba, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
                float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
                float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                std::uint8_t* px = rgba + (y * w + x) * 4;
                px[0] = px[1] = px[2] = 255;
                px[3] = static_cast<std::uint8_t>(a * a * 255);
            }
    });
    return dot;
}

// A one-off burst (a bite, a handful of coins) for a reward the runner has caught.
GameObject* BuildBurst(const std::string& name, const Color& a, const Color& b, float gravity) {
    GameObject* go = GameObject::Create(name);
    auto* fx = go->AddComponent<engine::ParticleEffect>();
    fx->loop = false;
    fx->duration = 0.2f;
    fx->rateOverTime = 0;
    fx->burstCount = 24;
    fx->startLifetime = engine::FloatRange(0.5f, 0.9f);
    fx->startSpeed = engine::FloatRange(2.5f, 5);
    fx->startSize = engine::FloatRange(0.3f, 0.55f);
    fx->startColor = engine::ColorRange(a, b);
    fx->gravityModifier = gravity;
    fx->endSizeMultiplier = 0.3f;
    fx->shape.type = engine::ParticleEffect::ShapeType::Sphere;
    fx->shape.radius = 0.3f;
    fx->simulationSpace = engine::ParticleEffect::SimulationSpace::World;
    fx->maxParticles = 24;
    // Blended, not added: over a bright sky added light would wash out to white.
    auto material = std::make_shared<engine::Material>(name, "Particles/Alpha");
    material->blend = engine::BlendMode::Alpha;
    material->SetTexture("_MainTex", SoftDot());
    fx->SetSharedMaterial(material);
    return go;
}

// A glowing sea far under a hellish road: it keeps its height and stays under the runner.
GameObject* BuildLava() {
    GameObject* go = GameObject::Create("Lava");
    go->AddComponent<game::YanJiangGenSuo>();
    MeshBuilder b;
    b.Add(prim::Plane(260, 260, 12, 12), Trs({0, 0, 0}), kEmber);
    // Crusts of violet among the glow, so the surface moves visibly under a running camera.
    for (int i = 0; i < 40; ++i) {
        const float x = std::fmod(static_cast<float>(i) * 37.7f, 240.0f) - 120;
        const float z = std::fmod(static_cast<float>(i) * 61.3f, 240.0f) - 120;
        const float r = 3 + std::fmod(static_cast<float>(i) * 5.1f, 6.0f);
        b.Add(prim::Prism(r, 0.2f, 6), Trs({x, 0.1f, z}, {0, static_cast<float>(i) * 23, 0}, {1, 1, 0.6f}),
              Mix(kEmber, kViolet, i % 3 == 0 ? 0.7f : 0.45f));
    }
    Show(go, Finish(b, "ElseFolder/Lava", 0.02f), CloudMaterial());
    return go;
}

// ---- End of the level --------------------------------------------------------------------

// The end god: a floating figure over a cloud that stops a runner heading for the wrong side.
// Its answers: "Yes Up" (forgive: a hop and a turn), "Yes Down" (punish: a stamp), "No" (a
// shake of the whole figure).
std::shared_ptr<const engine::AnimatorController> GodController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "EndGod";
        c->states = {{"Idle", 1.6f, true, 1, {}}, {"Yes Up", 0.9f, false, 1, {}}, {"Yes Down", 0.9f, false, 1, {}},
                     {"No", 0.9f, false, 1, {}}};
        for (const char* answer : {"Yes Up", "Yes Down", "No"}) {
            c->AddTransition("Idle", answer).OnTrigger(answer).Duration(0.1f);
            c->AddTransition(answer, "Idle").ExitTime(1).Duration(0.2f);
        }
        return c;
    }();
    return controller;
}

PropPose GodPose(std::string_view state, float t, float seconds) {
    if (state == "No") {
        PropPose pose;
        pose.euler.y = 25 * std::sin(std::clamp(t, 0.0f, 1.0f) * 3.14159f * 4);
        return pose;
    }
    return GateFigurePose(state, t, seconds);
}

// The set piece "God_N" stands on the road `distance` before the terminal; its child "God"
// holds the script, the trigger and the animator, and the floating figure "Role" under it.
GameObject* BuildEndGod(GameObject* end, const std::string& name, bool angel, const Vec3& at) {
    GameObject* piece = Child(end, name);
    piece->transform().SetLocalPosition(at);
    GameObject* god = Child(piece, "God");
    Volume(god, {0, 1.5f, 0}, {9, 3, 1});
    auto* animator = god->AddComponent<engine::Animator>();
    animator->controller = GodController();
    GameObject* role = Child(god, "Role");
    role->transform().SetLocalPosition({0, 2.2f, 1.5f});
    role->transform().SetLocalEulerAngles({0, 180, 0});
    GameObject* body = Child(role, "Body");
    const game::RoleType type = angel ? game::RoleType::AngelRole : game::RoleType::DevilRole;
    Show(body, SharedMesh(std::string("ElseFolder/End Game Object/God") + (angel ? "A" : "D"),
                          [&] { return FigureMesh(std::string("ElseFolder/End Game Object/God") + (angel ? "A" : "D"), type); }));
    body->transform().SetLocalScale({1.6f, 1.6f, 1.6f});
    PoseProp(animator, body->transform(), GodPose);
    GameObject* seat = Child(role, "Cloud");
    Show(seat, CloudMesh("ElseFolder/End Game Object/GodCloud", 3.5f, 2, kCloud, angel ? kCloudShade : Mix(kCloud, kEmber, 0.4f)),
         CloudMaterial());
    seat->transform().SetLocalPosition({0, -0.3f, 0});
    // The script reads its figure when it wakes, so it comes last.
    auto* script = god->AddComponent<game::TriggerGodScript>();
    script->roleTrans = &role->transform();
    script->ani = animator;
    piece->SetActive(false);
    return piece;
}

// What every end carries: the end gods on the road before it and the end clouds.
void AddEndCommon(GameObject* go, game::TerminalPointBase* terminal) {
    terminal->lineageColor = kSkyBlue;
    terminal->infernalColor = Mix(kHellRed, kViolet, 0.4f);
    terminal->godObj_1 = BuildEndGod(go, "God_1", true, {0, 0, -12});
    terminal->godObj_2 = BuildEndGod(go, "God_2", false, {0, 0, -12});
    GameObject* yun = Child(go, "Yun");
    Show(yun, CloudMesh("ElseFolder/End Game Object/Yun", 16, 8, kCloud, kCloudShade), CloudMaterial());
    yun->transform().SetLocalPosition({0, -2, 14});
    terminal->yun = yun;
}

// A chest whose lid ("Lid", the chest's transform for the terminal) swings open.
engine::Transform* BuildChest(GameObject* parent, const std::string& name, const Vec3& at, bool angel) {
    GameObject* chest = Child(parent, name + " Base");
    chest->transform().SetLocalPosition(at);
    MeshBuilder b;
    b.Add(prim::Box({2.4f, 1.4f, 1.6f}), Trs({0, 0.7f, 0}), angel ? kGold : kViolet);
    b.Add(prim::Box({2.5f, 0.2f, 1.7f}), Trs({0, 1.2f, 0}), angel ? kGoldDeep : kEmber);
    Show(chest, Finish(b, "ElseFolder/End Game Object/" + name));
    GameObject* lid = Child(chest, name);
    lid->transform().SetLocalPosition({0, 1.4f, 0.8f});  // hinged at the back edge
    MeshBuilder l;
    l.Add(prim::Box({2.5f, 0.5f, 1.7f}), Trs({0, 0.25f, -0.85f}), angel ? kGold : kViolet);
    Show(lid, Finish(l, "ElseFolder/End Game Object/" + name + " Lid"));
    return &lid->transform();
}

// A flat, glowing burst for the endings: a column of light or a black hole.
GameObject* BuildEndEffect(const std::string& name, bool light) {
    GameObject* go = GameObject::Create(name);
    MeshBuilder b;
    if (light) {
        // Lies along its local y once turned by (90, 0, 0): a tall shaft from below the runner.
        for (int i = 0; i < 3; ++i)
            b.Add(prim::Cylinder(1.6f - 0.45f * static_cast<float>(i), 40, 12), Trs({0, 0, 0}, {-90, 0, 0}),
                  Mix(kGold, kCloud, 0.3f * static_cast<float>(i)));
    } else {
        b.Add(prim::Cylinder(1, 0.05f, 24), Trs({0, 0, 0}), kVioletDeep);
        b.Add(prim::Torus(1, 0.08f, 24, 6), Trs({0, 0.03f, 0}), kEmber);
    }
    auto* r = Show(go, Finish(b, "ElseFolder/" + name, 0));
    auto material = std::make_shared<engine::Material>(name, "Particles/Alpha");
    material->blend = engine::BlendMode::Alpha;
    material->SetColor("_Color", light ? Color{1, 1, 1, 0.55f} : Color{1, 1, 1, 0.95f});
    r->SetSharedMaterial(material);
    return go;
}

// The god's strike: a jagged bolt of light.
GameObject* BuildStrike() {
    GameObject* go = GameObject::Create("Strike");
    MeshBuilder b;
    float x = 0;
    for (int i = 0; i < 6; ++i) {
        const float nx = (i % 2 == 0 ? 0.6f : -0.6f);
        b.Add(prim::Box({0.25f, 2.2f, 0.25f}), Trs({(x + nx) * 0.5f, 0, 1.0f + 2.0f * static_cast<float>(i)}, {90, 0, (nx - x) * 20}),
              i % 2 ? kGold : kCloud);
        x = nx;
    }
    Show(go, Finish(b, "ElseFolder/Strike", 0));
    return go;
}

// The staircase end: a platform where the road stops, twenty steps that rise to the gates of
// Heaven and sink into a descending flight toward the gate of Hell. "end" carries the terminal
// point, turned to face the road so the flight climbs along its -z, up the road.
GameObject* BuildEnd() {
    GameObject* go = GameObject::Create("End Game Object");
    MeshBuilder b;
    b.Add(prim::Box({14, 1, 14}), Trs({0, -0.5f, 7}), kStone);
    b.Add(prim::Box({0.6f, 6, 0.6f}), Trs({-4, 3, 2}), kGold);
    b.Add(prim::Box({0.6f, 6, 0.6f}), Trs({4, 3, 2}), kGold);
    b.Add(prim::Box({9, 0.6f, 0.8f}), Trs({0, 6.2f, 2}), kGold);
    // Heaven's landing at the top of the flight, Hell's floor at its foot.
    b.Add(prim::Box({12, 1, 12}), Trs({0, 19.47f, 50}), kCloud);
    b.Add(prim::Box({12, 1, 12}), Trs({0, -20.47f, 52}), Mix(kHellRed, kViolet, 0.6f));
    Show(go, Finish(b, "ElseFolder/End Game Object"));
    Volume(go, {0, -0.5f, 7}, {14, 1, 14}, false);
    // Under the flight: a runner that misses a step lands here, whatever the steps do.
    Volume(go, {0, -0.5f, 32}, {14, 1, 40}, false);

    GameObject* end = Child(go, "end");
    end->transform().SetLocalPosition({0, 0, 4});
    end->transform().SetLocalEulerAngles({0, 180, 0});
    auto* terminal = end->AddComponent<game::TerminalPoint>();
    terminal->terminalPointStart = game::TerminalPointBase::TerminalPointStart::UpAndDown;
    Volume(end, {0, 1.5f, 0}, {14, 3, 1});
    GameObject* steps = Child(go, "Steps");
    for (int i = 0; i < 20; ++i) {
        GameObject* step = Child(steps, "Step_" + std::to_string(i));
        // Step i's tread is at its origin, centred 2i + 1 up the flight.
        step->transform().SetLocalPosition({0, -1.5f, 4 + 2.0f * static_cast<float>(i) + 1});
        MeshBuilder s;
        s.Add(prim::Box({6, 1, 2}), Trs({0, -0.5f, 0}));
        auto* r = Show(step, Finish(s, "ElseFolder/End Game Object/Step"));
        // Each step takes its own colour on arrival, so it needs its own material.
        r->SetSharedMaterial(RoadMaterial("Step", Color::White()));
        auto* mover = step->AddComponent<game::StepsDoMove>();
        mover->LineageColor = kGold;
        mover->InfernalColor = kHellRed;
        terminal->stepsArray.emplace_back(mover);
    }

    // The gates of Heaven at the top: two wings that swing open ahead of the chest.
    GameObject* heavenGate = Child(go, "Lineage_Gate");
    heavenGate->transform().SetLocalPosition({0, 19.97f, 45});
    for (int side = 0; side < 2; ++side) {
        GameObject* wing = Child(heavenGate, side == 0 ? "Lineage_Door_1" : "Lineage_Door_2");
        wing->transform().SetLocalPosition({side == 0 ? -3.0f : 3.0f, 0, 0});
        wing->transform().SetLocalEulerAngles({0, side == 0 ? 90.0f : -90.0f, 0});  // closed across the way
        MeshBuilder w;
        w.Add(prim::Box({0.25f, 5, 3}), Trs({0, 2.5f, 1.5f}), kCloud);
        w.Add(prim::Box({0.3f, 0.3f, 3}), Trs({0, 4.6f, 1.5f}), kGold);
        Show(wing, Finish(w, "ElseFolder/End Game Object/Lineage_Door"));
    }
    terminal->Lineage_Door_1 = heavenGate->transform().Find("Lineage_Door_1");
    terminal->Lineage_Door_2 = heavenGate->transform().Find("Lineage_Door_2");
    terminal->Lineage_Chest = BuildChest(go, "Lineage_Chest", {0, 19.97f, 50}, true);

    // The gate of Hell at the foot: one slab that sinks into the floor.
    GameObject* hellGate = Child(go, "Infernal_Gate");
    hellGate->transform().SetLocalPosition({0, -19.97f, 47});
    GameObject* slab = Child(hellGate, "Infernal_Door");
    MeshBuilder h;
    h.Add(prim::Box({6, 6, 0.5f}), Trs({0, 3, 0}), kVioletDeep);
    for (float x : {-2.0f, 0.0f, 2.0f}) h.Add(prim::Cone(0.3f, 1.2f, 5), Trs({x, 6.5f, 0}), kEmber);
    Show(slab, Finish(h, "ElseFolder/End Game Object/Infernal_Door"));
    terminal->Infernal_Door = &slab->transform();
    terminal->Infernal_Chest = BuildChest(go, "Infernal_Chest", {0, -19.97f, 52}, false);

    AddEndCommon(go, terminal);
    return go;
}

// The fork: the road splits into a Heaven branch to the left and a Hell branch to the right,
// each lined with multiplier doors. The last door of each row opens for no one: a run that
// passes every other door stops there at the highest multiple.
struct MultiplierDoor {
    int scores;
    int multiple;
};
constexpr MultiplierDoor kAngelRow[] = {{70, 1}, {80, 2}, {90, 3}, {100, 4}, {101, 5}};
constexpr MultiplierDoor kDemonRow[] = {{30, 1}, {20, 2}, {10, 3}, {0, 4}, {-1, 5}};

std::shared_ptr<const engine::AnimatorController> ForkDoorController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "ForkDoor";
        c->states = {{"Idle", 1, true, 1, {}}, {"Open", 0.5f, false, 1, {}}};
        return c;
    }();
    return controller;
}

PropPose ForkDoorPose(std::string_view state, float t, float) {
    PropPose pose;
    if (state == "Open") pose.offset.y = -4 * SmoothStep01(t);  // the panel sinks into the road
    return pose;
}

GameObject* BuildForkBranch(GameObject* go, bool angel, game::TerminalPointScript* terminal) {
    // The branch's own node faces back toward the fork: its heading turned round is the way on.
    const float way = angel ? -30.0f : 30.0f;
    GameObject* branch = Child(go, angel ? "Angel" : "Demon");
    branch->transform().SetLocalPosition({0, 0, 8});
    branch->transform().SetLocalEulerAngles({0, way + 180, 0});
    GameObject* road = Child(go, angel ? "AngelRoad" : "DemonRoad");
    road->transform().SetLocalPosition({0, 0, 8});
    road->transform().SetLocalEulerAngles({0, way, 0});
    MeshBuilder b;
    b.Add(prim::Box({7, 1, 56}), Trs({0, -0.5f, 28}), angel ? kCloud : Mix(kHellRed, kViolet, 0.5f));
    Show(road, Finish(b, std::string("ElseFolder/End Game Object Fork/") + (angel ? "AngelRoad" : "DemonRoad")));
    Volume(road, {0, -0.5f, 28}, {7, 1, 56}, false);
    const auto& row = angel ? kAngelRow : kDemonRow;
    for (size_t i = 0; i < std::size(row); ++i) {
        GameObject* door = Child(road, std::string(angel ? "AngelDoor_" : "DemonDoor_") + std::to_string(i));
        door->transform().SetLocalPosition({0, 0, 8 + 9.0f * static_cast<float>(i)});
        Volume(door, {0, 1.5f, 0}, {7, 3, 1});
        auto* animator = door->AddComponent<engine::Animator>();
        animator->controller = ForkDoorController();
        auto* script = door->AddComponent<game::TerminalPointDoor>();
        script->doorState = angel ? game::TerminalPointDoor::DoorStart::Angel : game::TerminalPointDoor::DoorStart::Demon;
        script->scores = row[i].scores;
        script->multiple = row[i].multiple;
        script->doorAni = animator;
        GameObject* panel = Child(door, "Panel");
        MeshBuilder p;
        for (float x : {-3.3f, 3.3f}) p.Add(prim::Box({0.4f, 4, 0.4f}), Trs({x, 2, 0}), angel ? kGold : kEmber);
        p.Add(prim::Box({6.2f, 3.2f, 0.2f}), Trs({0, 1.9f, 0}), angel ? Mix(kSkyBlue, kCloud, 0.3f) : kViolet);
        Show(panel, Finish(p, std::string("ElseFolder/End Game Object Fork/") + (angel ? "AngelDoor" : "DemonDoor")));
        PoseProp(animator, panel->transform(), ForkDoorPose);
        auto* label = Label(panel, "Multiple", {0, 2.4f, -0.2f}, 1.1f, Color::White());
        label->text = "×" + std::to_string(row[i].multiple);
        if (row[i].scores >= 0 && row[i].scores <= 100) {
            auto* need = Label(panel, "Scores", {0, 1.2f, -0.2f}, 0.6f, angel ? kGold : kEmberGlow);
            need->text = std::to_string(row[i].scores);
        }
    }
    (angel ? terminal->Angel : terminal->Demon) = &branch->transform();
    return branch;
}

GameObject* BuildForkEnd() {
    GameObject* go = GameObject::Create("End Game Object");
    MeshBuilder b;
    b.Add(prim::Box({16, 1, 12}), Trs({0, -0.5f, 4}), kStone);
    Show(go, Finish(b, "ElseFolder/End Game Object Fork"));
    Volume(go, {0, -0.5f, 4}, {16, 1, 12}, false);
    GameObject* end = Child(go, "end");
    end->transform().SetLocalPosition({0, 0, 6});
    auto* terminal = end->AddComponent<game::TerminalPointScript>();
    Volume(end, {0, 1.5f, 0}, {16, 3, 1});
    BuildForkBranch(go, true, terminal);
    BuildForkBranch(go, false, terminal);
    AddEndCommon(go, terminal);
    return go;
}

// The levels that end on the fork; the others climb the staircase.
constexpr const char* kForkLevels[] = {"Scene Data Heaven1", "Scene Data Heaven2", "Scene Data Hell3", "Scene Data video5"};

}  // namespace

void RegisterLevelModels(engine::Engine& engine) {
    auto& res = engine.resources();
    res.RegisterPrefab("ElseFolder/SceneDataBase", BuildFrame);

    res.RegisterPrefab("Roads/Road_Straight", [] { return BuildRoad("Road_Straight", 10, 6); });
    res.RegisterPrefab("Roads/Road_Short", [] { return BuildRoad("Road_Short", 5, 6); });
    res.RegisterPrefab("Roads/Road_Corner", [] { return BuildRoad("Road_Corner", 6, 6); });
    res.RegisterPrefab("Roads/Road_Narrow", [] { return BuildRoad("Road_Narrow", 10, 1.2f); });
    res.materials.Register("Materials/RoadHeaven", RoadMaterial("RoadHeaven", kStone));
    res.materials.Register("Materials/RoadHell", RoadMaterial("RoadHell", Mix(kHellRed, kViolet, 0.5f)));
    res.materials.Register("Materials/RoadGold", RoadMaterial("RoadGold", kGold));
    res.materials.Register("Materials/RoadSky", RoadMaterial("RoadSky", kSkyBlue));

    res.RegisterPrefab("Floors/CloudFloor", [] { return BuildFloor("CloudFloor", true); });
    res.RegisterPrefab("Floors/LavaFloor", [] { return BuildFloor("LavaFloor", false); });

    res.RegisterPrefab("ElseFolder/JumpTrigger", BuildJumpTrigger);
    res.RegisterPrefab("ElseFolder/TurnTrigger", BuildTurnTrigger);
    res.RegisterPrefab("ElseFolder/Flag", BuildFlag);
    res.RegisterPrefab("FX/MoveCloudFX", [] { return BuildMoveCloud("MoveCloudFX", kCloudShade); });
    res.RegisterPrefab("FX/MoveCloudFX 1", [] { return BuildMoveCloud("MoveCloudFX 1", Mix(kCloud, kEmber, 0.4f)); });
    res.RegisterPrefab("ElseFolder/UpCloud", BuildUpCloud);

    res.RegisterPrefab("ElseFolder/AllPool", [] { return BuildPool("AllPool", {true, false}, 3); });
    res.RegisterPrefab("ElseFolder/AngelPool_1", [] { return BuildPool("AngelPool_1", {true}, 6); });
    res.RegisterPrefab("ElseFolder/AngelPool_2", [] { return BuildPool("AngelPool_2", {true}, 3); });
    res.RegisterPrefab("ElseFolder/DevilPool_1", [] { return BuildPool("DevilPool_1", {false}, 6); });
    res.RegisterPrefab("ElseFolder/DevilPool_2", [] { return BuildPool("DevilPool_2", {false}, 3); });
    res.RegisterPrefab("ElseFolder/AngelPoolTrigger", [] { return BuildPoolTrigger("AngelPoolTrigger", true); });
    res.RegisterPrefab("ElseFolder/DevilPoolTrigger", [] { return BuildPoolTrigger("DevilPoolTrigger", false); });

    res.RegisterPrefab("ElseFolder/Door", BuildDoor);
    res.RegisterPrefab("ElseFolder/Apple", [] { return BuildReward("Apple", kHellRed, 0); });
    res.RegisterPrefab("ElseFolder/Cake", [] { return BuildReward("Cake", kEmber, 0); });
    res.RegisterPrefab("ElseFolder/Coin", [] { return BuildReward("Coin", kGold, 1); });
    res.RegisterPrefab("ElseFolder/Bed", [] { return BuildReward("Bed", kSkyBlue, 2); });
    for (const DeedPicture& p : DeedPictures()) res.sprites.Register(std::string("Sprite/") + p.name, MakeDeedPicture(p.name));

    res.RegisterPrefab("ElseFolder/Bridge", BuildBridge);
    res.RegisterPrefab("ElseFolder/DevilRole", [] { return BuildFigure("DevilRole", game::RoleType::DevilRole); });
    res.RegisterPrefab("ElseFolder/AngelRole", [] { return BuildFigure("AngelRole", game::RoleType::AngelRole); });
    res.RegisterPrefab("ElseFolder/QuestionRole", [] { return BuildFigure("QuestionRole", game::RoleType::QuestionRole); });
    res.RegisterPrefab("ElseFolder/ArcadeGame", BuildArcade);
    res.RegisterPrefab("ElseFolder/AngleBox", [] { return BuildGiftBox("AngleBox", true); });
    res.RegisterPrefab("ElseFolder/DevilBox", [] { return BuildGiftBox("DevilBox", false); });
    res.RegisterPrefab("ElseFolder/End Game Object", BuildEnd);
    for (const char* level : kForkLevels) res.RegisterPrefab(std::string("ElseFolder/End Game Object ") + level, BuildForkEnd);
    res.RegisterPrefab("ElseFolder/God_ray", [] { return BuildEndEffect("God_ray", true); });
    res.RegisterPrefab("ElseFolder/heidong", [] { return BuildEndEffect("heidong", false); });
    res.RegisterPrefab("ElseFolder/Strike", BuildStrike);

    res.RegisterPrefab("ElseFolder/BigDoor", BuildBigDoor);
    res.RegisterPrefab("ElseFolder/Column", BuildColumn);
    res.RegisterPrefab("ElseFolder/AnglePig", [] { return BuildPig("AnglePig", true); });
    res.RegisterPrefab("ElseFolder/DevilPig", [] { return BuildPig("DevilPig", false); });
    res.RegisterPrefab("ElseFolder/Lava", BuildLava);
    res.RegisterPrefab("FX/Eat_FX", [] { return BuildBurst("Eat_FX", kEmberGlow, kBlush, 0.6f); });
    res.RegisterPrefab("FX/Money_FX", [] { return BuildBurst("Money_FX", kGold, kEmberGlow, 1.2f); });
}

}  // namespace content
