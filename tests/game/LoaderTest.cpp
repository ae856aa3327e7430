// The level loader and the level scene's script: what a level record becomes in the scene,
// the end wings around the end object, the skin change, capture and save, broken levels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "content/Content.h"
#include "engine/runtime/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIBase.h"
#include "game/frame/UIManager.h"
#include "game/level/AllGameSceneData.h"
#include "game/level/LevelPiece.h"
#include "game/level/LevelBuildError.h"
#include "game/level/GameSceneDataManager.h"
#include "game/level/MainGameSceneScript.h"
#include "game/objects/CloudController.h"
#include "game/objects/DevilRoleController.h"
#include "game/objects/DoorScript.h"
#include "game/objects/DoorBase.h"
#include "game/objects/GiftBox.h"
#include "game/objects/SlotMachineTrigger.h"
#include "game/objects/TurnACorner.h"
#include "game/objects/TakeOff.h"
#include "game/objects/BridgeScript.h"
#include "game/objects/TriggerFlagScript.h"
#include "game/objects/TerminalPointScript.h"
#include "game/objects/TerminalPoint.h"
#include "game/player/GameDataModel.h"
#include "support/EngineFixture.h"
#include "support/Expect.h"

using namespace engine;
using game::GameSceneData;
using game::GameSceneDataManager;
using game::TransformData;

namespace {

constexpr const char* kLevel = "Scene Data Move1";  // the first level file of a new player

// Frame leaves this group out because the frame model adds it separately, with a trigger volume of
// its own; adding it in both places would give two children with the same name.
constexpr const char* kGameOverVolume = "GameOverTrigger";

// The frame's groups: every group a build step fills, less the game-over volume and any left
// out on purpose.
GameObject* Frame(const std::string& without = "") {
    // The groups are taken from the loader's own table of steps, so a new step gets its group here
    // without a change to the tests. Steps with an empty group name need none.
    auto* frame = GameObject::Create("SceneDataBase");
    for (const GameSceneDataManager::Step& step : GameSceneDataManager::Steps())
        if (!step.group.empty() && step.group != kGameOverVolume && step.group != without)
            GameObject::Create(step.group, &frame->transform());
    return frame;
}

// A placement with a yaw in degrees. Going through SetQuaternion means that even yaw 0 gives a
// real identity rotation, not the all-zero one that marks an absent key.
TransformData At(float x, float y, float z, float yaw = 0, Vec3 scale = {1, 1, 1}) {
    TransformData t;
    t.position = {x, y, z};
    t.rotation.SetQuaternion(math::Euler(0, yaw, 0));
    t.localScale = game::G_Vector3(scale);
    return t;
}

using testing_support::ExpectJsonNear;
using testing_support::ExpectNear;

// A panel that records when it is shown and hidden.
struct RecordingPanel : game::UIBase {
    COMPONENT_CLONE(RecordingPanel)
    static inline std::vector<std::string>* journal = nullptr;
    // The journal is static so that the different panels write into one list, which then shows the
    // order across panels. It is null outside the tests that ask for it, and the base class runs
    // first so that the panel still behaves like a real one.
    void Show() override {
        UIBase::Show();
        if (journal) journal->push_back("open " + gameObject().name());
    }
    void Hide() override {
        UIBase::Hide();
        if (journal) journal->push_back("close " + gameObject().name());
    }
};

class LoaderTest : public testing_support::EngineTest {
protected:
    // The resource folder has to exist and be named in the configuration before the engine starts
    // with it. The models come last, because they are registered with the resources of the engine
    // that is then running.
    void SetUp() override {
        EngineTest::SetUp();
        resourcesDir_ = testing_support::MakeTempDir("loader-res");
        std::filesystem::create_directories(resourcesDir_ + "/ConfigFolder");
        auto config = Config();
        config.resourcesDir = resourcesDir_;
        StartEngine(config);
        RegisterModels();
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        // The overload with an error code is used so that a folder that cannot be deleted does not
        // throw out of TearDown.
        std::filesystem::remove_all(resourcesDir_, ec);
    }

    // Registers a builder under a resource path. The builder is a function, so a model can be
    // described here and its objects made later. Tests also use this to put a different model at a
    // path that is already taken.
    void Model(const std::string& path, std::function<GameObject*()> build) {
        eng().resources().prefabs.Register(path, std::make_shared<Prefab>(Prefab{path, std::move(build)}));
    }
    static GameObject* Child(GameObject* parent, const std::string& name) {
        return GameObject::Create(name, &parent->transform());
    }
    static BoxCollider* Volume(GameObject* go) {
        auto* box = go->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        return box;
    }

