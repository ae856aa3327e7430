#pragma once
// The objects of every scene and their life: creation and copies, the lifecycle calls, the
// deferred destroys, the scene loads, and containing a failed callback to that callback. The
// runtime's Engine (engine/runtime) derives from it and drives it frame by frame; what it adds
// around the objects (routines, modules, preferences) it hears about through the hooks below.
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

struct Prefab;

class World {
public:
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Get();
    static bool Exists();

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
    // The first T on a live object (alive, not being destroyed, active, not held before its
    // scene wakes), in creation order; null when there is none. A search: not for every frame.
    template <class T> T* FindLive() const {
        for (const auto& object : objects_) {
            GameObject* go = object.get();
            if (!go->alive() || go->destroyPending() || !go->activeInHierarchy() || AwakeHeld(go)) continue;
            if (T* found = go->GetComponent<T>()) return found;
        }
        return nullptr;
    }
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

    // Time (read through engine::Time).
    struct Clock {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        float fixedDeltaTime = 0.02f;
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

protected:
    World();
    virtual ~World();

    // The passes the runtime's frame is made of.
    void RunStarts();
    // FixedUpdate, Update or LateUpdate (one flag of Component::FrameHook) of every started,
    // enabled component whose class overrides it, in creation order.
    void UpdatePass(Component::FrameHook hook);
    void ProcessTimedDestroys();
    void ProcessDestroyQueue();
    void ProcessSceneLoads();
    void Reap();
    // At quit: OnApplicationQuit everywhere, then every object destroyed.
    void SendApplicationQuit();
    void DestroyEverything();

    // What the runtime keeps beside the objects.
    virtual void OnComponentStopping(Component&) {}  // disabled or destroyed: its routines end
    virtual void OnObjectDestroyed(GameObject&) {}   // modules forget the object
    virtual void OnSceneSwitched() {}                // the old scene is gone, the new one not yet awake

private:
    void DestroyHierarchy(GameObject* object);
    void SwitchActiveScene(Scene* next);
    void RunStage(Scene* target, const SceneStage& stage);
    void UnloadScene(Scene* scene);
    void ReleaseScene(Scene* scene);
    GameObject* CloneHierarchy(const GameObject& original, Transform* parent, CloneMap& map);
    void FlushPendingAwake(size_t from);
    class DeferredAwake;
    Scene* NewScene(const std::string& name);

    Clock clock_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order, every scene
    std::vector<Component*> components_;                 // creation order
    // Those of components_ whose class overrides FixedUpdate, Update, LateUpdate.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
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
    std::uint64_t nextSequence_ = 1;
    bool quitRequested_ = false;
};

}  // namespace engine
