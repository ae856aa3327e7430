// The per-frame input snapshot: phases over frames, Down/Up lasting one frame, the mouse as the
// one finger, real touches, keys, typed text and the backend's coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks what game code reads from Input after events have been injected. Each test queues events
// through InputInjector or directly on InputBackend, runs a frame so that the snapshot is rebuilt,
// and then reads Input; nothing is visible before that frame. The tests follow how events in one
// queue are spread over frames, how fingers, mouse and keys affect one another, and what happens
// to queued events when the engine is replaced.
class InputTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the module is installed into the engine that
        // eng() returns.
        EngineTest::SetUp();
        Screen::SetResolution(1080, 1920);
        Application::SetMultiTouchEnabled(true);
        InputModule::Install(eng());
    }
    // Resolution, multi-touch and the backend's queue are static and outlive the engine. Tests
    // here change the first two and may leave events queued, so all three are put back for
    // whichever test runs next.
    void TearDown() override {
        EngineTest::TearDown();
        Screen::SetResolution(1080, 1920);
        Application::SetMultiTouchEnabled(true);
        InputBackend::Get().Clear();
    }
};

// What one frame should show for mouse button 0 and the first touch.
struct MouseFrame {
    // Runs before the frame; the other fields are compared after it.
    std::function<void()> inject;
    // down and up mark a change and last one frame, while held is the state: a press frame has
    // down and held both true, a release frame has up true and held already false.
    bool down, held, up;
    std::optional<TouchPhase> phase;  // nullopt: no touch at all
    // Compared with the mouse on every frame, and with the touch as well when one is expected.
    Vec2 position;
    // Movement since the previous frame; entries that leave it out expect none.
    Vec2 delta{0, 0};
};

struct MouseScript {
    const char* name;
    std::vector<MouseFrame> frames;
};