    // A model of every kind a level names, each as small as its step needs.
    void RegisterModels() {
        RegisterFrameAndRoadModels();
        RegisterTriggerCloudAndPoolModels();
        RegisterObjectModels();
    }
    // These models carry contents that the loader is expected to replace, so that a step which
    // forgets to do so is noticed.
    void RegisterFrameAndRoadModels() {
        Model("ElseFolder/SceneDataBase", [] {
            auto* frame = Frame();
            Volume(Child(frame, kGameOverVolume));
            return frame;
        });
        Model("ElseFolder/End Game Object", [] {
            auto* end = GameObject::Create("End Game Object");
            auto* terminal = Child(end, "end")->AddComponent<game::TerminalPoint>();
            // The terminal point starts out with the model's own wings object; the loader must
            // hand it its own holder in place of this one.
            terminal->wingsObject = Child(end, "TemplateWings");
            return end;
        });
        Model("Roads/RoadA", [] {
            auto* road = GameObject::Create("RoadA");
            // The renderer comes with a template material, so a road whose record lists no
            // materials must end up with none, not with this one.
            road->AddComponent<MeshRenderer>()->sharedMaterials.push_back(std::make_shared<Material>("template"));
            return road;
        });
        eng().resources().materials.Register("Materials/Stone", std::make_shared<Material>("Stone"));
        eng().resources().materials.Register("Materials/Gold", std::make_shared<Material>("Gold"));
        eng().resources().sprites.Register("Sprite/Apple", Sprite::Create("apple picture", 2, 2));
        Model("Floors/FloorA", [] { return GameObject::Create("FloorA"); });
    }
    void RegisterTriggerCloudAndPoolModels() {
        Model("ElseFolder/JumpTrigger", [] {
            auto* go = GameObject::Create("JumpTrigger");
            go->AddComponent<game::TakeOff>();
            // The volume sits on a child because the jump record has a second placement,
            // szieTransform, which is applied to the model's first child and not to the model
            // itself.
            Volume(Child(go, "Volume"));
            return go;
        });
        Model("ElseFolder/TurnTrigger", [] {
            auto* go = GameObject::Create("TurnTrigger");
            go->AddComponent<game::TurnACorner>();
            Volume(go);
            return go;
        });
        Model("ElseFolder/Flag", [] {
            auto* go = GameObject::Create("Flag");
            go->AddComponent<game::TriggerFlagScript>();
            return go;
        });
        // The builder runs after this loop has moved on, so the lambda keeps its own copy of the
        // name; a reference would dangle.
        for (std::string fx : {"MoveCloudFX", "MoveCloudFX 1"})
            Model("FX/" + fx, [fx] {
                auto* go = GameObject::Create(fx);
                go->AddComponent<ParticleEffect>();
                return go;
            });
        Model("ElseFolder/UpCloud", [] {
            auto* go = GameObject::Create("UpCloud");
            Volume(go);
            auto* cloud = go->AddComponent<game::CloudController>();
            cloud->cloudObject = &Child(go, "Cloud")->transform();
            cloud->cloudUpPostiion = &Child(go, "Top")->transform();
            return go;
        });
        // Each pool has two children, and the record's water placements are matched to them by
        // position in the list: the first goes to Water, the second to Rim. A record with three
        // placements is therefore one too many.
        for (std::string pool : {"AllPool", "AngelPool_1", "AngelPool_2", "DevilPool_1", "DevilPool_2"})
            Model("ElseFolder/" + pool, [pool] {
                auto* go = GameObject::Create(pool);
                Child(go, "Water");
                Child(go, "Rim");
                return go;
            });
        for (std::string trigger : {"AngelPoolTrigger", "DevilPoolTrigger"})
            Model("ElseFolder/" + trigger, [trigger] {
                auto* go = GameObject::Create(trigger);
                Volume(go);
                return go;
            });
    }
    void RegisterObjectModels() {
        Model("ElseFolder/Door", [] {
            auto* go = GameObject::Create("Door");
            auto* pair = go->AddComponent<game::DoorBase>();
            pair->titleText = Child(go, "Title")->AddComponent<TextMesh>();
            pair->entityDoor = &Child(go, "Body")->transform();
            // A door record describes a pair, so the model offers exactly two doors in a fixed
            // order, each with a text and a picture for the loader to fill.
            for (const char* name : {"Door 0", "Door 1"}) {
                auto* doorObject = Child(go, name);
                Volume(doorObject);
                auto* door = doorObject->AddComponent<game::DoorScript>();
                door->titleText = Child(doorObject, "Text")->AddComponent<TextMesh>();
                door->RewardsSprite = Child(doorObject, "Picture")->AddComponent<SpriteRenderer>();
                pair->doorScripts.emplace_back(door);
            }
            return go;
        });
        Model("ElseFolder/Apple", [] {
            auto* go = GameObject::Create("Apple");
            go->AddComponent<MeshRenderer>()->mesh = std::make_shared<Mesh>("Apple 01");
            return go;
        });
        Model("ElseFolder/Bridge", [] {
            auto* go = GameObject::Create("Bridge");
            auto* bridge = go->AddComponent<game::BridgeScript>();
            bridge->box = go->AddComponent<BoxCollider>();
            return go;
        });
        for (std::string role : {"DevilRole", "AngelRole", "QuestionRole"})
            Model("ElseFolder/" + role, [role] {
                auto* go = GameObject::Create(role);
                go->AddComponent<game::DevilRoleController>();
                Volume(go);
                return go;
            });
        Model("ElseFolder/ArcadeGame", [] {
            auto* go = GameObject::Create("ArcadeGame");
            go->AddComponent<game::SlotMachineTrigger>();
            return go;
        });
        // The box carries its kind as a tag as well as in its name.
        for (std::string box : {"AngleBox", "DevilBox"})
            Model("ElseFolder/" + box, [box] {
                auto* go = GameObject::Create(box);
                go->SetTag(box);
                go->AddComponent<game::GiftBox>();
                return go;
            });
        // Small wings have one model per skin, named by the skin's number, and here only skins 0
        // and 2 exist. The big wings are the same for every skin. A test for missing models relies
        // on skin 7 having none.
        for (std::string wing : {"Angel_0", "Angel_2", "Devil_0", "Devil_2", "BigAngelWings", "BigDevilWings"})
            Model("Wings/" + wing, [wing] { return GameObject::Create(wing); });
    }

