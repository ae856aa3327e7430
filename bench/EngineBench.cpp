// Frame and bus costs. Each benchmark also reports heap allocations per iteration at steady
// state (after a warm-up), which must stay 0 for the frame loop.
#include <benchmark/benchmark.h>

#include <any>

#include "BenchOptions.h"
#include "support/probe/AllocationProbe.h"
#include "engine/runtime/Engine.h"
#include "game/frame/AppState.h"
#include "game/frame/MsgManager.h"
#include "engine/routine/Routine.h"

namespace {

// Gives each object one trivial Update, so that the frame figure reflects the engine's own
// per-object cost more than the work done here.
class Spinner : public engine::Component {
public:
    COMPONENT_CLONE(Spinner)
    float angle = 0;

protected:
    void Update() override {
        angle += 90.0f * 0.016f;
        // A step adds 1.44 degrees, so one subtraction is enough: 361 becomes 1.
        if (angle > 360) angle -= 360;
    }
};

// A component with a routine that waits every other frame, so routine resumption is costed.
class Waiter : public engine::Component {
public:
    COMPONENT_CLONE(Waiter)
    int steps = 0;

protected:
    void Start() override { StartCoroutine(Loop()); }

private:
    engine::Routine Loop() {
        // Never returns, so the one routine begun in Start lasts the whole run and measured frames
        // only resume it.
        while (true) {
            co_await engine::NextFrame();
            ++steps;
        }
    }
};

// A subscriber for the bus benchmark. The any_cast needs exactly an int and throws on another
// type, so the Invoke calls pass a plain 1.
struct Counter {
    int hits = 0;
    void OnMessage(const std::any& arg) { hits += std::any_cast<int>(arg); }
};

void BM_MsgManagerInvoke(benchmark::State& state) {
    game::ResetAppState();
    // Sized once and never grown, because the bus is given the address of each element.
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    for (auto& c : counters) game::MsgManager::Add(game::MsgManagerType::ShowDamageNumber, &c, &Counter::OnMessage);
    // One delivery before the count starts keeps first-call allocations out of the figure.
    game::MsgManager::Invoke(game::MsgManagerType::ShowDamageNumber, 1);
    const long before = probe::ThreadAllocations();
    for (auto _ : state) game::MsgManager::Invoke(game::MsgManagerType::ShowDamageNumber, 1);
    // Per Invoke, not per subscriber: with 100 counters one Invoke makes 100 calls. The figure is
    // only reported and does not affect the exit code.
    state.counters["allocs_per_invoke"] =
        static_cast<double>(probe::ThreadAllocations() - before) / static_cast<double>(state.iterations());
    game::ResetAppState();
}
BENCHMARK(BM_MsgManagerInvoke)->Arg(1)->Arg(10)->Arg(100);

void BM_EngineFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine eng;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto* go = engine::GameObject::Create("obj");
        go->AddComponent<Spinner>();
        // Every tenth object, starting with the first: 1000 objects carry 100 routines.
        if (i % 10 == 0) go->AddComponent<Waiter>();
    }
    for (int i = 0; i < 5; ++i) eng.Tick(1.0 / 60);  // warm-up: starts, first routine steps
    const long before = probe::ThreadAllocations();
    for (auto _ : state) eng.Tick(1.0 / 60);
    const double perFrame = static_cast<double>(probe::ThreadAllocations() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["objects"] = objects;
    bench::FlagSteadyAllocations("BM_EngineFrame", perFrame);
    engine::Log::SetConsoleEnabled(true);
}
// The run with 0 objects gives the cost of an empty Tick, a baseline for the other two.
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

