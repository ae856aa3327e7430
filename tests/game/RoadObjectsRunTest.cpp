// The road's objects meeting a runner: a stand-in runner (tagged "Player", with a character
// motion, as in the level scene) is placed into the shipped models' volumes frame by frame, and
// the bus shows what each object tells the real runner.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputBackend.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/EngineModules.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/level/GameSceneDataManager.h"
#include "game/objects/BigDoorScript.h"
#include "game/objects/CloudController.h"
#include "game/objects/ColumnScript.h"
#include "game/objects/DevilRoleController.h"
#include "game/objects/DoorBase.h"
#include "game/objects/RewardItemsScript.h"
#include "game/objects/AttractiveForce.h"
#include "game/objects/TurnACorner.h"
#include "game/objects/TakeOff.h"
#include "game/objects/TriggerFlagScript.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/services/MediationAdManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::MsgManagerType;
using Msg = game::MsgManagerType;

// Writes down every publish of the ids it listens to, in order.
class BusLog {
public:
    // Each id gets a Tap of its own on the heap. The bus is handed the tap's raw address, which
    // has to stay the same while taps_ grows.
    BusLog(std::initializer_list<MsgManagerType> ids) {
        for (MsgManagerType id : ids) {
            taps_.push_back(std::make_unique<Tap>(Tap{this, id}));
            game::MsgManager::Add(id, taps_.back().get(), &Tap::On);
        }
    }
    // Removes with the same id, object and method that Add was given. The body runs before taps_
    // is freed, so the bus is not left with pointers to dead taps, and a log made inside a loop
    // stops listening at the end of its pass.
    ~BusLog() {
        for (auto& tap : taps_) game::MsgManager::Remove(tap->id, tap.get(), &Tap::On);
    }
    // Counts from the log's construction onward. Nothing clears heard between steps, so later
    // checks expect running totals.
    int Count(MsgManagerType id) const {
        int n = 0;
        for (const auto& h : heard)
            if (h.id == id) ++n;
        return n;
    }
    // Searches from the newest entry back. T must be exactly the published type, since
    // std::any_cast throws on a mismatch, and an id that was never heard throws as well, so a
    // wrong payload fails the test.
    template <class T> T Last(MsgManagerType id) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->id == id) return std::any_cast<T>(it->arg);
        throw std::runtime_error("never heard");
    }

    // A pointer held in arg is copied as a pointer, so it can outlive the object it names. Read
    // through it inside onHeard, or only while the object is known to stand.
    struct Heard {
        MsgManagerType id;
        std::any arg;
    };
    std::vector<Heard> heard;
    std::function<void(const Heard&)> onHeard;  // runs inside the publish

private:
    // The handler receives just the argument, so the tap carries the id that the entry needs.
    struct Tap {
        BusLog* log;
        MsgManagerType id;
        // The entry is stored before the hook runs, and the hook gets a reference into heard. A
        // hook that published a listened id would grow the vector and could leave that reference
        // dangling.
        void On(const std::any& arg) {
            log->heard.push_back({id, arg});
            if (log->onHeard) log->onHeard(log->heard.back());
        }
    };
    std::vector<std::unique_ptr<Tap>> taps_;
};

// Fixture for the road objects. Its helpers place things and then run a frame, so what a move
// triggers can be checked as soon as the helper returns.
class RoadRunTest : public testing_support::EngineTest {
protected:
    static constexpr double kStep = 0.02;  // one fixed step, so one trigger pass, per frame

    // The base fixture goes first because the lines after it use its engine. The models are
    // registered here since the tests read and change them through ModelManager::GetModel.
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        game::InstallEngineModules(eng());
        content::RegisterContent(eng());
        game::ModelManager::Register();
    }

    // The centre at 1.3 is half the height of 2.6, so the body stands on the given point. The
    // position is set before the frame runs, so the runner does not spend its first frame at the
    // origin.
    GameObject* Runner(const Vec3& feet) {
        auto* go = GameObject::Create("Runner");
        go->SetTag("Player");
        auto* motion = go->AddComponent<engine::CharacterMotion>();
        motion->SetRadius(0.6f);
        motion->SetHeight(2.6f);
        motion->SetCenter({0, 1.3f, 0});
        go->transform().SetPosition(feet);
        Step();
        return go;
    }
    // Runs no frame, so a caller can still set fields on the object before its first one.
    static GameObject* Make(const std::string& model, const Vec3& at = {0, 0, 0}) {
        GameObject* go = game::GameSceneDataManager::InstantiateObject(game::ResourcesType::ElseFolder, model);
        go->transform().SetPosition(at);
        return go;
    }
    // Sets the position outright instead of walking there, then runs one frame, so each call gives
    // one trigger pass at exactly the point named.
    void MoveTo(GameObject* runner, const Vec3& feet) {
        runner->transform().SetPosition(feet);
        Step();
    }
    void Step(int frames = 1) { Frames(frames, kStep); }
    // Rounds to whole frames. 0.12f is slightly below 0.12, so dividing by 0.02 gives just under
    // 6; a bare cast would run 5 frames, and the added 0.5 makes it 6.
    void Seconds(float s) { Step(static_cast<int>(s / kStep + 0.5f)); }
    // Dereferences without a check, so it needs the registration done in SetUp. The reference is
    // to the manager's own model, which is how a test changes the fraction a cloud sees.
    static game::PlayerModel& Fraction() { return *game::ModelManager::GetModel<game::PlayerModel>(); }
};

// ---- Choice doors --------------------------------------------------------------------------