    // Write the table before the level is read, as that is when the end wings are drawn. Without
    // this file a level is built with no end wings.
    void WriteEndData(const std::string& json) {
        std::ofstream(resourcesDir_ + "/ConfigFolder/EndData.json") << json;
    }

    // A level with one of everything (two wings of each small kind).
    static GameSceneData FullLevel() {
        using W = game::WingData::WingType;
        // Kinds are spread along z and use differing values, so that a placement applied to the
        // wrong object does not match by chance. The capture test compares this record with what
        // the scene gives back, so the names used here must have models registered above.
        GameSceneData d;
        game::RoadData plain;
        plain.name = "RoadA";
        plain.transformData = At(0, 0, 10, 0, {2, 1, 3});
        // The second road starts as a copy of the first and then gets materials, a new placement
        // and a volume. The first stays without materials and volume, which covers the opposite
        // case.
        game::RoadData boxed = plain;
        boxed.roatMaterial = {"Stone", "Gold", "Stone"};
        boxed.transformData = At(0, 0, 30, 90);
        boxed.isAddBoxCollider = true;
        boxed.colliderSize.center = {0, 0.5f, 1};
        boxed.colliderSize.size = {4, 1, 20};
        d.roadDatas = {plain, boxed};
        for (W type : {W::LittleAngelWings, W::BigAngelWings, W::LittleDevilWings, W::BigDevilWings}) {
            game::WingData w;
            w.wingType = type;
            // The enumerator's number doubles as the x coordinate, from 0 to 3, which keeps the
            // four wings apart.
            w.transformData = At(static_cast<float>(type), 1, 5);
            d.wingDatas.push_back(w);
        }
        // The leading empty braces initialise the record's base class, which comes before the
        // fields in aggregate initialisation.
        d.floorDatas.push_back({{}, "FloorA", At(0, -1, 0)});
        game::JumpTriggerData jump;
        jump.moveState = game::MoveState::AngelSky;
        jump.transformData = At(0, 0, 40);
        jump.szieTransform = At(0, 1, 41, 0, {3, 2, 1});
        d.jumpTriggerDatas.push_back(jump);
        game::TurnTriggerData turn;
        turn.turningDirection = game::TurningDirection::Right;
        turn.transformData = At(0, 0, 60);
        turn.nextRoadTransformData = At(5, 0, 62, 90);
        turn.isEndTurnACorner = true;
        d.turnTriggerDatas.push_back(turn);
        game::MoveCloudData moveCloud;
        moveCloud.transformData = At(3, 4, 5);
        moveCloud.fXShapeData.position = {1, 2, 3};
        moveCloud.fXShapeData.rotation = {0, 45, 0};
        moveCloud.fXShapeData.localScale = {10, 1, 10};
        d.moveCloudDatas.push_back(moveCloud);
        game::UpCloudData upCloud;
        upCloud.transformData = At(0, 0, 70);
        upCloud.cloudUpPostiionData = At(0, 19.9706f, 80);
        // The cloud model registered above has no particle effect, yet the capture test still
        // expects this shape back.
        upCloud.fXShapeData.localScale = {7, 7, 7};
        upCloud.colliderSizeData.center = {0, 1, 0};
        upCloud.colliderSizeData.size = {3, 1, 3};
        d.upCloudDatas.push_back(upCloud);
        game::PoolData pool;
        pool.poolType = game::PoolData::PoolType::DevilPool_2;
        pool.transformData = At(0, 0, 90);
        pool.waterTransformData = {At(0, -0.5f, 91), At(1, 0, 92)};
        d.poolDatas.push_back(pool);
        d.poolTriggerDatas.push_back({{}, game::PoolTriggerData::PoolTriggerType::DevilPoolTrigger, At(0, 0, 95)});
        game::DoorBaseData door;
        door.titleText = "选择";
        door.transformData = At(0, 0, 100);
        door.doorTransformData = At(0, 0.5f, 100.5f);
        door.doorDatas = {{{}, "不吸烟的人", "Apple", 10, game::SituationalState::懒惰},
                          {{}, "偷东西", "Apple", -10, game::SituationalState::贪念}};
        door.rewardsDatas = {{{}, "Apple", At(2, 0, 103)}};
        d.doorBaseDatas.push_back(door);
        d.bridgeDatas = {At(0, 0, 110)};
        // This placement goes to the frame's GameOverTrigger and not to a floor model; the floor
        // pieces are in floorDatas.
        d.floor = At(0, -20, 0, 0, {100, 1, 400});
        d.endGameObject = At(10, 0, 200, 90);
        game::DevilRoleData figure;
        figure.devilRoleState = game::DevilRoleState::Move;
        figure.transformData = At(1, 0, 120, 180);
        figure.roleType = game::RoleType::QuestionRole;
        figure.speed = 2;
        d.devilRoleDatas.push_back(figure);
        d.columns = {At(0, 0, 130)};
        d.arcadeGames = {At(0, 0, 140)};
        d.giftBoxs.push_back({{}, At(0, 0, 150), game::GiftBoxState::DevilBox});
        d.flagGames = {At(-2, 0, 160)};
        return d;
    }

    // The record goes straight into the level cache under the level's name, so no level file is
    // needed and Read finds it there. wingID is the skin that picks the small wings' models.
    GameSceneDataManager& Build(GameSceneData data, int wingID = 0, const std::string& level = kLevel) {
        game::AllGameSceneData::SetData(level, std::move(data));
        manager_.Read(level, wingID);
        return manager_;
    }
    // For groups the frame is known to have: a name that is not found would be dereferenced as
    // null.
    Transform& Group(const char* name) { return *manager_.sdBase->Find(name); }
    // Reads the model name from each wing's LevelPiece, which is free of the suffix that object
    // names carry, and keeps the order in which the wings were made.
    std::vector<std::string> WingModels() {
        std::vector<std::string> out;
        for (auto& wing : manager_.wings) out.push_back(wing->GetComponent<game::LevelPiece>()->model);
        return out;
    }

