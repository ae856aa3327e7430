#pragma once
// Base of everything that lives in a scene, and Ref<T>, the reference that reads as null once
// its object has been destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every Ref to it; `alive` drops at destruction.
struct Lifetime {
    bool alive = true;
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    // A copy is a new object: its own id and lifetime, the same name.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::uint64_t instanceId() const { return id_; }
    bool alive() const { return life_->alive; }
    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

protected:
    // Transform shares its GameObject's lifetime.
    void ShareLifetime(const std::shared_ptr<Lifetime>& life) { life_ = life; }
    void MarkDead() { life_->alive = false; }
    friend class Engine;

private:
    std::string name_;
    std::uint64_t id_;
    std::shared_ptr<Lifetime> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) life_ = object->lifetime();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void Reset() { *this = Ref(); }
    // The raw pointer even when dead; only for identity comparisons (e.g. a cache key).
    T* address() const { return ptr_; }

private:
    T* Checked() const;
    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

// Using a dead or empty reference is a failure of the calling callback, not a crash.
[[noreturn]] void ThrowNullReference();

template <class T>
T* Ref<T>::Checked() const {
    T* p = get();
    if (!p) ThrowNullReference();
    return p;
}

}  // namespace engine
