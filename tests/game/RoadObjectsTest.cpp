// The road objects' data side: the step mover, the road's stairs, a door pair's apply and
// capture, the rising cloud's record.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/level/MainRoadScript.h"
#include "game/objects/CloudController.h"
#include "game/objects/DoorScript.h"
#include "game/objects/DoorBase.h"
#include "game/objects/StepsDoMove.h"
#include "game/objects/TerminalPoint.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks how the road scripts change a scene built by hand from bare game objects. A test wires up
// the pieces a script needs, calls it, steps the engine where motion matters, and compares
// positions, colours or records. Road assembles a road with stairs, while Pair and Record supply
// two doors and the data applied to them. Motion is timed at 60 frames a second, so frame counts
// and expected distances depend on each other.
class RoadObjectsTest : public testing_support::EngineTest {};

TEST_F(RoadObjectsTest, AStepGlidesToItsTargetAndTakesItsSidesColourOnArrival) {
    struct Row { bool angel; Color expected; };
    for (Row row : {Row{true, Color(0, 1, 0, 1)}, Row{false, Color(1, 0, 0, 1)}}) {
        auto* go = GameObject::Create("Step");
        auto shared = std::make_shared<Material>("Stairs");
        // The renderer starts on a material owned jointly with the test, so the last check of the
        // loop can see whether colouring the step also changed the shared one.
        go->AddComponent<MeshRenderer>()->sharedMaterials.push_back(shared);
        auto* step = go->AddComponent<game::StepsDoMove>();
        step->Init({0, 5, 0}, row.angel);
        Frames(5);  // 5 / 60 s at 50 units a second: 4.17 units
        EXPECT_NEAR(go->transform().position().y, 50.0f * 5 / 60, 1e-3);
        EXPECT_TRUE(step->isMove);
        EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterials[0]->color(), Color::White());
        // The sixth frame completes 50 * 6 / 60 = 5 units, the whole distance, so the mover must
        // stop and colour the step in this frame.
        Frames(1);
        EXPECT_FALSE(step->isMove);
        EXPECT_NEAR(go->transform().position().y, 5, 1e-4);
        EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterials[0]->GetColor("_Color"), row.expected);
        EXPECT_EQ(shared->color(), Color::White());  // the shared stair material keeps its look
        Destroy(go);
    }
}

class RoadStairsTest : public testing_support::EngineTest {
protected:
    // Builds a road with its stairs and returns its script. The road stays inactive until the
    // fields are set, so it wakes fully wired. Callers check tiles and steps right after this
    // returns, without running a frame, so the laying has to happen on activation.
    game::MainRoadScript* Road(int stepCount, int tiles = 100) {
        auto* road = GameObject::Create("Road");
        road->SetActive(false);
        road->transform().SetPosition({0, 0, 10});
        auto* base = GameObject::Create("Steps");
        for (int i = 0; i < stepCount; ++i) {
            auto* step = GameObject::Create("Step", &base->transform());
            step->AddComponent<MeshRenderer>();
            step->AddComponent<game::StepsDoMove>();
        }
        auto* script = road->AddComponent<game::MainRoadScript>();
        script->stepsCount = tiles;
        script->baise = std::make_shared<Prefab>(Prefab{"white", [] { return GameObject::Create("white"); }});
        script->heise = std::make_shared<Prefab>(Prefab{"black", [] { return GameObject::Create("black"); }});
        script->StepsBase = &base->transform();
        road->SetActive(true);
        return script;
    }
};

TEST_F(RoadStairsTest, LaysAlternatingTilesAndLinesUpTheSteps) {
    auto* road = Road(3);
    ASSERT_EQ(road->transform().childCount(), 100);
    Transform* first = road->transform().GetChild(0);
    Transform* last = road->transform().GetChild(99);
    EXPECT_EQ(first->gameObject().name(), "white(Clone)");
    EXPECT_EQ(last->gameObject().name(), "black(Clone)");
    // The two ends fit z = -2 * (i + 1): tile 0 at -2 and tile 99 at -200. The road's own z of 10
    // does not show in these world positions.
    EXPECT_FLOAT_EQ(first->position().z, -2);
    EXPECT_FLOAT_EQ(last->position().z, -200);
    ASSERT_EQ(road->steps.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // Steps start at the road's z of 10 and go down in strides of 2, giving 10, 8 and 6, and
        // they all rest at height -1.
        EXPECT_FLOAT_EQ(road->steps[k].steps->position().z, 10 - 2.0f * k);
        EXPECT_FLOAT_EQ(road->steps[k].steps->position().y, -1);
        EXPECT_EQ(road->steps[k].steps->gameObject().tag(), "Stairs");
    }
    EXPECT_FLOAT_EQ(road->endPos, 6);

    // With no tiles and no steps the script must still start, report an end of 0, and take a rise
    // and a reset followed by frames.
    auto* empty = Road(0, 0);
    EXPECT_TRUE(empty->steps.empty());
    EXPECT_EQ(empty->endPos, 0);
    empty->楼梯上升();
    empty->楼梯重置();
    Frames(2);
}