    std::string resourcesDir_;
    GameSceneDataManager manager_;
};

// Follows one record of every kind from the level data to the finished object: its group, its
// placement, and the values handed to its script or component.
TEST_F(LoaderTest, BuildsEveryKindIntoItsGroupWithItsPlacement) {
    // An existing but empty table leaves only the level's own four wings to be counted.
    WriteEndData(R"({"endDatas":{}})");
    const GameSceneData level = FullLevel();
    Build(level);

    ASSERT_TRUE(manager_.sdBase);
    EXPECT_EQ(manager_.sdBase->gameObject().name(), "SceneDataBase");
    struct Row { const char* group; int built; };
    // TurnTrigger holds two children for one record, because the origin of the next road is
    // created beside the corner in the same group and not beneath it.
    for (Row row : {Row{"Roads", 2}, {"Floor", 1}, {"JumpTrigger", 1}, {"TurnTrigger", 2}, {"Flag", 1}, {"MoveCloud", 1},
                    {"UpCloud", 1}, {"Pool", 1}, {"PoolTrigger", 1}, {"Door", 1}, {"Bridge", 1}, {"DevilRole", 1},
                    {"ArcadeGame", 1}, {"GiftBox", 1}, {"Wings", 4}})
        EXPECT_EQ(Group(row.group).childCount(), row.built) << row.group;

    // Placement: world position and rotation, local scale, whatever the model brought.
    Transform& road = *Group("Roads").GetChild(0);
    ExpectNear(road.position(), {0, 0, 10});
    ExpectNear(road.localScale(), {2, 1, 3});
    Transform& turned = *Group("Roads").GetChild(1);
    // A yaw of 90 degrees turns the forward axis from z to x.
    ExpectNear(turned.forward(), {1, 0, 0});

    // Road materials: the array replaces the model's, one shared object per name; the volume
    // only where the record asks for it.
    auto* plainRenderer = road.gameObject().GetComponent<MeshRenderer>();
    EXPECT_TRUE(plainRenderer->sharedMaterials.empty());
    EXPECT_EQ(road.gameObject().GetComponents<BoxCollider>().size(), 0u);
    auto* boxedRenderer = turned.gameObject().GetComponent<MeshRenderer>();
    ASSERT_EQ(boxedRenderer->sharedMaterials.size(), 3u);
    // The pointers are compared, so a copy of the material made for this road would fail, as would
    // two separate objects for the two uses of Stone.
    EXPECT_EQ(boxedRenderer->sharedMaterials[0], eng().resources().materials.Find("Materials/Stone"));
    EXPECT_EQ(boxedRenderer->sharedMaterials[0], boxedRenderer->sharedMaterials[2]);
    EXPECT_EQ(boxedRenderer->sharedMaterials[1]->name, "Gold");
    auto boxes = turned.gameObject().GetComponents<BoxCollider>();
    // Exactly one volume, so a second one laid over the first would be noticed.
    ASSERT_EQ(boxes.size(), 1u);
    ExpectNear(boxes[0]->size(), {4, 1, 20});
    ExpectNear(boxes[0]->center(), {0, 0.5f, 1});

    // Scripts get their data.
    auto* takeOff = Group("JumpTrigger").GetChild(0)->gameObject().GetComponent<game::TakeOff>();
    EXPECT_EQ(takeOff->moveState, game::MoveState::AngelSky);
    // The volume's placement is in world space like the trigger's own: it stands at z 41, not at
    // 40 + 41.
    ExpectNear(takeOff->transform().GetChild(0)->position(), {0, 1, 41});
    ExpectNear(takeOff->transform().GetChild(0)->localScale(), {3, 2, 1});

    auto* corner = Group("TurnTrigger").GetChild(0)->gameObject().GetComponent<game::TurnACorner>();
    EXPECT_EQ(corner->turningDirection, game::TurningDirection::Right);
    EXPECT_TRUE(corner->isEndTurnACorner);
    ASSERT_TRUE(corner->nextRoadOrigin);
    EXPECT_EQ(corner->nextRoadOrigin->gameObject().name(), "NextRoadOrigin");
    EXPECT_EQ(corner->nextRoadOrigin->parent(), &Group("TurnTrigger"));
    ExpectNear(corner->nextRoadOrigin->position(), {5, 0, 62});

    ASSERT_EQ(manager_.MoveClouds.size(), 1u);
    EXPECT_EQ(manager_.MoveClouds[0]->gameObject().name(), "MoveCloudFX(Clone)");
    ExpectNear(manager_.MoveClouds[0]->shape.rotation, {0, 45, 0});
    ExpectNear(manager_.MoveClouds[0]->shape.scale, {10, 1, 10});

    auto* cloud = Group("UpCloud").GetChild(0)->gameObject().GetComponent<game::CloudController>();
    ExpectNear(cloud->transform().position(), {0, 0, 70});
    // This is a child of the cloud, yet its record gives a world position, so the cloud's own z of
    // 70 must not be added.
    ExpectNear(cloud->cloudUpPostiion->position(), {0, 19.9706f, 80});
    ExpectNear(cloud->GetComponent<BoxCollider>()->size(), {3, 1, 3});

    Transform& pool = *Group("Pool").GetChild(0);
    EXPECT_EQ(pool.gameObject().name(), "DevilPool_2(Clone)");
    ExpectNear(pool.GetChild(0)->position(), {0, -0.5f, 91});
    ExpectNear(pool.GetChild(1)->position(), {1, 0, 92});
    EXPECT_EQ(Group("PoolTrigger").GetChild(0)->gameObject().name(), "DevilPoolTrigger(Clone)");

    auto* figure = Group("DevilRole").GetChild(0)->gameObject().GetComponent<game::DevilRoleController>();
    EXPECT_EQ(figure->gameObject().name(), "QuestionRole(Clone)");
    EXPECT_EQ(figure->roleType, game::RoleType::QuestionRole);
    EXPECT_EQ(figure->devilRoleState, game::DevilRoleState::Move);
    EXPECT_EQ(figure->speed, 2);

    auto* box = Group("GiftBox").GetChild(0)->gameObject().GetComponent<game::GiftBox>();
    // The box learned its kind from its model: a DevilBox record leads to the DevilBox model,
    // which is not an angel's.
    EXPECT_FALSE(box->isAngel());

    // The game-over volume is the frame's own, moved; the columns are not built.
    Transform& gameOver = *manager_.sdBase->Find("GameOverTrigger");
    ExpectNear(gameOver.position(), {0, -20, 0});
    ExpectNear(gameOver.localScale(), {100, 1, 400});

    // The end object, and the terminal point handed the loader's holder.
    ASSERT_TRUE(manager_.end_GameObject);
    EXPECT_EQ(manager_.end_GameObject->gameObject().name(), "End Game Object");
    EXPECT_EQ(manager_.end_GameObject->parent(), manager_.sdBase.get());
    auto* terminal = manager_.terminalPoint();
    ASSERT_NE(terminal, nullptr);
    // The template wings of the model were replaced by the holder in which the loader builds the
    // end wings.
    EXPECT_EQ(terminal->wingsObject.get(), &manager_.end_wingBase->gameObject());
    EXPECT_EQ(manager_.end_wingBase->gameObject().name(), "终点翅膀放这里");

    Frames(2);  // the built level runs
    // The streamed message is evaluated only when the check fails, so calling front() does no harm
    // while the list is empty.
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

// Reads real JSON, so that defaults pass through parsing and building together. The empty figure
// record must still give a working figure, in the default role, idle, at speed 3.5.
TEST_F(LoaderTest, AbsentKeysBuildWithDefaults) {
    game::AllGameSceneData::SetData(kLevel, GameSceneData::Parse(R"({"roadDatas":[{"name":"RoadA"}],"devilRoleDatas":[{}]})"));
    manager_.Read(kLevel, 0);  // no end data at all: no end wings

    Transform& road = *Group("Roads").GetChild(0);
    ExpectNear(road.position(), {0, 0, 0});
    ExpectNear(road.localScale(), {1, 1, 1});
    EXPECT_TRUE(road.gameObject().GetComponent<MeshRenderer>()->sharedMaterials.empty());
    EXPECT_EQ(road.gameObject().GetComponent<BoxCollider>(), nullptr);

    auto* figure = Group("DevilRole").GetChild(0)->gameObject().GetComponent<game::DevilRoleController>();
    EXPECT_EQ(figure->gameObject().name(), "DevilRole(Clone)");
    EXPECT_EQ(figure->speed, 3.5f);
    EXPECT_EQ(figure->devilRoleState, game::DevilRoleState::Idle);

    // Absent placements are the origin with no rotation and scale 1.
    ExpectNear(manager_.end_GameObject->position(), {0, 0, 0});
    // An absent rotation is stored as four zeros; looking along z shows that it reached the scene
    // as no rotation.
    ExpectNear(manager_.end_GameObject->forward(), {0, 0, 1});
    ExpectNear(manager_.sdBase->Find("GameOverTrigger")->localScale(), {1, 1, 1});
    EXPECT_TRUE(manager_.wings.empty());
    EXPECT_EQ(manager_.end_wingBase->childCount(), 0);
}

// Positions in an end set are offsets along the end object's own axes: x along its right, y along
// its up, z along its forward. The wing at (0, 1, 2) thus lies one unit up and two ahead of the
// end object, whichever way that faces.
TEST_F(LoaderTest, EndSetIsPlacedRelativeToTheRotatedEndObject) {
    WriteEndData(R"({"endDatas":{"only":{"wingDatas":[
        {"wingType":1,"transformData":{"position":{"x":0,"y":1,"z":2}}},
        {"wingType":0,"transformData":{"position":{"x":-3,"y":0,"z":0}}}]}}})");
    GameSceneData level;
    TransformData end = At(10, 2, 50, 90);
    // Tilted as well as turned, so that "up" is not the world's up.
    end.rotation.SetQuaternion(math::Euler(30, 90, 0));
    level.endGameObject = end;
    // The level has no wings of its own and the table has a single set, so the wings list holds
    // just this set and the random draw can pick nothing else.
    Build(level, 2);

    const Transform& endObject = *manager_.end_GameObject;
    ASSERT_EQ(manager_.wings.size(), 2u);
    // The skin shows only in the small wing, as Angel_2; the big one keeps its fixed name.
    EXPECT_EQ(WingModels(), (std::vector<std::string>{"BigAngelWings", "Angel_2"}));
    ExpectNear(manager_.wings[0]->transform().position(),
               endObject.position() + endObject.up() * 1.0f + endObject.forward() * 2.0f);
    ExpectNear(manager_.wings[1]->transform().position(), endObject.position() - endObject.right() * 3.0f);
    EXPECT_EQ(manager_.wings[0]->transform().parent(), manager_.end_wingBase.get());

    // Drawing again lays the set out afresh, not on top of the moved holder.
    manager_.CreateWings(0);
    // The old wings leave the scene when the frame runs, so the holder's children are counted only
    // after it.
    Frames(1);
    ASSERT_EQ(manager_.wings.size(), 2u);
    // The same position as before shows that a second draw starts from the end object again and
    // does not add the offsets once more.
    ExpectNear(manager_.wings[0]->transform().position(),
               endObject.position() + endObject.up() * 1.0f + endObject.forward() * 2.0f);
    EXPECT_EQ(manager_.end_wingBase->childCount(), 2);
}

