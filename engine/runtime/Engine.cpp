/*
 * Drives the program frame by frame and owns the services beside the objects: routines, tweens,
 * preferences, resources and modules. Tick advances the clocks first, then passes control through
 * modules, component updates, routines, tweens, destroys and scene loads in a fixed order that the
 * other systems rely on. Modules are kept sorted by slot, so their hooks run in that order.
 * Shutdown does its work once, whether called directly or by the destructor.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    Random::InitState(config_.seed);
    clock().fixedDeltaTime = config_.fixedDeltaTime;
    routines_ = std::make_unique<RoutineScheduler>();
    tweens_ = std::make_unique<TweenManager>();
    prefs_ = std::make_unique<Prefs>(config_.dataDir);
    resources_ = std::make_unique<Resources>(config_.resourcesDir);
}

Engine::~Engine() {
    // Comes first because destroying objects calls back into modules_ and routines_, which must
    // still exist.
    Shutdown();
    modules_.clear();
    tweens_.reset();
    routines_.reset();
}

// Only an Engine makes a World, so the running World is an Engine.
Engine& Engine::Get() { return static_cast<Engine&>(World::Get()); }
bool Engine::Exists() { return World::Exists(); }

// ---- frame (the order is written out in Engine.h) ----------------------------------------

void Engine::Tick(double unscaledDelta) {
    unscaledDelta = std::max(0.0, unscaledDelta);
    auto& c = clock();
    c.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    c.unscaledTime += unscaledDelta;
    // The cap applies before the scale and to game time only: with a cap of 0.1 and a timeScale of
    // 0.5, a 0.4 second hitch adds 0.05 to time but 0.4 to unscaledTime.
    double scaled = std::min(unscaledDelta, static_cast<double>(config_.maximumDeltaTime)) * c.timeScale;
    c.deltaTime = static_cast<float>(scaled);
    c.time += scaled;
    // Counted before any routine is resumed, so waits begun last frame pass the scheduler's
    // later-frame check.
    ++c.frameCount;

    for (auto& m : modules_) Invoke(nullptr, "frame start", [&] { m->OnFrameStart(); });
    RunStarts();
    FixedSteps();
    RunStarts();  // second pass: what the fixed steps created or enabled
    UpdatePass(Component::kUpdate);
    routines_->ResumeAll();
    tweens_->Advance(c.deltaTime, c.unscaledDeltaTime);
    UpdatePass(Component::kLateUpdate);
    ProcessTimedDestroys();
    ProcessDestroyQueue();
    ProcessSceneLoads();
    Reap();
    for (auto& m : modules_) Invoke(nullptr, "frame end", [&] { m->OnFrameEnd(); });
    // A separate loop, so each module's frame end is over before the first render; the camera
    // brain places the camera there.
    for (auto& m : modules_) Invoke(nullptr, "render", [&] { m->OnRender(); });
}

void Engine::FixedSteps() {
    auto& c = clock();
    float fixed = config_.fixedDeltaTime;
    c.fixedAccumulator += c.deltaTime;
    // With a step of 0.02 and a frame of 0.05 this runs twice and carries 0.01 over to the next
    // frame. The epsilon lets a step run when rounding left the sum just short.
    while (c.fixedAccumulator + kTimeEpsilon >= fixed) {
        c.fixedAccumulator -= fixed;
        c.inFixedStep = true;
        UpdatePass(Component::kFixedUpdate);
        for (auto& m : modules_) Invoke(nullptr, "fixed step", [&] { m->OnFixedStep(); });
        c.fixedTime += fixed;
        c.inFixedStep = false;
    }
    // A step let through by the epsilon can leave a tiny negative rest.
    if (c.fixedAccumulator < 0) c.fixedAccumulator = 0;
}

void Engine::InstallModule(std::unique_ptr<EngineModule> module) {
    // After every module of the same or an earlier slot: slot order, then installation order.
    auto at = std::upper_bound(modules_.begin(), modules_.end(), module->slot(),
                               [](ModuleSlot slot, const std::unique_ptr<EngineModule>& m) {
                                   return slot < m->slot();
                               });
    modules_.insert(at, std::move(module));
}

// ---- what the runtime keeps beside the objects --------------------------------------------

void Engine::OnComponentStopping(Component& component) { routines_->StopOwnedBy(&component); }

void Engine::OnObjectDestroyed(GameObject& object) {
    for (auto& m : modules_) Invoke(&object, "object destroyed", [&] { m->OnObjectDestroyed(object); });
}

void Engine::OnSceneSwitched() { Invoke(nullptr, "saving preferences", [&] { prefs_->Save(); }); }

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before anything else, so a call made from a quit handler returns at once.
    shutDown_ = true;
    SendApplicationQuit();
    // Follows the quit callbacks, so preferences they change are saved as well.
    Invoke(nullptr, "saving preferences", [&] { prefs_->Save(); });
    DestroyEverything();
    // Takes what the owners' destruction did not stop, such as routines without an owner.
    routines_->Clear();
    tweens_->KillAll();
    Reap();
}

}  // namespace engine
