#include "app/Platform.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <exception>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "app/Options.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"

namespace app {
namespace {

engine::KeyCode MapKey(SDL_Keycode k) {
    using engine::KeyCode;
    // Keys that type a character share its code with ours (see KeyCode.h).
    if (k > 0 && k < 128) return static_cast<KeyCode>(k);
    switch (k) {
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back button
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LGUI: return KeyCode::LeftCommand;
        case SDLK_RGUI: return KeyCode::RightCommand;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_MENU: return KeyCode::Menu;
        default: break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

#ifdef __EMSCRIPTEN__
// The page's canvas, where SDL made the WebGL context (app/web/index.html).
constexpr const char* kCanvas = "#canvas";

EM_BOOL OnWebGlContextLost(int, const void*, void* platform) {
    static_cast<Platform*>(platform)->LoseContext();
    return EM_TRUE;  // prevents the default, which is to never give the context back
}

EM_BOOL OnWebGlContextRestored(int, const void*, void* platform) {
    static_cast<Platform*>(platform)->RestoreContext();
    return EM_TRUE;
}
#endif

int MapButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

#if defined(__linux__) && !defined(__ANDROID__)
bool EnvSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}
#endif

}  // namespace

std::string Platform::MissingDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    // A driver named by hand is the user's choice; otherwise a Linux desktop window needs an X
    // or a Wayland display, and without one SDL would fall back to an invisible window.
    if (EnvSet("SDL_VIDEODRIVER")) return {};
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
#endif
    return {};
}

std::unique_ptr<Platform> Platform::Open(const Options& o, std::string& error) {
    engine::gl::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.offscreen = o.headless;
    w.resizable = true;
    w.swapInterval = 0;  // we pace the frames ourselves (and honour the game's target rate)
#ifdef __EMSCRIPTEN__
    w.gles = true;       // a browser offers WebGL 2, which is GLES 3.0
    w.swapInterval = 1;  // the page's frames follow the display (requestAnimationFrame)
#endif
#if defined(__linux__) && !defined(__ANDROID__)
    // Only the desktop drivers whose display is named: a display that does not answer is then
    // one clear failure, not a fall back to a window nobody can see (or to drivers that print
    // their own complaints).
    if (!o.headless && !EnvSet("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER,
                    !EnvSet("DISPLAY") ? "wayland" : EnvSet("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
#endif
    auto window = engine::gl::GlWindow::Open(w, error);
    if (!window) return nullptr;
    std::unique_ptr<Platform> p(new Platform());
    p->window_ = std::move(window);
    engine::Log::Info(std::string(o.headless ? "rendering offscreen with " : "rendering with ") + p->window_->description());
    SDL_StopTextInput();  // until a text field asks for the keyboard
    return p;
}

Platform::~Platform() = default;

void Platform::Install(engine::Engine& engine) {
    renderer_ = &engine.AddModule<engine::gl::GlRenderer>();
    Resize();
#ifdef __EMSCRIPTEN__
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, OnWebGlContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, OnWebGlContextRestored);
#endif
}

void Platform::LoseContext() {
    if (!renderer_) return;
    // No finger stays down through a pause the player cannot see.
    engine::InputBackend::Get().QueueCancelAll();
    renderer_->ContextLost();  // it may know already, from the driver
#ifndef __EMSCRIPTEN__
    window_->LoseContext();  // a page's context is the browser's to drop; here we drop it
#endif
}

void Platform::RestoreContext() {
    if (!renderer_ || !renderer_->contextLost()) return;
    std::string error;
#ifndef __EMSCRIPTEN__
    if (!window_->RestoreContext(error)) {
        engine::Log::Error("the GL context cannot be restored: " + error);
        return;
    }
#endif
    try {
        renderer_->ContextRestored();
        Resize();  // the page may have changed size meanwhile
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the renderer cannot start again on the restored GL context: ") + e.what());
    }
}

void Platform::Resize() {
    window_->DrawableSize(drawableWidth_, drawableHeight_);
    int ww = 0, wh = 0;
    window_->WindowSize(ww, wh);
    pixelsPerPoint_ = ww > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(ww) : 1.0f;
    viewport_ = engine::gl::PortraitViewport(drawableWidth_, drawableHeight_);
    engine::Screen::SetResolution(viewport_.width, viewport_.height);
    if (renderer_) renderer_->SetTarget(drawableWidth_, drawableHeight_, viewport_);
}

void Platform::ToGame(float windowX, float windowY, float& x, float& y) const {
    int top = drawableHeight_ - (viewport_.y + viewport_.height);  // the viewport's top edge, y down
    x = windowX * pixelsPerPoint_ - static_cast<float>(viewport_.x);
    y = windowY * pixelsPerPoint_ - static_cast<float>(top);
}

void Platform::ApplySleepSetting() {
    int want = static_cast<int>(engine::Screen::sleepTimeout());
    if (want == sleepApplied_) return;
    if (engine::Screen::sleepTimeout() == engine::SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    sleepApplied_ = want;
}

bool Platform::PumpEvents(engine::Engine& engine) {
    auto& input = engine::InputBackend::Get();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: Resize(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: input.QueueCancelAll(); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!minimized_) engine.SendApplicationPause(true);
                        minimized_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (minimized_) engine.SendApplicationPause(false);
                        minimized_ = false;
                        break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                input.QueueCancelAll();
                engine.SendApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND: engine.SendApplicationPause(false); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // Input already has the finger
                int button = MapButton(e.button.button);
                if (button < 0) break;
                float x, y;
                ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
                input.QueueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, x, y);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                float x, y;
                ToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
                input.QueueMouseMove(x, y);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 0, wh = 0;
                window_->WindowSize(ww, wh);
                float x, y;
                ToGame(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), x, y);
                auto action = e.type == SDL_FINGERDOWN ? engine::TouchAction::Down
                              : e.type == SDL_FINGERUP ? engine::TouchAction::Up
                                                       : engine::TouchAction::Move;
                input.QueueTouch(static_cast<std::int64_t>(e.tfinger.fingerId), action, x, y);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                engine::KeyCode key = MapKey(e.key.keysym.sym);
                if (key != engine::KeyCode::None)
                    input.QueueKey(key, e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            }
            case SDL_TEXTINPUT:
                if (textInput_) input.QueueText(e.text.text);
                break;
            default: break;
        }
    }
    if (input.textInputWanted() != textInput_) {
        textInput_ = input.textInputWanted();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    ApplySleepSetting();
    return open;
}

void Platform::Present() { window_->Swap(); }

}  // namespace app