// A level can have an end model of its own, found by adding the level's name to the common path; a
// level without one gets the common model. Here only Heaven1 has its own.
TEST_F(LoaderTest, EachLevelReachesItsOwnEndForm) {
    Model("ElseFolder/End Game Object Scene Data Heaven1", [] {
        auto* end = GameObject::Create("Fork End");
        Child(end, "end")->AddComponent<game::TerminalPointScript>();
        return end;
    });
    struct Row { const char* level; bool fork; };
    for (Row row : {Row{kLevel, false}, Row{"Scene Data Heaven1", true}}) {
        // A new manager for each row, so the second level does not start from the state of the
        // first.
        GameSceneDataManager manager;
        game::AllGameSceneData::SetData(row.level, GameSceneData{});
        manager.Read(row.level, 0);
        // The object gets the common name in both cases, although the second model calls itself
        // Fork End, so code that looks it up by name need not know which form was used.
        EXPECT_EQ(manager.end_GameObject->gameObject().name(), "End Game Object") << row.level;
        auto* terminal = manager.terminalPoint();
        ASSERT_NE(terminal, nullptr) << row.level;
        // The loader hands out both forms through one pointer type, so the cast is what tells them
        // apart: each level must have its own kind and not the other.
        EXPECT_EQ(dynamic_cast<game::TerminalPointScript*>(terminal) != nullptr, row.fork) << row.level;
        EXPECT_EQ(dynamic_cast<game::TerminalPoint*>(terminal) != nullptr, !row.fork) << row.level;
        EXPECT_EQ(terminal->wingsObject.get(), &manager.end_wingBase->gameObject());
    }
}

