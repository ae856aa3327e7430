#pragma once
// Where raw input enters the engine. The app forwards the platform's events here as they
// arrive; the next frame's snapshot (see Input.h) consumes them in order. Main thread only.
//
// Coordinates given to InputBackend are window pixels as the platform reports them: origin
// top-left, y down (SDL's event.button.x/y; touch events' normalised x/y times the window
// size). They are flipped to the bottom-left origin with Screen::height(), so keep
// Screen::SetResolution up to date with the size those pixels refer to.
//
// Forward only a real mouse: events the platform made up from touches (SDL: `which ==
// SDL_TOUCH_MOUSEID`) should be dropped, since Input already lets the first finger drive mouse
// button 0.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchAction { Down, Move, Up, Cancel };

// One queued event; positions are already bottom-left pixels.
struct RawInputEvent {
    enum class Kind : std::uint8_t { MouseButton, MouseMove, Key, Touch, Text, CancelAll };
    Kind kind = Kind::MouseMove;
    bool down = false;
    bool repeat = false;
    int code = 0;             // mouse button, key code or TouchAction
    std::int64_t id = 0;      // platform finger id
    float x = 0, y = 0;
    char text[32] = {};       // Kind::Text: UTF-8, zero-terminated
};

class InputBackend {
public:
    static InputBackend& Get();

    // button: 0 left, 1 right, 2 middle.
    void QueueMouseButton(int button, bool down, float x, float y);
    void QueueMouseMove(float x, float y);
    // `repeat`: a key held down auto-repeating; only its typing effect (Backspace) counts.
    void QueueKey(KeyCode key, bool down, bool repeat = false);
    // fingerId is the platform's id for the finger; Input hands out small ids of its own.
    void QueueTouch(std::int64_t fingerId, TouchAction action, float x, float y);
    // Text the keyboard typed (UTF-8), e.g. SDL_TEXTINPUT.
    void QueueText(std::string_view utf8);
    // The app lost focus or went to the background: every button and key is released and
    // every finger is cancelled.
    void QueueCancelAll();

    // True while a text field is being edited: the app starts text input (shows the keyboard).
    bool textInputWanted() const { return textInputWanted_; }
    void SetTextInputWanted(bool wanted) { textInputWanted_ = wanted; }

    // For InputInjector and the snapshot: the event as given, position already bottom-left.
    void QueueRaw(const RawInputEvent& event);
    std::vector<RawInputEvent>& pending() { return queue_; }
    void Clear() { queue_.clear(); }

    // Sees every event as it is queued, from the window, a script or a test alike (what the
    // app's --record writes down). One observer; an empty one for none.
    using Observer = std::function<void(const RawInputEvent&)>;
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

private:
    InputBackend() { queue_.reserve(256); }
    float FlipY(float y) const;

    std::vector<RawInputEvent> queue_;
    Observer observer_;
    bool textInputWanted_ = false;
};

// Input for tests, frame by frame: each call queues what the next frame's snapshot holds.
// Positions are bottom-left screen pixels, as Input reports them.
//
//   InputInjector::Press(540, 960);   Frames(1);  // GetMouseButtonDown(0), touch Began
//   Frames(1);                                    // held: touch Stationary
//   InputInjector::MoveTo(600, 960);  Frames(1);  // touch Moved
//   InputInjector::Release();         Frames(1);  // GetMouseButtonUp(0), touch Ended
class InputInjector {
public:
    static void Press(float x, float y, int button = 0);
    static void MoveTo(float x, float y);
    static void Release(int button = 0);  // where the mouse is
    static void Release(float x, float y, int button = 0);
    // Press now and release on the frame after.
    static void Tap(float x, float y);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    // Down now, up on the frame after.
    static void KeyPress(KeyCode key);
    static void Type(std::string_view utf8);
    // Real touches (as on a device), by the platform's finger id.
    static void TouchDown(std::int64_t fingerId, float x, float y);
    static void TouchMove(std::int64_t fingerId, float x, float y);
    static void TouchUp(std::int64_t fingerId, float x, float y);
    static void TouchCancel(std::int64_t fingerId);
    static void CancelAll();
};

}  // namespace engine
