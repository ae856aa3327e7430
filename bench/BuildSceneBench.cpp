// What the two build scenes cost: building one (the place with every part, the surroundings,
// the camera rig and the panels it opens) and one frame of it with every part built and shown,
// its motions and particles running and a drag moving the camera. The meshes are shared by
// process, so the build timed here is a later visit's; the first visit also makes them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchOptions.h"
#include "support/probe/AllocationProbe.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "game/build/BuildDataModel.h"
#include "game/build/BuildScenePanel.h"
#include "game/frame/AppState.h"
#include "game/frame/EngineModules.h"
#include "game/frame/ModelManager.h"
#include "game/player/GameDataModel.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A fresh engine with the game's content, everything built in both places, both places seen.
std::unique_ptr<engine::Engine> StartGame() {
    game::ResetAppState();
    engine::Log::SetConsoleMinLevel(engine::LogLevel::Error);
    engine::EngineConfig config;
    config.resourcesDir = DESTINY_RESOURCES_DIR;
    auto eng = std::make_unique<engine::Engine>(config);
    engine::Screen::SetResolution(1080, 1920);
    game::InstallEngineModules(*eng);
    content::RegisterContent(*eng);
    auto* build = game::ModelManager::GetModel<game::BuildDataModel>();
    for (auto* place : {&build->buildSceneData.heavenUpgrades, &build->buildSceneData.hellUpgrades})
        for (auto& [key, items] : *place)
            for (auto& item : items) item.isUnlock = true;
    game::BuildDataModel::SetIsA_Look(true);
    game::BuildDataModel::SetIsD_Look(true);
    engine::PlayerPrefs::SetInt(game::BuildScenePanel::kXSYDIndexKey, 5);
    game::GameDataModel::SetLevelNnmber(20);
    return eng;
}

void BM_BuildSceneLoad(benchmark::State& state, const char* scene) {
    auto eng = StartGame();
    eng->LoadScene(scene);  // the first visit makes the shared meshes
    eng->Tick(kFrame);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        eng->LoadScene(scene);
        eng->Tick(kFrame);  // the load happens at the end of the frame
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["objects"] = static_cast<double>(eng->objects().size());
    state.counters["loads"] = static_cast<double>(eng->sceneHistory().size());
    eng.reset();
    game::ResetAppState();
}

void BM_BuildSceneFrame(benchmark::State& state, const char* scene) {
    auto eng = StartGame();
    eng->LoadScene(scene);
    engine::InputInjector::Press(500, 1300);
    float x = 500;
    auto frame = [&] {
        x = x > 900 ? 200 : x + 2;
        engine::InputInjector::MoveTo(x, 1300);
        eng->Tick(kFrame);
    };
    for (int i = 0; i < 400; ++i) frame();  // past every start-up step of the app
    const long before = probe::ThreadAllocations();
    std::size_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const double perFrame = static_cast<double>(probe::ThreadAllocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["allocs_per_frame"] = perFrame;
    bench::FlagSteadyAllocations("BM_BuildSceneFrame", perFrame);
    engine::InputInjector::Release();
    eng.reset();
    game::ResetAppState();
}

BENCHMARK_CAPTURE(BM_BuildSceneLoad, Heaven, "Heaven Game Scene")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSceneLoad, Hell, "Hell Game Scene")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSceneFrame, Heaven, "Heaven Game Scene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildSceneFrame, Hell, "Hell Game Scene")->Unit(benchmark::kMicrosecond);

}  // namespace
