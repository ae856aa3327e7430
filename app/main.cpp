// destiny: runs the game. Headless runs use a fixed frame time so that every run with the same
// flags and seed plays out the same; with --screenshot they also render, offscreen.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "app/FrameLoop.h"
#include "app/Keys.h"
#include "app/Options.h"
#include "app/Panels.h"
#include "app/Platform.h"
#include "app/Recording.h"
#include "app/Autoplay.h"
#include "app/PageState.h"
#include "app/Report.h"
#include "app/Screenshots.h"
#include "app/Taps.h"
#include "content/Content.h"
#include "content/scenes/RenderTestScene.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Screen.h"
#include "engine/gl/GlRenderer.h"
#include "engine/haptics/sdl/SdlHaptics.h"
#include "content/ContentCheck.h"
#include "game/frame/DebugConsole.h"
#include "game/frame/EngineModules.h"
#include "game/player/GameDataModel.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

bool ShouldStop(const app::Options& o, engine::Engine& e, const app::ScreenshotPlan& shots, const app::ReplayPlan* replay) {
    if (interrupted || e.quitRequested()) return true;
    if (replay && replay->Over(e.clock().frameCount)) return true;
    if (o.frames && e.clock().frameCount >= *o.frames) return true;
    if (o.seconds && e.clock().unscaledTime + 1e-9 >= *o.seconds) return true;
    // A headless run that is only there for its pictures ends once it has them.
    // (A replay's end is the recording's.)
    if (!replay && o.headless && !o.frames && !o.seconds && !shots.empty() && shots.allTaken()) return true;
    return false;
}

