// destiny: runs the game. Headless runs use a fixed frame time so that every run with the same
// flags and seed plays out the same.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/Options.h"
#include "app/Report.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "game/frame/EngineModules.h"
#include "game/services/PublisherSdk.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

bool ShouldStop(const app::Options& o, engine::Engine& e) {
    if (interrupted || e.quitRequested()) return true;
    if (o.frames && e.clock().frameCount >= *o.frames) return true;
    if (o.seconds && e.clock().unscaledTime + 1e-9 >= *o.seconds) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "destiny: %s\n", error.c_str());
        std::fputs(app::UsageText(), stderr);
        return error.empty() ? 0 : 2;
    }
    const app::Options& o = *options;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    app::RunReport report;
    engine::EngineConfig config;
    config.dataDir = o.dataDir;
    config.resourcesDir = o.resourcesDir.empty() ? DESTINY_RESOURCES_DIR : o.resourcesDir;
    config.seed = o.seed;
    auto wallStart = std::chrono::steady_clock::now();
    int status = 0;
    {
        game::DesktopSdkSettings sdk;
        sdk.channel = o.channel;
        game::Services::ConfigureDesktop(sdk);
        engine::Engine engine(config);
        game::InstallEngineModules(engine);
        content::RegisterContent(engine);
        std::string first = o.scene.empty() ? content::kFirstScene : o.scene;
        if (!engine.HasScene(first)) {
            std::fprintf(stderr, "destiny: no scene named '%s'\n", first.c_str());
            return 2;
        }
        engine.LoadScene(first);
        if (!o.headless) engine::Log::Info("no window yet: the game runs paced at 60 fps without a display");

        auto frameStart = std::chrono::steady_clock::now();
        while (!ShouldStop(o, engine)) {
            auto t0 = std::chrono::steady_clock::now();
            double dt = o.headless ? o.fixedDt : std::chrono::duration<double>(t0 - frameStart).count();
            if (!o.headless && engine.clock().frameCount == 0) dt = o.fixedDt;
            frameStart = t0;
            engine.Tick(dt);
            auto t1 = std::chrono::steady_clock::now();
            report.AddFrameTime(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (!o.headless) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        }
        // The report describes the running game, so it is taken before the objects go.
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (!o.reportPath.empty() && !report.Write(o.reportPath, engine, wall)) status = 1;
        engine.Shutdown();
    }
    return status;
}