// Applying a record and capturing the scene must be inverse to each other, or each save from the
// editor would change the level a little. The end table supplies a wing as well, and the
// comparison also shows that this drawn wing is not captured as one of the level's own.
TEST_F(LoaderTest, CaptureAfterApplyGivesBackTheRecordAndSavesIt) {
    WriteEndData(R"({"endDatas":{"a":{"wingDatas":[{"wingType":3}]}}})");
    GameSceneData level = FullLevel();
    // A smoking door is shown turned round; the record must not turn it again on every save.
    level.doorBaseDatas[0].doorDatas[0].titleText = "在公园吸烟";
    Build(level);

    // The premise: one of everything, so that no step goes uncaptured unnoticed.
    GameSceneData::Fields(level, [](const char* key, const auto& part) {
        // The check compiles only for parts that have empty(), that is the lists; single
        // placements such as floor are passed over.
        if constexpr (requires { part.empty(); }) {
            EXPECT_FALSE(part.empty()) << key;
        }
    });

    const GameSceneData captured = manager_.Capture();
    // Compared within a tolerance, because placements pass through transforms and quaternions and
    // come back with small rounding differences.
    ExpectJsonNear(captured.ToJson(), level.ToJson());

    const std::string path = manager_.Save("Scene Data Saved.json", captured);
    const auto dataRoot = std::filesystem::path(dataDir_);
    // The file goes below the data folder, and the path that Save returns is the place where it
    // was written.
    EXPECT_EQ(std::filesystem::path(path), dataRoot / "Tovik Project Folder/Resources/ConfigFolder/Scene Data Saved.json");
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find("\n  \"roadDatas\": ["), std::string::npos);  // indented by two
    ExpectJsonNear(GameSceneData::Parse(text.str()).ToJson(), level.ToJson());

    // Saving again replaces the file whole, leaving no temporary behind.
    manager_.Save("Scene Data Saved.json", GameSceneData{});
    std::stringstream again;
    again << std::ifstream(path).rdbuf();
    EXPECT_EQ(GameSceneData::Parse(again.str()), GameSceneData{});
    for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().filename(), "Scene Data Saved.json");
    // The resources that the running game reads from are not touched by a save.
    EXPECT_FALSE(std::filesystem::exists(resourcesDir_ + "/ConfigFolder/Scene Data Saved.json"));

    // A name from outside cannot leave the data folder.
    for (const char* bad : {"../escape.json", "/tmp/escape.json", ""})
        EXPECT_THROW(manager_.Save(bad, captured), std::runtime_error) << bad;
}

// Capture reads the objects as they are now and does not hand back the record that was applied. A
// moved piece is captured where it stands, and a destroyed one is missing from its list.
TEST_F(LoaderTest, CaptureSeesWhatChangedAndWhatWentAway) {
    Build(FullLevel());
    Transform& bridge = *Group("Bridge").GetChild(0);
    bridge.SetPosition({7, 0, 7});
    Destroy(&Group("Door").GetChild(0)->gameObject());  // the runner went through
    // Destroy takes effect as the frame runs, so the door is gone only after it.
    Frames(1);

    const GameSceneData captured = manager_.Capture();
    ExpectNear(captured.bridgeDatas.at(0).position.GetVector3(), {7, 0, 7});
    EXPECT_TRUE(captured.doorBaseDatas.empty());
    // Columns have no objects in the scene to be read from, so they must be carried over from the
    // record; otherwise saving would drop them from the level.
    EXPECT_EQ(captured.columns, FullLevel().columns);  // kept though never built
}

