/*
 * Queues raw input for the next snapshot. Window events come in through the InputBackend methods,
 * which flip y to a bottom-left origin, while InputInjector takes positions that are already
 * bottom-left. Both end in QueueRaw, which appends the event and shows it to the observer. Events
 * stay in arrival order until InputModule takes them, so a whole press and release can be queued
 * at once.
 */
#include "engine/input/InputBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/runtime/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// NaN compares unequal to everything, itself included, so receivers have to test for it with
// std::isnan.
constexpr float kHere = std::numeric_limits<float>::quiet_NaN();  // "where the pointer is"

RawInputEvent MakeEvent(RawInputEvent::Kind kind) {
    RawInputEvent e;
    e.kind = kind;
    return e;
}

// Queues `utf8` in pieces that fit an event, never splitting a character.
void QueueTextPieces(InputBackend& backend, std::string_view utf8) {
    // One byte is kept for the terminating zero, which leaves 31 for text.
    constexpr size_t kRoom = sizeof(RawInputEvent::text) - 1;
    while (!utf8.empty()) {
        size_t n = std::min(kRoom, utf8.size());
        // Steps back while the first byte left out is a continuation byte. With 30 ASCII letters
        // and then a three-byte character, utf8[31] is one and utf8[30] is the lead byte, so n
        // goes from 31 to 30 and the character moves whole into the next piece.
        if (n < utf8.size())
            while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
        // A piece of zero bytes would never shorten utf8, and the loop would not end.
        if (n == 0) n = std::min(kRoom, utf8.size());  // not UTF-8 at all: cut anywhere
        RawInputEvent e = MakeEvent(RawInputEvent::Kind::Text);
        std::memcpy(e.text, utf8.data(), n);
        e.text[n] = '\0';
        backend.QueueRaw(e);
        utf8.remove_prefix(n);
    }
}

}  // namespace

InputBackend& InputBackend::Get() {
    static InputBackend backend;
    return backend;
}

// With a height of 1920, a y of 100 becomes 1820. The height is read as the event is queued, so a
// later resize does not alter it.
float InputBackend::FlipY(float y) const { return static_cast<float>(Screen::height()) - y; }

void InputBackend::QueueRaw(const RawInputEvent& event) {
    // Input given to an engine that has no snapshot module yet (a test fixture, a tool) gets one,
    // so that the input is not silently lost. Queueing happens between frames, never while the
    // engine walks its modules; the fixed-step check keeps a trigger callback from adding one.
    if (!InputModule::current() && Engine::Exists() && !Engine::Get().clock().inFixedStep)
        InputModule::Install(Engine::Get());
    // Comes after the install, because the InputModule constructor clears the queue and would take
    // this event with it.
    queue_.push_back(event);
    if (observer_) observer_(event);
}

void InputBackend::QueueMouseButton(int button, bool down, float x, float y) {
    RawInputEvent e = MakeEvent(RawInputEvent::Kind::MouseButton);
    e.code = button;
    e.down = down;
    e.x = x;
    e.y = FlipY(y);
    QueueRaw(e);
}

void InputBackend::QueueMouseMove(float x, float y) {
    RawInputEvent e = MakeEvent(RawInputEvent::Kind::MouseMove);
    e.x = x;
    e.y = FlipY(y);
    QueueRaw(e);
}

void InputBackend::QueueKey(KeyCode key, bool down, bool repeat) {
    RawInputEvent e = MakeEvent(RawInputEvent::Kind::Key);
    e.code = static_cast<int>(key);
    e.down = down;
    e.repeat = repeat;
    QueueRaw(e);
}

void InputBackend::QueueTouch(std::int64_t fingerId, TouchAction action, float x, float y) {
    RawInputEvent e = MakeEvent(RawInputEvent::Kind::Touch);
    e.id = fingerId;
    e.code = static_cast<int>(action);
    e.x = x;
    e.y = FlipY(y);
    QueueRaw(e);
}

void InputBackend::QueueText(std::string_view utf8) { QueueTextPieces(*this, utf8); }

void InputBackend::QueueCancelAll() { QueueRaw(MakeEvent(RawInputEvent::Kind::CancelAll)); }

// ---- injector -------------------------------------------------------------------------------

namespace {
void InjectButton(int button, bool down, float x, float y) {
    RawInputEvent e = MakeEvent(RawInputEvent::Kind::MouseButton);
    e.code = button;
    e.down = down;
    e.x = x;
    e.y = y;
    InputBackend::Get().QueueRaw(e);
}
void InjectKey(KeyCode key, bool down) {
    RawInputEvent e = MakeEvent(RawInputEvent::Kind::Key);
    e.code = static_cast<int>(key);
    e.down = down;
    InputBackend::Get().QueueRaw(e);
}
void InjectTouch(std::int64_t id, TouchAction action, float x, float y) {
    RawInputEvent e = MakeEvent(RawInputEvent::Kind::Touch);
    e.id = id;
    e.code = static_cast<int>(action);
    e.x = x;
    e.y = y;
    InputBackend::Get().QueueRaw(e);
}
}  // namespace

void InputInjector::Press(float x, float y, int button) { InjectButton(button, true, x, y); }
void InputInjector::MoveTo(float x, float y) {
    RawInputEvent e = MakeEvent(RawInputEvent::Kind::MouseMove);
    e.x = x;
    e.y = y;
    InputBackend::Get().QueueRaw(e);
}
// The position is resolved when the event is applied, to wherever the pointer is by then.
void InputInjector::Release(int button) { InjectButton(button, false, kHere, kHere); }
void InputInjector::Release(float x, float y, int button) { InjectButton(button, false, x, y); }
// Both events are queued at once; ApplyMouseButton holds the release back for a frame because the
// press is still new.
void InputInjector::Tap(float x, float y) {
    Press(x, y);
    Release(x, y);
}
void InputInjector::KeyDown(KeyCode key) { InjectKey(key, true); }
void InputInjector::KeyUp(KeyCode key) { InjectKey(key, false); }
void InputInjector::KeyPress(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}
// Apply drops control characters from text, so a newline in utf8 has no effect; Return has to be
// sent as a key.
void InputInjector::Type(std::string_view utf8) { QueueTextPieces(InputBackend::Get(), utf8); }
void InputInjector::TouchDown(std::int64_t id, float x, float y) { InjectTouch(id, TouchAction::Down, x, y); }
void InputInjector::TouchMove(std::int64_t id, float x, float y) { InjectTouch(id, TouchAction::Move, x, y); }
void InputInjector::TouchUp(std::int64_t id, float x, float y) { InjectTouch(id, TouchAction::Up, x, y); }
void InputInjector::TouchCancel(std::int64_t id) { InjectTouch(id, TouchAction::Cancel, kHere, kHere); }
void InputInjector::CancelAll() { InputBackend::Get().QueueCancelAll(); }

}  // namespace engine
