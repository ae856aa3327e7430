// The end of the road with the shipped end models and a real runner: the staircase's targets
// from the fraction and its four endings, the fork's rows of multiplier doors, the end gods
// that show for a runner heading the wrong way, and the god's forgiveness and punishment.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/render/ParticleEffect.h"
#include "engine/runtime/Engine.h"
#include "game/frame/EngineModules.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIBase.h"
#include "game/frame/UIManager.h"
#include "game/level/GameSceneDataManager.h"
#include "game/objects/TerminalPointBase.h"
#include "game/objects/TerminalPoint.h"
#include "game/objects/TriggerGodScript.h"
#include "game/player/DamageNumberSpawner.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "support/EngineFixture.h"
#include "support/RunnerFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::MsgManager;
using game::MsgManagerType;
using game::PlayerController;
using game::TerminalPoint;
using Start = game::TerminalPointBase::TerminalPointStart;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(StairTargets, TheClimbAndTheFallFollowTheFraction) {
    const struct {
        int f;
        Start start;
        Vec3 up, down;
    } cases[] = {
        {50, Start::UpAndFront, {0, 10 * 0.99853f, -20}, {0, 0, 0}},  // ten steps, never falls
        {73, Start::UpAndFront, {0, 13.97942f, -28}, {0, 0, 0}},
        {99, Start::UpAndFront, {0, 19 * 0.99853f, -38}, {0, 0, 0}},
        {100, Start::UpAndDown, {0, 19.9706f, -40}, {0, 0, 0}},
        {49, Start::UpAndFront, {0, 19.9706f, -40}, {0, 0, 18 - 42}},  // heads for the top, falls
        {37, Start::UpAndDown, {0, 19.9706f, -40}, {0, -12.98089f, -28}},
        {37, Start::UpAndFront, {0, 19.9706f, -40}, {0, 0, -28}},
        {0, Start::UpAndDown, {0, 19.9706f, -40}, {0, -19.9706f, -42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("fraction " + std::to_string(c.f));
        const TerminalPoint::StairTargets t = TerminalPoint::TargetsFor(c.f, c.start);
        ExpectNear(t.up, c.up);
        ExpectNear(t.down, c.down);
    }
}

// Writes down every publish of one id.
struct Heard {
    explicit Heard(MsgManagerType id) : id_(id) { MsgManager::Add(id_, this, &Heard::On); }
    ~Heard() { MsgManager::Remove(id_, this, &Heard::On); }
    void On(const std::any& a) { args.push_back(a); }
    std::vector<std::any> args;

private:
    MsgManagerType id_;
};

class EndingsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        game::InstallEngineModules(eng());
        engine::Screen::SetResolution(1080, 1920);
        content::RegisterContent(eng());
        eng().RegisterScene("Empty", [] {});
        data().CoinCountMultiple = 0;  // a fresh install: no fork level has set it
    }
    static game::PlayerModel& model() { return *game::ModelManager::GetModel<game::PlayerModel>(); }
    static game::GameDataModel& data() { return *game::ModelManager::GetModel<game::GameDataModel>(); }

    static GameObject* Slab(float z0, float z1) {
        auto* go = GameObject::Create("Slab");
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetCenter({0, -0.5f, (z0 + z1) / 2});
        box->SetSize({10, 1, z1 - z0});
        return go;
    }
    static GameObject* EndModel(const std::string& level, float z) {
        GameObject* end = game::GameSceneDataManager::InstantiateObject(game::ResourcesType::ElseFolder,
                                                                        game::GameSceneDataManager::EndObjectModel(level));
        end->transform().SetPosition({0, 0, z});
        return end;
    }

    // The player object as the level scene sets it up, at the start of the road.
    PlayerController& Runner() {
        runner_ = &testing_support::MakeRunner();
        return *runner_;
    }
    // Wakes the runner, sets the fraction and starts the run with a tap on the road.
    void StartRun(int fraction) {
        Frames(1);
        model().InitFraction(fraction);
        MsgManager::Invoke(MsgManagerType::RefreshHearSlider);  // as the look's refresh does at level start
        engine::InputInjector::Press(540, 500);
        Frames(1);
        engine::InputInjector::Release(540, 500);
        Frames(1);
    }
    template <class F> bool RunUntil(F done, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static bool PanelOpen(game::PanelName name) {
        auto& ui = game::UIManager::Instance().dicUI;
        auto it = ui.find(name);
        return it != ui.end() && it->second && it->second->gameObject().activeInHierarchy();
    }
    static int Count(const char* name) {
        int n = 0;
        for (const auto& o : engine::Engine::Get().objects())
            if (o->name() == name && o->activeInHierarchy()) ++n;
        return n;
    }
    // The end gods stay away: these runs are about the end itself.
    static void WithoutGods(game::TerminalPointBase& terminal) {
        terminal.isTriggerGod = true;
        terminal.godObj_1->SetActive(false);
        terminal.godObj_2->SetActive(false);
    }
    PlayerController& runner() { return *runner_; }
    PlayerController* runner_ = nullptr;
};

// Each side of the staircase: the ordinary ending opens the win panel itself 4 s after the
// runner stops; the perfect one (100 or 0) hands over to the gates and the chest instead.
TEST_F(EndingsTest, TheStaircaseClimbsOrMissesItsStepAndEndsOnTheWinPanel) {
    const struct {
        int f;
        bool perfect;
    } cases[] = {{99, false}, {100, true}, {1, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("fraction " + std::to_string(c.f));
        eng().LoadScene("Empty");
        Frames(1);
        game::UIManager::Instance().CloseUI(game::PanelName::GameWinsPanel);
        data().CoinCountMultiple = 0;
        Heard lineage(MsgManagerType::GameEndReward_Lineage), infernal(MsgManagerType::GameEndReward_Infernal),
            step(MsgManagerType::StepMove);
        Slab(-5, 20);
        GameObject* end = EndModel("Scene Data Move1", 20);
        auto* terminal = end->transform().Find("end")->gameObject().GetComponent<TerminalPoint>();
        ASSERT_NE(terminal, nullptr);
        WithoutGods(*terminal);
        Runner();
        StartRun(c.f);
        ASSERT_TRUE(RunUntil([&] { return !terminal->isTrigger; }, 10))
            << "the runner never reached the stairs: " << runner().transform().position().z << " "
            << game::PlayerMoveStateName(runner().playerMoveState);
        // The staircase pays the destiny's coins once, whatever a fork level left behind.
        EXPECT_EQ(data().CoinCountMultiple, 1);

        const bool heaven = c.f >= 50;
        const auto targets = TerminalPoint::TargetsFor(c.f, terminal->terminalPointStart);
        const Vec3 goal = terminal->OnFlight(heaven ? targets.up : targets.down);
        // The perfect ending's walk to the chest starts in the frame the runner arrives.
        ASSERT_TRUE(RunUntil([&] { return runner().transform().position() == goal || !lineage.args.empty() || !infernal.args.empty(); }, 15))
            << "stopped at " << runner().transform().position().y;
        ExpectNear(runner().transform().position(), goal, 0.3f);
        EXPECT_EQ(step.args.size(), heaven ? 0u : 1u);
        Frames(1);
        EXPECT_EQ(lineage.args.size(), c.perfect && heaven ? 1u : 0u);
        EXPECT_EQ(infernal.args.size(), c.perfect && !heaven ? 1u : 0u);
        // The gates' walk to the chest takes 2 s and a pause of 2 s; the ordinary end waits 4 s.
        RunUntil([] { return false; }, 3.5);
        EXPECT_FALSE(PanelOpen(game::PanelName::GameWinsPanel));
        EXPECT_TRUE(RunUntil([] { return PanelOpen(game::PanelName::GameWinsPanel); }, 1.5));
        if (c.perfect) {
            const engine::Vec3 lid = (heaven ? terminal->Lineage_Chest : terminal->Infernal_Chest)->localEulerAngles();
            EXPECT_NEAR(lid.x, 65, 0.5f);  // the chest stands open
        }
    }
}

// Along a row the runner opens every door it qualifies for and stops at the first it does
// not; that door's multiple is the reward's, and the ending is Heaven's ray or Hell's hole.
TEST_F(EndingsTest, TheForksDoorRowOpensWhileTheRunnerQualifiesAndTheBlockingDoorPays) {
    const struct {
        int f;
        int opened;
        int multiple;
    } cases[] = {
        {100, 4, 5}, {85, 2, 3}, {70, 1, 2}, {69, 0, 1}, {50, 0, 1},  // the Heaven branch: 70 80 90 100 (101)
        {0, 4, 5},   {20, 2, 3}, {30, 1, 2}, {31, 0, 1}, {49, 0, 1},  // the Hell branch: 30 20 10 0 (-1)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("fraction " + std::to_string(c.f));
        eng().LoadScene("Empty");
        Frames(1);
        data().CoinCountMultiple = 0;
        Slab(-5, 20);
        GameObject* end = EndModel("Scene Data Heaven1", 20);
        const char* doorName = c.f >= 50 ? "AngelDoor_" : "DemonDoor_";
        auto doorsLeft = [&] {
            int n = 0;
            for (int i = 0; i < 5; ++i) n += end->transform().Find(std::string(c.f >= 50 ? "AngelRoad/" : "DemonRoad/") + doorName + std::to_string(i)) != nullptr;
            return n;
        };
        ASSERT_EQ(doorsLeft(), 5);
        WithoutGods(*end->transform().Find("end")->gameObject().GetComponent<game::TerminalPointBase>());
        Runner();
        StartRun(c.f);
        ASSERT_TRUE(RunUntil([&] { return !runner().isCameraMove; }, 20)) << "no door stopped the runner";
        EXPECT_EQ(runner().playerMoveState, game::PlayerMoveState::等待);
        EXPECT_EQ(data().CoinCountMultiple, c.multiple);
        Frames(60);
        EXPECT_EQ(5 - doorsLeft(), c.opened);
        // The ending's effect stands where the runner stopped.
        EXPECT_EQ(Count("God_ray(Clone)") + Count("God_ray"), c.f >= 50 ? 1 : 0);
        EXPECT_EQ(Count("heidong(Clone)") + Count("heidong"), c.f >= 50 ? 0 : 1);
        EXPECT_TRUE(RunUntil([] { return PanelOpen(game::PanelName::GameWinsPanel); }, 4.5));
        game::UIManager::Instance().CloseUI(game::PanelName::GameWinsPanel);
    }
}

// The end god shows only for a runner heading away from its role's target, and once a god has
// been met the fraction no longer switches them.
TEST_F(EndingsTest, TheEndGodShowsForARunnerHeadingTheWrongWay) {
    ASSERT_EQ(data().playerRoleModel.GetRoleDtat().levelTargetType, game::LevelTargetType::Heaven);
    Frames(1);
    GameObject* end = EndModel("Scene Data Move1", 20);
    auto* terminal = end->transform().Find("end")->gameObject().GetComponent<TerminalPoint>();
    model().InitFraction(50);
    Frames(2);
    auto show = [&](int f) {
        model().InitFraction(f);
        MsgManager::Invoke(MsgManagerType::RefreshHearSlider);
        return std::pair(terminal->godObj_1->activeSelf(), terminal->godObj_2->activeSelf());
    };
    EXPECT_EQ(show(49), std::pair(true, false));  // Hell-bound, the target is Heaven: forgiveness
    EXPECT_EQ(show(50), std::pair(false, false));
    terminal->isTriggerGod = true;
    EXPECT_EQ(show(10), std::pair(false, false));
}

// The god's answer: agreeing forgives a Hell-bound runner (100) or punishes a Heaven-bound one
// (0); declining changes nothing; in every case the god rises and the runner runs on.
TEST_F(EndingsTest, TheGodForgivesOrPunishesAndTheRunnerRunsOn) {
    const struct {
        int f;
        bool agree;
        int after;
    } cases[] = {{30, true, 100}, {50, true, 0}, {80, true, 0}, {30, false, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE("fraction " + std::to_string(c.f) + (c.agree ? " agreed" : " declined"));
        eng().LoadScene("Empty");
        Frames(1);
        game::UIManager::Instance().CloseUI(game::PanelName::TriggerGodPanel);
        Slab(-5, 60);
        GameObject* end = EndModel("Scene Data Move1", 40);
        auto* terminal = end->transform().Find("end")->gameObject().GetComponent<TerminalPoint>();
        GameObject* piece = terminal->godObj_1.get();
        Runner();
        StartRun(c.f);
        piece->SetActive(true);  // whichever the fraction, the god stands on the road here
        auto* god = piece->transform().Find("God")->gameObject().GetComponent<game::TriggerGodScript>();
        ASSERT_TRUE(RunUntil([&] { return god->isTrigger; }, 10));
        EXPECT_TRUE(terminal->isTriggerGod);
        Frames(1);
        EXPECT_EQ(runner().playerMoveState, game::PlayerMoveState::等待);
        EXPECT_TRUE(PanelOpen(game::PanelName::TriggerGodPanel));

        const int coins = data().TempAngelCoin() + data().TempDevilCoin();
        MsgManager::Invoke(MsgManagerType::TriggerGod, c.agree);
        EXPECT_FALSE(god->roleTrans);  // the bobbing stops at once
        EXPECT_TRUE(RunUntil([&] { return runner().playerMoveState == game::PlayerMoveState::正常路面移动; }, 3));
        EXPECT_EQ(model().GetFraction(), c.after);
        EXPECT_EQ(data().TempAngelCoin() + data().TempDevilCoin(), coins);  // the verdict pays nothing
        EXPECT_FALSE(piece->activeSelf());

        // Met once: a second answer moves nothing.
        MsgManager::Invoke(MsgManagerType::TriggerGod, true);
        Frames(120);
        EXPECT_EQ(model().GetFraction(), c.after);
    }
}

}  // namespace
