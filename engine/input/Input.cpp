/*
 * Turns queued raw events into one consistent snapshot per frame and answers the game's reads from
 * it. A read goes through CurrentState, which has the module take the frame's snapshot if that has
 * not happened yet. TakeSnapshot clears what lasted one frame, applies events in order until one
 * has to wait, then lets the capture hook mask the result. The Apply methods that return bool
 * share one contract: false means the event must stay queued, true means it is finished with, even
 * if it was ignored. The sources_ array runs parallel to the touches and tells real fingers from
 * the mouse.
 */
#include "engine/input/Input.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"

namespace engine {
namespace {

InputModule* currentModule = nullptr;
constexpr std::int64_t kMouseRawId = INT64_MIN;

// A read before the module's turn at the start of a frame (another module, or a module added in
// the middle of a frame) still sees this frame's snapshot.
const InputModule::State& CurrentState() {
    static const InputModule::State empty;
    if (!currentModule) return empty;
    currentModule->EnsureSnapshot();
    return currentModule->gameState();
}

bool ValidButton(int b) { return b >= 0 && b < kMouseButtonCount; }
bool ValidKey(int k) { return k > 0 && k < kKeyCodeCount; }
bool Finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

// ---- facade -----------------------------------------------------------------------------------

bool Input::GetMouseButton(int b) { return ValidButton(b) && CurrentState().mouseHeld[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && CurrentState().mouseDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && CurrentState().mouseUp[static_cast<size_t>(b)]; }
Vec3 Input::mousePosition() { return Vec3(CurrentState().mousePosition, 0); }
int Input::touchCount() { return CurrentState().touchCount; }

Touch Input::GetTouch(int index) {
    const auto& s = CurrentState();
    if (index < 0 || index >= s.touchCount)
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                                std::to_string(s.touchCount) + " touches)");
    return s.touches[static_cast<size_t>(index)];
}

bool Input::GetKey(KeyCode k) { return ValidKey(static_cast<int>(k)) && CurrentState().keyHeld[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(static_cast<int>(k)) && CurrentState().keyDown[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(static_cast<int>(k)) && CurrentState().keyUp[static_cast<size_t>(k)]; }

bool Input::anyKey() {
    const auto& s = CurrentState();
    for (bool b : s.mouseHeld)
        if (b) return true;
    for (bool b : s.keyHeld)
        if (b) return true;
    return false;
}

bool Input::anyKeyDown() {
    const auto& s = CurrentState();
    for (bool b : s.mouseDown)
        if (b) return true;
    for (bool b : s.keyDown)
        if (b) return true;
    return false;
}

const std::string& Input::inputString() { return CurrentState().inputString; }
bool Input::multiTouchEnabled() { return Application::multiTouchEnabled(); }
void Input::SetMultiTouchEnabled(bool enabled) { Application::SetMultiTouchEnabled(enabled); }

// ---- module -----------------------------------------------------------------------------------

InputModule& InputModule::Install(Engine& engine) {
    if (auto* m = engine.GetModule<InputModule>()) return *m;
    return engine.AddModule<InputModule>();
}

InputModule* InputModule::current() { return currentModule; }

InputModule::InputModule() {
    // Whatever was queued for an engine that is gone is not this engine's input.
    InputBackend::Get().Clear();
    // The backend is a singleton that outlives engines, so a wish for text input left by the last
    // one is dropped too.
    InputBackend::Get().SetTextInputWanted(false);
    state_.inputString.reserve(64);
    masked_.inputString.reserve(64);
    currentModule = this;
}

InputModule::~InputModule() {
    // A newer module may already have registered itself, and its entry must survive this one.
    if (currentModule == this) currentModule = nullptr;
}

void InputModule::EnsureSnapshot() {
    if (!Engine::Exists()) return;
    std::int64_t frame = Engine::Get().clock().frameCount;
    if (frame == lastFrame_ || frame == 0) return;  // frame 0: no frame has started yet
    // Set before the snapshot is taken, so a capture hook that reads Input comes back here and
    // returns at once instead of starting a second snapshot.
    lastFrame_ = frame;
    TakeSnapshot();
}

// The one-frame flags must be cleared first, since the Apply methods read them to decide whether
// an event has to wait. A press and release queued together show this: the press sets mouseDown,
// the release sees it and returns false, and the next frame clears mouseDown and applies the
// release.
void InputModule::TakeSnapshot() {
    BeginFrame();
    auto& queue = InputBackend::Get().pending();
    size_t used = 0;
    // An event that would undo a change already made this frame (a release after a press, a
    // finger lifting on the frame it touched) waits for the next frame with all behind it.
    while (used < queue.size() && Apply(queue[used])) ++used;
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(used));
    ApplyCapture();
}

void InputModule::ApplyCapture() {
    // The hook gets the unmasked state_, so an overlay still sees the input it has captured.
    // Without a hook nothing is captured.
    captured_ = captureHook_ ? captureHook_(state_) : Capture{};
    if (!captured_.pointer && !captured_.keyboard) return;
    masked_ = state_;  // the arrays are fixed; the string keeps its capacity
    // Only the copy is blanked while state_ goes on tracking, so a button still held when the
    // capture ends reads as held again without a new Down. The mouse position is not masked.
    if (captured_.pointer) {
        masked_.mouseHeld.fill(false);
        masked_.mouseDown.fill(false);
        masked_.mouseUp.fill(false);
        masked_.touchCount = 0;
    }
    if (captured_.keyboard) {
        masked_.keyHeld.fill(false);
        masked_.keyDown.fill(false);
        masked_.keyUp.fill(false);
        masked_.inputString.clear();
    }
}

// Held buttons and keys carry over. Touches that finished last frame are dropped and the rest
// close ranks in order, with sources_ moved in step: if slot 0 ended and slot 1 moved, slot 1
// lands in slot 0 as Stationary.
void InputModule::BeginFrame() {
    auto& s = state_;
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.inputString.clear();
    int kept = 0;
    for (int i = 0; i < s.touchCount; ++i) {
        auto& t = s.touches[static_cast<size_t>(i)];
        if (Finished(t.phase)) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
        s.touches[static_cast<size_t>(kept)] = t;
        sources_[static_cast<size_t>(kept)] = sources_[static_cast<size_t>(i)];
        ++kept;
    }
    s.touchCount = kept;
}

bool InputModule::Apply(const RawInputEvent& e) {
    // A NaN x means the pointer's current place. Touches get the raw coordinates instead, as a
    // lifting finger resolves NaN against its own position.
    Vec2 at = std::isnan(e.x) ? state_.mousePosition : Vec2(e.x, e.y);
    switch (e.kind) {
        case RawInputEvent::Kind::MouseButton: return ApplyMouseButton(e.code, e.down, at);
        case RawInputEvent::Kind::MouseMove: ApplyMouseMove(at); return true;
        case RawInputEvent::Kind::Key: return ApplyKey(e.code, e.down, e.repeat);
        case RawInputEvent::Kind::Touch: return ApplyTouch(e.id, e.code, Vec2(e.x, e.y));
        // Control bytes are skipped; Backspace and Return enter the string through TypeControl.
        // The unsigned cast lets the bytes of multi-byte UTF-8 characters, all 0x80 or above,
        // through.
        case RawInputEvent::Kind::Text:
            for (const char* c = e.text; *c; ++c)
                if (static_cast<unsigned char>(*c) >= 0x20 && *c != 0x7f) state_.inputString.push_back(*c);
            return true;
        case RawInputEvent::Kind::CancelAll: return ApplyCancelAll();
    }
    return true;
}

// May return a touch that has already finished this frame, so callers check its phase before
// changing it.
int InputModule::FindTouch(std::int64_t rawId, bool fromMouse) const {
    for (int i = 0; i < state_.touchCount; ++i) {
        auto& src = sources_[static_cast<size_t>(i)];
        if (src.fromMouse == fromMouse && src.rawId == rawId) return i;
    }
    return -1;
}

bool InputModule::AnyRealTouch() const {
    for (int i = 0; i < state_.touchCount; ++i)
        if (!sources_[static_cast<size_t>(i)].fromMouse) return true;
    return false;
}

// The caller has made sure that touchCount is below kMaxTouches. With ids 0 and 2 listed, the
// search finds 0 taken, then settles on 1.
void InputModule::AddTouch(std::int64_t rawId, bool fromMouse, Vec2 at) {
    auto& s = state_;
    // The lowest id no listed touch uses, including ones that end this frame.
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (int i = 0; i < s.touchCount; ++i)
            if (s.touches[static_cast<size_t>(i)].fingerId == id) taken = true;
        if (!taken) break;
    }
    auto slot = static_cast<size_t>(s.touchCount++);
    s.touches[slot] = Touch{id, at, Vec2(0), TouchPhase::Began};
    sources_[slot] = TouchSource{rawId, fromMouse};
}

void InputModule::MoveTouch(int slot, Vec2 at) {
    auto& t = state_.touches[static_cast<size_t>(slot)];
    if (t.phase == TouchPhase::Began) {
        t.position = at;  // a new finger has no movement yet
        return;
    }
    // Deltas add up over the frame's events: x going 10, 14, 20 gives 4 + 6 = 10. A finger that
    // comes back to where it started the frame has a delta of zero and counts as Stationary.
    t.deltaPosition += at - t.position;
    t.position = at;
    t.phase = t.deltaPosition == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
}

void InputModule::EndTouch(int slot, TouchPhase phase, Vec2 at) {
    auto& t = state_.touches[static_cast<size_t>(slot)];
    t.deltaPosition += at - t.position;
    t.position = at;
    t.phase = phase;
}

bool InputModule::ApplyMouseButton(int button, bool down, Vec2 at) {
    auto& s = state_;
    if (!ValidButton(button)) return true;
    auto b = static_cast<size_t>(button);
    if (down) {
        // This check and the one for a release come before any change, so an event that has to
        // wait leaves the snapshot untouched.
        if (s.mouseUp[b]) return false;
        ApplyMouseMove(at);
        if (s.mouseHeld[b]) return true;
        s.mouseHeld[b] = s.mouseDown[b] = true;
        // Only the left button stands in for a finger, and only while no real one is listed; with
        // multi-touch off the list has to be empty.
        bool emulate = button == 0 && !AnyRealTouch() && s.touchCount < kMaxTouches &&
                       (Application::multiTouchEnabled() || s.touchCount == 0);
        if (emulate) AddTouch(kMouseRawId, true, at);
        return true;
    }
    if (s.mouseDown[b]) return false;
    ApplyMouseMove(at);
    if (!s.mouseHeld[b]) return true;
    s.mouseHeld[b] = false;
    s.mouseUp[b] = true;
    // The press may have made no touch, hence the slot check. Clearing mouseFromTouch_ keeps a
    // finger that was driving the button from releasing it a second time when it lifts.
    if (button == 0) {
        int slot = FindTouch(kMouseRawId, true);
        if (slot >= 0 && !Finished(s.touches[static_cast<size_t>(slot)].phase)) EndTouch(slot, TouchPhase::Ended, at);
        mouseFromTouch_ = false;
    }
    return true;
}

void InputModule::ApplyMouseMove(Vec2 at) {
    state_.mousePosition = at;
    int slot = FindTouch(kMouseRawId, true);
    if (slot >= 0 && !Finished(state_.touches[static_cast<size_t>(slot)].phase)) MoveTouch(slot, at);
}

void InputModule::TypeControl(int code) {
    if (code == static_cast<int>(KeyCode::Backspace)) state_.inputString.push_back('\b');
    if (code == static_cast<int>(KeyCode::Return) || code == static_cast<int>(KeyCode::KeypadEnter))
        state_.inputString.push_back('\n');
}

bool InputModule::ApplyKey(int code, bool down, bool repeat) {
    auto& s = state_;
    if (!ValidKey(code)) return true;
    auto k = static_cast<size_t>(code);
    if (repeat) {
        // A repeat types again but never sets keyDown, and it counts only while the key is known
        // to be held.
        if (down && s.keyHeld[k]) TypeControl(code);
        return true;
    }
    if (down) {
        if (s.keyUp[k]) return false;
        if (s.keyHeld[k]) return true;
        s.keyHeld[k] = s.keyDown[k] = true;
        TypeControl(code);
        return true;
    }
    if (s.keyDown[k]) return false;
    if (!s.keyHeld[k]) return true;
    s.keyHeld[k] = false;
    s.keyUp[k] = true;
    return true;
}

bool InputModule::ApplyTouch(std::int64_t rawId, int action, Vec2 at) {
    auto& s = state_;
    int slot = FindTouch(rawId, false);
    TouchPhase phase = slot >= 0 ? s.touches[static_cast<size_t>(slot)].phase : TouchPhase::Ended;
    bool live = slot >= 0 && !Finished(phase);
    switch (static_cast<TouchAction>(action)) {
        case TouchAction::Down: {
            if (slot >= 0 && !live) return false;  // the same finger again: next frame
            if (live) {
                MoveTouch(slot, at);
                if (mouseFromTouch_ && mouseTouchRawId_ == rawId) s.mousePosition = at;
                return true;
            }
            // A finger turned away here gets no slot, so its later Move and Up events find nothing
            // and are ignored.
            if (s.touchCount >= kMaxTouches) return true;
            if (!Application::multiTouchEnabled() && s.touchCount > 0) return true;
            bool drivesMouse = !AnyRealTouch() && !s.mouseHeld[0];
            // Has to come before AddTouch; otherwise the retried event would find its finger
            // already listed.
            if (drivesMouse && s.mouseUp[0]) return false;
            AddTouch(rawId, false, at);
            if (drivesMouse) {
                mouseFromTouch_ = true;
                mouseTouchRawId_ = rawId;
                s.mouseHeld[0] = s.mouseDown[0] = true;
                s.mousePosition = at;
            }
            return true;
        }
        case TouchAction::Move:
            if (!live) return true;
            MoveTouch(slot, at);
            if (mouseFromTouch_ && mouseTouchRawId_ == rawId) s.mousePosition = at;
            return true;
        case TouchAction::Up:
        case TouchAction::Cancel: {
            if (!live) return true;
            if (phase == TouchPhase::Began) return false;  // let it be seen touching first
            if (std::isnan(at.x)) at = s.touches[static_cast<size_t>(slot)].position;
            EndTouch(slot, static_cast<TouchAction>(action) == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled,
                     at);
            // Only the finger that drives button 0 releases it; others lift without changing the
            // mouse state.
            if (mouseFromTouch_ && mouseTouchRawId_ == rawId) {
                mouseFromTouch_ = false;
                s.mouseHeld[0] = false;
                s.mouseUp[0] = true;
                s.mousePosition = at;
            }
            return true;
        }
    }
    return true;
}

bool InputModule::ApplyCancelAll() {
    auto& s = state_;
    // The checks for buttons, keys and touches all run before anything is released, so the cancel
    // happens as a whole or waits as a whole. A press queued just before it is seen for one frame,
    // then cancelled in the next.
    for (size_t b = 0; b < s.mouseDown.size(); ++b)
        if (s.mouseDown[b]) return false;
    for (size_t k = 0; k < s.keyDown.size(); ++k)
        if (s.keyDown[k]) return false;
    for (int i = 0; i < s.touchCount; ++i)
        if (s.touches[static_cast<size_t>(i)].phase == TouchPhase::Began) return false;
    for (size_t b = 0; b < s.mouseHeld.size(); ++b)
        if (s.mouseHeld[b]) {
            s.mouseHeld[b] = false;
            s.mouseUp[b] = true;
        }
    for (size_t k = 0; k < s.keyHeld.size(); ++k)
        if (s.keyHeld[k]) {
            s.keyHeld[k] = false;
            s.keyUp[k] = true;
        }
    for (int i = 0; i < s.touchCount; ++i) {
        auto& t = s.touches[static_cast<size_t>(i)];
        if (!Finished(t.phase)) EndTouch(i, TouchPhase::Canceled, t.position);
    }
    // Button 0 has been released above, so no finger may go on driving it.
    mouseFromTouch_ = false;
    return true;
}

}  // namespace engine
