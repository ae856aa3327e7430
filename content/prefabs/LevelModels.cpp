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
#include "game/objects/CloudController.h"
#include "game/objects/DevilRoleController.h"
#include "game/objects/DoorBase.h"
#include "game/objects/OfferTriggers.h"
#include "game/objects/RoadTriggers.h"
#include "game/objects/TerminalPoint.h"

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
        b.Add(prim::Box({0.3f, 0.25f, length}), Trs({-width * 0.5f + 0.15f, 0.125f, 0}), Scale(Color::White(), 0.85f));
        b.Add(prim::Box({0.3f, 0.25f, length}), Trs({width * 0.5f - 0.15f, 0.125f, 0}), Scale(Color::White(), 0.85f));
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
    // The volume is the first child: the level sizes it to the gap it guards.
    Volume(Child(go, "Volume"), {0, 1.5f, 0}, {6, 3, 1});
    return go;
}

GameObject* BuildTurnTrigger() {
    GameObject* go = GameObject::Create("TurnTrigger");
    go->AddComponent<game::TurnACorner>();
    Volume(go, {0, 1.5f, 0}, {6, 3, 1});
    return go;
}

GameObject* BuildFlag() {
    GameObject* go = GameObject::Create("Flag");
    auto* flag = go->AddComponent<game::TriggerFlagScript>();
    flag->ani = go->AddComponent<engine::Animator>();
    Volume(go, {0, 1.5f, 0}, {6, 3, 1});
    MeshBuilder b;
    b.Add(prim::Cylinder(0.08f, 4, 8), Trs({-3.2f, 2, 0}), kGoldDeep);
    b.Add(prim::Cylinder(0.08f, 4, 8), Trs({3.2f, 2, 0}), kGoldDeep);
    b.Add(prim::Box({6.4f, 0.9f, 0.05f}), Trs({0, 3.5f, 0}), kGold);
    b.Add(prim::Box({6.0f, 0.5f, 0.06f}), Trs({0, 3.5f, 0}), kSkyBlue);
    Show(Child(go, "Banner"), Finish(b, "ElseFolder/Flag"));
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

GameObject* BuildUpCloud() {
    GameObject* go = GameObject::Create("UpCloud");
    Volume(go, {0, 0.5f, 0}, {6, 1, 6}, false);
    auto* controller = go->AddComponent<game::CloudController>();
    GameObject* cloud = Child(go, "Cloud");
    Show(cloud, CloudMesh("ElseFolder/UpCloud", 6, 6, kCloud, kCloudShade), CloudMaterial());
    controller->cloudObject = &cloud->transform();
    controller->cloudUpPostiion = &Child(go, "CloudUpPosition")->transform();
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

GameObject* BuildDoor() {
    GameObject* go = GameObject::Create("Door");
    auto* pair = go->AddComponent<game::DoorBase>();
    pair->titleText = Label(go, "Title", {0, 5.4f, -0.3f}, 0.6f, kSignBoard);
    GameObject* body = Child(go, "DoorBody");
    MeshBuilder b;
    // Two arches side by side in gold and white. Which deed stands on which side is the level's
    // choice, so the frame takes no side: the deed's picture carries its colour. Each arch has a
    // dark sign board for the deed's title.
    b.Add(prim::Box({0.4f, 4.5f, 0.4f}), Trs({-3.0f, 2.25f, 0}), kGold);
    b.Add(prim::Box({0.4f, 4.5f, 0.4f}), Trs({0, 2.25f, 0}), kGold);
    b.Add(prim::Box({0.4f, 4.5f, 0.4f}), Trs({3.0f, 2.25f, 0}), kGold);
    b.Add(prim::Box({6.4f, 0.5f, 0.5f}), Trs({0, 4.6f, 0}), kCloud);
    b.Add(prim::Box({2.6f, 0.7f, 0.1f}), Trs({-1.5f, 3.45f, -0.2f}), kSignBoard);
    b.Add(prim::Box({2.6f, 0.7f, 0.1f}), Trs({1.5f, 3.45f, -0.2f}), kSignBoard);
    Show(body, Finish(b, "ElseFolder/Door"));
    pair->entityDoor = &body->transform();
    for (int i = 0; i < 2; ++i) {
        GameObject* doorObject = Child(go, i == 0 ? "Door_0" : "Door_1");
        doorObject->transform().SetLocalPosition({i == 0 ? -1.5f : 1.5f, 0, 0});
        Volume(doorObject, {0, 1.5f, 0}, {2.8f, 3, 0.6f});
        auto* door = doorObject->AddComponent<game::DoorScript>();
        door->titleText = Label(doorObject, "Text", {0, 3.45f, -0.3f}, 0.4f, Color::White());  // six characters fill the board
        GameObject* picture = Child(doorObject, "Picture");
        picture->transform().SetLocalPosition({0, 2.0f, -0.3f});
        auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
        sprite->size = {1.6f, 1.6f};
        door->RewardsSprite = sprite;
        pair->doorScripts.emplace_back(door);
    }
    return go;
}

// Reward models shown beside a pair: what the deed is about (a meal, coins, a bed).
GameObject* BuildReward(const std::string& name, const Color& color, int shape) {
    GameObject* go = GameObject::Create(name);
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

// ---- Deed pictures -----------------------------------------------------------------------

// One pictogram: a disc in the deed's colour and a simple white sign drawn on it.
using Mark = bool (*)(float x, float y);  // x, y in -1..1, y up

std::shared_ptr<engine::Sprite> Pictogram(const std::string& name, Color disc, Mark mark) {
    return engine::Sprite::Create(name, 64, 64, [disc, mark](std::uint8_t* rgba, int w, int h) {
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(w) * 2 - 1;
                float y = 1 - (static_cast<float>(py) + 0.5f) / static_cast<float>(h) * 2;
                std::uint8_t* p = rgba + 4 * (py * w + px);
                Color c = Color::Clear();
                if (x * x + y * y <= 0.96f) c = mark(x, y) ? Color::White() : disc;
                p[0] = static_cast<std::uint8_t>(c.r * 255);
                p[1] = static_cast<std::uint8_t>(c.g * 255);
                p[2] = static_cast<std::uint8_t>(c.b * 255);
                p[3] = static_cast<std::uint8_t>(c.a * 255);
            }
    });
}

bool Heart(float x, float y) {
    float a = x * 1.3f, b = y * 1.3f + 0.2f;
    float k = a * a + b * b - 0.5f;
    return k * k * k - a * a * b * b * b < 0;
}
bool Coin(float x, float y) { return x * x + y * y < 0.36f && !(std::abs(x) < 0.08f && std::abs(y) < 0.35f); }
bool Cross(float x, float y) { return (std::abs(x) < 0.14f || std::abs(y) < 0.14f) && std::abs(x) < 0.55f && std::abs(y) < 0.55f; }
bool Hand(float x, float y) { return (std::abs(x) < 0.35f && y > -0.5f && y < 0.1f) || (y >= 0.1f && y < 0.55f && std::fmod(x + 0.35f, 0.2f) < 0.12f && std::abs(x) < 0.35f); }
bool Book(float x, float y) { return std::abs(y) < 0.4f && std::abs(x) < 0.6f && std::abs(x) > 0.05f; }
bool Leaf(float x, float y) { return (x * x) / 0.25f + (y * y) / 0.1f < 1 || (std::abs(x - y) < 0.05f && std::abs(x) < 0.5f); }
bool Bowl(float x, float y) { return (y < 0 && x * x + y * y < 0.35f) || (y > 0.05f && y < 0.5f && std::abs(x - 0.2f * std::sin(y * 12)) < 0.05f); }
bool Bed(float x, float y) { return (std::abs(x) < 0.6f && y > -0.3f && y < -0.05f) || (x < -0.35f && x > -0.6f && y < 0.25f && y > -0.3f) || (y < -0.3f && y > -0.5f && std::abs(std::abs(x) - 0.55f) < 0.05f); }
bool Cig(float x, float y) { return (std::abs(y) < 0.1f && x > -0.6f && x < 0.5f) || (std::abs(x + y) < 0.08f && std::abs(x) < 0.6f); }
bool Bolt(float x, float y) { return std::abs(x - 0.4f * y + (y > 0 ? 0.2f : -0.2f)) < 0.14f && std::abs(y) < 0.6f; }
bool Trash(float x, float y) { return (std::abs(x) < 0.35f - 0.1f * (-y) && y < 0.3f && y > -0.55f) || (std::abs(x) < 0.45f && y > 0.35f && y < 0.45f); }
bool Star(float x, float y) {
    float a = std::atan2(y, x), r = std::sqrt(x * x + y * y);
    return r < 0.3f + 0.25f * std::cos(5 * a);
}

struct Picture {
    const char* name;
    bool good;
    Mark mark;
};

// The pictures the level files name on their doors: good deeds on Heaven's blue, bad ones on
// Hell's red, so the side reads before the words do.
constexpr Picture kPictures[] = {
    {"Help", true, Hand},      {"Love", true, Heart},    {"Donate", true, Coin},     {"Doctor", true, Cross},
    {"Study", true, Book},     {"Tree", true, Leaf},     {"Share", true, Bowl},      {"Early", true, Star},
    {"Smoke", false, Cig},     {"Steal", false, Coin},   {"Fight", false, Bolt},     {"Litter", false, Trash},
    {"Lazy", false, Bed},      {"Greedy", false, Bowl},  {"Cheat", false, Star},     {"Hate", false, Heart},
};


// ---- Bridges, figures, offers ------------------------------------------------------------

// A plank bridge over a gap: one narrow solid deck the runner has to keep to.
GameObject* BuildBridge() {
    GameObject* go = GameObject::Create("Bridge");
    auto* bridge = go->AddComponent<game::BridgeScript>();
    bridge->box = Volume(go, {0, -0.15f, 0}, {1.2f, 0.3f, 20}, false);
    MeshBuilder b;
    for (int i = 0; i < 20; ++i)
        b.Add(prim::Box({1.2f, 0.3f, 0.9f}), Trs({0, -0.15f, -9.5f + static_cast<float>(i)}),
              Scale(kWood, i % 2 ? 0.92f : 1.0f));
    b.Add(prim::Cylinder(0.05f, 20, 6), Trs({-0.7f, 0.6f, 0}, {90, 0, 0}), kGoldDeep);
    b.Add(prim::Cylinder(0.05f, 20, 6), Trs({0.7f, 0.6f, 0}, {90, 0, 0}), kGoldDeep);
    Show(Child(go, "Planks"), Finish(b, "ElseFolder/Bridge", 0.05f));
    return go;
}

// A figure on the road: a round body, a head and the side's sign above (halo, horns or "?").
GameObject* BuildFigure(const std::string& name, game::RoleType type) {
    GameObject* go = GameObject::Create(name);
    auto* controller = go->AddComponent<game::DevilRoleController>();
    controller->roleType = type;
    Volume(go, {0, 1.2f, 0}, {1.6f, 2.4f, 1.6f});
    const Color body = type == game::RoleType::AngelRole ? kCloud : type == game::RoleType::DevilRole ? kHellRed : kGold;
    MeshBuilder b;
    b.Add(Lathe({{0.05f, 0}, {0.6f, 0.1f}, {0.55f, 0.9f}, {0.3f, 1.4f}, {0.05f, 1.5f}}, 10), Trs({0, 0, 0}), body);
    b.Add(prim::IcoSphere(0.42f, 1), Trs({0, 1.85f, 0}), Mix(body, Color::White(), 0.3f));
    if (type == game::RoleType::AngelRole)
        b.Add(prim::Torus(0.3f, 0.05f, 16, 6), Trs({0, 2.45f, 0}), kGold);
    else if (type == game::RoleType::DevilRole) {
        b.Add(prim::Cone(0.1f, 0.4f, 6), Trs({-0.22f, 2.3f, 0}, {0, 0, 20}), kViolet);
        b.Add(prim::Cone(0.1f, 0.4f, 6), Trs({0.22f, 2.3f, 0}, {0, 0, -20}), kViolet);
    }
    GameObject* role = Child(go, "Role");
    Show(role, Finish(b, "ElseFolder/" + name));
    controller->roleTrans = &role->transform();
    auto* label = Label(go, "Text", {0, 3.0f, 0}, 0.05f, body);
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
    Show(Child(go, "Machine"), Finish(b, "ElseFolder/ArcadeGame"));
    return go;
}

GameObject* BuildGiftBox(const std::string& name, bool angel) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(name);  // the box's kind is its tag
    go->AddComponent<game::GiftBox>();
    Volume(go, {0, 1.5f, 0}, {6, 3, 1});
    MeshBuilder b;
    const Color box = angel ? kSkyBlue : kHellRed, ribbon = angel ? kGold : kViolet;
    b.Add(prim::Box({1.4f, 1.2f, 1.4f}), Trs({0, 0.6f, 0}), box);
    b.Add(prim::Box({1.5f, 0.25f, 1.5f}), Trs({0, 1.25f, 0}), Mix(box, Color::White(), 0.2f));
    b.Add(prim::Box({0.25f, 1.45f, 1.52f}), Trs({0, 0.7f, 0}), ribbon);
    b.Add(prim::Box({1.52f, 1.45f, 0.25f}), Trs({0, 0.7f, 0}), ribbon);
    b.Add(prim::Torus(0.25f, 0.07f, 12, 6), Trs({0, 1.5f, 0}, {90, 0, 0}), ribbon);
    Show(Child(go, "Box"), Finish(b, "ElseFolder/" + name));
    return go;
}

// ---- End of the level --------------------------------------------------------------------

// A wide platform where the road stops, a gate over it and the staircase that rises to Heaven
// or sinks to Hell. "end" carries the terminal point and the volume that starts the ending.
GameObject* BuildEnd() {
    GameObject* go = GameObject::Create("End Game Object");
    MeshBuilder b;
    b.Add(prim::Box({14, 1, 14}), Trs({0, -0.5f, 7}), kStone);
    b.Add(prim::Box({0.6f, 6, 0.6f}), Trs({-4, 3, 2}), kGold);
    b.Add(prim::Box({0.6f, 6, 0.6f}), Trs({4, 3, 2}), kGold);
    b.Add(prim::Box({9, 0.6f, 0.8f}), Trs({0, 6.2f, 2}), kGold);
    Show(go, Finish(b, "ElseFolder/End Game Object"));
    Volume(go, {0, -0.5f, 7}, {14, 1, 14}, false);

    GameObject* end = Child(go, "end");
    auto* terminal = end->AddComponent<game::TerminalPoint>();
    terminal->lineageColor = kSkyBlue;
    terminal->infernalColor = Mix(kHellRed, kViolet, 0.4f);
    Volume(end, {0, 1.5f, 2}, {14, 3, 1});
    GameObject* steps = Child(go, "Steps");
    for (int i = 0; i < 8; ++i) {
        GameObject* step = Child(steps, "Step_" + std::to_string(i));
        step->transform().SetLocalPosition({0, -0.25f, 10 + 1.5f * static_cast<float>(i)});
        MeshBuilder s;
        s.Add(prim::Box({5, 0.5f, 1.5f}));
        auto* r = Show(step, Finish(s, "ElseFolder/End Game Object/Step"));
        // Each step takes its own colour on arrival, so it needs its own material.
        r->SetSharedMaterial(RoadMaterial("Step", Color::White()));
        Volume(step, {0, 0, 0}, {5, 0.5f, 1.5f}, false);
        auto* mover = step->AddComponent<game::StepsDoMove>();
        mover->LineageColor = kGold;
        mover->InfernalColor = kHellRed;
        terminal->stepsArray.emplace_back(mover);
    }
    terminal->Lineage_Chest = &Child(go, "Lineage_Chest")->transform();
    terminal->Infernal_Chest = &Child(go, "Infernal_Chest")->transform();
    terminal->Lineage_Door_1 = &Child(go, "Lineage_Door_1")->transform();
    terminal->Lineage_Door_2 = &Child(go, "Lineage_Door_2")->transform();
    terminal->Infernal_Door = &Child(go, "Infernal_Door")->transform();
    GameObject* yun = Child(go, "Yun");
    Show(yun, CloudMesh("ElseFolder/End Game Object/Yun", 16, 8, kCloud, kCloudShade), CloudMaterial());
    yun->transform().SetLocalPosition({0, -2, 14});
    terminal->yun = yun;
    return go;
}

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
    for (const Picture& p : kPictures)
        res.sprites.Register(std::string("Sprite/") + p.name,
                             Pictogram(p.name, p.good ? kSkyBlue : kHellRed, p.mark));

    res.RegisterPrefab("ElseFolder/Bridge", BuildBridge);
    res.RegisterPrefab("ElseFolder/DevilRole", [] { return BuildFigure("DevilRole", game::RoleType::DevilRole); });
    res.RegisterPrefab("ElseFolder/AngelRole", [] { return BuildFigure("AngelRole", game::RoleType::AngelRole); });
    res.RegisterPrefab("ElseFolder/QuestionRole", [] { return BuildFigure("QuestionRole", game::RoleType::QuestionRole); });
    res.RegisterPrefab("ElseFolder/ArcadeGame", BuildArcade);
    res.RegisterPrefab("ElseFolder/AngleBox", [] { return BuildGiftBox("AngleBox", true); });
    res.RegisterPrefab("ElseFolder/DevilBox", [] { return BuildGiftBox("DevilBox", false); });
    res.RegisterPrefab("ElseFolder/End Game Object", BuildEnd);
}

}  // namespace content
