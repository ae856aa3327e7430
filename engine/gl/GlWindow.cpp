/*
 * Opens an SDL window with an OpenGL context and hands both out as one owned object. Open starts
 * SDL's video, makes the window and then calls RestoreContext, which is also the way back after
 * LoseContext. The profile and swap interval are kept in the object, so a later context is asked
 * for with the same settings as the first. Swap and the context calls belong on the thread where
 * the context is current.
 */
#include "engine/gl/GlWindow.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/gl/GlApi.h"

namespace engine::gl {
namespace {

// SDL reads these when a context is made; other windows may have changed them since.
void SetContextAttributes(bool gles) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& options, std::string& error) {
    // The driver is picked when video starts, so this must come first; overwriting it keeps a
    // stray SDL_VIDEODRIVER=x11 in the environment from breaking a headless run.
    if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A failed start returns before a GlWindow exists, so the destructor's SDL_QuitSubSystem is
    // only ever paired with a start that worked.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->offscreen_ = options.offscreen;
    w->gles_ = options.gles;
    // SDL chooses the window's pixel format from these, so they have to be set before
    // SDL_CreateWindow as well as before the context.
    SetContextAttributes(options.gles);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable && !options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->swapInterval_ = options.swapInterval;
    if (!w->RestoreContext(error)) return nullptr;

    // glGetString needs the current context RestoreContext has just made; a null answer becomes
    // "?" because std::string cannot be built from null.
    auto str = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    w->description_ = str(GL_VERSION) + " on " + str(GL_RENDERER);
    return w;
}

void GlWindow::LoseContext() {
    if (!context_) return;
    // Unbound first, so that the context is not current when it is deleted.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
}

bool GlWindow::RestoreContext(std::string& error) {
    // Calling this with a live context changes nothing and counts as success.
    if (context_) return true;
    SetContextAttributes(gles_);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("could not create an OpenGL ") + (gles_ ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(swapInterval_);
    return true;
}

GlWindow::~GlWindow() {
    // The context goes before the window it was made for, and video stops last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
void GlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }
void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine::gl
