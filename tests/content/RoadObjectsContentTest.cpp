// Every shipped level's road objects answer a runner: in each level scene a stand-in runner is
// put through every door pair, figure, turn, take-off point, bridge and flag the level file
// placed, and through the destiny gate, and each of them tells the bus (or raises its flag).
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterMotion.h"
#include "game/frame/MsgManager.h"
#include "game/objects/DevilRoleController.h"
#include "game/objects/DoorBase.h"
#include "game/objects/TurnACorner.h"
#include "game/objects/TakeOff.h"
#include "game/objects/BridgeScript.h"
#include "game/objects/TriggerFlagScript.h"
#include "game/player/GameDataModel.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using Msg = game::MsgManagerType;

// Counts the publishes of the ids it listens to.
class Tally {
public:
    // The loop reads the member, as the parameter has been moved from. The bus is given this
    // object's address, so a tally must stay where it was made while it listens.
    explicit Tally(std::vector<Msg> ids) : ids_(std::move(ids)) {
        for (Msg id : ids_) game::MsgManager::Add(id, this, &Tally::On);
    }
    // Takes back every registration made by the constructor, so the bus does not call a tally
    // whose block has ended.
    ~Tally() {
        for (Msg id : ids_) game::MsgManager::Remove(id, this, &Tally::On);
    }
    // The payload is ignored and all ids share one count, so a tally of several ids gives their
    // sum.
    void On(const std::any&) { ++count; }
    int count = 0;

private:
    std::vector<Msg> ids_;
};

class RoadObjectsContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartShippedGame();
    }

    // The level scene with its own runner taken out and a stand-in put in, far from the road.
    GameObject* EnterWithStandIn(int level) {
        // The index chooses the level and must be set before the scene loads.
        game::GameDataModel::SetSceneIndex(level);
        eng().LoadScene("Player Game Scene");
        Frames(2);
        // The level's own runner goes first, with a frame to let it leave, so that it cannot set
        // off objects and add to the counts.
        if (GameObject* own = GameObject::Find("Player")) engine::Destroy(own);
        Frames(1);
        auto* runner = GameObject::Create("StandIn");
        runner->SetTag("Player");
        auto* motion = runner->AddComponent<engine::CharacterMotion>();
        // The capsule is 2.6 high around a centre at 1.3, so it reaches from 0 to 2.6 above the
        // object's position, which is therefore the runner's feet.
        motion->SetRadius(0.6f);
        motion->SetHeight(2.6f);
        motion->SetCenter({0, 1.3f, 0});
        Away(runner);
        return runner;
    }
    // The frame after the move matters: without it the engine would not see the runner leave
    // before it is placed somewhere else.
    void Away(GameObject* runner) {
        runner->transform().SetPosition({0, -500, 0});
        Frames(1, 0.02);
    }
    // From 3 units before `through` (along `forward`) to 3 units past it, a frame a step.
    void PassThrough(GameObject* runner, const Vec3& through, const Vec3& forward) {
        // For a point at z = 10 facing along +z, the runner stands at 7, 10 and 13, with a frame
        // at each so that entering and leaving are both noticed.
        for (float along : {-3.0f, 0.0f, 3.0f}) {
            runner->transform().SetPosition(through + along * forward);
            Frames(1, 0.02);
        }
        Away(runner);
    }
    // A snapshot of the live, active objects, with at most one component taken from each. It does
    // not follow later changes, so a list taken before a pass may hold objects that the pass
    // removes or hides.
    template <class T> static std::vector<T*> All() {
        std::vector<T*> out;
        for (const auto& object : engine::Engine::Get().objects())
            if (object->alive() && object->activeInHierarchy())
                if (auto* c = object->GetComponent<T>()) out.push_back(c);
        return out;
    }
};

