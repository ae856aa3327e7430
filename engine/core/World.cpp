/*
 * Owns the scenes and objects and drives the life of their components. A registered component is
 * woken once its object is active and not held, queued for Start, and then called in the frame
 * passes for its hooks. Destroying normally only marks and queues; ProcessDestroyQueue runs the
 * callbacks and marks things dead, and Reap later erases them, so raw pointers in the lists stay
 * usable until then. Scene loads build into a held scene, which SwitchActiveScene puts in place of
 * the old one.
 */
#include "engine/core/World.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
World* current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World() {
    // Thrown before current is assigned. The destructor does not run for a constructor that
    // throws, so the first World stays registered.
    if (current) throw std::logic_error("only one engine may run at a time");
    current = this;
    persistent_ = NewScene("DontDestroyOnLoad");
    active_ = NewScene("Untitled");
}

World::~World() { current = nullptr; }

World& World::Get() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool World::Exists() { return current != nullptr; }

Scene* World::NewScene(const std::string& name) {
    // The constructor is private and open to World as a friend, so std::make_unique could not call
    // it. Holding scenes by pointer keeps their addresses stable while the vector grows.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(name)));
    scenes_.back()->loaded_ = true;
    return scenes_.back().get();
}

void World::ReportFailure(const Object* context, const char* what, std::exception_ptr error) noexcept {
    std::string message;
    try {
        // Rethrowing is the way to get at the type and text behind an exception_ptr.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown failure";
    }
    // Building the message can itself throw, and an exception leaving this noexcept function would
    // end the process, so a failed report is dropped.
    try {
        std::string who = "?";
        if (auto* c = dynamic_cast<const Component*>(context))
            who = c->gameObject().name();
        else if (context)
            who = context->name();
        Log::Error(Log::Join(who, ": ", what, " failed: ", message));
    } catch (...) {
    }
}

void World::RunStarts() {
    // Index loop: a Start may create components, which queue behind the current ones.
    size_t kept = 0;
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* comp = startQueue_[i];
        // A component disabled and enabled again before its first Start is queued twice; the
        // started flag makes the second entry harmless.
        if (!comp || comp->destroyed_ || comp->started_) continue;
        if (!comp->enableDelivered_) {
            // Waiting entries move to the front over ones already visited, as kept never passes i.
            // With A and C disabled, a queue of A, B, C starts B and ends as A, C.
            startQueue_[kept++] = comp;  // disabled before its first frame: starts when enabled
            continue;
        }
        comp->started_ = true;
        Invoke(comp, "Start", [&] { comp->Start(); });
    }
    // Entries appended during the loop were visited too; only the waiting ones stay.
    startQueue_.resize(kept);
}

void World::UpdatePass(Component::FrameHook hook) {
    auto& list = hook == Component::kFixedUpdate ? fixedUpdaters_ : hook == Component::kUpdate ? updaters_ : lateUpdaters_;
    const char* what = hook == Component::kFixedUpdate ? "FixedUpdate" : hook == Component::kUpdate ? "Update" : "LateUpdate";
    // Indexing is used because a callback may add components and reallocate the list. Nothing may
    // be removed during the pass, which is why dead entries wait for Reap.
    const size_t count = list.size();  // components added now wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Component* comp = list[i];
        // The flags are read at each turn, so a component disabled or destroyed by an earlier one
        // in this pass is skipped at once.
        if (!comp->started_ || !comp->enableDelivered_ || comp->destroyed_) continue;
        Invoke(comp, what, [&] {
            if (hook == Component::kFixedUpdate)
                comp->FixedUpdate();
            else if (hook == Component::kUpdate)
                comp->Update();
            else
                comp->LateUpdate();
        });
    }
}

// ---- components and activation ------------------------------------------------------------

void World::RegisterComponent(Component* component) {
    component->sequence_ = nextSequence_++;
    components_.push_back(component);
    // Read once, at registration: the answer decides for good which frame passes visit this
    // component.
    const unsigned hooks = component->frameHooks();
    if (hooks & Component::kFixedUpdate) fixedUpdaters_.push_back(component);
    if (hooks & Component::kUpdate) updaters_.push_back(component);
    if (hooks & Component::kLateUpdate) lateUpdaters_.push_back(component);
}

