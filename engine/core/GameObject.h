#pragma once
// A named node of a scene with a Transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // A new object in the scene being built, else the active scene; under `parent` if given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object of that name, searching the loaded scenes in creation order.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first live component with that UI role: what GetComponent<Canvas>() or
    // GetComponent<RectTransform>() finds (only those classes take the role), for a byte
    // compare per component instead of a dynamic_cast; the layout walks ask it every frame.
    Component* ComponentWithRole(Component::UiRole role) const {
        for (auto& c : components_)
            if (!c->destroyed_ && c->uiRole_ == role) return c.get();
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object, then its descendants depth-first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            if (!found) found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    template <class F> void VisitHierarchy(bool includeInactive, F&& visit) const {
        VisitImpl(includeInactive, visit);
    }
    template <class F> bool VisitImpl(bool includeInactive, F& visit) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (Transform* c : transform_.children())
            if (!c->gameObject().VisitImpl(includeInactive, visit)) return false;
        return true;
    }

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    Scene* heldBy_ = nullptr;  // built into a scene that has not woken yet, even if moved out of it
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    std::uint64_t sequence_ = 0;
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }

}  // namespace engine