TEST_F(RoadObjectsContentTest, EveryObjectOfEveryLevelAnswersTheRunner) {
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameObject* runner = EnterWithStandIn(level);

        {
            Tally sky({Msg::ChangeSky});
            GameObject* gate = GameObject::Find("BigDoor(Clone)");
            ASSERT_NE(gate, nullptr);
            PassThrough(runner, gate->transform().position(), gate->transform().forward());
            EXPECT_EQ(sky.count, 1) << "the destiny gate";
        }
        {
            auto pairs = All<game::DoorBase>();
            // Without this, a level with no doors would pass the count below as 0 equal to 0.
            EXPECT_FALSE(pairs.empty());
            Tally exits({Msg::DoorTriggerExit});
            for (auto* pair : pairs) {
                // Going through the first door of a pair is enough; the count below expects one
                // exit message for the pair, not one for each door.
                engine::Transform& door = pair->doorScripts[0]->transform();
                PassThrough(runner, door.position(), door.forward());
            }
            EXPECT_EQ(exits.count, static_cast<int>(pairs.size())) << "door pairs";
            // Searched for again after the passes: a pair that has been used must no longer be
            // active in the scene.
            EXPECT_TRUE(All<game::DoorBase>().empty());
        }
        {
            auto figures = All<game::DevilRoleController>();
            // A figure may answer with any of the three messages, so they are counted together and
            // must add up to one for each figure.
            Tally touched({Msg::TriggerDevilRole, Msg::TriggerAngelRole, Msg::TriggerQuestionRole});
            for (auto* figure : figures) {
                runner->transform().SetPosition(figure->transform().position());
                Frames(1, 0.02);
                Away(runner);
            }
            EXPECT_EQ(touched.count, static_cast<int>(figures.size())) << "figures";
        }
        {
            auto turns = All<game::TurnACorner>();
            Tally told({Msg::TriggerTurnACorner});
            for (auto* turn : turns) PassThrough(runner, turn->transform().position(), turn->transform().forward());
            EXPECT_EQ(told.count, static_cast<int>(turns.size())) << "turns";
        }
        {
            // A runner keeping to a bridge's plank never meets the drops beside it.
            Tally drops({Msg::TriggerFallState});
            for (auto* bridge : All<game::BridgeScript>()) {
                engine::Transform& t = bridge->transform();
                // Nineteen stops one unit apart, from 9 behind the bridge's position to 9 past it,
                // along its middle line.
                for (float along = -9; along <= 9; along += 1) {
                    runner->transform().SetPosition(t.position() + along * t.forward());
                    Frames(1, 0.02);
                }
                Away(runner);
            }
            EXPECT_EQ(drops.count, 0) << "drops beside the bridge";
        }
        {
            int moving = 0;
            Tally told({Msg::TriggerJumpState, Msg::TriggerAngelSkyState, Msg::TriggerFallState});
            for (auto* point : All<game::TakeOff>()) {
                // Points whose state is Ground are expected to send nothing, so only the others
                // count: of three points with one Ground, two messages are due.
                if (point->moveState != game::MoveState::Ground) ++moving;
                // On the road, where a runner's feet are, through the middle of the volume.
                engine::Transform& volume = *point->transform().GetChild(0);
                Vec3 feet = volume.position();
                // The first child is the trigger volume; its centre gives the place across the
                // road, while the height comes from the point itself.
                feet.y = point->transform().position().y;
                PassThrough(runner, feet, volume.forward());
                EXPECT_FALSE(point->isTrigger);
            }
            EXPECT_EQ(told.count, moving) << "take-off points";
        }
        {
            // The bridges were already walked for the drops, before this tally was listening, so
            // here they must report a runner who comes back.
            auto bridges = All<game::BridgeScript>();
            Tally on({Msg::TriggerEnterBridge});
            for (auto* bridge : bridges) {
                runner->transform().SetPosition(bridge->transform().position());
                Frames(1, 0.02);
                Away(runner);
            }
            EXPECT_EQ(on.count, static_cast<int>(bridges.size())) << "bridges";
        }
        for (auto* flag : All<game::TriggerFlagScript>()) {
            PassThrough(runner, flag->transform().position(), flag->transform().forward());
            // A flag is checked by its animator's switch instead of a message, after the runner
            // has gone past.
            EXPECT_TRUE(flag->ani->GetBool("UpFlag"));
        }
        const auto errors = log_->Errors();
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    }
}

}  // namespace
