// What one frame of a run costs: the whole frame's logic (everything Engine::Tick does; there
// is no renderer here) while the runner runs down the first level's road, and how many heap
// allocations a steady frame makes: one in which the runner only runs, meets nothing (its
// fraction, its movement state and the scene's objects stay as they were) and nothing met
// before is still playing out. The app, the level and the first touch are set up outside the
// timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchOptions.h"
#include "support/probe/AllocationProbe.h"
#include "content/Content.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "game/frame/AppState.h"
#include "game/frame/EngineModules.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The app on the level scene of `level` with the run started: the runner has taken its first
// steps and the camera has left the start shot.
class RunningLevel {
public:
    explicit RunningLevel(int level) {
        engine::Log::SetConsoleMinLevel(engine::LogLevel::Error);
        game::ResetAppState();
        engine::EngineConfig config;
        config.resourcesDir = DESTINY_RESOURCES_DIR;
        engine_ = std::make_unique<engine::Engine>(config);
        game::InstallEngineModules(*engine_);
        content::RegisterContent(*engine_);
        engine::Screen::SetResolution(540, 960);
        game::GameDataModel::SetSceneIndex(level);
        engine_->LoadScene("Player Game Scene");
        Frames(10);
        engine::InputInjector::Press(270, 240);
        Frames(2);
        engine::InputInjector::Release(270, 240);
        Frames(60);  // the blend to the run shot, the first pools of particles filled
        if (auto* player = engine::GameObject::Find("Player")) runner_ = player->GetComponent<game::PlayerController>();
    }
    ~RunningLevel() {
        engine_.reset();
        game::ResetAppState();
    }
    RunningLevel(const RunningLevel&) = delete;
    RunningLevel& operator=(const RunningLevel&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Tick(kFrame);
    }
    const game::PlayerController* runner() const { return runner_; }
    // What a meeting on the road changes: the fraction, the movement state, the objects.
    struct Mark {
        int fraction = 0;
        game::PlayerMoveState state = game::PlayerMoveState::等待;
        std::size_t objects = 0;
        bool operator==(const Mark&) const = default;
    };
    Mark mark() const {
        return {runner_ && runner_->playerModel ? runner_->playerModel->GetFraction() : -1,
                runner_ ? runner_->playerMoveState : game::PlayerMoveState::等待, engine_->objects().size()};
    }

private:
    std::unique_ptr<engine::Engine> engine_;
    game::PlayerController* runner_ = nullptr;
};

// The first level's road from the start, its first wings and its first door. Each iteration
// is one frame; the level starts over before it could run out of road.
void BM_RunFrame(benchmark::State& state) {
    constexpr int kFramesPerRun = 240;  // four seconds of running, up to the first door
    auto level = std::make_unique<RunningLevel>(0);
    constexpr int kQuiet = 60;  // frames after a meeting before a frame counts as steady (its tweens are over)
    int frames = 0, sinceMeeting = 0;
    std::size_t steadyAllocations = 0;
    std::int64_t steadyFrames = 0;
    for (auto _ : state) {
        if (frames == kFramesPerRun) {
            state.PauseTiming();
            level.reset();  // one engine at a time
            level = std::make_unique<RunningLevel>(0);
            frames = 0;
            sinceMeeting = 0;
            state.ResumeTiming();
        }
        const RunningLevel::Mark before = level->mark();
        const long allocations = probe::ThreadAllocations();
        level->Frames(1);
        const long made = probe::ThreadAllocations() - allocations;
        if (level->mark() == before) {
            if (++sinceMeeting > kQuiet) {
                steadyAllocations += made;
                ++steadyFrames;
            }
        } else {
            sinceMeeting = 0;
        }
        ++frames;
    }
    if (!level->runner() || level->runner()->playerMoveState != game::PlayerMoveState::正常路面移动)
        state.SkipWithError("the runner is not running");
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["steady_allocs"] = static_cast<double>(steadyAllocations);
    if (steadyFrames > 0)
        bench::FlagSteadyAllocations("BM_RunFrame", static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames));
    else if (state.iterations() >= kFramesPerRun)
        bench::FlagNoSteadyFrames("BM_RunFrame");
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
