// The benchmark binary's entry point. Beyond the library's own flags it takes --smoke: every
// benchmark that sets its own number of runs (the level loads) does a single one, so that the
// ctest pass stays a couple of seconds while still building and running every level; and
// --table: after the usual console output, the figures again as a Markdown table (the one
// bench/README.md shows), each benchmark's time and its counters, medians where there are some.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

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
void FlagNoSteadyFrames(const char* benchmark) {
    steadyAllocated = true;
    std::fprintf(stderr, "destiny_bench: %s: no frame was steady, so its allocation check covered nothing\n", benchmark);
}
bool SteadyFramesAllocated() { return steadyAllocated; }

namespace {

std::string Figure(double value) {
    char text[32];
    if (value != 0 && (value >= 1e5 || value < 0.01))
        std::snprintf(text, sizeof text, "%.3g", value);
    else
        std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
    return text;
}

// The console's output, and the same runs kept for a Markdown table at the end.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // A repeated benchmark is shown by its median; a single run by itself.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
            std::string counters;
            for (const auto& [name, counter] : run.counters)
                counters += (counters.empty() ? "" : ", ") + name + " " + Figure(counter.value);
            rows_.push_back("| `" + run.run_name.str() + "` | " + Figure(run.GetAdjustedRealTime()) + " " +
                            benchmark::GetTimeUnitString(run.time_unit) + " | " + counters + " |");
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n| benchmark | time | counters |\n|---|---|---|\n");
        for (const auto& row : rows_) std::printf("%s\n", row.c_str());
    }

private:
    std::vector<std::string> rows_;
};

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    // Taken out before the library sees the arguments: it rejects flags it does not know.
    int kept = 0;
    bool table = false;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--smoke") == 0)
            bench::smoke = true;
        else if (i > 0 && std::strcmp(argv[i], "--table") == 0)
            table = true;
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
    if (table) {
        bench::TableReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return bench::SteadyFramesAllocated() ? 1 : 0;
}
