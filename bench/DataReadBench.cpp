// What reading a data file with very many keys in one object costs: the level reader (a level
// root with N keys of its own) and the end-wing reader (a map of N sets), against the JSON
// library's own ordered parse of the same text, whose key lookups make it quadratic.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "game/level/GameSceneData.h"

namespace {

// A level root with `keys` unknown keys beside its lists.
std::string LevelWithKeys(int keys) {
    std::string text = "{\"roadDatas\": [{\"name\": \"Road\"}]";
    for (int i = 0; i < keys; ++i) text += ",\"note" + std::to_string(i) + "\": " + std::to_string(i);
    return text + "}";
}

std::string EndDataWithSets(int sets) {
    std::string text = "{\"endDatas\": {";
    for (int i = 0; i < sets; ++i)
        text += (i ? "," : "") + std::string("\"set") + std::to_string(i) + "\": {\"wingDatas\": [{\"wingType\": 1}]}";
    return text + "}}";
}

void BM_LevelReadManyKeys(benchmark::State& state) {
    const std::string text = LevelWithKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(game::GameSceneData::Parse(text, "bench"));
}
BENCHMARK(BM_LevelReadManyKeys)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_EndDataReadManySets(benchmark::State& state) {
    const std::string text = EndDataWithSets(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(game::EndGameData::Parse(text, "bench"));
}
BENCHMARK(BM_EndDataReadManySets)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The library's ordered parse, for comparison (what the readers used before).
void BM_LibraryOrderedParseManyKeys(benchmark::State& state) {
    const std::string text = LevelWithKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
}
BENCHMARK(BM_LibraryOrderedParseManyKeys)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