TEST_F(RoadStairsTest, RisingStartsFarthestFirstAndSinkingNearestFirst) {
    auto* road = Road(4, 0);
    road->楼梯上升();
    // The farthest step gets its target at once, the others one interval apart.
    EXPECT_TRUE(road->steps[3].steps->gameObject().GetComponent<game::StepsDoMove>()->isMove);
    EXPECT_FALSE(road->steps[0].steps->gameObject().GetComponent<game::StepsDoMove>()->isMove);
    // One second is enough for all the staggered starts and glides: the longest glide, step 3 from
    // -1 to 3, takes only 4 / 50 = 0.08 s.
    Frames(60);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(road->steps[i].movePosition.y, static_cast<float>(i));
        EXPECT_NEAR(road->steps[i].steps->position().y, i, 1e-4);
        EXPECT_EQ(road->steps[i].steps->gameObject().GetComponent<MeshRenderer>()->sharedMaterials[0]->color(),
                  Color(0, 1, 0, 1));
    }
    // Sinking starts with step 0 and sends step i to -i - 2, so the heights become -2, -3, -4 and
    // -5.
    road->楼梯下降();
    EXPECT_TRUE(road->steps[0].steps->gameObject().GetComponent<game::StepsDoMove>()->isMove);
    Frames(60);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(road->steps[i].steps->position().y, -i - 2.0f, 1e-4);

    // The reset takes effect without a frame: each step is back at its laid height and has lost
    // the material it had gained by moving.
    road->楼梯重置();
    for (auto& step : road->steps) {
        EXPECT_FLOAT_EQ(step.steps->position().y, -1);
        EXPECT_TRUE(step.steps->gameObject().GetComponent<MeshRenderer>()->sharedMaterials.empty());
    }
}

class DoorPairTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Rewards named Cake in a record are built from the prefab under this path, so it has to
        // be registered before a pair is given its data.
        eng().resources().prefabs.Register("ElseFolder/Cake", std::make_shared<Prefab>(Prefab{"", [] {
            auto* go = GameObject::Create("Cake");
            go->AddComponent<MeshRenderer>()->mesh = std::make_shared<Mesh>("Cake big slice");
            return go;
        }}));
    }
    game::DoorBase* Pair() {
        auto* go = GameObject::Create("Door");
        auto* pair = go->AddComponent<game::DoorBase>();
        pair->titleText = GameObject::Create("Title", &go->transform())->AddComponent<TextMesh>();
        pair->entityDoor = &GameObject::Create("Body", &go->transform())->transform();
        for (int i = 0; i < 2; ++i) {
            auto* door = GameObject::Create("Door", &go->transform())->AddComponent<game::DoorScript>();
            door->titleText = GameObject::Create("Text", &door->transform())->AddComponent<TextMesh>();
            pair->doorScripts.emplace_back(door);
        }
        return pair;
    }
    // Holds three doors although the pair has two, so applying it also covers a surplus entry.
    // Only the titles vary; a test that needs another state for the first door overwrites it in
    // the returned copy.
    static game::DoorBaseData Record(const std::string& firstTitle, const std::string& secondTitle) {
        game::DoorBaseData d;
        d.titleText = "pair";
        d.doorDatas = {{{}, firstTitle, "", 5, game::SituationalState::暴食},
                       {{}, secondTitle, "", -5, game::SituationalState::色欲},
                       {{}, "third", "", 1, game::SituationalState::懒惰}};
        d.rewardsDatas = {{{}, "Cake", {}}};
        return d;
    }
};

