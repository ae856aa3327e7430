// The benchmark binary's entry point. Beyond the library's own flags it takes --smoke: every
// benchmark that sets its own number of runs (the level loads) does a single one, so that the
// ctest pass stays a couple of seconds while still building and running every level.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "BenchOptions.h"

namespace bench {
namespace {
bool smoke = false;
bool steadyAllocated = false;
}  // namespace
bool SmokeRun() { return smoke; }
void FlagSteadyAllocations(const char* benchmark, double perFrame) {
    if (perFrame <= 0) return;
    steadyAllocated = true;
    std::fprintf(stderr, "destiny_bench: %s: a steady frame allocates (%.2f heap allocations per frame)\n", benchmark,
                 perFrame);
}
bool SteadyFramesAllocated() { return steadyAllocated; }
}  // namespace bench

int main(int argc, char** argv) {
    // Taken out before the library sees the arguments: it rejects flags it does not know.
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--smoke") == 0)
            bench::smoke = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        bench::RegisterLevelBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "destiny_bench: cannot set up the level benchmarks: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::SteadyFramesAllocated() ? 1 : 0;
}
