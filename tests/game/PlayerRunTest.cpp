// The runner on a small test track: steering and its limit, corners, take-offs and landings,
// falls that end the run, pools, what wings, figures and doors do to the fraction, the look
// that follows the fraction, the camera switches, and a run that plays out the same at any
// frame time.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/frame/EngineModules.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIBase.h"
#include "game/frame/UIManager.h"
#include "game/objects/CloudController.h"
#include "game/objects/DoorBase.h"
#include "game/objects/RewardItemsScript.h"
#include "game/objects/TurnACorner.h"
#include "game/objects/TakeOff.h"
#include "game/objects/TakeOffVolume.h"
#include "game/player/DamageNumberSpawner.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerSteering.h"
#include "support/EngineFixture.h"
#include "support/RunnerFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::MsgManager;
using game::MsgManagerType;
using game::PlayerController;
using State = game::PlayerMoveState;

// ---- Steering arithmetic ------------------------------------------------------------------

TEST(Steering, DeadZoneBoostBandAndClamp) {
    struct Case {
        const char* what;
        float pixelsRight;  // finger movement in one 1/60 s frame
        float s, gain, unitsPerSecond;
    };
    // H_Control = -pixels × move_step (2.5); s = H × -0.1.
    const Case cases[] = {
        {"a resting finger", 0, 0, 3, 0},
        {"half a pixel is inside the dead zone", 0.5f, 0, 3, 0},
        {"just over the dead zone", 0.8f, 0.2f, 3, 0.6f},
        {"ten pixels right", 10, 2.5f, 3, 7.5f},
        {"ten pixels left", -10, -2.5f, 3, -7.5f},
        {"the band starts above 15", 60, 15, 3, 45},
        {"inside the band the gain is 5", 80, 20, 5, 100},
        {"left inside the band", -80, -20, 5, -100},
        {"the limit itself is clamped, plain gain", 120, 30, 3, 90},
        {"far past the limit is clamped", 200, 30, 3, 90},
        {"far past the limit to the left", -200, -30, 3, -90},
    };
    const game::PlayerSpeed ps;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float hControl = -c.pixelsRight * 2.5f;
        const game::SideInput in = game::SteerInput(hControl, ps);
        EXPECT_NEAR(in.s, c.s, 1e-4f);
        EXPECT_FLOAT_EQ(in.gain, c.gain);
        EXPECT_NEAR(in.speed(), c.unitsPerSecond, 1e-3f);
    }
}

// ---- The test track -----------------------------------------------------------------------

// Tells when the runner's volume first touched it.
class Gate : public engine::Component {
public:
    COMPONENT_CLONE(Gate)
    float enteredAt = -1;
    Vec3 runnerAt{0, 0, 0};

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        if (enteredAt >= 0 || !other.gameObject().CompareTag("Player")) return;
        enteredAt = engine::Time::time();
        runnerAt = other.transform().position();
    }
};

// A take-off volume as the road has it: the take-off point on the root, facing back toward the
// runner, and its volume on a child that tells the runner when it is entered.
class TakeOffVolume : public engine::Component {
public:
    COMPONENT_CLONE(TakeOffVolume)
    engine::Ref<game::TakeOff> point;
    bool fired = false;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        if (fired || !point || !other.gameObject().CompareTag("Player")) return;
        fired = true;
        switch (point->moveState) {
            case game::MoveState::Jump: MsgManager::Invoke(MsgManagerType::TriggerJumpState, point.get()); break;
            case game::MoveState::AngelSky: MsgManager::Invoke(MsgManagerType::TriggerAngelSkyState, point.get()); break;
            case game::MoveState::Fall: MsgManager::Invoke(MsgManagerType::TriggerFallState, point.get()); break;
            case game::MoveState::Ground: break;
        }
    }
};

// A devil figure as the road has it: it strikes the runner the first time the runner reaches it.
class FigureVolume : public engine::Component {
public:
    COMPONENT_CLONE(FigureVolume)
    bool fired = false;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        if (fired || !other.gameObject().CompareTag("Player")) return;
        fired = true;
        MsgManager::Invoke(MsgManagerType::TriggerDevilRole);
    }
};

class RunnerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();  // the runner dresses in the current role
        game::InstallEngineModules(eng());
        engine::Screen::SetResolution(1080, 1920);
        content::RegisterContent(eng());
        model().InitFraction(50);
    }
    static game::PlayerModel& model() { return *game::ModelManager::GetModel<game::PlayerModel>(); }

    // A solid road slab from z0 to z1, its top at y = 0.
    static GameObject* Slab(float z0, float z1, float x = 0, float width = 10) {
        auto* go = GameObject::Create("Slab");
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetCenter({x, -0.5f, (z0 + z1) / 2});
        box->SetSize({width, 1, z1 - z0});
        return go;
    }
    // A trigger volume standing on the road across it, `depth` deep at z.
    static GameObject* Volume(const char* name, float z, float depth = 1, float y = 1.5f, float height = 3) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition({0, y, z});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({10, height, depth});
        return go;
    }
    static Gate* GateAt(float z, float depth = 0.5f) { return Volume("Gate", z, depth)->AddComponent<Gate>(); }
    static GameObject* TakeOffAt(float z, game::MoveState kind) {
        auto* root = GameObject::Create("JumpTrigger");
        root->transform().SetPosition({0, 0, z});
        root->transform().SetEulerAngles({0, 180, 0});  // faces back toward the runner
        auto* point = root->AddComponent<game::TakeOff>();
        point->moveState = kind;
        auto* volume = GameObject::Create("Volume", &root->transform());
        volume->transform().SetLocalPosition({0, 1.5f, 0});
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({10, 3, 1});
        volume->AddComponent<TakeOffVolume>()->point = point;
        return root;
    }
    static GameObject* GameOverFloor() {
        GameObject* floor = Volume("GameOverTrigger", 0, 2000, -30, 4);
        floor->SetTag("GameOver");
        return floor;
    }

    // The player object as the level scene sets it up, at the start of the road.
    PlayerController& Runner() {
        runner_ = &testing_support::MakeRunner();
        return *runner_;
    }
