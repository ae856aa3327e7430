// What loading a level costs: parsing its file into records, and building those records into
// a scene (every model instantiated, placed and filed under its group). One run of each per
// repetition, timed by hand around the call alone, so that setting up a fresh engine and
// tearing the built level down never count; the reported figure is the median of the runs.
//
// Besides the shipped levels, a level ten times the largest one shows how the build grows with
// the length of a level: the same records repeated further down the road.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/probe/AllocationProbe.h"
#include "BenchOptions.h"
#include "content/Content.h"
#include "engine/core/JsonText.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "game/frame/AppState.h"
#include "game/frame/EngineModules.h"
#include "game/level/AllGameSceneData.h"
#include "game/level/GameSceneDataManager.h"
#include "game/player/GameDataModel.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 21;      // repetitions per level; the median of these is the figure
constexpr int kTimesLarger = 10;
// Between two copies of a level, as much empty road as two straight tiles.
constexpr double kCopyGap = 20;

struct Level {
    std::string name;      // level name, as the loader is given it
    std::string resource;  // "ConfigFolder/<name>", for messages
    std::string text;      // the file as the resource loader holds it
    const Level* original = nullptr;  // for an enlarged level: the level it was made from
};

// Every level lives for the whole run of the binary: the benchmarks hold them by reference.
std::vector<std::unique_ptr<Level>>& Levels() {
    static std::vector<std::unique_ptr<Level>> levels;
    return levels;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

size_t RecordCount(const game::GameSceneData& d) {
    return d.roadDatas.size() + d.wingDatas.size() + d.floorDatas.size() + d.jumpTriggerDatas.size() +
           d.turnTriggerDatas.size() + d.moveCloudDatas.size() + d.upCloudDatas.size() + d.poolDatas.size() +
           d.poolTriggerDatas.size() + d.doorBaseDatas.size() + d.bridgeDatas.size() + d.devilRoleDatas.size() +
           d.columns.size() + d.arcadeGames.size() + d.giftBoxs.size() + d.flagGames.size();
}

// A fresh engine with the game's content and engine modules, as the app starts one.
class World {
public:
    World() {
        game::ResetAppState();
        engine::EngineConfig config;
        config.resourcesDir = DESTINY_RESOURCES_DIR;
        engine_ = std::make_unique<engine::Engine>(config);
        game::InstallEngineModules(*engine_);
        content::RegisterContent(*engine_);
    }
    ~World() {
        engine_.reset();
        game::ResetAppState();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    engine::Engine& engine() { return *engine_; }

private:
    std::unique_ptr<engine::Engine> engine_;
};

// ---- the enlarged level ------------------------------------------------------------------

// True for a placement record (TransformData): a position next to a quaternion. A particle
// shape has a position too, but its rotation is three angles, and it sits in the effect's
// own space, so it stays.
bool IsPlacement(const game::OrderedJson& j) {
    if (!j.is_object()) return false;
    auto position = j.find("position");
    auto rotation = j.find("rotation");
    return position != j.end() && position->is_object() && rotation != j.end() && rotation->is_object() &&
           rotation->contains("w");
}

// Every placement inside `j`, the record's own and those of its parts (pool waters, door
// rewards, turn targets...), all of which are world placements.
template <class F> void ForEachPlacement(game::OrderedJson& j, F&& f) {
    if (IsPlacement(j)) f(j);
    if (j.is_object() || j.is_array())
        for (auto& child : j) ForEachPlacement(child, f);
}

void ShiftZ(game::OrderedJson& record, double dz) {
    ForEachPlacement(record, [dz](game::OrderedJson& placement) {
        auto& z = placement["position"]["z"];
        z = z.get<double>() + dz;
    });
}

// `times` copies of the level one after another along z, each starting where the previous one
// ended plus a gap, so no two copies overlap. Only the last copy's last turn leads to the end,
// the end moves to the last copy and the game-over volume stretches under all of them.
// Written from the parsed records, so every key is present whatever the file left out.
std::string Enlarge(const Level& level, int times) {
    game::OrderedJson source = game::GameSceneData::Parse(level.text, level.resource).ToJson();

    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    for (auto& [key, value] : source.items()) {
        if (key == "floor") continue;  // the volume under the road reaches past both ends
        ForEachPlacement(value, [&](game::OrderedJson& placement) {
            const double z = placement["position"]["z"].get<double>();
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        });
    }
    if (lo > hi) throw std::runtime_error(level.resource + " has nothing placed on the road to repeat");
    const double stride = (hi - lo) + kCopyGap;
    const double last = stride * (times - 1);

    game::OrderedJson out = game::OrderedJson::object();
    for (auto& [key, value] : source.items()) {
        if (!value.is_array()) {
            out[key] = value;
            continue;
        }
        game::OrderedJson list = game::OrderedJson::array();
        for (int copy = 0; copy < times; ++copy)
            for (const auto& record : value) {
                game::OrderedJson shifted = record;
                ShiftZ(shifted, stride * copy);
                if (key == "turnTriggerDatas" && copy + 1 < times) shifted["isEndTurnACorner"] = false;
                list.push_back(std::move(shifted));
            }
        out[key] = std::move(list);
    }
    ShiftZ(out["endGameObject"], last);
    auto& floor = out["floor"];
    floor["position"]["z"] = floor["position"]["z"].get<double>() + last / 2;
    floor["localScale"]["z"] = floor["localScale"]["z"].get<double>() + last;
    return engine::DumpJson(out, 2);
}

// ---- the benchmarks ----------------------------------------------------------------------

// Keeps the library's timers running over the measured call only (and not at all for a run
// that is only there to be compared with), so that its CPU column means the same as ours.
class TimedPart {
public:
    TimedPart(benchmark::State& state, bool timed) : state_(state), timed_(timed) {
        if (timed_) state_.ResumeTiming();
    }
    ~TimedPart() {
        if (timed_ && !state_.error_occurred()) state_.PauseTiming();
    }
    TimedPart(const TimedPart&) = delete;
    TimedPart& operator=(const TimedPart&) = delete;

private:
    benchmark::State& state_;
    bool timed_;
};

// One parse of `level`: text to records, as AllGameSceneData does for a level it has not
// cached yet. Returns the seconds taken.
double ParseOnce(benchmark::State& state, const Level& level, bool timed) {
    const long allocations = probe::ThreadAllocations();
    Clock::time_point start, stop;
    game::GameSceneData data;
    {
        TimedPart part(state, timed);
        start = Clock::now();
        data = game::GameSceneData::Parse(level.text, level.resource);
        stop = Clock::now();
    }
    state.counters["allocs"] = static_cast<double>(probe::ThreadAllocations() - allocations);
    state.counters["records"] = static_cast<double>(RecordCount(data));
    state.counters["bytes"] = static_cast<double>(level.text.size());
    return Seconds(start, stop);
}

// One build of `level`: GameSceneDataManager::Read into a fresh engine, the record already
// cached (as it is from the second load of a level on), every object instantiated and placed.
// Returns the seconds Read took; the engine's set-up and the teardown are not in it.
//
// A collider enabled inside Instantiate joins the collision world at the next fixed step (or
// query), where the loader has placed it by then. `sync_ms` is that join, which the level's
// first fixed step pays.
double BuildOnce(benchmark::State& state, const Level& level, bool timed) {
    World world;
    game::AllGameSceneData::SetData(level.name, game::GameSceneData::Parse(level.text, level.resource));
    game::GameSceneDataManager manager;
    const std::size_t objects = world.engine().objects().size();
    const long allocations = probe::ThreadAllocations();
    Clock::time_point start, stop;
    {
        TimedPart part(state, timed);
        start = Clock::now();
        manager.Read(level.name, 0);
        stop = Clock::now();
    }
    state.counters["allocs"] = static_cast<double>(probe::ThreadAllocations() - allocations);
    state.counters["objects"] = static_cast<double>(world.engine().objects().size() - objects);
    const auto syncStart = Clock::now();
    engine::PhysicsWorld::Ensure().SyncTransforms();
    state.counters["sync_ms"] = 1000 * Seconds(syncStart, Clock::now());
    return Seconds(start, stop);
}

// One run per iteration, timed by hand. An enlarged level first runs the level it was made
// from and reports the ratio of the pair, so that a change in the machine's load between the
// two benchmarks does not bend the comparison.
template <double (*Once)(benchmark::State&, const Level&, bool)>
void RunLevel(benchmark::State& state, const Level* level) {
    for (auto _ : state) {
        state.PauseTiming();
        try {
            double original = 0;
            if (level->original) {
                original = Once(state, *level->original, false);
                state.counters.clear();
            }
            const double seconds = Once(state, *level, true);
            if (level->original) state.counters["x_original"] = seconds / original;
            state.SetIterationTime(seconds);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.ResumeTiming();
    }
}

// What makes the build grow faster than the level: `colliders` boxes enabled within one frame
// the way the loader enables a level's volumes, each where its model is built (the origin) and
// then moved to its own place further down the road. The physics world hears of the moves at
// the next fixed step, and Bullet tidies its tree of volumes only in a collision step; none
// runs during a build, so every new box is tested against all the earlier ones still at the
// origin, in a tree that is never rebalanced. With `stepped` a fixed step runs after every 64
// boxes: that line grows with the count, the other with its square.
void BM_ColliderBurst(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool stepped = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = std::make_unique<engine::Engine>();
        engine::PhysicsWorld& world = engine::PhysicsWorld::Ensure();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            auto* go = engine::GameObject::Create("Volume");
            go->AddComponent<engine::BoxCollider>()->SetTrigger(i % 3 == 0);
            go->transform().SetPosition({0, 0, 10.0f * static_cast<float>(i)});
            if (stepped && i % 64 == 63) world.OnFixedStep();
        }
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColliderBurst)
    ->ArgsProduct({{500, 1000, 2000}, {0, 1}})
    ->ArgNames({"colliders", "stepped"})
    ->Unit(benchmark::kMillisecond);

void Configure(benchmark::internal::Benchmark* b) {
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    if (!bench::SmokeRun()) b->Repetitions(kRuns)->ReportAggregatesOnly(true);
}

}  // namespace

namespace bench {

void RegisterLevelBenchmarks() {
    engine::Log::SetConsoleMinLevel(engine::LogLevel::Error);
    engine::Resources resources(DESTINY_RESOURCES_DIR);
    auto& levels = Levels();

    game::GameDataModel model;
    std::vector<std::string> names(model.sceneNames.begin(), model.sceneNames.end());
    names.push_back(game::GameSceneDataManager::kVideo3Level);
    for (const std::string& name : names) {
        auto level = std::make_unique<Level>();
        level->name = name;
        level->resource = game::AllGameSceneData::kFolder + name;
        auto text = resources.LoadText(level->resource);
        if (!text)
            throw std::runtime_error("level \"" + level->resource + "\" is missing from " DESTINY_RESOURCES_DIR);
        level->text = std::move(*text);
        levels.push_back(std::move(level));
    }

    // The largest shipped level, by the number of records it holds.
    const Level* largest = nullptr;
    size_t most = 0;
    for (const auto& level : levels) {
        const size_t records = RecordCount(game::GameSceneData::Parse(level->text, level->resource));
        if (records > most) {
            most = records;
            largest = level.get();
        }
    }
    auto enlarged = std::make_unique<Level>();
    enlarged->name = largest->name + " x" + std::to_string(kTimesLarger);
    enlarged->resource = "(" + largest->resource + " repeated " + std::to_string(kTimesLarger) + " times)";
    enlarged->text = Enlarge(*largest, kTimesLarger);
    enlarged->original = largest;
    levels.push_back(std::move(enlarged));

    for (const auto& level : levels) {
        const std::string parse = "BM_LevelParse/" + level->name;
        Configure(benchmark::RegisterBenchmark(parse.c_str(), RunLevel<ParseOnce>, level.get()));
    }
    for (const auto& level : levels) {
        const std::string build = "BM_LevelBuild/" + level->name;
        Configure(benchmark::RegisterBenchmark(build.c_str(), RunLevel<BuildOnce>, level.get()));
    }
}

}  // namespace bench
