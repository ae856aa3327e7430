#pragma once
// The running engine: the objects of every scene (World) driven one frame at a time, with the
// modules, routines, tweens, preferences and resources the frame needs. The whole frame, in order:
//
//   modules, frame start      input snapshot, then UI events (pointer and clicks)
//   Start                     every component that has not started and is enabled
//   fixed steps               0.02 s each, as many as the frame's time holds:
//                               FixedUpdate, then modules' fixed step (physics, trigger callbacks)
//   Start, second pass        what FixedUpdate or a trigger callback created or enabled starts
//                             before its first Update, in this same frame
//   Update                    in creation order
//   routines resume           after Update, in start order
//   tweens advance
//   LateUpdate
//   destroys                  timed destroys that fell due, then every destroy of the frame
//   scene loads               a pending LoadScene, one stage of each background load
//   reap                      memory of destroyed objects freed
//   modules, frame end        camera brain, overlays (floating numbers), audio
//   modules, render           the renderer draws
//
// Modules run in the order of their slots whatever the order they were added in; two modules
// of one slot run in the order added.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class RoutineScheduler;
class TweenManager;
class Prefs;
class Resources;

struct EngineConfig {
    std::string dataDir;        // prefs and saves; empty keeps everything in memory
    std::string resourcesDir;   // root of the text resources
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint32_t seed = 12345;
};

// Where a module's hooks run within each phase of the frame (see the frame above).
enum class ModuleSlot {
    Input,        // frame start: the input snapshot
    UiEvents,     // frame start: pointer events and clicks, on this frame's snapshot
    Physics,      // fixed step: the collision world and trigger callbacks
    CameraBrain,  // frame end: cameras follow the objects as this frame left them
    Overlays,     // frame end: screen-space overlays placed from the cameras
    Audio,        // frame end: sources and clips
    Render,       // render: the picture of the frame
};

// A subsystem that hooks into the frame (input, physics, camera, renderer, audio...).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual ModuleSlot slot() const = 0;
    virtual void OnFrameStart() {}
    virtual void OnFixedStep() {}
    virtual void OnFrameEnd() {}
    virtual void OnRender() {}
    virtual void OnObjectDestroyed(GameObject&) {}
};

class Engine : public World {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine() override;

    static Engine& Get();
    static bool Exists();

    const EngineConfig& config() const { return config_; }

    // One frame of `unscaledDelta` seconds.
    void Tick(double unscaledDelta);
    // Quit: OnApplicationQuit everywhere, prefs saved, every object destroyed.
    void Shutdown();

    // Modules, kept in slot order.
    template <class T, class... Args> T& AddModule(Args&&... args) {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *m;
        InstallModule(std::move(m));
        return ref;
    }
    template <class T> T* GetModule() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineModule>>& modules() const { return modules_; }

    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }
    Prefs& prefs() { return *prefs_; }
    Resources& resources() { return *resources_; }

private:
    void InstallModule(std::unique_ptr<EngineModule> module);
    void FixedSteps();
    void OnComponentStopping(Component& component) override;
    void OnObjectDestroyed(GameObject& object) override;
    void OnSceneSwitched() override;

    EngineConfig config_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Resources> resources_;
    bool shutDown_ = false;
};

// Free functions in the engine's usual spelling.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
    return Engine::Get().Instantiate(original, parent, worldPositionStays);
}
inline GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
    return Engine::Get().Instantiate(prefab, parent, worldPositionStays);
}
inline void Destroy(GameObject* object, float delay = 0) { Engine::Get().Destroy(object, delay); }
inline void Destroy(Component* component, float delay = 0) { Engine::Get().Destroy(component, delay); }
inline void DontDestroyOnLoad(GameObject* object) { Engine::Get().DontDestroyOnLoad(object); }

}  // namespace engine