public:
    using testing_support::EngineTest::Frames;
    PlayerController& runner() { return *runner_; }
    Vec3 at() { return runner().transform().position(); }

protected:

    // The first touch: a tap on the road (there is no UI here), with the fraction at `fraction`
    // rather than the role's starting score.
    void StartRun(double dt = 1.0 / 60, int fraction = 50) {
        Frames(1, dt);  // the runner wakes and dresses
        model().InitFraction(fraction);
        MsgManager::Invoke(MsgManagerType::RefreshFraction);
        engine::InputInjector::Press(540, 500);
        Frames(1, dt);
        engine::InputInjector::Release(540, 500);
        Frames(1, dt);
    }
    // Runs frames until `done` holds or `seconds` of game time have passed.
    template <class F> bool RunUntil(F done, double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds; t += dt) {
            if (done()) return true;
            Frames(1, dt);
        }
        return done();
    }

    PlayerController* runner_ = nullptr;
};

TEST_F(RunnerTest, TheRunnerWaitsForTheFirstTouchThenRunsAtItsSpeedOnTheStartShot) {
    Slab(-10, 200);
    PlayerController& c = Runner();
    Frames(30);
    EXPECT_EQ(c.playerMoveState, State::等待);
    EXPECT_NEAR(at().z, 0, 1e-3f);
    EXPECT_TRUE(c.CM_Vcam3->activeSelf());

    StartRun();
    EXPECT_EQ(c.playerMoveState, State::正常路面移动);
    EXPECT_FALSE(c.CM_Vcam3->activeSelf()) << "the start shot gives way at the first touch";
    EXPECT_TRUE(c.CM_Vcam1->activeSelf());
    ASSERT_TRUE(c.ani);
    EXPECT_EQ(c.ani->currentState(), "A跑") << "a fraction of 50 runs upright";
    const float z0 = at().z;
    Frames(60);
    EXPECT_NEAR(at().z - z0, 12, 0.3f) << "12 units a second";
    EXPECT_NEAR(at().y, 0, 0.15f) << "gravity keeps it on the road";
}

