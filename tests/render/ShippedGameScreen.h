#pragma once
// The shipped game in-process on an offscreen GL context, drawn by the real renderer: the look
// and context tests play it as the app does and read its pictures back. Mixed into a gtest
// fixture, which opens it in SetUp (or again at another size) and closes it in TearDown.
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlWindow.h"
#include "engine/runtime/Engine.h"

namespace render_test {

class ShippedGameScreen {
protected:
    // A fresh context of `width` × `height` (GLES 3.0 when `gles`), a private data folder named
    // after `tag`, the engine with the game's modules and content, and the renderer drawing to
    // the whole window.
    void OpenGame(const std::string& tag, int width, int height, bool gles = false);
    // Shuts the game down and fails the test on any error it logged.
    void CloseGame();

    std::string dataDir_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::gl::GlWindow> window_;
    std::unique_ptr<engine::Engine> engine_;
    engine::gl::GlRenderer* renderer_ = nullptr;
};

}  // namespace render_test