// Read and Capture walk one table of steps. Every part of the level record belongs to exactly
// one step, so a part built outside the table (and so never captured) or left out of it fails
// here.
TEST_F(LoaderTest, EveryPartOfTheLevelRecordHasExactlyOneStep) {
    // Counts how many steps name each part; the name in a step is the same text as the part's JSON
    // key.
    std::map<std::string, int> steps;
    for (const GameSceneDataManager::Step& step : GameSceneDataManager::Steps()) ++steps[step.record];
    std::vector<std::string> keys;
    const GameSceneData record;
    GameSceneData::Fields(record, [&](const char* key, const auto&) { keys.push_back(key); });
    // Looking up a key that no step named inserts it with a count of 0, so a forgotten part fails
    // here.
    for (const std::string& key : keys) EXPECT_EQ(steps[key], 1) << key;
    // This catches the opposite mistake: a step naming something that is no part of the record
    // makes the map larger than the list of keys.
    EXPECT_EQ(steps.size(), keys.size());
}

// The level fails naming what is missing; the scene keeps running.
TEST_F(LoaderTest, AMissingModelFailsNamingIt) {
    struct Row {
        // The full resource path, which serves both as the row's label and as the exact text that
        // the error must return.
        const char* missing;
        std::function<void(GameSceneData&)> edit;
    };
    const std::vector<Row> rows = {
        {"Roads/NoSuchRoad", [](GameSceneData& d) { d.roadDatas[1].name = "NoSuchRoad"; }},
        {"Materials/Marble", [](GameSceneData& d) { d.roadDatas[1].roatMaterial[1] = "Marble"; }},
        {"Floors/Grass", [](GameSceneData& d) { d.floorDatas[0].name = "Grass"; }},
        {"ElseFolder/Carrot", [](GameSceneData& d) { d.doorBaseDatas[0].rewardsDatas[0].name = "Carrot"; }},
        {"Wings/Angel_7", [](GameSceneData&) {}},  // a skin with no wing model
    };
    for (const Row& row : rows) {
        // Each row damages a fresh copy, so only one thing is missing at a time and the error can
        // name nothing else.
        GameSceneData level = FullLevel();
        row.edit(level);
        game::AllGameSceneData::SetData(kLevel, level);
        // The manager lives for one row only, so a failed build leaves no state in it for the
        // next.
        GameSceneDataManager manager;
        // Row five changes nothing in the level; what is missing comes from asking for a skin that
        // has no small wing models.
        const int skin = std::string(row.missing) == "Wings/Angel_7" ? 7 : 0;
        try {
            manager.Read(kLevel, skin);
            ADD_FAILURE() << row.missing << " did not fail";
        } catch (const game::LevelBuildError& e) {
            EXPECT_EQ(e.resource(), row.missing);
            EXPECT_NE(std::string(e.what()).find(row.missing), std::string::npos) << e.what();
        }
    }
    // Whatever the failed builds left in the scene has to get through a few frames without causing
    // errors of its own.
    Frames(3);
    EXPECT_TRUE(log_->Errors().empty());
}

// Here the models exist but do not match the record: too few doors, more water placements than the
// pool has children, or no group to build into. Each must stop the build with a message that says
// what was expected, not with a read past the end of a list.
TEST_F(LoaderTest, AModelShortOfWhatTheLevelNeedsFailsClearly) {
    struct Row {
        const char* fragment;
        std::function<void(GameSceneData&)> edit;
    };
    const std::vector<Row> rows = {
        {"holds 1 doors", [](GameSceneData& d) { d.doorBaseDatas[0].doorDatas.resize(1); }},
        {"has 2 children, the level places 3", [](GameSceneData& d) { d.poolDatas[0].waterTransformData.resize(3); }},
        {"no group \"GiftBox\"", [](GameSceneData&) {}},
    };
    for (const Row& row : rows) {
        GameSceneData level = FullLevel();
        row.edit(level);
        game::AllGameSceneData::SetData(kLevel, level);
        // This row swaps the frame model for one without the group. The new model stays registered
        // afterwards, so the row has to come last, or the rows after it would fail for the wrong
        // reason.
        if (std::string(row.fragment).find("GiftBox") != std::string::npos)
            Model("ElseFolder/SceneDataBase", [] {
                auto* frame = Frame("GiftBox");
                Child(frame, kGameOverVolume);
                return frame;
            });
        game::ResourcesManager::RemoveObject();
        GameSceneDataManager manager;
        try {
            manager.Read(kLevel, 0);
            ADD_FAILURE() << row.fragment << " did not fail";
        } catch (const std::runtime_error& e) {
            // Only part of the message is compared, so its remaining words can change freely.
            EXPECT_NE(std::string(e.what()).find(row.fragment), std::string::npos) << e.what();
        }
    }
}

// ---- the level scene's script ---------------------------------------------------------------