bool World::AwakeHeld(const GameObject* object) const {
    // The second test covers an object that was created in a held scene and then moved out by
    // DontDestroyOnLoad; it still waits for the scene it was built with.
    return (object->scene_ && object->scene_->awakeHeld_) || (object->heldBy_ && object->heldBy_->awakeHeld_);
}

// Can be called again at any time: the flags let Awake through once and OnEnable once per
// enabling. When the object is inactive or held nothing is recorded, so a later activation or
// release has to call this again.
void World::WakeComponent(Component* comp) {
    GameObject* go = comp->owner_;
    if (comp->destroyed_ || !go->activeInHierarchy() || AwakeHeld(go)) return;
    // All conditions are tested again when the queue is flushed, as the builder may still
    // deactivate or destroy the object.
    if (instantiateDepth_ > 0) {
        pendingAwake_.push_back(comp);
        return;
    }
    if (!comp->awoken_) {
        comp->awoken_ = true;
        Invoke(comp, "Awake", [&] { comp->Awake(); });
    }
    // Tested afresh because Awake may have disabled or destroyed the component or deactivated its
    // object.
    if (comp->enabled_ && !comp->enableDelivered_ && !comp->destroyed_ && go->activeInHierarchy()) {
        comp->enableDelivered_ = true;
        if (!comp->started_) startQueue_.push_back(comp);
        Invoke(comp, "OnEnable", [&] { comp->OnEnable(); });
    }
}

void World::OnActivated(GameObject* object) {
    // Copy: callbacks may add components.
    std::vector<Component*> comps;
    for (auto& c : object->components_) comps.push_back(c.get());
    // Parents wake before their children, and a child that is itself switched off keeps its whole
    // subtree asleep.
    for (Component* c : comps) WakeComponent(c);
    std::vector<Transform*> children = object->transform_.children();
    for (Transform* child : children)
        if (child->gameObject().activeSelf_) OnActivated(&child->gameObject());
}

void World::OnComponentDisabled(Component* comp) {
    // Keeps OnDisable paired with OnEnable: a component that never got the one does not get the
    // other.
    if (!comp->enableDelivered_) return;
    comp->enableDelivered_ = false;
    Invoke(comp, "OnDisable", [&] { comp->OnDisable(); });
}

// Runs in the opposite order to OnActivated, children before the object's own components, and
// works on copies because callbacks may change both lists.
void World::OnDeactivated(GameObject* object) {
    std::vector<Transform*> children = object->transform_.children();
    for (Transform* child : children)
        if (child->gameObject().activeSelf_) OnDeactivated(&child->gameObject());
    std::vector<Component*> comps;
    for (auto& c : object->components_) comps.push_back(c.get());
    for (Component* c : comps) {
        OnComponentStopping(*c);
        OnComponentDisabled(c);
    }
}

void World::AssignScene(GameObject* object, Scene* scene) {
    object->scene_ = scene;
    for (Transform* child : object->transform_.children()) AssignScene(&child->gameObject(), scene);
}

// ---- objects ------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->sequence_ = nextSequence_++;
    // While a scene stage runs, new objects go to the scene being built; otherwise they join the
    // active one.
    go->scene_ = buildTarget_ ? buildTarget_ : active_;
    if (go->scene_->awakeHeld_) go->heldBy_ = go->scene_;
    objects_.push_back(std::move(owned));
    // The new transform holds default local values, and passing false keeps them, so the object
    // starts at the parent's origin.
    if (parent) go->transform_.SetParent(parent, false);
    return go;
}

GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_) {
        // Objects about to be destroyed or still held are passed over, so code in the running
        // scene cannot pick up an object of a scene that is loading. The first match in creation
        // order wins.
        if (!o->alive() || o->destroyPending_ || !o->scene_ || AwakeHeld(o.get())) continue;
        if (o->name() == name && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

GameObject* World::CloneHierarchy(const GameObject& original, Transform* parent, CloneMap& map) {
    GameObject* copy = CreateGameObject(original.name(), nullptr);
    map.Add(&original, copy);
    map.Add(&original.transform_, &copy->transform_);
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    // Written without marking anything dirty: a new transform starts dirty and its matrix has not
    // been read yet.
    copy->transform_.localPosition_ = original.transform_.localPosition_;
    copy->transform_.localRotation_ = original.transform_.localRotation_;
    copy->transform_.localScale_ = original.transform_.localScale_;
    if (parent) copy->transform_.SetParent(parent, false);
    for (auto& comp : original.components_) {
        if (comp->destroyed_) continue;
        std::unique_ptr<Component> c = comp->Clone();
        map.Add(comp.get(), c.get());
        copy->Attach(std::move(c));
    }
    // Every level shares the one map, so after the outermost call it pairs each original in the
    // hierarchy with its copy.
    for (Transform* child : original.transform_.children())
        CloneHierarchy(child->gameObject(), &copy->transform_, map);
    return copy;
}

void World::FlushPendingAwake(size_t from) {
    // Taken out of the queue first, because waking can add entries to it. Entries before from
    // belong to an outer Instantiate and stay.
    std::vector<Component*> batch(pendingAwake_.begin() + static_cast<std::ptrdiff_t>(from), pendingAwake_.end());
    pendingAwake_.resize(from);
    for (Component* c : batch) WakeComponent(c);
}

// Objects made inside Instantiate wake when it returns, after the builder has set their
// fields; nested Instantiates wake their own objects first.
class World::DeferredAwake {
public:
    explicit DeferredAwake(World& engine) : engine_(engine), mark_(engine.pendingAwake_.size()) {
        ++engine_.instantiateDepth_;
    }
    ~DeferredAwake() {
        // Lowered before the flush, since WakeComponent queues instead of waking while the depth
        // is above 0. With an outer Instantiate still open, the batch goes back into the queue and
        // wakes when the outermost one ends.
        --engine_.instantiateDepth_;
        engine_.FlushPendingAwake(mark_);
    }
    DeferredAwake(const DeferredAwake&) = delete;
    DeferredAwake& operator=(const DeferredAwake&) = delete;

private:
    World& engine_;
    size_t mark_;
};

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // Declared first and so destroyed last: the copies wake after references are remapped and the
    // parent is set.
    DeferredAwake scope(*this);
    CloneMap map;
    CloneRefs refs;  // notes the Refs the copied components are made with
    GameObject* copy = CloneHierarchy(original, nullptr, map);
    refs.RetargetAll(map);
    copy->SetName(original.name() + "(Clone)");
    copy->VisitHierarchy(true, [&](const GameObject& go) {
        // Has to wait until the whole hierarchy is copied, because a component may refer to an
        // object that is cloned after it.
        for (auto& c : go.components_) c->RemapReferences(map);
        return true;
    });
    if (!parent || worldPositionStays) {
        // Done while the copy has no parent, so local and world values agree. An original at local
        // x 1 under a plain parent at x 5 stands at 6; without this step its copy would stand at
        // 1. With a parent and worldPositionStays false, the copied local values are kept instead.
        copy->transform_.SetPosition(original.transform_.position());
        copy->transform_.SetRotation(original.transform_.rotation());
    }
    if (parent) copy->transform_.SetParent(parent, worldPositionStays);
    return copy;
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    if (!prefab.build) throw std::runtime_error("prefab " + prefab.path + " has no builder");
    DeferredAwake scope(*this);
    GameObject* root = prefab.build();
    if (!root) throw std::runtime_error("prefab " + prefab.path + " built nothing");
    root->SetName(root->name() + "(Clone)");
    if (parent) root->transform_.SetParent(parent, worldPositionStays);
    return root;
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || !object->alive()) return;
    // The due time is on the scaled clock, so a delayed destroy waits while the time scale is 0.
    if (delay > 0) {
        timedDestroys_.push_back({clock_.time + delay, Ref<GameObject>(object), nullptr});
        return;
    }
    // A second request in the same frame is ignored. The mark hides the object from Find at once,
    // although its callbacks keep running until the queue is processed.
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    Object::NoteStructureChange();
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component, float delay) {
    if (!component || !component->alive()) return;
    if (delay > 0) {
        timedDestroys_.push_back({clock_.time + delay, nullptr, Ref<Component>(component)});
        return;
    }
    if (component->destroyed_) return;
    // Ends the component's frame calls right away, while OnDisable and OnDestroy follow when the
    // queue is processed.
    component->destroyed_ = true;
    Object::NoteStructureChange();
    componentDestroyQueue_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object || !object->alive()) return;
    // The callbacks run inside this call, but the memory stays until Reap, so passes in progress
    // do not meet a freed pointer.
    DestroyHierarchy(object);
    reapNeeded_ = true;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, because UnloadScene picks roots by scene and destroys everything
    // beneath them.
    GameObject* root = &object->transform_.root()->gameObject();
    AssignScene(root, persistent_);
}