// The finger's movement counts per frame of 1/60 s, so the same swipe steers as far at any
// frame time, and the limit holds however hard it pulls.
TEST_F(RunnerTest, SteeringFollowsTheFingerAndStopsAtTheRoadsEdge) {
    struct Case {
        double dt;
        float pixelsPerSecond;  // to the right
        float originX;
    };
    const Case cases[] = {{1.0 / 60, 600, 0}, {1.0 / 30, 600, 0}, {1.0 / 60, -600, 0}, {1.0 / 60, 6000, 0}, {1.0 / 60, 6000, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE("dt " + std::to_string(k.dt) + ", " + std::to_string(k.pixelsPerSecond) + " px/s, road at x " +
                     std::to_string(k.originX));
        SetUp();
        Slab(-10, 200, k.originX, 30);
        PlayerController& c = Runner();
        c.roadOrigin->SetPosition({k.originX, 0, 0});
        c.transform().SetPosition({k.originX, 0.1f, 0});
        StartRun(k.dt);
        float x = 540;
        engine::InputInjector::Press(x, 800);
        Frames(1, k.dt);
        const float startX = at().x;
        const int frames = static_cast<int>(std::lround(0.25 / k.dt));
        for (int i = 0; i < frames; ++i) {
            x += k.pixelsPerSecond * static_cast<float>(k.dt);
            engine::InputInjector::MoveTo(x, 800);
            Frames(1, k.dt);
            if (i == 0) {
                EXPECT_NEAR(c.H_Control, -k.pixelsPerSecond / 60 * 2.5f, 1e-2f) << "pixels per 1/60 s times move_step";
            }
        }
        engine::InputInjector::Release();
        Frames(1, k.dt);
        const float moved = at().x - startX;
        const float s = std::min(std::abs(k.pixelsPerSecond / 60 * 0.25f), 30.0f);
        const float gain = s > 15 && s < 30 ? 5.0f : 3.0f;
        const float expected = std::copysign(std::min(s * gain * 0.25f, 4.5f), k.pixelsPerSecond);
        EXPECT_NEAR(moved, expected, 0.35f);
        EXPECT_LE(std::abs(at().x - k.originX), 4.5f + 1e-3f) << "never past half the road's width from its centre";
        EXPECT_EQ(c.H_Control, 0) << "a lifted finger steers no more";
        TearDown();
    }
    SetUp();  // for the fixture's own TearDown
}

// While the game is paused (a panel sets the time scale to 0) frames have no length: a finger
// moving then steers nothing, and nothing turns into a number that is not one.
TEST_F(RunnerTest, AFingerMovingWhileTheGameIsPausedSteersNothing) {
    Slab(-10, 200);
    PlayerController& c = Runner();
    StartRun();
    engine::InputInjector::Press(540, 800);
    Frames(1);
    engine::Time::SetTimeScale(0);
    const Vec3 before = at();
    for (int i = 1; i <= 10; ++i) {
        engine::InputInjector::MoveTo(540.0f + 30.0f * static_cast<float>(i), 800);
        Frames(1);
        EXPECT_EQ(c.H_Control, 0);
    }
    EXPECT_EQ(at(), before);
    engine::Time::SetTimeScale(1);
    engine::InputInjector::Release();
    Frames(10);
    EXPECT_TRUE(std::isfinite(c.playerTrans->localEulerAngles().y));
    EXPECT_NEAR(at().x, before.x, 1e-3f);
    EXPECT_GT(at().z, before.z);
}

TEST_F(RunnerTest, ARightCornerTurnsTheRunTowardXAndTheLimitToZWithTheSpeedRestored) {
    Slab(-10, 40, 0, 10);
    auto* side = GameObject::Create("Side");
    auto* box = side->AddComponent<engine::BoxCollider>();
    box->SetCenter({60, -0.5f, 30});
    box->SetSize({130, 1, 10});
    PlayerController& c = Runner();
    StartRun();
    RunUntil([&] { return at().z >= 25; }, 5);
    game::PlayerSpeed::_this.speed = 10;  // as a pool leaves it
    auto* corner = GameObject::Create("TurnTrigger")->AddComponent<game::TurnACorner>();
    corner->turningDirection = game::TurningDirection::Right;
    auto* next = GameObject::Create("Next Road");
    next->transform().SetPosition({0, 0, 30});
    corner->nextRoadOrigin = &next->transform();
    MsgManager::Invoke(MsgManagerType::TriggerTurnACorner, corner);
    EXPECT_FALSE(c.isFront);
    EXPECT_FALSE(c.isLimit) << "no limit during the turn";
    ASSERT_TRUE(RunUntil([&] { return !c.isTurnACorner; }, 1));
    EXPECT_NEAR(c.transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(c.CM_Vcam1_Follow->eulerAngles().y, 90, 1e-3f) << "the running direction turns with it";
    EXPECT_FLOAT_EQ(game::PlayerSpeed::_this.speed, c.flagSpeed) << "the corner gives back the configured speed";
    EXPECT_TRUE(c.isLimit);
    const float x0 = at().x;
    Frames(60);
    EXPECT_NEAR(at().x - x0, 12, 0.5f) << "now running along +x";
    // Steered far to the side: the limit now holds z to the new road's centre ± 4.5.
    c.transform().SetPosition({at().x, at().y, 40});
    Frames(1);
    EXPECT_NEAR(at().z, 34.5f, 1e-3f);
}

TEST_F(RunnerTest, AJumpLandsOneUnitOntoTheFarRoadUnlessTheFractionIsExactlyFifty) {
    struct Case {
        int fraction;
        bool lands;
    };
    for (const Case k : {Case{49, true}, Case{51, true}, Case{50, false}}) {
        SCOPED_TRACE("fraction " + std::to_string(k.fraction));
        SetUp();
        Slab(-10, 20);
        Slab(30, 200);
        GameOverFloor();
        TakeOffAt(20, game::MoveState::Jump);
        PlayerController& c = Runner();
        StartRun(1.0 / 60, k.fraction);
        ASSERT_TRUE(RunUntil([&] { return c.moveState == game::MoveState::Jump; }, 3));
        EXPECT_NEAR(c.move_EndPoint.z, 31, 1e-3f) << "the far road's edge, one unit on";
        EXPECT_NEAR(c.move_OriginPoint.z, 20, 1e-3f);
        EXPECT_NEAR(c.jumpTime, 11.0f / 12.0f, 1e-3f);
        if (k.lands) {
            EXPECT_EQ(c.playerMoveState, State::跳过悬崖);
            ASSERT_TRUE(RunUntil([&] { return c.playerMoveState == State::正常路面移动; }, 2));
            EXPECT_GE(c.JumpProgress(), 0.9f);
            EXPECT_EQ(c.moveState, game::MoveState::Ground);
            EXPECT_GT(at().z, 29);
            Frames(60);
            EXPECT_NEAR(at().y, 0, 0.2f) << "on the far road";
            EXPECT_GT(at().z, 40);
            EXPECT_FALSE(c.runLog().failed);
        } else {
            ASSERT_TRUE(RunUntil([&] { return c.playerMoveState == State::必然下落; }, 1));
            EXPECT_TRUE(c.CM_Vcam4->activeSelf()) << "the fall shot";
            EXPECT_FALSE(c.CM_Vcam1->activeSelf());
            ASSERT_TRUE(RunUntil([&] { return c.runLog().failed; }, 2)) << "down into the game-over volume";
            EXPECT_LT(at().y, -20);
        }
        TearDown();
    }
    SetUp();
}

// A cloud bridge carries a good soul across; a bad one runs on, and 0.7 s later drops unless
// something lifted it to 50 meanwhile. A change in mid-air that breaks the rule of the jump
// or of the clouds ends the run at once.
TEST_F(RunnerTest, CloudBridgesAndMidAirChangesFollowTheFraction) {
    struct Case {
        const char* what;
        game::MoveState kind;
        int fraction;
        std::function<void()> meanwhile;  // right after the take-off
        bool fails;
    };
    auto set = [](int to) { return [to] { model().SetFraction(game::PlayerModel::FractionType::TriggerGod, to - model().GetFraction()); }; };
    const Case cases[] = {
        {"a good soul walks the clouds", game::MoveState::AngelSky, 60, [] {}, false},
        {"a bad soul drops", game::MoveState::AngelSky, 40, [] {}, true},
        {"lifted to 50 in time, it walks", game::MoveState::AngelSky, 40, set(50), false},
        {"falling below 50 over the clouds", game::MoveState::AngelSky, 60, set(49), true},
        {"a jump hit to exactly 50 in mid-air", game::MoveState::Jump, 60, set(50), true},
        {"a jump that stays off 50", game::MoveState::Jump, 60, set(70), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        Slab(-10, 20);
        Slab(40, 200);
        GameOverFloor();
        TakeOffAt(20, k.kind);
        PlayerController& c = Runner();
        StartRun(1.0 / 60, k.fraction);
        ASSERT_TRUE(RunUntil([&] { return c.moveState == k.kind; }, 3));
        k.meanwhile();
        RunUntil([&] { return c.runLog().failed || at().z > 60; }, 5);
        EXPECT_EQ(c.runLog().failed, k.fails);
        if (!k.fails) {
            EXPECT_EQ(c.playerMoveState, State::正常路面移动);
            EXPECT_EQ(c.moveState, game::MoveState::Ground);
            EXPECT_NEAR(at().y, 0, 0.2f) << "on the far road";
        } else {
            EXPECT_TRUE(c.CM_Vcam4->activeSelf()) << "the fall shot";
        }
        TearDown();
    }
    SetUp();
}

// A plank: the runner walks it a unit a step, leaves it running, and a plank that ends under
// its feet drops it.
TEST_F(RunnerTest, APlankIsWalkedAndLeftOrFallenFrom) {
    Slab(-10, 20);
    auto* plank = GameObject::Create("Plank");
    auto* deck = plank->AddComponent<engine::BoxCollider>();
    deck->SetCenter({0, -0.5f, 30});
    deck->SetSize({1.2f, 1, 20});
    GameOverFloor();
    PlayerController& c = Runner();
    struct Down {
        int count = 0;
        void On(const std::any&) { ++count; }
    } down;
    MsgManager::Add(MsgManagerType::TriggerDownBridge, &down, &Down::On);
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return at().z >= 20; }, 3));
    MsgManager::Invoke(MsgManagerType::TriggerEnterBridge);
    EXPECT_EQ(c.playerMoveState, State::独木桥);
    EXPECT_EQ(c.ani->currentState(), "A走独木桥");
    const float z0 = at().z;
    Frames(5);
    EXPECT_NEAR(at().z - z0, 5, 0.01f) << "a unit a step";
    // The plank runs out under the runner: it steps off and falls.
    ASSERT_TRUE(RunUntil([&] { return c.playerMoveState == State::必然下落; }, 2));
    EXPECT_EQ(down.count, 1) << "the runner tells that it left the plank";
    EXPECT_GT(at().z, 40);
    ASSERT_TRUE(RunUntil([&] { return c.runLog().failed; }, 2));
    // A later TriggerDownBridge (the bridge's own) no longer resumes a fallen runner.
    MsgManager::Invoke(MsgManagerType::TriggerDownBridge);
    EXPECT_EQ(c.playerMoveState, State::必然下落);
    MsgManager::Remove(MsgManagerType::TriggerDownBridge, &down, &Down::On);
}

