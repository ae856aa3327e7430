#pragma once
// What the entry point tells the benchmarks, and the benchmarks it registers at run time.

namespace bench {
// True under --smoke (the ctest pass): benchmarks with their own run count do one run.
bool SmokeRun();
// The level parse and build benchmarks; their names come from the shipped level list.
void RegisterLevelBenchmarks();
// A benchmark of a steady frame reports what it allocated per frame; anything but 0 is printed
// and makes the binary exit with 1 once every benchmark has run.
void FlagSteadyAllocations(const char* benchmark, double perFrame);
// A benchmark whose run was long enough to hold steady frames but saw none fails the same way:
// its allocation check would otherwise pass on nothing.
void FlagNoSteadyFrames(const char* benchmark);
bool SteadyFramesAllocated();
}  // namespace bench