game::DoorBaseData DeedPair() {
    // The order of doorDatas matters: entry 0, worth 15, belongs to doorScripts[0] and entry 1,
    // worth -15, to doorScripts[1]. The test below relies on that pairing.
    game::DoorBaseData d;
    d.titleText = "过马路";
    d.transformData.rotation = {0, 0, 0, 1};
    d.doorTransformData.rotation = {0, 0, 0, 1};
    d.doorDatas = {{{}, "扶老人过马路", "Help", 15, game::SituationalState::懒惰},
                   {{}, "插队", "Hate", -15, game::SituationalState::色欲}};
    return d;
}

// Walks each path past a fresh pair and, after every frame, compares the number of exits and the
// pair's existence with exitAt. On the straight path step 1 is inside the door with no exit yet,
// and step 2 publishes the exit and removes the pair.
TEST_F(RoadRunTest, TheFirstDoorEnteredIsTheChoiceAndLeavingItHandsThePairOver) {
    struct Row {
        const char* path;
        std::vector<Vec3> steps;  // the runner's feet, one frame each
        int chosen;
        // In the second row this is 4 and not 3: step 3 leaves the first door, which was not the
        // choice, and must publish nothing.
        size_t exitAt;  // the step whose frame publishes the exit
    };
    const Row rows[] = {
        {"straight through the first door", {{-1.5f, 0, -3}, {-1.5f, 0, 0}, {-1.5f, 0, 3}}, 0, 2},
        // Into the second door, across into the first while still in the second, out of the
        // first (nothing), and on out of the second.
        {"brushing the second first", {{0.8f, 0, -3}, {0.8f, 0, 0}, {0, 0, 0}, {1.5f, 0, 0}, {1.5f, 0, 3}}, 1, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        GameObject* go = Make("Door");
        auto* pair = go->GetComponent<game::DoorBase>();
        pair->SetDoorBaseData(DeedPair());
        // A Ref turns false once its object is destroyed, while the raw pointer would dangle. The
        // tests use it wherever an object is expected to vanish.
        engine::Ref<GameObject> alive = go;
        // Taken while the pair stands. After the exit these addresses are only compared, not
        // followed.
        engine::Transform* doors[2] = {&pair->doorScripts[0]->transform(), &pair->doorScripts[1]->transform()};
        // Each door shows its deed's score in its side's colour.
        EXPECT_EQ(pair->doorScripts[0]->scoreText->text, "+15");
        EXPECT_EQ(pair->doorScripts[1]->scoreText->text, "-15");
        EXPECT_NE(pair->doorScripts[0]->scoreText->color, pair->doorScripts[1]->scoreText->color);
        BusLog bus{Msg::DoorTriggerEnter, Msg::DoorTriggerExit};
        // 0 matches neither 15 nor -15, so an exit that was never heard fails the score check. The
        // score has to be read in the hook because the pair is already gone when MoveTo returns.
        int scoreRead = 0;
        bus.onHeard = [&](const BusLog::Heard& h) {
            // The runner reads the chosen door while the pair still stands.
            if (h.id == Msg::DoorTriggerExit) scoreRead = std::any_cast<game::DoorBase*>(h.arg)->GetDoorData().score;
        };
        GameObject* runner = Runner(row.steps.front());
        for (size_t i = 1; i < row.steps.size(); ++i) {
            MoveTo(runner, row.steps[i]);
            EXPECT_EQ(bus.Count(Msg::DoorTriggerExit), i >= row.exitAt ? 1 : 0) << "step " << i;
            EXPECT_EQ(static_cast<bool>(alive), i < row.exitAt) << "step " << i;
        }
        ASSERT_EQ(bus.Count(Msg::DoorTriggerEnter), 1);
        EXPECT_EQ(bus.Last<engine::Transform*>(Msg::DoorTriggerEnter), doors[row.chosen]);
        EXPECT_EQ(scoreRead, row.chosen == 0 ? 15 : -15);
        // A frame runs after the Destroy so that the next row starts without this runner.
        engine::Destroy(runner);
        Step();
    }
}

// ---- The destiny gate -----------------------------------------------------------------------

TEST_F(RoadRunTest, TheDestinyGateShowsTheTargetAndTurnsTheSkyToItsSide) {
    // sign is the text on the gate itself, while way and color are what the banner takes on after
    // the pass. nod names the animation state of the shown figure and sky is the value sent with
    // ChangeSky.
    struct Row {
        game::LevelTargetType target;
        const char* sign;
        const char* way;
        const char* color;
        const char* nod;
        bool sky;
    };
    const Row rows[] = {
        {game::LevelTargetType::Heaven, "请前往天堂", "前往天堂", "#51BBFF", "Yes Up", true},
        {game::LevelTargetType::Hell, "请前往地狱", "前往地狱", "#FF5157", "Yes Down", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sign);
        // The target has to be in the model before the gate's first frame, because the sign is
        // checked straight after that frame.
        game::ModelManager::GetModel<game::GameDataModel>()->playerRoleModel.playerRoleDatas.front().levelTargetType =
            row.target;
        // The heads-up banner the gate lights, as the heart meter's panel carries it.
        GameObject* banner = GameObject::Create("LevelBanner");
        // No reference to the banner is passed to the gate, which has to find it in the scene.
        // Keep these names and the nesting of text under image under banner.
        auto* image = GameObject::Create("LEVELIMAGE", &banner->transform())->AddComponent<engine::Image>();
        auto* text = GameObject::Create("LEVELTEXT", &image->transform())->AddComponent<engine::Text>();
        // Starts with words in it, so the empty text checked after the first frame proves that the
        // gate cleared it.
        text->text = "前往别处";  // the last level's

        GameObject* go = Make("BigDoor", {0, 0, 10});
        engine::Ref<GameObject> alive = go;
        auto* gate = go->GetComponent<game::BigDoorScript>();
        Step();
        EXPECT_EQ(gate->showText->text, row.sign);
        EXPECT_TRUE(text->text.empty());
        const bool hell = row.target == game::LevelTargetType::Hell;
        EXPECT_EQ(gate->doorMR->sharedMaterial(), hell ? gate->dMaterial : gate->aMaterial);
        EXPECT_EQ(gate->aObject->activeSelf(), !hell);
        EXPECT_EQ(gate->dObject->activeSelf(), hell);

        // The first touch makes the shown side's figure nod.
        auto* figure = (hell ? gate->dObject : gate->aObject)->transform().GetChild(0)->gameObject().GetComponent<engine::Animator>();
        // The flag is true while the gate still waits for a touch and turns false once the touch
        // has come.
        EXPECT_TRUE(gate->isKeyDown);
        engine::InputInjector::Press(540, 500);
        Step(2);
        EXPECT_FALSE(gate->isKeyDown);
        EXPECT_EQ(figure->currentState(), row.nod);
        // Let go before the crossing, so the press is not still held when the next row's gate
        // waits for its first touch.
        engine::InputInjector::Release();
        Step();

        BusLog bus{Msg::ChangeSky};
        GameObject* runner = Runner({0, 0, 5});
        MoveTo(runner, {0, 0, 10});
        MoveTo(runner, {0, 0, 14});
        MoveTo(runner, {0, 0, 10});  // back through: the gate fires once
        ASSERT_EQ(bus.Count(Msg::ChangeSky), 1);
        EXPECT_EQ(bus.Last<bool>(Msg::ChangeSky), row.sky);
        // The parse result is dereferenced without a check, so the colours in the rows must be
        // valid HTML colours.
        EXPECT_EQ(image->color, *engine::math::ParseHtmlColor(row.color));
        EXPECT_EQ(text->text, row.way);
        // The crossing was three frames ago at most, so this wait ends about 0.34 s after the
        // first contact, before the half second is up. The next 0.3 s reaches about 0.64 s, past
        // it.
        Seconds(0.3f);
        EXPECT_GT(banner->transform().localScale().x, 1.1f);  // the banner pulses
        EXPECT_TRUE(alive);
        Seconds(0.3f);
        EXPECT_FALSE(alive);  // gone half a second after the pass
        Seconds(0.2f);
        EXPECT_NEAR(banner->transform().localScale().x, 1, 1e-3);
        engine::Destroy(runner);
        engine::Destroy(banner);
        Step();
    }
}

// ---- Road figures --------------------------------------------------------------------------

TEST_F(RoadRunTest, AFigureReportsItsKindOnceAndVanishes) {
    struct Row {
        const char* model;
        MsgManagerType message;
    };
    for (Row row : {Row{"DevilRole", Msg::TriggerDevilRole}, Row{"AngelRole", Msg::TriggerAngelRole},
                    Row{"QuestionRole", Msg::TriggerQuestionRole}}) {
        SCOPED_TRACE(row.model);
        // Listens to all three kinds for each model, so a figure that also sent another kind's
        // message would fail the size check.
        BusLog bus{Msg::TriggerDevilRole, Msg::TriggerAngelRole, Msg::TriggerQuestionRole};
        engine::Ref<GameObject> figure = Make(row.model, {0, 0, 10});
        GameObject* runner = Runner({0, 0, 5});
        MoveTo(runner, {0, 0, 10});
        ASSERT_EQ(bus.heard.size(), 1u);
        EXPECT_EQ(bus.heard[0].id, row.message);
        EXPECT_FALSE(bus.heard[0].arg.has_value());
        EXPECT_FALSE(figure);
        // Steps out and back over the same spot to show that the vanished figure left no volume
        // behind that still reports.
        MoveTo(runner, {0, 0, 12});
        MoveTo(runner, {0, 0, 10});
        EXPECT_EQ(bus.heard.size(), 1u);
        engine::Destroy(runner);
        Step();
    }
}

// Builds a figure in its own scene, the way a level does, with a camera turned off the axes.
void FigureScene(game::DevilRoleState state) {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    // The tilt gives the camera a rotation that an unturned label does not share. Facing straight
    // ahead, a label that follows the camera could not be told from one that stays put.
    cam->transform().SetEulerAngles({25, 10, 0});
    GameObject* go = game::GameSceneDataManager::InstantiateObject(game::ResourcesType::ElseFolder, "DevilRole");
    // State and speed are set while the scene is being built, before the figure's first frame.
    go->GetComponent<game::DevilRoleController>()->devilRoleState = state;
    go->GetComponent<game::DevilRoleController>()->speed = 5;
}

TEST_F(RoadRunTest, AFigurePacesEightUnitsBobsAndTurnsItsLabelExceptInTheEditingScene) {
    struct Row {
        const char* scene;
        game::DevilRoleState state;
        // False just for the third row, whose state is Move like the first one's. What differs is
        // the scene's name, so the name must hold the figure still whatever its state.
        bool animates;
    };
    for (Row row : {Row{"Pace", game::DevilRoleState::Move, true}, Row{"Stand", game::DevilRoleState::Idle, true},
                    Row{"temp Player Game Scene", game::DevilRoleState::Move, false}}) {
        SCOPED_TRACE(row.scene);
        const game::DevilRoleState state = row.state;
        // The builder copies the state, so it holds no reference to a loop variable that ends with
        // this pass.
        eng().RegisterScene(row.scene, [state] { FigureScene(state); });
        eng().LoadScene(row.scene);
        Step();
        // Looked up by the instance's name, which is the model's name followed by "(Clone)".
        auto* figure = GameObject::Find("DevilRole(Clone)")->GetComponent<game::DevilRoleController>();
        engine::Transform* camera = &GameObject::Find("Main Camera")->transform();
        // The z limits start at the figure's starting line, 0. The bob limits start far outside
        // the expected range, at 10 and -10, so the first sample replaces both.
        float minZ = 0, maxZ = 0, minBob = 10, maxBob = -10, firstStep = 0;
        for (int i = 0; i < 200; ++i) {  // 4 s: 4 units out, 8 back, 4 more
            Step();
            const float z = figure->transform().position().z;
            if (i == 0) firstStep = z;
            minZ = std::min(minZ, z);
            maxZ = std::max(maxZ, z);
            const float bob = figure->roleTrans->localPosition().y;
            minBob = std::min(minBob, bob);
            maxBob = std::max(maxBob, bob);
        }
        // Exact comparisons fit here: a figure that is held still must not drift at all, so no
        // tolerance is given.
        if (!row.animates) {
            EXPECT_EQ(minZ, 0);
            EXPECT_EQ(maxZ, 0);
            EXPECT_EQ(maxBob - minBob, 0);
            EXPECT_NE(figure->TextTrans->rotation(), camera->rotation());
        } else {
            EXPECT_NEAR(figure->TextTrans->rotation().y, camera->rotation().y, 1e-5);
            EXPECT_NEAR(figure->TextTrans->rotation().x, camera->rotation().x, 1e-5);
            EXPECT_GT(maxBob - minBob, 0.3f);  // up toward 0.4 and back
            EXPECT_LT(maxBob, 0.41f);
            if (row.state == game::DevilRoleState::Idle) {
                EXPECT_EQ(minZ, 0);
                EXPECT_EQ(maxZ, 0);
            } else {
                EXPECT_GT(firstStep, 0);  // the first walk goes forward
                // Turning 0.3 short of the end at 4 puts the furthest sample at 3.7 or a little
                // beyond. 3.69 leaves room for rounding, and the limit of 4.0 shows that the
                // figure does not run past its end.
                EXPECT_GT(maxZ, 3.69f);   // turns within 0.3 of either end, not before
                EXPECT_LT(maxZ, 4.0f);
                EXPECT_LT(minZ, -3.69f);
                EXPECT_GT(minZ, -4.0f);
                EXPECT_NEAR(figure->transform().position().x, 0, 1e-4);
            }
        }
        // Touching works in every scene.
        BusLog bus{Msg::TriggerDevilRole};
        // A pacing figure may be anywhere by now, so the runner starts 5 units behind its current
        // place. The position is read again for the move, because the figure may have gone on
        // during the runner's first frame.
        GameObject* runner = Runner(figure->transform().position() + Vec3(0, 0, -5));
        MoveTo(runner, figure->transform().position());
        EXPECT_EQ(bus.Count(Msg::TriggerDevilRole), 1);
    }
}

// ---- Turns, take-offs, bridges ---------------------------------------------------------------

TEST_F(RoadRunTest, ATurnTellsItsDirectionOnceAndTheLastTurnShowsTheEnd) {
    struct Row {
        game::TurningDirection direction;
        bool last;
    };
    for (Row row : {Row{game::TurningDirection::Left, false}, Row{game::TurningDirection::Right, true}}) {
        SCOPED_TRACE(row.last ? "last turn" : "turn");
        GameObject* go = Make("TurnTrigger", {0, 0, 10});
        auto* turn = go->GetComponent<game::TurnACorner>();
        // Set before any frame has run, since Make does not step and the first frame comes with
        // Runner.
        turn->turningDirection = row.direction;
        turn->isEndTurnACorner = row.last;
        BusLog bus{Msg::TriggerTurnACorner, Msg::AllEndObject};
        GameObject* runner = Runner({0, 0, 5});
        // Into the volume, out beyond it and into it again: the second entry must publish nothing.
        for (float z : {10.0f, 14.0f, 10.0f}) MoveTo(runner, {0, 0, z});
        ASSERT_EQ(bus.Count(Msg::TriggerTurnACorner), 1);
        // The message carries the turn itself, so a listener reads the direction from it. The turn
        // outlives the contact, which is why the pass destroys it by hand at its end.
        auto* told = bus.Last<game::TurnACorner*>(Msg::TriggerTurnACorner);
        EXPECT_EQ(told, turn);
        EXPECT_EQ(told->turningDirection, row.direction);
        EXPECT_EQ(bus.Count(Msg::AllEndObject), row.last ? 1 : 0);
        if (row.last) {
            EXPECT_TRUE(bus.Last<bool>(Msg::AllEndObject));
            EXPECT_EQ(bus.heard.back().id, Msg::AllEndObject);  // after the turn itself
        }
        engine::Destroy(runner);
        engine::Destroy(go);
        Step();
    }
}

TEST_F(RoadRunTest, ATakeOffTellsTheNewMovementOnceAndGoesAtTheNextDestroyCollider) {
    struct Row {
        game::MoveState state;
        // Kept as an int rather than as the enum so that -1 can mean no message.
        int message;  // -1: none
    };
    const Row rows[] = {{game::MoveState::Jump, static_cast<int>(Msg::TriggerJumpState)},
                        {game::MoveState::AngelSky, static_cast<int>(Msg::TriggerAngelSkyState)},
                        {game::MoveState::Fall, static_cast<int>(Msg::TriggerFallState)},
                        {game::MoveState::Ground, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        // Two equal triggers, of which the runner meets just the one at z 10. The one at z 40
        // shows that DestroyCollider spares a trigger that has not been used.
        engine::Ref<GameObject> fired = Make("JumpTrigger", {0, 0, 10});
        engine::Ref<GameObject> armed = Make("JumpTrigger", {0, 0, 40});
        fired->GetComponent<game::TakeOff>()->moveState = row.state;
        armed->GetComponent<game::TakeOff>()->moveState = row.state;
        BusLog bus{Msg::TriggerJumpState, Msg::TriggerAngelSkyState, Msg::TriggerFallState};
        GameObject* runner = Runner({0, 0, 5});
        for (float z : {10.0f, 14.0f, 10.0f}) MoveTo(runner, {0, 0, z});
        if (row.message < 0) {
            EXPECT_TRUE(bus.heard.empty());
        } else {
            ASSERT_EQ(bus.heard.size(), 1u);
            EXPECT_EQ(static_cast<int>(bus.heard[0].id), row.message);
            EXPECT_EQ(std::any_cast<game::TakeOff*>(bus.heard[0].arg), fired->GetComponent<game::TakeOff>());
        }
        // Holds for the Ground row too: the contact uses up the trigger even though that state
        // publishes nothing, so it also goes at the next DestroyCollider.
        EXPECT_FALSE(fired->GetComponent<game::TakeOff>()->isTrigger);
        game::MsgManager::Invoke(Msg::DestroyCollider);
        Step();
        EXPECT_FALSE(fired);
        ASSERT_TRUE(armed);
        engine::Destroy(armed.get());
        engine::Destroy(runner);
        Step();
    }
}

// Trigger boxes are left out, so the result tells whether the deck stands: 1 with it, 0 once it is
// gone.
int SolidBoxes(GameObject* go) {
    int n = 0;
    for (auto* box : go->GetComponents<engine::BoxCollider>())
        if (!box->isTrigger()) ++n;
    return n;
}

TEST_F(RoadRunTest, ABridgeLosesItsDeckOnceLeftAndAnUntrodBridgeKeepsIt) {
    GameObject* a = Make("Bridge", {0, 0, 0});
    GameObject* b = Make("Bridge", {0, 0, 40});
    BusLog bus{Msg::TriggerEnterBridge, Msg::TriggerDownBridge};
    // z -14 is short of the first bridge and 14 is past its far end, so the runner goes on and off
    // in one frame each.
    GameObject* runner = Runner({0, 0, -14});
    MoveTo(runner, {0, 0, 0});
    EXPECT_EQ(bus.Count(Msg::TriggerEnterBridge), 1);
    EXPECT_EQ(SolidBoxes(a), 1);
    MoveTo(runner, {0, 0, 14});  // off the far end
    EXPECT_EQ(bus.Count(Msg::TriggerDownBridge), 1);
    // The message is counted in the frame of leaving, but the deck is looked for one frame later.
    Step();
    EXPECT_EQ(SolidBoxes(a), 0);
    EXPECT_TRUE(a->alive());  // the bridge stays, its deck goes

    MoveTo(runner, {0, 0, 40});
    // A running total: one entry from the first bridge and one from this one.
    EXPECT_EQ(bus.Count(Msg::TriggerEnterBridge), 2);
    Step();
    EXPECT_EQ(SolidBoxes(b), 1);
    // A runner falling off (the runner's own publish) removes the deck it stood on.
    game::MsgManager::Invoke(Msg::TriggerDownBridge);
    Step();
    EXPECT_EQ(SolidBoxes(b), 0);
}

// ---- The flag --------------------------------------------------------------------------------

struct AdAsk {
    // Static because the static Ask has no object to write to. They keep their contents between
    // passes, so the test clears them at the start of each.
    static inline std::vector<std::string> names;
    static inline std::vector<bool> firsts;
    // Takes the place of the real request: it notes the name and the flag, reports success and
    // leaves the callback uncalled.
    static bool Ask(const std::function<void()>&, const std::string& name, bool first) {
        names.push_back(name);
        firsts.push_back(first);
        return true;
    }
};

TEST_F(RoadRunTest, AFlagRisesOnceAndAsksForAnInterstitialHalfASecondLaterOnlyWhenSwitchedOn) {
    // The hook is a static and would otherwise stay replaced for later tests. The checks below are
    // EXPECTs, which carry on after a failure; an ASSERT would return early and skip the line that
    // puts it back.
    const auto original = game::TriggerFlagScript::showInterstitial;
    game::TriggerFlagScript::showInterstitial = &AdAsk::Ask;
    auto* ads = GameObject::Create("Ads")->AddComponent<game::MediationAdManager>();
    for (bool switched : {false, true}) {
        SCOPED_TRACE(switched);
        AdAsk::names.clear();
        AdAsk::firsts.clear();
        ads->isShowFlagAD = switched;
        GameObject* go = Make("Flag", {0, 0, 10});
        auto* flag = go->GetComponent<game::TriggerFlagScript>();
        engine::Transform* pennant = go->transform().Find("Pennant_L");
        const float low = pennant->position().y;
        GameObject* runner = Runner({0, 0, 5});
        MoveTo(runner, {0, 0, 10});
        EXPECT_TRUE(flag->ani->GetBool("UpFlag"));
        // 0.4 s after the touch is still short of the half second, so nothing may have been asked
        // yet, even with the switch on.
        Seconds(0.4f);
        EXPECT_TRUE(AdAsk::names.empty());
        MoveTo(runner, {0, 0, 14});
        MoveTo(runner, {0, 0, 10});  // a second pass asks nothing more
        // The second entry comes 0.44 s after the first, so a second request would be due at about
        // 0.94 s. This wait ends at about 1.24 s, late enough to catch it.
        Seconds(0.8f);
        if (switched) {
            EXPECT_EQ(AdAsk::names, std::vector<std::string>{"TriggerFlag"});
            EXPECT_EQ(AdAsk::firsts, std::vector<bool>{false});
        } else {
            EXPECT_TRUE(AdAsk::names.empty());
        }
        // Checked in both passes: the flag goes up whether or not the interstitial is switched on.
        EXPECT_EQ(flag->ani->currentState(), "Up");
        EXPECT_GT(pennant->position().y, low + 2.5f);  // up the pole
        engine::Destroy(runner);
        engine::Destroy(go);
        Step();
    }
    game::TriggerFlagScript::showInterstitial = original;
}

// ---- Lava ------------------------------------------------------------------------------------

TEST_F(RoadRunTest, TheLavaKeepsItsHeightUnderTheRunnerOnceThereIsOne) {
    GameObject* lava = Make("Lava", {3, -40, 7});
    Step(2);
    EXPECT_EQ(lava->transform().position(), Vec3(3, -40, 7));  // no runner yet
    GameObject* runner = Runner({0, 0, 0});
    Step();
    EXPECT_EQ(lava->transform().position(), Vec3(3, -40, 7));  // a tagged object is not a runner
    auto* controller = runner->AddComponent<game::PlayerController>();
    // Disabled, the controller cannot move the runner itself, so the positions set by MoveTo
    // stand, and the lava must still find it.
    controller->SetEnabled(false);  // found, not run
    MoveTo(runner, {5, 2, 30});
    // x and z are taken from the runner while y stays at -40. The runner's own height changes from
    // 2 to 8 between the two checks, so following it would show.
    EXPECT_EQ(lava->transform().position(), Vec3(5, -40, 30));
    MoveTo(runner, {-2, 8, 90});
    EXPECT_EQ(lava->transform().position(), Vec3(-2, -40, 90));
}

// ---- Rising cloud ----------------------------------------------------------------------------

TEST_F(RoadRunTest, ARisingCloudLiftsOnlyARunnerAbove50AndOnlyOnce) {
    struct Row {
        int fraction;
        bool lifts;
    };
    // The two sides of the limit: exactly 50 is not enough and 51 is.
    for (Row row : {Row{50, false}, Row{51, true}}) {
        SCOPED_TRACE(row.fraction);
        Fraction().InitFraction(row.fraction);
        GameObject* go = Make("UpCloud");
        auto* cloud = go->GetComponent<game::CloudController>();
        // The record is handed over before the first frame and moves the cloud from the origin,
        // where Make put it, to z 10. At unit scale a depth of 6 gives a volume from z 7 to 13, so
        // the runner is outside at z 4 and inside at z 8.
        game::UpCloudData record;
        record.transformData.position = {0, 0, 10};
        record.transformData.rotation = {0, 0, 0, 1};
        record.cloudUpPostiionData.position = {0, 19.9706f, 14};
        record.cloudUpPostiionData.rotation = {0, 0, 0, 1};
        record.colliderSizeData.center = {0, 0.5f, 0};
        record.colliderSizeData.size = {6, 1, 6};
        cloud->SetData(record);
        EXPECT_NEAR(cloud->RiseSeconds(), 2, 1e-3);

        GameObject* runner = Runner({0, 0, 4});
        MoveTo(runner, {0, 0, 8});
        // True after the contact in both rows, lifted or not. The field of the same name in
        // TakeOff reads false once used, so the two must not be treated alike.
        EXPECT_TRUE(cloud->isTrigger);
        if (!row.lifts) {
            Fraction().InitFraction(90);  // too late: the cloud is spent
            MoveTo(runner, {0, 0, 2});
            MoveTo(runner, {0, 0, 8});
            // Longer than the rise of 2 s, so a lift started by the second entry would show in the
            // positions below.
            Seconds(3);
            EXPECT_EQ(runner->transform().position(), Vec3(0, 0, 8));
            EXPECT_EQ(cloud->cloudObject->position().y, 0);
        } else {
            Seconds(0.5f);  // onto the middle of the cloud
            EXPECT_NEAR(runner->transform().position().z, 9.3f, 1e-3);
            Seconds(1.0f);  // half way up
            EXPECT_GT(runner->transform().position().y, 5);
            EXPECT_LT(runner->transform().position().y, 19.9f);
            // 2.6 s after the contact now. The first 0.5 s covered the boarding and the rise takes
            // 2 s, so cloud and runner must both be at the marker's height.
            Seconds(1.1f);  // up, and the short wait on top
            EXPECT_NEAR(cloud->cloudObject->position().y, 19.9706f, 1e-3);
            EXPECT_NEAR(runner->transform().position().y, 19.9706f, 1e-3);
            Seconds(0.3f);  // off the cloud, 2.5 behind the marker's forward
            // 9.3 less 2.5 puts the runner at z 6.8.
            EXPECT_NEAR(runner->transform().position().z, 9.3f - 2.5f, 1e-3);
        }
        engine::Destroy(runner);
        engine::Destroy(go);
        Step();
    }
}

// ---- Score column ----------------------------------------------------------------------------

TEST_F(RoadRunTest, AScoreColumnStopsTheRunnerCountsDownAndLetsItGo) {
    GameObject* go = Make("Column", {0, 0, 20});
    engine::Ref<GameObject> other = Make("Column", {0, 0, 60});
    Step();
    auto* column = go->GetComponent<game::ColumnScript>();
    // The column picks its own number, so the test can check just the range, and it writes a fixed
    // 45 over it before checking heights and times.
    EXPECT_GE(column->_number, 20);
    EXPECT_LE(column->_number, 60);
    // Held as Refs because both pigs are expected to go together with the column at the end.
    engine::Ref<engine::Transform> angelPig = column->tsPag, devilPig = column->emPag;
    ASSERT_TRUE(angelPig && devilPig);
    EXPECT_FALSE(angelPig->gameObject().activeSelf());
    EXPECT_TRUE(devilPig->gameObject().activeSelf());

    column->_number = 45;
    // Called by hand because the number was changed from outside. The pig's height follows from
    // it: 0.85 + 0.11 * 45 = 5.8.
    column->GaoDu();
    EXPECT_NEAR(devilPig->position().y, 0.85f + 0.11f * 45, 1e-4);
    const float fullHeight = column->mr->transform().localScale().y;

    BusLog bus{Msg::LockRefreshScore};
    // The volume stands before the pillar, across the road.
    GameObject* runner = Runner({0, 0, 14});
    MoveTo(runner, {2, 0, 18.4f});
    ASSERT_EQ(bus.Count(Msg::LockRefreshScore), 1);
    EXPECT_TRUE(bus.Last<bool>(Msg::LockRefreshScore));
    EXPECT_TRUE(column->isDown);
    // Already lower in the frame of the contact, so the countdown does not wait for a later frame.
    EXPECT_LT(column->mr->transform().localScale().y, fullHeight);

    // Meanwhile the other column ignores the runner and the pigs ignore score refreshes.
    angelPig->gameObject().SetActive(true);
    game::MsgManager::Invoke(Msg::RefreshScore, 70);
    EXPECT_TRUE(angelPig->gameObject().activeSelf());
    auto* second = other->GetComponent<game::ColumnScript>();
    // Brings the second column to where the first one stands, with its stored position to match,
    // so the runner is at its volume too. It must not start counting while the first one is still
    // at it.
    other->transform().SetPosition({0, 0, 20});
    second->tempPos = {0, 0, 20};
    Step();
    EXPECT_FALSE(second->isDown);
    other->transform().SetPosition({0, 0, 60});

    // 45 at 50 a second: 0.9 s in all, the label showing the whole number left.
    Seconds(0.8f);
    // A frame of 0.02 s takes 1 off. The contact frame, the one for the second column and the 40
    // of this wait leave about 3 of the 45, and the 6 frames of the next wait are more than enough
    // for those.
    EXPECT_GT(column->_number, 0);
    EXPECT_EQ(column->showNumberText->text, std::to_string(static_cast<int>(column->_number)));
    EXPECT_EQ(bus.Count(Msg::LockRefreshScore), 1);
    engine::Ref<GameObject> first = go;
    Seconds(0.12f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(angelPig);
    EXPECT_FALSE(devilPig);
    ASSERT_EQ(bus.Count(Msg::LockRefreshScore), 2);
    EXPECT_FALSE(bus.Last<bool>(Msg::LockRefreshScore));
    // Unlocked again: the score refresh shows the devil pig.
    second->tsPag->gameObject().SetActive(true);
    game::MsgManager::Invoke(Msg::RefreshScore, 70);
    EXPECT_FALSE(second->tsPag->gameObject().activeSelf());
    EXPECT_TRUE(second->emPag->gameObject().activeSelf());
}

TEST_F(RoadRunTest, AScoreColumnTakesItsColourByNumberAndShowsTheWholePart) {
    struct Row {
        float number;
        int color;
    };
    // The index falls as the number rises. 30 and 50 themselves belong to the higher band, so 29.9
    // gives 3 but 30 gives 2, and 49.9 gives 1 but 50 gives 0.
    for (Row row : {Row{20, 3}, Row{29.9f, 3}, Row{30, 2}, Row{39, 2}, Row{45, 1}, Row{49.9f, 1}, Row{50, 0}, Row{60, 0}})
        EXPECT_EQ(game::ColumnScript::ColorIndex(row.number), row.color) << row.number;
    GameObject* go = Make("Column", {0, 0, 20});
    Step();
    auto* column = go->GetComponent<game::ColumnScript>();
    // The expected colour is worked out from the number the column drew, so the check holds
    // whatever that was.
    EXPECT_EQ(column->mr->sharedMaterial()->color(),
              column->showColor[static_cast<size_t>(game::ColumnScript::ColorIndex(column->_number))]);
    column->_number = 45;
    // Starts the countdown without a runner. One frame of 0.01 s at 50 a second takes off 0.5, and
    // the label cuts 44.5 down to 44 where rounding would show 45.
    column->isDown = true;
    Frames(1, 0.01);  // half a unit down
    EXPECT_NEAR(column->_number, 44.5f, 1e-4);
    EXPECT_EQ(column->showNumberText->text, "44");
}

// ---- Homing pickups --------------------------------------------------------------------------

TEST_F(RoadRunTest, ARewardFliesToTheRunnerSpeedingUpAfterHalfASecondAndBurstsOnContact) {
    GameObject* runner = Runner({0, 0, 0});
    auto burst = eng().resources().prefabs.Find("FX/Eat_FX");
    ASSERT_TRUE(burst);

    // Far away, to watch the speed: 10 at once, then 20 faster each second up to ten times
    // the running speed (8 here: 80, reached 3.5 s after the acceleration starts).
    GameObject* far = Make("Cake", {0, 1, 5000});
    auto* chase = far->AddComponent<game::RewardItemsScript>();
    chase->Init(&runner->transform(), burst, 8);
    EXPECT_EQ(chase->tempSpeed, 80);
    struct Row {
        float at;
        float speed;
    };
    float t = 0;
    for (Row row : {Row{0.4f, 10}, Row{1.5f, 30}, Row{3.0f, 60}, Row{4.0f, 80}, Row{5.0f, 80}}) {
        // The rows give times from the start, so each pass waits just the difference. At 1.5 s the
        // cake has sped up for 1 s: 10 + 20 = 30. One frame adds 0.4, which the tolerance of 0.5
        // covers.
        Seconds(row.at - t);
        t = row.at;
        EXPECT_NEAR(chase->speed, row.speed, 0.5f) << row.at;
    }

    // Near, caught before the acceleration: it bursts all the same.
    engine::Ref<GameObject> near = Make("Coin", {0, 1, 2.5f});
    // 2.5 units at 10 a second take 0.25 s, so the coin arrives within the 0.3 s below and before
    // the speeding up at 0.5 s.
    near->AddComponent<game::RewardItemsScript>()->Init(&runner->transform(), burst, 8);
    Seconds(0.3f);
    EXPECT_FALSE(near);
    GameObject* fx = GameObject::Find("Eat_FX(Clone)");
    ASSERT_NE(fx, nullptr);
    // One unit above the runner's feet, which is the point that the pickup flies to.
    EXPECT_EQ(fx->transform().position(), Vec3(0, 1, 0));
    EXPECT_EQ(fx->transform().localScale(), Vec3(2, 2, 2));
    engine::Ref<GameObject> fxAlive = fx;
    Seconds(1.6f);
    EXPECT_FALSE(fxAlive);
}

TEST_F(RoadRunTest, AMagnetDrawsAWingToTheRunnerAtUpToAHundred) {
    GameObject* runner = Runner({0, 0, 0});
    GameObject* wing = GameObject::Create("Wing");
    wing->transform().SetPosition({3, 1, 40});
    auto* magnet = wing->AddComponent<game::AttractiveForce>();
    magnet->Init(&runner->transform());
    // Init gets no running speed here, so the limit does not depend on one as the reward's does.
    EXPECT_EQ(magnet->tempSpeed, 100);
    Seconds(0.4f);
    EXPECT_NEAR(glm::distance(wing->transform().position(), Vec3(3, 1, 40)), 4, 0.3f);  // 10 a second
    // Still false while the wing moves at its first, steady speed, and true once it has begun to
    // speed up.
    EXPECT_FALSE(magnet->isFloadMove);
    Seconds(2.0f);
    EXPECT_TRUE(magnet->isFloadMove);
    // The way is about 40.1 units, which would take some 4 s at a steady 10 a second. Being there
    // after 2.4 s shows that the wing sped up.
    EXPECT_LT(glm::distance(wing->transform().position(), Vec3(0, 1, 0)), 1e-3);  // arrived, one unit up
}

// ---- Frame time ----------------------------------------------------------------------------

TEST_F(RoadRunTest, CountdownsAndChasesKeepTheirTimingWhateverTheFrameTime) {
    // The same 45 and the same chase run at three frame lengths, so a rate applied per frame
    // instead of per second would miss the expected times.
    for (double dt : {0.008, 0.016, 0.033}) {
        SCOPED_TRACE(dt);
        GameObject* runner = Runner({0, 0, 0});
        GameObject* go = Make("Column", {0, 0, 20});
        // Lets the column draw its own number first, so that the 45 written next is not
        // overwritten by it.
        Frames(1, dt);
        auto* column = go->GetComponent<game::ColumnScript>();
        column->_number = 45;
        engine::Ref<GameObject> standing = go;
        GameObject* far = Make("Cake", {0, 1, 5000});
        auto* chase = far->AddComponent<game::RewardItemsScript>();
        // No burst is needed, since this cake starts too far away to arrive.
        chase->Init(&runner->transform(), nullptr, 8);
        // Set last, with no frame since Init, so that t = 0 is the start of both the countdown and
        // the chase.
        column->isDown = true;
        double t = 0;
        // The limit of 2 s ends the loop if the column never goes, and the check below then fails
        // instead of the test hanging.
        while (standing && t < 2) {
            Frames(1, dt);
            t += dt;
        }
        // The column can go only at the end of a frame, so one frame of delay is allowed. With
        // 0.033 it takes 28 frames, or 0.924 s, for the 0.9 s.
        EXPECT_NEAR(t, 0.9, dt + 1e-6) << "45 counted down at 50 a second";
        while (t < 2.5) {
            Frames(1, dt);
            t += dt;
        }
        // 10, then 20 a second faster from 0.5 s on: 50 at 2.5 s.
        EXPECT_NEAR(chase->speed, 50, 20 * dt + 0.5) << "the chase's speed";
        // 5 units in the first half second, then 2 s at a mean speed of 30 make 60 more: 65 in
        // all. The tolerance grows with dt, because longer frames follow the rising speed in
        // coarser steps.
        EXPECT_NEAR(5000 - far->transform().position().z, 10 * 0.5 + (10 + 50) / 2.0 * 2.0, 60 * dt + 1) << "its way";
        // The column is gone already, so just the runner and the cake are cleared before the next
        // frame length.
        engine::Destroy(runner);
        engine::Destroy(far);
        Frames(1, dt);
    }
}

}  // namespace