class LevelSceneTest : public LoaderTest {
protected:
    // The recording panels are registered after the regular interface prefabs, so that they are
    // the ones found at these five paths. Everything must be in place before Enter, which opens
    // the panels at once.
    void SetUp() override {
        LoaderTest::SetUp();
        content::RegisterUiPrefabs(eng());
        RecordingPanel::journal = &journal_;
        for (const char* name : {"HeadStatePanel", "RoleDescriptionPanel", "PlayerCoinPanel", "MainPanel", "MainScenePanel"})
            Model(std::string("UI/Panel/") + name, [name] {
                auto* go = GameObject::Create(name);
                go->AddComponent<RecordingPanel>();
                return go;
            });
    }
    void TearDown() override {
        // The static pointer must not outlive this fixture's list, and it is cleared first so that
        // panels hidden while the engine is taken down record nothing.
        RecordingPanel::journal = nullptr;
        LoaderTest::TearDown();
    }
    // Adding the component already builds the level and opens the panels, with no frame needed, so
    // the level's record has to be in the cache before this is called.
    game::MainGameSceneScript* Enter() {
        auto* go = GameObject::Create("Player Game Scene");
        return go->AddComponent<game::MainGameSceneScript>();
    }
    std::vector<std::string> journal_;
};

// Entering and leaving must balance: each panel opened is closed again and the listener for skin
// changes is removed. The order is compared as well, and closing does not simply reverse opening.
TEST_F(LevelSceneTest, EnteringBuildsTheLevelOpensThePanelsAndLeavingClosesThem) {
    game::AllGameSceneData::SetData(kLevel, FullLevel());
    auto* script = Enter();
    ASSERT_TRUE(script->gsdManager && script->gsdManager->sdBase);
    EXPECT_EQ(journal_, (std::vector<std::string>{"open HeadStatePanel(Clone)", "open RoleDescriptionPanel(Clone)",
                                                  "open PlayerCoinPanel(Clone)", "open MainPanel(Clone)",
                                                  "open MainScenePanel(Clone)"}));
    EXPECT_EQ(game::MsgManager::ListenerCount(game::MsgManagerType::RefreshWingsItem), 1u);

    // Emptied so that the next comparison holds only what leaving causes.
    journal_.clear();
    script->gameObject().SetActive(false);
    EXPECT_EQ(journal_, (std::vector<std::string>{"close MainPanel(Clone)", "close HeadStatePanel(Clone)",
                                                  "close PlayerCoinPanel(Clone)", "close MainScenePanel(Clone)",
                                                  "close RoleDescriptionPanel(Clone)"}));
    // A listener that stayed registered would be called for a level that is no longer active.
    EXPECT_EQ(game::MsgManager::ListenerCount(game::MsgManagerType::RefreshWingsItem), 0u);
}

// A skin change has to reach both the level's wings and the end wings. Either end set may be drawn
// again, so the test accepts the names from both, provided that the small ones are in skin 2.
TEST_F(LevelSceneTest, ASkinChangeRebuildsTheWingsInTheNewSkin) {
    WriteEndData(R"({"endDatas":{"a":{"wingDatas":[{"wingType":2}]},"b":{"wingDatas":[{"wingType":0},{"wingType":3}]}}})");
    game::AllGameSceneData::SetData(kLevel, FullLevel());
    auto* script = Enter();
    auto& manager = *script->gsdManager;
    // Splits the wings by their endWing mark, because the manager keeps both kinds in one list. It
    // is a lambda so that the list is read anew after the change.
    auto models = [&] {
        std::vector<std::string> road, end;
        for (auto& wing : manager.wings) {
            auto* piece = wing->GetComponent<game::LevelPiece>();
            (piece->endWing ? end : road).push_back(piece->model);
        }
        return std::pair{road, end};
    };
    EXPECT_EQ(models().first, (std::vector<std::string>{"Angel_0", "BigAngelWings", "Devil_0", "BigDevilWings"}));

    // The chosen skin is written to the model before the message is sent: the message carries no
    // value, so the listener has to read the index from there.
    game::ModelManager::GetModel<game::GameDataModel>()->angelAndDevilData.selectItemIndex = 2;
    game::MsgManager::Invoke(game::MsgManagerType::RefreshWingsItem);
    Frames(1);
    auto [road, end] = models();
    EXPECT_EQ(road, (std::vector<std::string>{"Angel_2", "BigAngelWings", "Devil_2", "BigDevilWings"}));
    ASSERT_FALSE(end.empty());
    for (const auto& name : end) EXPECT_TRUE(name == "Devil_2" || name == "Angel_2" || name == "BigDevilWings") << name;
    // The old wings are gone from the scene, not just from the list.
    EXPECT_EQ(manager.sdBase->Find("Wings")->childCount(), 4);
    EXPECT_EQ(manager.end_wingBase->childCount(), static_cast<int>(end.size()));
}

// A failed build must stop the entering before its later steps. The error is logged with the path
// that could not be found, and neither the panels nor the listener are set up for a level that is
// not there.
TEST_F(LevelSceneTest, ALevelThatCannotBeBuiltIsReportedAndOpensNothing) {
    GameSceneData level = FullLevel();
    level.floorDatas[0].name = "Lava Floor";
    game::AllGameSceneData::SetData(kLevel, level);
    auto* script = Enter();
    // The component itself still exists: the failure is reported in the log and does not escape
    // from AddComponent.
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(log_->Contains("Floors/Lava Floor"));
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(game::MsgManager::ListenerCount(game::MsgManagerType::RefreshWingsItem), 0u);
    game::MsgManager::Invoke(game::MsgManagerType::RefreshWingsItem);  // reaches no half-built level
    Frames(2);
    // Leaving has to work even though entering never finished, when there are no panels to close
    // and no listener to remove.
    script->gameObject().SetActive(false);
    Frames(1);
}

}  // namespace