void World::ProcessTimedDestroys() {
    if (timedDestroys_.empty()) return;
    for (auto& t : timedDestroys_) {
        // The tolerance absorbs rounding in the summed frame times: an entry due at 2.0 already
        // fires at 1.9999995 instead of a frame later.
        if (t.at > clock_.time + kTimeEpsilon) continue;
        // Without a delay, Destroy only touches the other queues, so the list being walked does
        // not grow here.
        if (t.object) Destroy(t.object.get());
        if (t.component) Destroy(t.component.get());
        t.object.Reset();
        t.component.Reset();
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.object && !t.component; });
}

void World::ProcessDestroyQueue() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The batch is moved out so that requests made by callbacks collect in an empty queue for
        // the next round.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            OnComponentStopping(*c);
            OnComponentDisabled(c);
            // A component that never woke gets no OnDestroy.
            if (c->awoken_) Invoke(c, "OnDestroy", [&] { c->OnDestroy(); });
            c->MarkDead();
            reapNeeded_ = true;
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects)
            if (GameObject* go = ref.get()) DestroyHierarchy(go);
    }
}

void World::DestroyHierarchy(GameObject* object) {
    if (!object->alive()) return;
    object->destroyPending_ = true;
    // OnDisable reaches the whole active subtree before the first OnDestroy, so those callbacks
    // still find the hierarchy intact.
    if (object->activeInHierarchy()) OnDeactivated(object);
    // A copy, because each destroyed child removes itself from the parent's list.
    std::vector<Transform*> children = object->transform_.children();
    for (Transform* child : children) DestroyHierarchy(&child->gameObject());
    for (auto& c : object->components_) {
        OnComponentStopping(*c);
        if (c->awoken_ && !c->destroyed_) {
            // Set before the callback, so a component that destroys itself in OnDestroy is not
            // queued again.
            c->destroyed_ = true;
            Invoke(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        }
        c->destroyed_ = true;
        c->MarkDead();
    }
    Invoke(object, "object destroyed", [&] { OnObjectDestroyed(*object); });
    object->transform_.DetachFromParent();
    // Destroyed children have already detached themselves; one that a callback attached meanwhile
    // must not keep pointing at a dead parent.
    for (Transform* child : object->transform_.children_) child->parent_ = nullptr;
    object->transform_.children_.clear();
    object->MarkDead();
    reapNeeded_ = true;
}

void World::Reap() {
    if (!reapNeeded_) return;
    reapNeeded_ = false;
    auto dead = [](Component* c) { return !c || !c->alive(); };
    // The raw pointer lists are purged before the owners below free the memory, since the test
    // reads each component. Reap must not run inside a pass that walks these lists.
    std::erase_if(components_, dead);
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase_if(*list, dead);
    std::erase_if(startQueue_, dead);
    std::erase_if(pendingAwake_, dead);
    for (auto& o : objects_)
        if (o->alive())
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
    // Handled only in a Reap that had something to erase, once the freed memory is there to give
    // back; until then the request stays set.
    if (trimRequested_) {
        trimRequested_ = false;
        startQueue_.shrink_to_fit();
        timedDestroys_.shrink_to_fit();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
}

// ---- scenes -------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneStage build) {
    RegisterScene(name, std::vector<SceneStage>{std::move(build)});
}

void World::RegisterScene(const std::string& name, std::vector<SceneStage> stages) {
    sceneBuilders_[name] = std::move(stages);
}

void World::LoadScene(const std::string& name) {
    // A missing name fails at the call, where the caller can see it, rather than later in the
    // frame.
    if (!HasScene(name)) throw std::runtime_error("scene '" + name + "' is not registered");
    // Only the name is noted and ProcessSceneLoads does the work, so the calling code is not
    // destroyed under itself. A later call before then replaces the name.
    pendingLoad_ = name;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) throw std::runtime_error("scene '" + name + "' is not registered");
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->staging_ = NewScene(name);
    // NewScene marks scenes as loaded, which is not true of one still being built.
    op->staging_->loaded_ = false;
    op->staging_->awakeHeld_ = true;
    asyncLoads_.push_back(op);
    return op;
}

