#pragma once
// What the player's fingers, mouse and keys did, as one snapshot per frame.
//
// The snapshot is taken at the start of every frame (InputModule::OnFrameStart), from the raw
// events the app queued on InputBackend (or a test queued through InputInjector). Everything the
// game reads during the frame comes from that snapshot, so two reads in one frame always agree.
// "Down" and "Up" last exactly the frame in which they happened. A press and a release that
// arrive between the same two frames are spread over two frames, so no tap is ever lost.
//
// Positions are screen pixels with the origin at the bottom-left corner, y up.
// In the window the left mouse button is the one finger: while it is held it also appears as
// touch fingerId 0. On a device the first finger also drives mouse button 0.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;            // small and stable while the finger is down; freed ids are reused
    Vec2 position{0, 0};         // pixels, origin bottom-left
    Vec2 deltaPosition{0, 0};    // movement since the last frame (zero on the frame it began)
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();  // z is 0

    static int touchCount();
    // Touches in the order they began; throws std::out_of_range for a bad index.
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame (UTF-8); a Backspace adds '\b' and Return adds '\n'.
    static const std::string& inputString();

    // With multi-touch off only the first finger down is reported (Application setting).
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

constexpr int kMouseButtonCount = 5;
constexpr int kMaxTouches = 10;

// The engine module that takes the snapshot. The app installs it once after creating the engine
// (EventSystem::Install does it too); queueing input into an engine without one installs it.
class InputModule : public EngineModule {
public:
    ModuleSlot slot() const override { return ModuleSlot::Input; }
    static InputModule& Install(Engine& engine);
    // The module of the running engine, or null.
    static InputModule* current();

    InputModule();
    ~InputModule() override;
    InputModule(const InputModule&) = delete;
    InputModule& operator=(const InputModule&) = delete;

    void OnFrameStart() override { EnsureSnapshot(); }
    // Takes this frame's snapshot unless it has been taken already (whichever module runs first
    // at the start of a frame may ask for it).
    void EnsureSnapshot();

    struct State {
        std::array<bool, kMouseButtonCount> mouseHeld{}, mouseDown{}, mouseUp{};
        Vec2 mousePosition{0, 0};
        std::array<bool, kKeyCodeCount> keyHeld{}, keyDown{}, keyUp{};
        std::array<Touch, kMaxTouches> touches{};
        int touchCount = 0;
        std::string inputString;
    };
    // The whole snapshot, whatever is captured (what an overlay above the game reads).
    const State& state() const { return state_; }
    // What the game reads through Input: the snapshot, less what an overlay has captured.
    const State& gameState() const { return captured_.pointer || captured_.keyboard ? masked_ : state_; }

    // Something drawn above the game (the debug console) that can take the pointer or the keys.
    // Asked right after every snapshot; while it answers pointer = true the game (and the event
    // system) sees no touch and no mouse button, and with keyboard = true no key and no typing.
    struct Capture {
        bool pointer = false, keyboard = false;
    };
    using CaptureHook = std::function<Capture(const State&)>;
    void SetCaptureHook(CaptureHook hook) { captureHook_ = std::move(hook); }
    const Capture& captured() const { return captured_; }

private:
    struct TouchSource {
        std::int64_t rawId = 0;
        bool fromMouse = false;
    };
    void TakeSnapshot();
    void BeginFrame();
    bool Apply(const struct RawInputEvent& e);
    bool ApplyMouseButton(int button, bool down, Vec2 at);
    void ApplyMouseMove(Vec2 at);
    bool ApplyKey(int code, bool down, bool repeat);
    bool ApplyTouch(std::int64_t rawId, int action, Vec2 at);
    bool ApplyCancelAll();
    int FindTouch(std::int64_t rawId, bool fromMouse) const;
    bool AnyRealTouch() const;
    void AddTouch(std::int64_t rawId, bool fromMouse, Vec2 at);
    void MoveTouch(int slot, Vec2 at);
    void EndTouch(int slot, TouchPhase phase, Vec2 at);
    void TypeControl(int code);

    void ApplyCapture();

    State state_;
    State masked_;  // state_ less what is captured, made only while something is
    CaptureHook captureHook_;
    Capture captured_;
    std::array<TouchSource, kMaxTouches> sources_{};
    bool mouseFromTouch_ = false;       // mouse button 0 is being driven by a finger
    std::int64_t mouseTouchRawId_ = 0;  // ...this one
    std::int64_t lastFrame_ = -1;
};

}  // namespace engine
