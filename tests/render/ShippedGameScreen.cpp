/*
 * Brings the real game up inside a test process and takes it down again. Opening goes from
 * process-wide state and an empty data folder to the GL window, then the engine with its modules
 * and content, and last the renderer. Closing takes the engine down before the window, because the
 * renderer is one of the engine's modules and its GL calls need the context.
 */
#include "render/ShippedGameScreen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "content/Content.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "game/frame/AppState.h"
#include "game/frame/EngineModules.h"
#include "game/services/PublisherSdk.h"

namespace render_test {

void ShippedGameScreen::OpenGame(const std::string& tag, int width, int height, bool gles) {
    engine::Log::SetConsoleMinLevel(engine::LogLevel::Error);
    game::ResetAppState();
    dataDir_ = (std::filesystem::temp_directory_path() / ("destiny-" + tag + "-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    log_ = std::make_unique<engine::LogCapture>();
    engine::gl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.gles = gles;
    std::string error;
    window_ = engine::gl::GlWindow::Open(options, error);
    // ASSERT_TRUE leaves only this function, so after a failed open engine_ and renderer_ stay
    // null and CloseGame has to cope with that.
    ASSERT_TRUE(window_) << "no offscreen GL context: " << error;
    engine::Screen::SetResolution(width, height);
    game::Services::ConfigureDesktop({});
    engine::EngineConfig config;
    config.dataDir = dataDir_;
    config.resourcesDir = DESTINY_RESOURCES_DIR;
    engine_ = std::make_unique<engine::Engine>(config);
    game::InstallEngineModules(*engine_);
    content::RegisterContent(*engine_);
    renderer_ = &engine_->AddModule<engine::gl::GlRenderer>();
    renderer_->SetTarget(width, height, {0, 0, width, height});
}

void ShippedGameScreen::CloseGame() {
    engine::InputBackend::Get().Clear();
    if (engine_) engine_->Shutdown();
    engine_.reset();
    renderer_ = nullptr;
    window_.reset();
    game::ResetAppState();
    if (log_) {
        // Checked after the engine is gone, so errors logged during shutdown count too.
        EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
    }
    log_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    engine::Screen::SetResolution(1080, 1920);
}

}  // namespace render_test
