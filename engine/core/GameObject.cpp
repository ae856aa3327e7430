/*
 * Holds an object's own flags and component list, and turns to World for whatever reaches beyond
 * the object: creation, waking, deactivation and scene membership. Activity in the hierarchy is
 * not stored but worked out by walking up the parents. Tag searches scan World's object list in
 * order and pass over objects that are inactive, going away or held back from waking.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) { return World::Get().Find(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& o : World::Get().objects())
        if (o->alive() && !o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy() &&
            !World::Get().AwakeHeld(o.get()))
            return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : World::Get().objects())
        if (o->alive() && !o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy() &&
            !World::Get().AwakeHeld(o.get()))
            out.push_back(o.get());
    return out;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31");
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const Transform* parent = transform_.parent();
    // Under an inactive parent the object is inactive whatever its own flag says, so the flag is
    // recorded and World is not told.
    bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    // Set before World is called, so activeInHierarchy already gives the new answer there.
    activeSelf_ = active;
    NoteStructureChange();
    if (!parentActive || !alive()) return;  // nothing changes for components yet
    if (active)
        World::Get().OnActivated(this);
    else
        World::Get().OnDeactivated(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner must be set and the component stored before waking, since its hooks may use
    // gameObject() or look for it with GetComponent.
    c->owner_ = this;
    c->SetName(name());
    components_.push_back(std::move(component));
    NoteStructureChange();
    World& engine = World::Get();
    engine.RegisterComponent(c);
    engine.WakeComponent(c);
}

void GameObject::OnParentChanged() {
    const Transform* parent = transform_.parent();
    // An object that loses its parent stays in its current scene; one that gains a parent follows
    // it.
    Scene* target = parent ? parent->gameObject().scene_ : scene_;
    if (target != scene_) World::Get().AssignScene(this, target);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : World::Get().objects())
        if (o->alive() && o->scene() == this && !o->transform().parent()) out.push_back(o.get());
    return out;
}

}  // namespace engine
