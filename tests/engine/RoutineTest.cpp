// Routine timing: when steps run relative to the frame, and when routines stop.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Drives small coroutines on one component and checks, by frame number, when their steps run and
// what ends them. The routines append text such as "a@1" to `steps` or raise a counter through a
// pointer, so a test starts one, advances frames and compares the record. The fixture's set-up
// uses up frame 1 to start the host: a routine started right after it takes its first step in
// frame 1 and can resume from frame 2 on. Flags and counters are locals of the tests held by
// address, so no frame may resume a routine after its local is gone.
class Host : public Component {
public:
    COMPONENT_CLONE(Host)
    std::vector<std::string> steps;
    // Raised in Update and printed by Frames() after the frame number, so "b@2u2" proves that the
    // Update of frame 2 came before the resume.
    int updates = 0;

    Routine Waits(float seconds) {
        steps.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await Wait(seconds);
        steps.push_back("after@" + std::to_string(Time::frameCount()));
    }
    Routine Frames() {
        steps.push_back("a@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        steps.push_back("b@" + std::to_string(Time::frameCount()) + "u" + std::to_string(updates));
    }
    Routine Realtime(float seconds) {
        co_await WaitRealtime(seconds);
        steps.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Until(bool* flag) {
        // The pointer is captured, not the value, so a test can flip its flag between frames and
        // the next check sees it.
        co_await WaitUntil([flag] { return *flag; });
        steps.push_back("until@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        steps.push_back("child-begin");
        co_await Wait(0.1f);
        steps.push_back("child-end");
    }
    Routine Parent() {
        steps.push_back("parent-begin");
        co_await Child();
        steps.push_back("parent-end@" + std::to_string(Time::frameCount()));
    }
    Routine Fails() {
        co_await NextFrame();
        // Thrown after a wait, so the exception surfaces while the engine resumes the routine and
        // not inside the StartCoroutine call.
        throw std::runtime_error("boom");
    }
    Routine Forever(int* counter) {
        while (true) {
            // Counts before waiting: the start itself gives 1 and each resumed frame adds one
            // more.
            ++*counter;
            co_await NextFrame();
        }
    }

protected:
    void Update() override { ++updates; }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
        Frames(1);  // frame 1: the host has started
    }
};

TEST_F(RoutineTest, StartRunsTheFirstStepInsideTheCallAndResumesAfterUpdate) {
    host->StartCoroutine(host->Frames());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"a@1"}));
    Frames(1);
    // Resumed in frame 2, after that frame's Update had run.
    EXPECT_EQ(host->steps.back(), "b@2u2");
}

TEST_F(RoutineTest, WaitSecondsCountsGameTimeAndStopsAtTimeScaleZero) {
    struct Case { float seconds; int framesUntilDone; };
    // At 60 frames a second 0.25 s is 15 frames and 1 s is 60. A wait of zero still suspends until
    // the next frame, hence 1 and not 0.
    for (Case c : {Case{0.0f, 1}, Case{0.25f, 15}, Case{1.0f, 60}}) {
        host->steps.clear();
        host->StartCoroutine(host->Waits(c.seconds));
        Frames(c.framesUntilDone - 1);
        EXPECT_EQ(host->steps.size(), 1u) << c.seconds;
        Frames(1);
        EXPECT_EQ(host->steps.size(), 2u) << c.seconds;
    }
    host->steps.clear();
    host->StartCoroutine(host->Waits(0.1f));
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(host->steps.size(), 1u) << "paused game time holds the wait";
    Time::SetTimeScale(1);
    Frames(6);
    EXPECT_EQ(host->steps.size(), 2u);
}

TEST_F(RoutineTest, RealtimeWaitGoesOnWhileGameTimeIsPaused) {
    Time::SetTimeScale(0);
    host->StartCoroutine(host->Realtime(0.5f));
    // Half a second is 30 frames: 29 must leave the routine waiting and the 30th resumes it.
    Frames(29);
    EXPECT_TRUE(host->steps.empty());
    Frames(1);
    EXPECT_EQ(host->steps.size(), 1u);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    host->StartCoroutine(host->Until(&flag));
    Frames(3);
    EXPECT_TRUE(host->steps.empty());
    flag = true;
    Frames(1);
    // Set-up took frame 1 and the flag was false in frames 2 to 4, so frame 5 is the first check
    // that can pass.
    EXPECT_EQ(host->steps, (std::vector<std::string>{"until@5"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAndResumesWhenItEnds) {
    host->StartCoroutine(host->Parent());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"parent-begin", "child-begin"}));
    Frames(6);  // 0.1 s: the child ends in frame 7 and its parent goes on in that same frame
    ASSERT_EQ(host->steps.size(), 4u);
    EXPECT_EQ(host->steps[2], "child-end");
    EXPECT_EQ(host->steps[3], "parent-end@7");
}

TEST_F(RoutineTest, RoutinesStopWithTheirObjectButNotWithTheComponentSwitch) {
    int counter = 0;
    host->StartCoroutine(host->Forever(&counter));
    Frames(2);
    // One count from the start and two from the resumed frames.
    EXPECT_EQ(counter, 3);
    host->SetEnabled(false);  // a disabled component's routines go on
    Frames(1);
    EXPECT_EQ(counter, 4);
    host->SetEnabled(true);
    host->gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(counter, 4);
    host->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(counter, 4) << "reactivating does not revive a stopped routine";

    int second = 0;
    host->StartCoroutine(host->Forever(&second));
    Destroy(&host->gameObject());
    Frames(3);
    EXPECT_EQ(second, 2) << "it still ran in the frame it was destroyed in, then never again";
    // Covers both routines, the one ended by deactivation and the one ended by destruction:
    // neither may stay behind in the engine's list.
    EXPECT_EQ(eng().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndFailuresEndOnlyThatRoutine) {
    int a = 0, b = 0;
    RoutineHandle ha = host->StartCoroutine(host->Forever(&a));
    host->StartCoroutine(host->Forever(&b));
    host->StartCoroutine(host->Fails());
    Frames(1);
    host->StopCoroutine(ha);
    Frames(2);
    // Start plus one frame gives 2 before the stop; `b` goes on for two more frames to 4, past the
    // failure of the third routine.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    auto errors = log_->Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("host"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
    int counter = 0;
    host->gameObject().SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(host->Forever(&counter)));
    // Still 0 although Forever() counts before its first wait: calling it just creates the
    // routine, and the refused start runs none of its body.
    EXPECT_EQ(counter, 0);
}

}  // namespace