TEST_F(DoorPairTest, ApplyShowsTwoDoorsTurnsSmokingBodiesAndRebuildsRewards) {
    struct Row { const char* first; const char* second; bool turned; };
    // Only the first door's title decides the turn. The word for smoking may sit inside a longer
    // title, as in 在车里吸烟, while the same word on the second door leaves the body as it was.
    for (Row row : {Row{"在车里吸烟", "读书", true}, Row{"读书", "吸烟", false}}) {
        auto* pair = Pair();
        pair->SetDoorBaseData(Record(row.first, row.second));
        EXPECT_EQ(pair->doorScripts[0]->titleText->text, row.first);
        EXPECT_EQ(pair->doorScripts[1]->titleText->text, row.second);
        EXPECT_EQ(pair->doorScripts[1]->_ID, 1);
        EXPECT_NEAR(pair->entityDoor->forward().z, row.turned ? -1 : 1, 1e-4) << row.first;
        EXPECT_EQ(pair->GetDoorBaseData().doorDatas.size(), 2u);
    }

    auto* pair = Pair();
    pair->SetDoorBaseData(Record("a", "b"));
    // Kept to tell the first reward from the one the second apply builds. The list must hold only
    // the new one, and the old one is detached from the pair.
    Transform* firstReward = pair->getRewards.at(0).get();
    pair->SetDoorBaseData(Record("a", "b"));
    ASSERT_EQ(pair->getRewards.size(), 1u);
    EXPECT_NE(pair->getRewards[0].get(), firstReward);
    EXPECT_TRUE(firstReward->gameObject().alive());  // the first set stays in the scene
    EXPECT_EQ(firstReward->parent(), nullptr);
}

// A reward the pair built is captured as the model it was built from, whichever door is the
// lust door (the record's second door is one). A reward placed by other means is named by its
// mesh, or "nv" when the first door is the lust door.
TEST_F(DoorPairTest, CaptureNamesRewardsByTheirModelOrElseByMeshOrAsNvForLust) {
    using S = game::SituationalState;
    struct Row { S first; bool builtByThePair; const char* name; };
    for (Row row : {Row{S::暴食, true, "Cake"}, Row{S::色欲, true, "Cake"}, Row{S::暴食, false, "Slice"},
                    Row{S::色欲, false, "nv"}}) {
        auto* pair = Pair();
        auto record = Record("a", "b");
        // Sets the first door's state, which decides between mesh name and nv for a reward the
        // pair did not build.
        record.doorDatas[0].situationalState = row.first;
        pair->SetDoorBaseData(record);
        if (!row.builtByThePair) {
            auto* placed = GameObject::Create("Placed by hand");
            placed->AddComponent<MeshRenderer>()->mesh = std::make_shared<Mesh>("Slice of cake");
            // The expected name is Slice, the first word of the mesh name.
            pair->getRewards = {&placed->transform()};
        }
        // Editing the text after the apply shows that capture reads what the door displays, not
        // the record it was given.
        pair->doorScripts[1]->titleText->text = "edited";
        auto captured = pair->GetDoorBaseData();
        EXPECT_EQ(captured.rewardsDatas.at(0).name, row.name) << static_cast<int>(row.first) << row.builtByThePair;
        EXPECT_EQ(captured.doorDatas[1].titleText, "edited");
    }
}

TEST_F(RoadObjectsTest, ACloudAppliesAndCapturesItsRecord) {
    auto* go = GameObject::Create("UpCloud");
    go->AddComponent<BoxCollider>();
    auto* cloud = go->AddComponent<game::CloudController>();
    cloud->cloudUpPostiion = &GameObject::Create("Top", &go->transform())->transform();
    game::UpCloudData record;
    record.transformData.position = {1, 2, 3};
    record.transformData.rotation = {0, 0, 0, 1};
    record.cloudUpPostiionData.position = {1, 12, 8};
    record.cloudUpPostiionData.rotation = {0, 0, 0, 1};
    record.fXShapeData.localScale = {4, 4, 4};
    record.colliderSizeData.center = {0, 0.5f, 0};
    record.colliderSizeData.size = {2, 1, 2};
    cloud->SetData(record);
    EXPECT_EQ(cloud->GetData(), record);

    // This cloud has neither a collider nor a top transform, and applying a record to it must
    // throw rather than return normally.
    auto* bare = GameObject::Create("UpCloud")->AddComponent<game::CloudController>();
    EXPECT_THROW(bare->SetData(record), std::runtime_error);
}

}  // namespace
