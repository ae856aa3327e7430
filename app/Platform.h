#pragma once
// The desktop around the game: the SDL window (or offscreen surface) with its GL renderer, the
// portrait viewport (9:16 to 9:21, bars around anything else), the mouse, touches and keys turned into engine input, and the screen settings
// the game asks for.
#include <memory>
#include <string>

#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlWindow.h"

namespace engine { class Engine; }

namespace app {

struct Options;

class Platform {
public:
    // Opens the window, or the offscreen surface for a headless run that takes screenshots.
    // Null, with the reason, when there is no display or no GL to be had.
    static std::unique_ptr<Platform> Open(const Options& options, std::string& error);
    // Why a window cannot open here, before anything is started (so the video and sound
    // drivers print nothing of their own), or empty when a display may be there.
    static std::string MissingDisplay();
    ~Platform();

    // Adds the renderer to the engine (last, after every other module) and sizes everything.
    void Install(engine::Engine& engine);
    // Feeds what happened since the last frame into the engine. False once the window closes.
    bool PumpEvents(engine::Engine& engine);
    void Present();

    // The GL context went (the page's webglcontextlost, or --lose-context on the desktop) and
    // came back. While it is away the renderer holds no GL object and the app runs no game
    // frames, so the run waits as it was; a restore builds the renderer's GPU state again. In
    // a browser the page's own events call these; the desktop also drops and remakes the
    // window's context. A context that cannot be restored is logged and stays lost.
    void LoseContext();
    void RestoreContext();
    bool contextLost() const { return renderer_ && renderer_->contextLost(); }
    engine::gl::GlRenderer* renderer() const { return renderer_; }
    const engine::gl::GlWindow& window() const { return *window_; }

private:
    Platform() = default;
    void Resize();
    // Window coordinates to the game viewport's top-left pixels (what InputBackend takes).
    void ToGame(float windowX, float windowY, float& x, float& y) const;
    void ApplySleepSetting();

    std::unique_ptr<engine::gl::GlWindow> window_;
    engine::gl::GlRenderer* renderer_ = nullptr;
    engine::gl::Viewport viewport_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    float pixelsPerPoint_ = 1;
    int sleepApplied_ = 0;  // SleepTimeout as last handed to SDL; 0 before the first frame
    bool textInput_ = false;
    bool minimized_ = false;
};

}  // namespace app