void World::RunStage(Scene* target, const SceneStage& stage) {
    // The earlier target is put back afterwards, so a stage run inside another does not redirect
    // the outer one's objects.
    Scene* previous = buildTarget_;
    buildTarget_ = target;
    Invoke(nullptr, ("building scene " + target->name_).c_str(), stage);
    buildTarget_ = previous;
}

void World::UnloadScene(Scene* scene) {
    // The size is read on each round, so an object that a callback creates in this scene is
    // destroyed as well.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->scene_ == scene && go->alive() && !go->transform_.parent_) DestroyHierarchy(go);
    }
    scene->loaded_ = false;
}

void World::ReleaseScene(Scene* scene) {
    // Both this flag and each object's heldBy_ must be cleared before WakeComponent, or AwakeHeld
    // would still turn it away.
    scene->awakeHeld_ = false;
    scene->loaded_ = true;
    // Objects that an Awake creates from here on are not held and wake in the usual way, so they
    // are left out.
    const size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* go = objects_[i].get();
        if ((go->scene_ != scene && go->heldBy_ != scene) || !go->alive()) continue;
        go->heldBy_ = nullptr;
        std::vector<Component*> comps;
        for (auto& c : go->components_) comps.push_back(c.get());
        for (Component* c : comps) WakeComponent(c);
    }
}

// The order matters: the old scene gets its callbacks while still active, and the new one becomes
// active before it wakes, so objects made in Awake land in it. The old Scene is freed last, after
// the callbacks have run.
void World::SwitchActiveScene(Scene* next) {
    Scene* old = active_;
    UnloadScene(old);
    ProcessDestroyQueue();  // OnDestroy of the old scene may destroy more
    active_ = next;
    sceneHistory_.push_back(next->name_);
    OnSceneSwitched();
    ReleaseScene(next);
    for (auto& cb : sceneLoaded) Invoke(nullptr, "scene loaded", [&] { cb(*next); });
    std::erase_if(scenes_, [old](const std::unique_ptr<Scene>& s) { return s.get() == old; });
}

void World::ProcessSceneLoads() {
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        // Emptied before the switch, so a LoadScene called from one of its callbacks is kept for
        // the next time.
        pendingLoad_.clear();
        Scene* next = NewScene(name);
        next->awakeHeld_ = true;
        // A direct load runs all its stages in this one call, held so that nothing wakes before
        // the old scene is gone.
        for (auto& stage : sceneBuilders_[name]) RunStage(next, stage);
        SwitchActiveScene(next);
    }
    if (asyncLoads_.empty()) return;
    // One stage a frame per load in flight; activation once built and allowed.
    auto loads = asyncLoads_;
    for (auto& op : loads) {
        auto& stages = sceneBuilders_[op->sceneName_];
        if (op->nextStage_ < stages.size()) {
            RunStage(op->staging_, stages[op->nextStage_++]);
            // With three stages the progress reads 0.3, 0.6 and 0.9 on successive calls, and
            // activation comes in the fourth at the earliest.
            op->progress_ = 0.9f * static_cast<float>(op->nextStage_) / static_cast<float>(stages.size());
            continue;
        }
        // Also reached directly by a scene registered with no stages.
        op->progress_ = 0.9f;
        if (!op->allowSceneActivation) continue;
        // Removed before the switch, so the load is finished only once; loads requested by its
        // callbacks join the list and begin on the next call.
        std::erase(asyncLoads_, op);
        SwitchActiveScene(op->staging_);
        op->progress_ = 1.0f;
        op->done_ = true;
        for (auto& cb : op->completed_) Invoke(nullptr, "scene load completed", [&] { cb(*op); });
    }
}

// ---- app lifetime -------------------------------------------------------------------------

void World::SendApplicationPause(bool paused) {
    // The list may grow during the calls, so it is indexed, and components added by a callback do
    // not get this notice.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->enableDelivered_ && !c->destroyed_)
            Invoke(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void World::SendApplicationQuit() {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->enableDelivered_ && !c->destroyed_)
            Invoke(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
}

void World::DestroyEverything() {
    // Covers every scene, including the persistent one, and objects created by callbacks on the
    // way. Only roots are picked, as each takes its children with it.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->alive() && !go->transform_.parent_) DestroyHierarchy(go);
    }
    // Callbacks above may have queued further destroys, and no later frame would handle them.
    ProcessDestroyQueue();
}

}  // namespace engine
