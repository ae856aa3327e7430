/*
 * Gives each test an engine, reset process state and a data folder of its own. SetUp starts a
 * plain engine; a test that needs the shipped content replaces it, keeping the same folder and log
 * capture. TearDown destroys the engine before it clears the state, log and folder that the engine
 * worked with.
 */
#include "support/EngineFixture.h"

#include <atomic>
#include <unistd.h>

#include "content/Content.h"
#include "game/frame/AppState.h"
#include "game/frame/EngineModules.h"

namespace testing_support {

std::string MakeTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    // The process id keeps parallel runs apart and the counter keeps calls within one process
    // apart.
    auto dir = std::filesystem::temp_directory_path() /
               ("destiny-test-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

engine::EngineConfig EngineTest::Config() {
    engine::EngineConfig c;
    c.dataDir = dataDir_;
    return c;
}

void EngineTest::SetUp() {
    engine::Log::SetConsoleMinLevel(engine::LogLevel::Error);
    game::ResetAppState();
    dataDir_ = MakeTempDir("engine");
    log_ = std::make_unique<engine::LogCapture>();
    StartEngine(Config());
}

void EngineTest::StartEngine(engine::EngineConfig config) {
    // Without this reset the new engine would be built while the old one is still alive.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::move(config));
}

void EngineTest::StartWithShippedResources() {
    auto config = Config();
    config.resourcesDir = DESTINY_RESOURCES_DIR;
    StartEngine(std::move(config));
}

void EngineTest::StartShippedGame() {
    StartWithShippedResources();
    game::InstallEngineModules(eng());
    content::RegisterContent(eng());
}

void EngineTest::TearDown() {
    engine_.reset();
    game::ResetAppState();
    log_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void EngineTest::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine_->Tick(dt);
}

}  // namespace testing_support
