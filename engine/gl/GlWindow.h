#pragma once
// The SDL window and its GL context: a real window on the desktop, or an offscreen surface
// (SDL's offscreen video driver on EGL, Mesa's llvmpipe) for headless screenshots and the render
// tests. The renderer only needs a current context; this is how the app and the tests get one.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::gl {

struct WindowOptions {
    std::string title = "Destiny Run";
    int width = 540;
    int height = 960;
    // No window on screen: SDL_VIDEODRIVER is set to "offscreen" before SDL's video starts.
    bool offscreen = false;
    bool resizable = true;
    // Ask for GLES 3.0 instead of desktop GL 3.3 core (how the phone runs; the tests try both).
    bool gles = false;
    // 0 off, 1 on. The app paces frames itself, so it turns vsync off.
    int swapInterval = 0;
};

class GlWindow {
public:
    // Opens the window and makes its context current. Returns null and says why in `error`
    // when SDL's video, the window or the context cannot be had.
    static std::unique_ptr<GlWindow> Open(const WindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // Pixels the context draws into (larger than the window size on a high-density display).
    void DrawableSize(int& width, int& height) const;
    // Window coordinates, as mouse events report them.
    void WindowSize(int& width, int& height) const;
    void Swap();

    // What a browser or a phone does to a page or an app: the context goes, with every GL
    // object in it, and later a fresh one comes on the same window. The desktop's way to put
    // the renderer through a lost context (tell the renderer first, see GlRenderer). Restore
    // returns false, saying why in `error`, when no context can be had.
    void LoseContext();
    bool RestoreContext(std::string& error);
    bool hasContext() const { return context_ != nullptr; }

    bool gles() const { return gles_; }
    bool offscreen() const { return offscreen_; }
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe (...)", for the log.
    const std::string& description() const { return description_; }

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool offscreen_ = false;
    int swapInterval_ = 0;
    std::string description_;
};

}  // namespace engine::gl
