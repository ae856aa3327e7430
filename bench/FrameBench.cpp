// What a steady level frame costs: "Player Game Scene" built from a shipped level file and
// left waiting for the first touch (the runner idles, the panels are up, the cameras settle),
// one headless Tick at a time, the renderer left out. A frame that allocates is flagged: the
// binary reports it and exits non-zero, so the ctest smoke pass fails too.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchOptions.h"
#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/frame/AppState.h"
#include "game/frame/EngineModules.h"
#include "game/level/AllGameSceneData.h"
#include "game/player/GameDataModel.h"
#include "support/probe/AllocationProbe.h"

namespace {

void BM_LevelFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    game::ResetAppState();
    {
        engine::EngineConfig config;
        config.resourcesDir = DESTINY_RESOURCES_DIR;
        engine::Engine eng(config);
        game::InstallEngineModules(eng);
        content::RegisterContent(eng);
        game::GameDataModel::SetSceneIndex(static_cast<int>(state.range(0)));
        eng.LoadScene("Player Game Scene");
        for (int i = 0; i < 120; ++i) eng.Tick(1.0 / 60);  // loaded, panels in, caches warm
        if (!engine::GameObject::Find("Player")) state.SkipWithError("the level scene has no player");
        const long before = probe::ThreadAllocations();
        for (auto _ : state) eng.Tick(1.0 / 60);
        const double perFrame = static_cast<double>(probe::ThreadAllocations() - before) /
                                static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["allocs_per_frame"] = perFrame;
        state.counters["objects"] = static_cast<double>(eng.objects().size());
        state.counters["components"] = static_cast<double>(eng.componentCount());
        bench::FlagSteadyAllocations("BM_LevelFrame", perFrame);
    }
    game::AllGameSceneData::Clear();
    game::ResetAppState();
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