// Every fall ends in the game-over volume: the failure haptic at once, the game-over panel a
// second later, and nothing else stops the frame.
TEST_F(RunnerTest, AFallOffTheRoadEndsInTheGameOverVolume) {
    Slab(-10, 16);
    GameOverFloor();
    TakeOffAt(16, game::MoveState::Fall);
    PlayerController& c = Runner();
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return c.playerMoveState == State::必然下落; }, 3));
    EXPECT_EQ(c.ani->currentState(), "A自由落体");
    ASSERT_TRUE(RunUntil([&] { return c.runLog().failed; }, 1));
    auto shown = [] {
        auto& ui = game::UIManager::Instance();
        auto it = ui.dicUI.find(game::PanelName::GameOverPanel);
        return it != ui.dicUI.end() && it->second && it->second->gameObject().activeInHierarchy();
    };
    Frames(50);
    EXPECT_FALSE(shown()) << "the panel waits a second";
    Frames(20);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(log_->Contains("no game-over panel"));
    EXPECT_TRUE(log_->Errors().empty());
}

// A pool under the runner: one point every 0.1 s, the speed divided by 1.2 over it and given
// back after it.
TEST_F(RunnerTest, APoolMovesTheFractionAPointEveryTenthOfASecondAndSlowsTheRunner) {
    struct Case {
        bool angel;
        double dt;
    };
    for (const Case k : {Case{true, 1.0 / 60}, Case{false, 1.0 / 60}, Case{true, 0.033}, Case{true, 0.008}}) {
        const bool angel = k.angel;
        SCOPED_TRACE(std::string(angel ? "angel pool" : "devil pool") + " at frames of " + std::to_string(k.dt));
        SetUp();
        Slab(-10, 200);
        auto* water = GameObject::Create("Water");
        water->SetTag(angel ? "angel" : "devil");
        water->SetLayer(content::kPoolLayer);
        water->transform().SetPosition({0, -0.5f, 25});
        auto* box = water->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({10, 1, 10});
        PlayerController& c = Runner();
        StartRun(k.dt);
        ASSERT_TRUE(RunUntil([&] { return c.isPoolSlowDown; }, 3, k.dt));
        EXPECT_NEAR(game::PlayerSpeed::_this.speed, 10, 1e-4f);
        const int before = model().GetFraction();
        int frames = 0;
        while (c.isPoolSlowDown && frames < 600) {
            Frames(1, k.dt);
            ++frames;
        }
        const float seconds = static_cast<float>(frames * k.dt);
        EXPECT_NEAR(seconds, 1.0f, 0.07f) << "ten units at 10 a second";
        const int steps = std::abs(model().GetFraction() - before);
        EXPECT_GE(steps, 9);
        EXPECT_LE(steps, 10);
        EXPECT_EQ(model().GetFraction() > before, angel);
        EXPECT_NEAR(game::PlayerSpeed::_this.speed, 12, 1e-4f) << "full speed again off the pool";
        TearDown();
    }
    SetUp();
}