// Gives the phase as text so that a failed check prints a word, with "none" standing for no touch.
const char* PhaseName(std::optional<TouchPhase> p) {
    if (!p) return "none";
    switch (*p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

TEST_F(InputTest, LeftButtonIsTheOneFingerFramesByFrame) {
    using I = InputInjector;
    auto none = [] {};
    const std::vector<MouseScript> scripts = {
        {"press, hold, move, hold, release",
         {
             {[] { I::Press(100, 200); }, true, true, false, TouchPhase::Began, {100, 200}},
             {none, false, true, false, TouchPhase::Stationary, {100, 200}},
             {[] { I::MoveTo(110, 190); }, false, true, false, TouchPhase::Moved, {110, 190}, {10, -10}},
             {none, false, true, false, TouchPhase::Stationary, {110, 190}},
             {[] { I::Release(120, 180); }, false, false, true, TouchPhase::Ended, {120, 180}, {10, -10}},
             {none, false, false, false, std::nullopt, {120, 180}},
         }},
        // Both between two frames: the press is seen for a frame, the release on the next.
        {"tap between two frames",
         {
             {[] { I::Tap(50, 60); }, true, true, false, TouchPhase::Began, {50, 60}},
             {none, false, false, true, TouchPhase::Ended, {50, 60}},
             {none, false, false, false, std::nullopt, {50, 60}},
         }},
        {"release, press again within one frame",
         {
             {[] { I::Press(10, 10); }, true, true, false, TouchPhase::Began, {10, 10}},
             {[] {
                  // Only the release fits into this frame, so the position still reads 10,10. The
                  // press at 30,30 is held back and shows on the next frame as a new Began with no
                  // delta, not as a jump of 20,20.
                  I::Release(10, 10);
                  I::Press(30, 30);
              },
              false, false, true, TouchPhase::Ended, {10, 10}},
             {none, true, true, false, TouchPhase::Began, {30, 30}},
         }},
        {"moves on the press frame leave it Began",
         {
             {[] {
                  // The move is folded into the press: the touch begins at 5,5 with zero delta.
                  // Moving to 5,5 again on the next frame changes nothing, so that frame is
                  // Stationary.
                  I::Press(0, 0);
                  I::MoveTo(5, 5);
              },
              true, true, false, TouchPhase::Began, {5, 5}},
             {[] { I::MoveTo(5, 5); }, false, true, false, TouchPhase::Stationary, {5, 5}},
         }},
        {"right button is no finger",
         {
             {[] { I::Press(10, 10, 1); }, false, false, false, std::nullopt, {10, 10}},
         }},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        StartEngine(Config());  // a fresh engine per script
        // StartEngine replaced the engine that SetUp installed the module into, so the new one
        // needs its own.
        InputModule::Install(eng());
        for (size_t f = 0; f < script.frames.size(); ++f) {
            const MouseFrame& want = script.frames[f];
            SCOPED_TRACE("frame " + std::to_string(f));
            want.inject();
            Frames(1);
            EXPECT_EQ(Input::GetMouseButtonDown(0), want.down);
            EXPECT_EQ(Input::GetMouseButton(0), want.held);
            EXPECT_EQ(Input::GetMouseButtonUp(0), want.up);
            EXPECT_EQ(Vec2(Input::mousePosition()), want.position);
            // An assertion rather than an expectation, because GetTouch(0) below throws when there
            // is no touch.
            ASSERT_EQ(Input::touchCount(), want.phase ? 1 : 0) << "want " << PhaseName(want.phase);
            if (!want.phase) continue;
            Touch t = Input::GetTouch(0);
            EXPECT_EQ(t.fingerId, 0);
            // EXPECT_EQ compares two C strings by address, which works here because equal phases
            // return the same literal from PhaseName.
            EXPECT_EQ(PhaseName(t.phase), PhaseName(want.phase));
            EXPECT_EQ(t.position, want.position);
            EXPECT_EQ(t.deltaPosition, want.delta);
        }
    }
}

TEST_F(InputTest, KeysHoldBetweenDownAndUpAndTheirFlagsLastOneFrame) {
    const KeyCode keys[] = {KeyCode::Escape, KeyCode::M, KeyCode::Space, KeyCode::UpArrow, KeyCode::LeftArrow,
                            KeyCode::A,      KeyCode::Z, KeyCode::Alpha0, KeyCode::Alpha9, KeyCode::F12};
    for (KeyCode key : keys) {
        SCOPED_TRACE(static_cast<int>(key));
        InputInjector::KeyDown(key);
        Frames(1);
        EXPECT_TRUE(Input::GetKeyDown(key));
        EXPECT_TRUE(Input::GetKey(key));
        EXPECT_FALSE(Input::GetKeyUp(key));
        EXPECT_TRUE(Input::anyKey());
        EXPECT_TRUE(Input::anyKeyDown());
        // Catches a key that lands in another key's slot, and an earlier key of the loop that was
        // not let go.
        for (KeyCode other : keys) {
            if (other != key) {
                EXPECT_FALSE(Input::GetKey(other)) << static_cast<int>(other);
            }
        }
        Frames(1);
        EXPECT_FALSE(Input::GetKeyDown(key));
        EXPECT_TRUE(Input::GetKey(key));
        EXPECT_TRUE(Input::anyKey());
        EXPECT_FALSE(Input::anyKeyDown());
        InputInjector::KeyUp(key);
        Frames(1);
        EXPECT_TRUE(Input::GetKeyUp(key));
        EXPECT_FALSE(Input::GetKey(key));
        EXPECT_FALSE(Input::anyKey());
        // One idle frame clears the up flag, so the next key starts from a clean state.
        Frames(1);
        EXPECT_FALSE(Input::GetKeyUp(key));
    }
    // A key pressed and released between two frames still shows both.
    InputInjector::KeyPress(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // The mouse counts as a key for anyKey.
    InputInjector::Press(1, 1);
    Frames(1);
    EXPECT_TRUE(Input::anyKeyDown());
    // The mouse press raises the any-key flags without being stored as a key, not even as None.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputTest, RealTouchesGetSmallIdsAndTheFirstDrivesMouseButtonZero) {
    using I = InputInjector;
    I::TouchDown(7001, 100, 100);
    I::TouchDown(7002, 500, 500);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // The device ids 7001 and 7002 become 0 and 1, in order of arrival.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Vec2(Input::mousePosition()), Vec2(100, 100));

    I::TouchMove(7002, 520, 490);
    I::TouchUp(7001, 100, 100);
    Frames(1);
    // A lifted finger stays in the list for the frame in which it ends, so index 1 is still the
    // second finger.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(20, -10));
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "the first finger lifted";
    EXPECT_EQ(Vec2(Input::mousePosition()), Vec2(100, 100)) << "the second finger does not move the mouse";

    // The freed id 0 is handed out again; the mouse stays with fingers while any is down.
    I::TouchDown(7003, 300, 300);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // Index and fingerId part ways here: 7002 moves up to index 0 but keeps id 1, while 7003 comes
    // after it with the reused id 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "only a first finger on an empty screen drives the mouse";

    // A mouse press while fingers are down makes no extra finger.
    I::Press(900, 900);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Application::SetMultiTouchEnabled(false);
    InputInjector::TouchDown(1, 10, 10);
    InputInjector::TouchDown(2, 20, 20);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 10));
    InputInjector::TouchMove(2, 30, 30);  // the ignored finger stays ignored
    InputInjector::TouchUp(1, 10, 10);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Finger 2 is still down at this point, yet it is not promoted to take the place of the finger
    // that lifted.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, BackendTakesWindowPixelsFromTheTopAndFlipsThem) {
    auto& backend = InputBackend::Get();
    // The flip is height minus y, so with a height of 960 a window y of 0 reads 960, 960 reads 0,
    // and the touch at 160 below reads 800.
    Screen::SetResolution(540, 960);
    backend.QueueMouseButton(0, true, 10, 0);
    Frames(1);
    EXPECT_EQ(Vec2(Input::mousePosition()), Vec2(10, 960));
    backend.QueueMouseMove(20, 960);
    Frames(1);
    EXPECT_EQ(Vec2(Input::mousePosition()), Vec2(20, 0));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -960));
    backend.QueueMouseButton(0, false, 20, 960);
    backend.QueueTouch(99, TouchAction::Down, 100, 160);
    Frames(1);
    // The first frame still holds the mouse finger's Ended touch; after the second only the real
    // touch is left to count.
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 800));

    // Losing focus lets go of everything.
    backend.QueueKey(KeyCode::Space, true);
    Frames(1);
    backend.QueueCancelAll();
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    // A cancelled finger reports Canceled instead of Ended, but the key and the mouse button still
    // get their normal up flag, so code waiting for a release sees one.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TypedTextArrivesWholeWithBackspaceAndReturnMarked) {
    // Longer than one queued event holds, with three-byte characters across the cut.
    const std::string typed = "天使与恶魔的命运之路abc";
    // Ten three-byte characters and three letters make 33 bytes, which must come back joined in
    // order with no character broken.
    InputBackend::Get().QueueText(typed);
    InputBackend::Get().QueueKey(KeyCode::Backspace, true);
    InputBackend::Get().QueueKey(KeyCode::Backspace, true, true);  // auto-repeat
    InputBackend::Get().QueueKey(KeyCode::Return, false);           // not held: nothing
    Frames(1);
    EXPECT_EQ(Input::inputString(), typed + "\b\b");
    InputInjector::KeyPress(KeyCode::Return);
    Frames(1);
    EXPECT_EQ(Input::inputString(), "\n");
    // The Return key's release falls in this frame and adds no text, and the newline from the
    // frame before is gone.
    Frames(1);
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, InputQueuedIntoABareEngineIsNotLost) {
    StartEngine(Config());  // no module installed
    ASSERT_EQ(InputModule::current(), nullptr);
    // With no module installed the event must wait in the queue and still be read by the next
    // frame.
    InputInjector::KeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // Input from the previous engine never reaches the next one.
    InputInjector::KeyDown(KeyCode::M);
    // No frame runs after the key event, so it is still pending when the engine is replaced and
    // has to be dropped there.
    StartEngine(Config());
    InputModule::Install(eng());
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::M));
}

}  // namespace
