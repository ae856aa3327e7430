#pragma once
// The running engine: owns every object and scene, drives one frame at a time in the order
// input → fixed steps → Update → routines → tweens → LateUpdate → destroys → scene loads →
// camera → render, and contains every failure of a callback to that callback.
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class RoutineScheduler;
class TweenManager;
class Prefs;
class Resources;
struct Prefab;

struct EngineConfig {
    std::string dataDir;        // prefs and saves; empty keeps everything in memory
    std::string resourcesDir;   // root of the text resources
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint32_t seed = 12345;
};

// A subsystem that hooks into the frame (input, physics, camera, renderer, audio...).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void OnFrameStart() {}       // input snapshot
    virtual void OnFixedStep() {}        // after FixedUpdate: physics and trigger callbacks
    virtual void OnFrameEnd() {}         // after destroys and scene loads: camera brain
    virtual void OnRender() {}
    virtual void OnObjectDestroyed(GameObject&) {}
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    const EngineConfig& config() const { return config_; }

    // One frame of `unscaledDelta` seconds.
    void Tick(double unscaledDelta);
    // Quit: OnApplicationQuit everywhere, prefs saved, every object destroyed.
    void Shutdown();
    void SendApplicationPause(bool paused);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneStage build);
    void RegisterScene(const std::string& name, std::vector<SceneStage> stages);
    bool HasScene(const std::string& name) const { return sceneBuilders_.count(name) > 0; }
    // Replaces the active scene at the end of this frame. Throws for an unknown name.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Every scene name loaded so far, in order (for reports).
    const std::vector<std::string>& sceneHistory() const { return sceneHistory_; }
    // Called after a scene has been activated and woken.
    std::vector<std::function<void(Scene&)>> sceneLoaded;

    // Objects.
    GameObject* CreateGameObject(std::string name, Transform* parent);
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    // Frees what destroyed objects left behind and returns spare memory to the system, at the
    // end of this frame (never in the middle of a pass over the objects).
    void CollectGarbage() { reapNeeded_ = trimRequested_ = true; }
    GameObject* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t componentCount() const { return components_.size(); }

    // Runs `body` as one callback: a failure is logged with the object's name and contained.
    template <class F> void Invoke(const Object* context, const char* what, F&& body) noexcept {
        try {
            body();
        } catch (...) {
            ReportFailure(context, what, std::current_exception());
        }
    }
    void ReportFailure(const Object* context, const char* what, std::exception_ptr error) noexcept;

    // Modules, kept in the order added.
    template <class T, class... Args> T& AddModule(Args&&... args) {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *m;
        modules_.push_back(std::move(m));
        return ref;
    }
    template <class T> T* GetModule() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }
    Prefs& prefs() { return *prefs_; }
    Resources& resources() { return *resources_; }

    // Time (read through engine::Time).
    struct Clock {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
        double fixedAccumulator = 0;
        std::chrono::steady_clock::time_point startWall = std::chrono::steady_clock::now();
    };
    Clock& clock() { return clock_; }

    // Used by components and objects; not for game code.
    void WakeComponent(Component* component);
    void OnActivated(GameObject* object);
    void OnDeactivated(GameObject* object);
    void OnComponentDisabled(Component* component);
    void RegisterComponent(Component* component);
    void AssignScene(GameObject* object, Scene* scene);
    // Built into a scene that has not been activated yet: not live, not found by searches.
    bool AwakeHeld(const GameObject* object) const;

private:
    void RunStarts();
    void FixedSteps();
    void UpdatePass(void (Component::*hook)(), const char* what);
    void ProcessTimedDestroys();
    void ProcessDestroyQueue();
    void DestroyHierarchy(GameObject* object);
    void ProcessSceneLoads();
    void SwitchActiveScene(Scene* next);
    Scene* BuildScene(const std::string& name, bool allStages);
    void RunStage(Scene* target, const SceneStage& stage);
    void ReleaseScene(Scene* scene);
    void UnloadScene(Scene* scene);
    void Reap();
    GameObject* CloneHierarchy(const GameObject& original, Transform* parent, CloneMap& map);
    void FlushPendingAwake(size_t from);
    class DeferredAwake;
    Scene* NewScene(const std::string& name);

    EngineConfig config_;
    Clock clock_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order, every scene
    std::vector<Component*> components_;                 // creation order
    std::vector<Component*> startQueue_;
    std::vector<Component*> pendingAwake_;               // held by an Instantiate in progress
    int instantiateDepth_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct TimedDestroy { double at; Ref<GameObject> object; Ref<Component> component; };
    std::vector<TimedDestroy> timedDestroys_;
    bool reapNeeded_ = false;
    bool trimRequested_ = false;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    Scene* buildTarget_ = nullptr;
    std::map<std::string, std::vector<SceneStage>> sceneBuilders_;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    std::vector<std::string> sceneHistory_;

    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Resources> resources_;
    std::uint64_t nextSequence_ = 1;
    bool quitRequested_ = false;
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