// What the road's objects do to the fraction, through the runner's own reactions.
TEST_F(RunnerTest, WingsFiguresAndDoorsMoveTheFractionByTheirAmounts) {
    struct Case {
        const char* what;
        std::function<void(RunnerTest&)> meet;
        int delta;           // expected change from 50 (0: checked by the case itself)
        State during;        // the state right after the meeting
        float resumeAfter;   // seconds until it runs again (0: it never stopped)
    };
    auto wing = [](const char* tag) {
        return [tag](RunnerTest& t) {
            engine::Ref<GameObject> w = Volume("Wing", t.at().z + 2, 1);
            w->SetTag(tag);
            t.Frames(20);
            EXPECT_FALSE(w) << "a wing is taken";
        };
    };
    auto door = [](int score, game::SituationalState kind) {
        return [score, kind](RunnerTest& t) {
            auto prefab = engine::Engine::Get().resources().prefabs.Find("ElseFolder/Door");
            ASSERT_TRUE(prefab);
            auto* pair = engine::Instantiate(*prefab)->GetComponent<game::DoorBase>();
            game::DoorBaseData data;
            data.titleText = "测试";
            data.doorDatas.resize(2);
            data.doorDatas[0].titleText = "好事";
            data.doorDatas[1].titleText = "坏事";
            data.doorDatas[1].score = score;
            data.doorDatas[1].situationalState = kind;
            data.transformData.position = {0, 0, t.at().z + 100};
            data.doorTransformData.position = {0, 0, t.at().z + 100};
            pair->SetDoorBaseData(data);
            pair->doorID = 1;
            MsgManager::Invoke(MsgManagerType::DoorTriggerExit, pair);
        };
    };
    const Case cases[] = {
        {"small angel wing", wing("angel"), 1, State::正常路面移动, 0},
        {"big angel wing", wing("d_angel"), 3, State::正常路面移动, 0},
        {"small devil wing", wing("devil"), -1, State::正常路面移动, 0},
        {"big devil wing", wing("d_devil"), -3, State::正常路面移动, 0},
        {"devil figure", [](RunnerTest&) { MsgManager::Invoke(MsgManagerType::TriggerDevilRole); }, -5, State::等待, 0.5f},
        {"angel figure", [](RunnerTest&) { MsgManager::Invoke(MsgManagerType::TriggerAngelRole); }, 5, State::等待, 1.0f},
        {"good door of 30", door(30, game::SituationalState::懒惰), 30, State::正常路面移动, 0},
        {"bad door of -15", door(-15, game::SituationalState::懒惰), -15, State::正常路面移动, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        Slab(-10, 200);
        PlayerController& c = Runner();
        StartRun();
        Frames(10);
        k.meet(*this);
        EXPECT_EQ(model().GetFraction(), 50 + k.delta);
        EXPECT_EQ(c.playerMoveState, k.during);
        if (k.resumeAfter > 0) {
            Frames(static_cast<int>(k.resumeAfter * 60) - 3);
            EXPECT_EQ(c.playerMoveState, State::等待);
            Frames(6);
            EXPECT_EQ(c.playerMoveState, State::正常路面移动);
        }
        TearDown();
    }
    SetUp();
}

TEST_F(RunnerTest, AQuestionFigureGivesOrTakesOneToFifteenAndSaysWhich) {
    Slab(-10, 200);
    PlayerController& c = Runner();
    StartRun();
    struct Verdict {
        bool forgiven = false;
        void On(const std::any& a) { forgiven = std::any_cast<bool>(a); }
    } verdict;
    MsgManager::Add(MsgManagerType::FORGIVENESS_PUNISHMENT, &verdict, &Verdict::On);
    std::map<bool, int> seen;
    for (int i = 0; i < 40; ++i) {
        model().InitFraction(50);
        MsgManager::Invoke(MsgManagerType::TriggerQuestionRole);
        const int delta = model().GetFraction() - 50;
        ASSERT_GE(std::abs(delta), 1);
        ASSERT_LE(std::abs(delta), 15);
        EXPECT_EQ(delta > 0, verdict.forgiven);
        ++seen[delta > 0];
        Frames(70);
        EXPECT_EQ(c.playerMoveState, State::正常路面移动);
    }
    EXPECT_GT(seen[true], 0);
    EXPECT_GT(seen[false], 0);
    MsgManager::Remove(MsgManagerType::FORGIVENESS_PUNISHMENT, &verdict, &Verdict::On);
}

// The doors the runner passes are written down in order with their side, and the scenes
// behind them play: a lazy runner lies down for three seconds, a lustful one stops for a kiss
// with the woman beside the door once a level.
TEST_F(RunnerTest, DoorScenesPlayAndTheDoorsPassedAreRecorded) {
    Slab(-10, 400);
    PlayerController& c = Runner();
    StartRun();
    auto prefab = engine::Engine::Get().resources().prefabs.Find("ElseFolder/Door");
    auto pass = [&](const char* title, int score, game::SituationalState kind, bool withWoman) {
        auto* pair = engine::Instantiate(*prefab)->GetComponent<game::DoorBase>();
        game::DoorBaseData data;
        // Well off the road: the doors would otherwise report the runner passing through them.
        data.transformData.position = {0, -100, 0};
        data.doorTransformData.position = {0, -100, 0};
        data.doorDatas.resize(2);
        data.doorDatas[0].titleText = title;
        data.doorDatas[0].score = score;
        data.doorDatas[0].situationalState = kind;
        data.doorDatas[1].titleText = "另一扇";
        data.doorDatas[1].score = -score;
        data.doorDatas[1].situationalState = kind;
        if (withWoman) {
            game::DoorRewardsData woman;
            woman.name = "nv";
            woman.transformData.position = {-4, 0, at().z + 3};
            data.rewardsDatas.push_back(woman);
        }
        // Far ahead of the runner, so that only the message passes the door here.
        data.transformData.position = {0, 0, at().z + 100};
        data.doorTransformData.position = {0, 0, at().z + 100};
        pair->SetDoorBaseData(data);
        pair->doorID = 0;
        MsgManager::Invoke(MsgManagerType::DoorTriggerExit, pair);
    };
    pass("躺平", -10, game::SituationalState::懒惰, false);
    EXPECT_EQ(c.ani->currentState(), "A躺平");
    EXPECT_EQ(c.playerMoveState, State::正常路面移动) << "lying down does not stop the run";
    Frames(185);
    EXPECT_EQ(c.ani->currentState(), "B跑") << "back on its feet, hunched at 40";

    pass("插队", -15, game::SituationalState::色欲, true);
    EXPECT_EQ(c.playerMoveState, State::等待);
    EXPECT_FALSE(c.isCameraMove);
    Frames(70);
    EXPECT_EQ(c.ani->currentState(), "A男人接吻");
    ASSERT_TRUE(GameObject::Find("Heart"));
    Frames(216);
    EXPECT_EQ(c.playerMoveState, State::正常路面移动);
    Frames(20);
    EXPECT_TRUE(c.isCameraMove);
    EXPECT_NEAR(engine::math::DeltaAngle(c.transform().eulerAngles().y, 0), 0, 1) << "facing down the road again";

    pass("插队", -15, game::SituationalState::色欲, true);
    EXPECT_EQ(c.playerMoveState, State::正常路面移动) << "once a level";

    pass("扶老人过马路", 15, game::SituationalState::色欲, true);
    EXPECT_EQ(c.playerMoveState, State::正常路面移动) << "a good deed has no scene";

    const auto& doors = c.runLog().doors;
    ASSERT_EQ(doors.size(), 4u);
    const std::vector<std::pair<std::string, bool>> expected = {{"躺平", false}, {"插队", false}, {"插队", false}, {"扶老人过马路", true}};
    for (size_t i = 0; i < doors.size(); ++i) {
        EXPECT_EQ(doors[i].name, expected[i].first);
        EXPECT_EQ(doors[i].good, expected[i].second);
    }
    EXPECT_LT(doors[0].time, doors[1].time);
    EXPECT_EQ(model().GetFraction(), 50 - 10 - 15 - 15 + 15);
}

// Gluttony and greed: the rewards beside the door fly to the runner, only the first for a good
// deed, every one for a bad deed, once a level each.
TEST_F(RunnerTest, GluttonyAndGreedDoorsSendTheirRewardsFlyingOnceALevel) {
    Slab(-10, 400);
    PlayerController& c = Runner();
    StartRun();
    auto prefab = engine::Engine::Get().resources().prefabs.Find("ElseFolder/Door");
    // A pair far ahead whose chosen door is `kind` with `score`, with three apples beside it.
    auto pass = [&](int score, game::SituationalState kind) {
        auto* pair = engine::Instantiate(*prefab)->GetComponent<game::DoorBase>();
        game::DoorBaseData data;
        data.transformData.position = {0, 0, at().z + 100};
        data.doorTransformData.position = {0, 0, at().z + 100};
        data.doorDatas.resize(2);
        data.doorDatas[0].score = score;
        data.doorDatas[0].situationalState = kind;
        for (int i = 0; i < 3; ++i) {
            game::DoorRewardsData apple;
            apple.name = "Apple";
            apple.transformData.position = {-4, 0, at().z + 10 + 2.0f * static_cast<float>(i)};
            data.rewardsDatas.push_back(apple);
        }
        pair->SetDoorBaseData(data);
        pair->doorID = 0;
        std::vector<engine::Ref<engine::Transform>> rewards = pair->getRewards;
        MsgManager::Invoke(MsgManagerType::DoorTriggerExit, pair);
        std::vector<bool> flying;
        for (auto& r : rewards) flying.push_back(r && r->gameObject().GetComponent<game::RewardItemsScript>() != nullptr);
        return flying;
    };
    EXPECT_EQ(pass(10, game::SituationalState::暴食), (std::vector<bool>{true, false, false})) << "a good meal: one";
    EXPECT_EQ(pass(-10, game::SituationalState::暴食), (std::vector<bool>{false, false, false})) << "once a level";
    EXPECT_EQ(pass(-10, game::SituationalState::贪念), (std::vector<bool>{true, true, true})) << "greed takes them all";
    EXPECT_EQ(pass(10, game::SituationalState::贪念), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(c.is暴食);
    EXPECT_TRUE(c.is贪念);
    EXPECT_FALSE(c.is色欲);
}

// The look follows the fraction: items of the band, a tint flash as one appears, the heart
// meter's colour and title, the glow at the top, the animator's bools, the floating numbers.
TEST_F(RunnerTest, TheLookFollowsTheFraction) {
    Slab(-10, 200);
    PlayerController& c = Runner();
    struct Meter {
        std::string text;
        void On(const std::any& a) { text = std::any_cast<std::string>(a); }
    } meter;
    MsgManager::Add(MsgManagerType::RefreshHearSlider, &meter, &Meter::On);
    StartRun();
    auto visible = [&](const std::vector<game::PlayerWingObject>& items) {
        std::vector<bool> v;
        for (auto& w : items) v.push_back(w.wingObject->activeSelf());
        return v;
    };
    auto yellow = [&] {
        engine::Material& m = c.playerMtr.front()->material(0);
        return m.GetFloat("_Yellow");
    };
    ASSERT_FALSE(c.playerMtr.empty());
    Frames(35);  // whatever the role's own score put on shrinks away
    EXPECT_EQ(visible(c.angelWingObject), (std::vector<bool>{false, false, false})) << "50 wears nothing";
    EXPECT_EQ(visible(c.devilWingObject), (std::vector<bool>{false, false, false}));

    model().InitFraction(79);
    model().SetFraction(game::PlayerModel::FractionType::LittleAngelWings, 1);
    EXPECT_EQ(meter.text, "#90ff00|半天使");
    EXPECT_EQ(visible(c.angelWingObject), (std::vector<bool>{true, true, false}));
    EXPECT_FLOAT_EQ(yellow(), 1) << "the body flashes gold";
    Frames(35);
    EXPECT_FLOAT_EQ(yellow(), 0);

    model().SetFraction(game::PlayerModel::FractionType::DoorNumber, -30);
    Frames(35);
    EXPECT_EQ(visible(c.angelWingObject), (std::vector<bool>{false, false, false})) << "shrunk away";
    EXPECT_EQ(visible(c.devilWingObject), (std::vector<bool>{false, false, false}));

    model().SetFraction(game::PlayerModel::FractionType::TriggerGod, 100);
    EXPECT_EQ(visible(c.angelWingObject), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(c.angelFX_Up->isEmitting());
    EXPECT_TRUE(c.ani->GetBool("Angel"));
    EXPECT_EQ(meter.text, "#42ff00|天使");

    model().SetFraction(game::PlayerModel::FractionType::TriggerGod, -100);
    EXPECT_FALSE(c.angelFX_Up->isEmitting());
    EXPECT_TRUE(c.devilFX_Up->isEmitting());
    EXPECT_TRUE(c.ani->GetBool("Devil"));
    EXPECT_EQ(visible(c.devilWingObject), (std::vector<bool>{true, true, true}));
    Frames(40);
    EXPECT_EQ(c.ani->currentState(), "B跑") << "a bad soul runs hunched";

    auto* numbers = eng().GetModule<engine::FloatingNumbers>();
    numbers->Clear();
    MsgManager::Invoke(MsgManagerType::ShowDamageNumber, 0);
    EXPECT_TRUE(numbers->live().empty()) << "nothing for nothing";
    MsgManager::Invoke(MsgManagerType::ShowDamageNumber, 3);
    MsgManager::Invoke(MsgManagerType::ShowDamageNumber, -5);
    ASSERT_EQ(numbers->live().size(), 2u);
    EXPECT_EQ(numbers->live()[0].style, engine::FloatingNumbers::Style::Positive);
    EXPECT_GT(numbers->live()[0].origin.x, at().x) << "gains to the right";
    EXPECT_EQ(numbers->live()[1].style, engine::FloatingNumbers::Style::Negative);
    EXPECT_LT(numbers->live()[1].origin.x, at().x) << "losses to the left";
    MsgManager::Remove(MsgManagerType::RefreshHearSlider, &meter, &Meter::On);
}

// The same track at three frame times: the runner reaches every gate at the same game time
// (within a frame), including one in the middle of a cloud bridge, which the cloud walk
// crosses in a few frames, and one after the pauses of four devil figures.
TEST_F(RunnerTest, TheRunPlaysOutTheSameAtAnyFrameTime) {
    struct Run {
        std::vector<float> times;
        float endZ = 0;
    };
    auto play = [&](double dt) {
        SetUp();
        Slab(-10, 60);
        Slab(80, 130);
        Slab(140, 300);
        GameOverFloor();
        std::vector<Gate*> gates = {GateAt(30), GateAt(70, 0.3f), GateAt(110), GateAt(135, 0.3f), GateAt(200)};
        TakeOffAt(60, game::MoveState::AngelSky);
        TakeOffAt(130, game::MoveState::Jump);
        for (float z : {150.0f, 160.0f, 170.0f, 180.0f}) Volume("Figure", z)->AddComponent<FigureVolume>();
        PlayerController& c = Runner();
        StartRun(dt, 60);
        const float start = engine::Time::time();
        RunUntil([&] { return gates.back()->enteredAt >= 0; }, 25, dt);
        Run run;
        for (Gate* g : gates) run.times.push_back(g->enteredAt < 0 ? -1 : g->enteredAt - start);
        run.endZ = at().z;
        EXPECT_FALSE(c.runLog().failed);
        TearDown();
        return run;
    };
    const Run reference = play(0.016);
    const Run fine = play(0.008);
    const Run coarse = play(0.033);
    SetUp();
    for (size_t i = 0; i < reference.times.size(); ++i) {
        SCOPED_TRACE("gate " + std::to_string(i));
        ASSERT_GE(reference.times[i], 0) << "reached";
        ASSERT_GE(fine.times[i], 0) << "reached at 0.008 s frames";
        ASSERT_GE(coarse.times[i], 0) << "reached at 0.033 s frames";
        EXPECT_NEAR(fine.times[i], reference.times[i], 0.034);
        EXPECT_NEAR(coarse.times[i], reference.times[i], 0.034);
    }
}

// A rising cloud beside the road: a good runner stops on it with the fall camera on, rides up
// idle, steps off at the top and runs on with the main camera back.
TEST_F(RunnerTest, ARisingCloudCarriesAGoodRunnerUpAndLetsItRunOn) {
    Slab(-10, 8);
    Slab(8, 60, 0, 10)->transform().SetPosition({0, 10, 0});  // the higher road
    auto* go = engine::Instantiate(*engine::Engine::Get().resources().prefabs.Find("ElseFolder/UpCloud"));
    auto* cloud = go->GetComponent<game::CloudController>();
    game::UpCloudData record;
    record.transformData.position = {0, 0, 6};
    record.transformData.rotation = {0, 0, 0, 1};
    record.cloudUpPostiionData.position = {0, 10, 8};
    record.cloudUpPostiionData.rotation = {0, 1, 0, 0};  // its forward back down the road: step off ahead
    record.colliderSizeData.center = {0, 0.5f, 0};
    record.colliderSizeData.size = {6, 1, 2};
    cloud->SetData(record);
    PlayerController& c = Runner();
    StartRun(1.0 / 60, 60);
    ASSERT_TRUE(RunUntil([&] { return cloud->isTrigger; }, 2));
    EXPECT_EQ(c.playerMoveState, State::等待);
    EXPECT_TRUE(c.CM_Vcam4->activeSelf()) << "the fall camera rides up";
    Frames(45);
    EXPECT_EQ(c.ani->currentState(), "A等待1");
    EXPECT_GT(at().y, 1);
    ASSERT_TRUE(RunUntil([&] { return c.playerMoveState == State::正常路面移动; }, 2));
    EXPECT_NEAR(at().y, 10, 0.2f);
    EXPECT_FALSE(c.CM_Vcam4->activeSelf());
    const float z = at().z;
    Frames(30);
    EXPECT_GT(at().z, z + 3) << "running on along the higher road";
    EXPECT_NEAR(at().y, 10, 0.2f);
}

}  // namespace