// A data folder that cannot be one would lose every save of the run, and a content root that is
// not there starts a game with nothing in it; both are said before anything starts.
std::string UnusableFolder(const app::Options& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!o.resourcesDir.empty() && !fs::is_directory(o.resourcesDir, ec))
        return "--resources " + o.resourcesDir + " is not a folder";
    if (o.checkContent) return {};  // saves nothing
    // The folder, or the nearest of its parents that is there, must be a folder to save in.
    for (fs::path at = fs::absolute(o.dataDir, ec); !at.empty(); at = at.parent_path()) {
        if (fs::is_directory(at, ec)) return {};
        if (fs::exists(fs::symlink_status(at, ec)))
            return "the data folder " + o.dataDir + " cannot be made: " + at.string() + " is a file, not a folder";
        if (at == at.parent_path()) break;
    }
    return {};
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
    if (std::string problem = UnusableFolder(*options); !problem.empty()) {
        std::fprintf(stderr, "destiny: %s\n", problem.c_str());
        return 2;
    }
    // A replay runs with what the recorded run was started with.
    std::optional<app::ReplayPlan> replay;
    if (!options->replayPath.empty()) {
        replay = app::PrepareReplay(*options, error);
        if (!replay) {
            std::fprintf(stderr, "destiny: --replay: %s\n", error.c_str());
            return 2;
        }
    }
    // What the recorded run starts from, taken before the game reads (or writes) any of it.
    std::vector<std::pair<std::string, std::string>> startData;
    if (!options->recordPath.empty()) startData = app::ReadDataFolder(options->dataDir);
    const app::Options& o = *options;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // A headless run draws nothing unless it is asked for pictures; then it draws offscreen.
    bool rendering = !o.headless || !o.screenshots.empty();
    std::unique_ptr<app::Platform> platform;
    if (rendering) {
        // One line says why there is no window, rather than a screen of driver messages.
        if (!o.headless) error = app::Platform::MissingDisplay();
        if (error.empty()) platform = app::Platform::Open(o, error);
        if (!platform) {
            if (o.headless)
                std::fprintf(stderr, "destiny: cannot render offscreen: %s\n", error.c_str());
            else
                std::fprintf(stderr, "destiny: %s; add --headless to run without a window\n", error.c_str());
            return 1;
        }
    } else if (o.sizeGiven) {
        engine::gl::Viewport v = engine::gl::PortraitViewport(o.width, o.height);
        engine::Screen::SetResolution(v.width, v.height);
    }

    app::RunReport report;
    app::ScreenshotPlan shots(o.screenshots, o.seconds.has_value() || o.frames.has_value() || replay.has_value());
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
        game::QZAdsManager::isEditor = o.dev;
        engine::Engine engine(config);
        game::InstallEngineModules(engine);
        if (!o.headless) {
            // Sound and rumble on a real desktop; headless runs keep the silent and logging ones.
            engine::InstallSdlAudio(engine);
            engine::InstallSdlHaptics();
        }
        content::RegisterContent(engine);
        content::RegisterRenderTestScene(engine);
        if (platform) {
            // The renderer cannot start without its shaders and font (a damaged font among them):
            // one line saying why, as for a missing display.
            try {
                platform->Install(engine);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "destiny: cannot render: %s\n", e.what());
                engine.Shutdown();
                return 1;
            }
        }
        // The development build's console (after the platform: it sizes its text to the screen).
        if (o.dev) game::DebugConsole::Install(engine);
        if (o.checkContent) {
            auto faults = content::CheckContent(engine);
            for (auto& fault : faults) std::fprintf(stderr, "content: %s\n", fault.c_str());
            std::fprintf(stderr, "content check: %zu fault(s)\n", faults.size());
            engine.Shutdown();
            return faults.empty() ? 0 : 1;
        }
        // As the debug panel does: the chosen level becomes the current one.
        if (o.level) game::GameDataModel::SetSceneIndex(*o.level);
        std::string first = o.scene.empty() ? content::kFirstScene : o.scene;
        if (!engine.HasScene(first)) {
            std::fprintf(stderr, "destiny: no scene named '%s'\n", first.c_str());
            return 2;
        }
        // A scene opened by name has no start-up scene before it to make the sound manager its
        // buttons click through (the build scenes make the ads manager themselves).
        if (!o.scene.empty()) content::EnsureSoundServices();
        engine.LoadScene(first);

        app::TapPlan taps(o.taps);
        app::DragPlan drags(o.drags);
        app::KeyPlan keys(o.keys);
        app::PanelPlan panels(o.panels);
        std::optional<app::AutoPlayer> bot;
        if (o.autoplay) bot.emplace(*o.autoplay, o.seed);
        app::InputRecorder recorder;
        if (!o.recordPath.empty()) {
            app::RecordingHeader header{o.seed, engine::Screen::width(), engine::Screen::height(), o.fixedDt, o.playFlags,
                                        std::move(startData)};
            if (!recorder.Open(o.recordPath, header, error)) {
                std::fprintf(stderr, "destiny: --record: %s\n", error.c_str());
                engine.Shutdown();
                return 2;
            }
        }
        app::ContextLossPlan contextLoss(o.contextLoss);
        if (o.contextLoss && !platform) {
            std::fprintf(stderr, "destiny: --lose-context needs something drawn: a window, or --screenshot\n");
            engine.Shutdown();
            return 2;
        }
        auto frameStart = std::chrono::steady_clock::now();
        auto frame = [&]() -> bool {
            if (ShouldStop(o, engine, shots, replay ? &*replay : nullptr)) return false;
            if (platform && contextLoss.Due(engine.clock().unscaledTime)) platform->LoseContext();
            auto& queue = engine::InputBackend::Get().pending();
            const size_t queuedBefore = queue.size();
            if (platform && !platform->PumpEvents(engine)) return false;  // the window was closed
            if (platform && platform->contextLost()) {
                // Nothing to draw on: the game waits as it is (no game frame, no input taken)
                // until the context is back.
                queue.resize(queuedBefore);
                auto now = std::chrono::steady_clock::now();
                double waited = o.headless ? o.fixedDt : std::chrono::duration<double>(now - frameStart).count();
                frameStart = now;
                if (contextLoss.Over(waited)) platform->RestoreContext();
                if (platform->contextLost()) return true;
            }
            if (replay) queue.resize(queuedBefore);  // a replay's input is the recording's alone
            auto t0 = std::chrono::steady_clock::now();
            double dt = o.headless ? o.fixedDt : std::chrono::duration<double>(t0 - frameStart).count();
            if (!o.headless && engine.clock().frameCount == 0) dt = o.fixedDt;
            dt = std::clamp(dt, app::kShortestFrameSeconds, app::kLongestFrameSeconds);
            frameStart = t0;
            // The recorded frame time, whatever this run's own would be.
            if (replay) dt = replay->BeforeTick(engine.clock().frameCount, !platform);
            taps.BeforeFrame(engine.clock().unscaledTime);
            drags.BeforeFrame(engine.clock().unscaledTime);
            keys.BeforeFrame(engine.clock().unscaledTime);
            panels.BeforeFrame(engine.clock().unscaledTime, engine);
            if (bot) bot->BeforeFrame(engine.clock().unscaledTime, dt);
            recorder.BeforeTick(engine.clock().frameCount, dt, engine::Screen::width(), engine::Screen::height());
            engine.Tick(dt);
            report.CapturePlayerOnce();
            report.TrackLevels(engine);
            auto t1 = std::chrono::steady_clock::now();
            report.AddFrameTime(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (platform) {
                const auto& s = platform->renderer()->stats();
                report.AddRenderStats(s.drawCalls, s.triangles);
                shots.AfterFrame(engine.clock().unscaledTime, ShouldStop(o, engine, shots, replay ? &*replay : nullptr),
                                 *platform->renderer());
                platform->Present();
            }
            return true;
        };
        auto finish = [&]() -> int {
            int result = 0;
            if (!shots.Finish()) result = 1;
            recorder.Finish(engine.clock().frameCount);
            if (replay && !replay->recording().problem.empty()) result = 1;  // the run was not replayed whole
            // The report describes the running game, so it is taken before the objects go.
            double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            if (!o.reportPath.empty() && !report.Write(o.reportPath, engine, wall)) result = 1;
            engine.Shutdown();
            return result;
        };
        app::SharePageState(report, engine);  // the web page's view for its browser test
        status = app::RunFrameLoop(frame, finish, !o.headless);
    }
    return status;
}
