#pragma once
// Behaviour attached to a GameObject. The engine calls the lifecycle hooks in this order:
// Awake and OnEnable when the object is first active, Start before the first Update, then
// FixedUpdate / trigger callbacks / Update / LateUpdate each frame, OnDisable when it stops
// being active and enabled, OnDestroy when it is destroyed.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Routine;
struct RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    // Copies the designer's fields only; the copy is not attached and has not woken.
    Component(const Component& other) : Object(other), enabled_(other.enabled_), uiRole_(other.uiRole_) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    // Routines are owned by the component and stop when its object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Instantiate copies components through this; see COMPONENT_CLONE.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Which per-frame hooks the class overrides; the engine calls only those. COMPONENT_CLONE
    // works it out from the class; a class without it is called for all three.
    enum FrameHook : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameHooks = 7 };
    virtual unsigned frameHooks() const { return kAllFrameHooks; }
    // The hooks among FixedUpdate, Update, LateUpdate whose member pointer types (as named
    // through the class) are not Component's own, i.e. that the class or a base between overrides.
    template <class Fixed, class Each, class Late> static constexpr unsigned OverriddenHooks() {
        using Own = void (Component::*)();
        return (std::is_same_v<Fixed, Own> ? 0u : kFixedUpdate) | (std::is_same_v<Each, Own> ? 0u : kUpdate) |
               (std::is_same_v<Late, Own> ? 0u : kLateUpdate);
    }
    // After a hierarchy copy, for what the copy cannot find by itself: a raw pointer into the
    // hierarchy (map.Remap(field)). Every Ref<T> the component holds, in a field or a container,
    // already points at the copy of its target when the target was copied too.
    virtual void RemapReferences(const CloneMap&) {}

    // What the UI passes look for on every object they walk, every frame: set by the UI classes
    // themselves, so that finding a canvas, a layout, a graphic or a group costs a byte compare,
    // not a dynamic_cast per component.
    enum class UiRole : std::uint8_t { None, Canvas, RectTransform, CanvasGroup, Image, Text };
    UiRole uiRole() const { return uiRole_; }
    // Destroy was called; the component goes at the end of the frame.
    bool destroyPending() const { return destroyed_; }
    bool isGraphic() const { return uiRole_ == UiRole::Image || uiRole_ == UiRole::Text; }

protected:
    void SetUiRole(UiRole role) { uiRole_ = role; }
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    friend class PhysicsWorld;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    UiRole uiRole_ = UiRole::None;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyed_ = false;        // marked; gone at the end of the frame
    std::uint64_t sequence_ = 0;    // creation order
};

}  // namespace engine

// Gives a component the copy that Instantiate uses (its copy constructor), and tells the
// engine which of FixedUpdate, Update and LateUpdate the class overrides.
#define COMPONENT_CLONE(Type)                                                                  \
    std::unique_ptr<::engine::Component> Clone() const override {                              \
        return std::make_unique<Type>(*this);                                                  \
    }                                                                                          \
    unsigned frameHooks() const override {                                                     \
        return ::engine::Component::OverriddenHooks<decltype(&Type::FixedUpdate),              \
                                                    decltype(&Type::Update),                   \
                                                    decltype(&Type::LateUpdate)>();            \
    }
