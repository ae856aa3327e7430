// Animator transitions and events: bool and trigger conditions (triggers are used up), exit
// times in clips and loops, cross-fades, and events that fire once per pass at any step size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Idle ⇄ Run on "Running"; any state → Jump on the "Jump" trigger; Jump → Fall when it ends.
std::shared_ptr<AnimatorController> RunnerController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Runner";
    c->states = {
        {"Idle", 1.0f, true, 1, {}},
        {"Run", 0.5f, true, 1, {{0.5f, "Step"}}},
        {"Jump", 0.6f, false, 1, {{1.0f, "Land"}}},
        {"Fall", 1.0f, true, 1, {}},
    };
    c->AddTransition("Idle", "Run").If("Running").Duration(0);
    c->AddTransition("Run", "Idle").IfNot("Running").Duration(0);
    c->AddAnyStateTransition("Jump").OnTrigger("Jump").Duration(0.1f);
    c->AddTransition("Jump", "Fall").ExitTime(1.0f).Duration(0.2f);
    return c;
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    Animator* Make(std::shared_ptr<const AnimatorController> controller) {
        auto* a = GameObject::Create("runner")->AddComponent<Animator>();
        a->controller = std::move(controller);
        a->AddEventHandler("Step", [this] { ++steps; });
        a->AddEventHandler("Land", [this] { ++lands; });
        return a;
    }
    int steps = 0, lands = 0;
};

TEST_F(AnimatorTest, BoolConditionsMoveBetweenStatesBothWays) {
    Animator* a = Make(RunnerController());
    a->Advance(0.1f);  // given its controller after waking: starts in the default state
    EXPECT_EQ(a->currentState(), "Idle");
    a->Advance(0.1f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetBool("Running", true);
    a->Advance(0.016f);
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_FALSE(a->IsInTransition());  // a zero-length transition switches outright
    a->Advance(0.1f);
    EXPECT_EQ(a->currentState(), "Run");  // a bool is not used up
    a->SetBool("Running", false);
    a->Advance(0.016f);
    EXPECT_EQ(a->currentState(), "Idle");
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionThatTakesItAndWaitsUntilOneCan) {
    Animator* a = Make(RunnerController());
    a->Play("Run");
    a->SetBool("Running", true);
    a->SetTrigger("Jump");
    a->Advance(0.016f);
    EXPECT_EQ(a->currentState(), "Jump");
    EXPECT_FALSE(a->GetTrigger("Jump"));
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->previousState(), "Run");
    a->Advance(0.05f);
    EXPECT_NEAR(a->blendWeight(), 0.5f, 1e-4f);
    a->Advance(0.1f);
    EXPECT_FALSE(a->IsInTransition());
    // Not re-entered every step: the time in Jump keeps growing.
    EXPECT_NEAR(a->normalizedTime(), 0.15f / 0.6f, 1e-4f);

    // A trigger set while no transition can take it (Jump does not jump into itself) stays set
    // and fires as soon as one can.
    a->SetTrigger("Jump");
    a->Advance(0.1f);
    EXPECT_EQ(a->currentState(), "Jump");
    EXPECT_TRUE(a->GetTrigger("Jump"));
    a->Advance(0.4f);  // Jump ends: Fall
    EXPECT_EQ(a->currentState(), "Fall");
    a->Advance(0.016f);  // the waiting trigger takes the any-state transition
    EXPECT_EQ(a->currentState(), "Jump");
    EXPECT_FALSE(a->GetTrigger("Jump"));
}

TEST_F(AnimatorTest, ExitTimeLeavesAClipWhenItEndsAndALoopOnlyWhereAPassCrossesIt) {
    Animator* a = Make(RunnerController());
    a->Play("Jump");
    a->Advance(0.5f);
    EXPECT_EQ(a->currentState(), "Jump");
    a->Advance(0.2f);
    EXPECT_EQ(a->currentState(), "Fall");
    EXPECT_EQ(lands, 1);  // the clip's last event fired before it left
    EXPECT_EQ(a->GetPreviousStateInfo().state->name, "Jump");

    // A loop with an exit time at half a pass and a condition: a condition that comes true
    // after the crossing waits for the next pass.
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Spin", 1.0f, true, 1, {}}, {"Rest", 1.0f, false, 1, {}}};
    c->AddTransition("Spin", "Rest").If("Tired").ExitTime(0.5f).Duration(0);
    Animator* s = Make(c);
    s->Play("Spin");
    s->Advance(0.7f);
    s->SetBool("Tired", true);
    s->Advance(0.5f);  // normalised 1.2: no crossing of 0.5 or 1.5 in this step
    EXPECT_EQ(s->currentState(), "Spin");
    EXPECT_TRUE(s->GetCurrentStateInfo().IsName("Spin"));
    EXPECT_NEAR(s->GetCurrentStateInfo().normalizedTime, 1.2f, 1e-4f);
    s->Advance(0.4f);  // crosses 1.5
    EXPECT_EQ(s->currentState(), "Rest");
}

TEST_F(AnimatorTest, EventsFireOncePerPassWhateverTheStepSize) {
    struct Case {
        const char* state;
        float step;
        float seconds;
        int expected;
    };
    const Case cases[] = {
        {"Run", 0.01f, 2.0f, 4},  // a 0.5 s loop with its event at its middle: 4 passes
        {"Run", 0.125f, 2.0f, 4},  // steps landing right on the event time
        {"Run", 0.5f, 2.0f, 4},
        {"Run", 1.3f, 2.6f, 5},    // one step spanning several passes fires each pass
        {"Jump", 0.05f, 3.0f, 1},  // a clip fires its end once and never again
        {"Jump", 3.0f, 3.0f, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " in steps of " + std::to_string(c.step));
        steps = lands = 0;
        auto controller = std::make_shared<AnimatorController>(*RunnerController());
        controller->transitions.clear();
        Animator* a = Make(controller);
        a->Play(c.state);
        int n = static_cast<int>(std::lround(c.seconds / c.step));
        for (int i = 0; i < n; ++i) a->Advance(c.step);
        EXPECT_EQ(steps + lands, c.expected);
        Destroy(&a->gameObject());
    }
}

TEST_F(AnimatorTest, AnEventAtTheStartFiresOnEntryAndAHandlerThatChangesStateStopsTheRest) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Open", 1.0f, false, 1, {{0.0f, "Begin"}, {0.5f, "Switch"}, {0.6f, "Late"}}}, {"Other", 1.0f, true, 1, {}}};
    auto* a = GameObject::Create("door")->AddComponent<Animator>();
    a->controller = c;
    std::vector<std::string> fired;
    a->AddEventHandler("Begin", [&] { fired.push_back("Begin"); });
    a->AddEventHandler("Switch", [&] {
        fired.push_back("Switch");
        a->Play("Other");
    });
    a->AddEventHandler("Late", [&] { fired.push_back("Late"); });
    a->Play("Open");
    a->Advance(0.01f);
    a->Advance(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Begin", "Switch"}));
    EXPECT_EQ(a->currentState(), "Other");
}

TEST_F(AnimatorTest, ASwappedControllerKeepsTheStateByNameAndFreesTheOldOne) {
    Animator* a = Make(RunnerController());
    a->SetBool("Running", true);
    a->Play("Run");
    a->Advance(0.25f);
    auto slower = std::make_shared<AnimatorController>(*RunnerController());
    slower->states[1].length = 1.0f;
    a->controller = slower;  // the only holder of the old controller was the animator
    a->Advance(0.25f);
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_NEAR(a->GetCurrentStateInfo().length, 1.0f, 1e-6f);
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f);
}

}  // namespace
