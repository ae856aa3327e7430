#pragma once
// Base of everything that lives in a scene, and Ref<T>, the reference that reads as null once
// its object has been destroyed and that follows its object into a copy made by Instantiate.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <atomic>
#include <unordered_map>
#include <vector>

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

    // Moves whenever the shape of the scene changes: an object made or destroyed, a component
    // attached, enabled, disabled or marked for destruction, an object (de)activated, a
    // Transform reparented or reordered among its siblings. Caches built from the hierarchy
    // (the UI's draw list) rebuild when it moved. Never reset: a cache must not mistake a new
    // scene for the one it was built from.
    static std::uint64_t structureGeneration() { return structureGeneration_.load(std::memory_order_relaxed); }
    static void NoteStructureChange() { structureGeneration_.fetch_add(1, std::memory_order_relaxed); }

protected:
    // Transform shares its GameObject's lifetime.
    void ShareLifetime(const std::shared_ptr<Lifetime>& life) { life_ = life; }
    void MarkDead() {
        life_->alive = false;
        NoteStructureChange();
    }
    friend class World;

private:
    std::string name_;
    std::uint64_t id_;
    std::shared_ptr<Lifetime> life_;
    static inline std::atomic<std::uint64_t> structureGeneration_{0};
};

// Maps originals to copies while a hierarchy is instantiated, so that references inside the
// copied hierarchy point at the copies.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* FindObject(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    template <class T> T* Find(const T* original) const {
        return static_cast<T*>(FindObject(static_cast<const Object*>(original)));
    }
    // For what the copy cannot find by itself (a raw pointer); Refs follow on their own.
    template <class T> void Remap(T*& pointer) const {
        if (T* copy = Find(pointer)) pointer = copy;
    }
    template <class R> void Remap(R& ref) const requires requires { ref.RetargetTo(nullptr, *this); } {
        ref.RetargetTo(ref.object(), *this);
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// Every Ref made while Instantiate copies a hierarchy notes itself here (copy or move
// construction, assignment) and leaves when destroyed; once the copy is complete, each Ref still
// noted lives inside a copied component (a field, a container element, a captured lambda), and
// is pointed at the copy of its target when that target was copied too.
class CloneRefs {
public:
    using Retarget = void (*)(void* ref, const CloneMap& map);

    CloneRefs() : previous_(active_), mark_(Noted().size()) { active_ = this; }
    ~CloneRefs() {
        if (active_ == this) active_ = previous_;
        Noted().resize(mark_);
    }
    CloneRefs(const CloneRefs&) = delete;
    CloneRefs& operator=(const CloneRefs&) = delete;

    static void Note(void* ref, Retarget retarget) {
        if (active_) Noted().push_back({ref, retarget});
    }
    static void Forget(void* ref) {
        if (!active_) return;
        auto& noted = Noted();
        for (Entry& e : noted)  // every level: a copy inside a copy may outlive an outer Ref
            if (e.ref == ref) e.ref = nullptr;
    }
    // Ends the noting and retargets everything noted.
    void RetargetAll(const CloneMap& map);

private:
    struct Entry {
        void* ref;  // null once that Ref was destroyed
        Retarget retarget;
    };
    // One list per thread, kept between copies so that noting does not allocate once warm; a
    // copy made inside another notes above the outer one's entries.
    static std::vector<Entry>& Noted();
    static thread_local CloneRefs* active_;
    CloneRefs* previous_;
    std::size_t mark_;
};

// Using a dead or empty reference is a failure of the calling callback, not a crash.
[[noreturn]] void ThrowNullReference(const std::type_info& type);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) {
            object_ = object;
            life_ = object->lifetime();
            NoteForClone();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref(const Ref& other) : ptr_(other.ptr_), object_(other.object_), life_(other.life_) { NoteForClone(); }
    Ref(Ref&& other) noexcept : ptr_(other.ptr_), object_(other.object_), life_(std::move(other.life_)) {
        NoteForClone();
    }
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        object_ = other.object_;
        life_ = other.life_;
        NoteForClone();
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        ptr_ = other.ptr_;
        object_ = other.object_;
        life_ = std::move(other.life_);
        NoteForClone();
        return *this;
    }
    ~Ref() { CloneRefs::Forget(this); }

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
    // The target as an Object, even when dead (the key of a clone map).
    const Object* object() const { return object_; }

    // Points at the copy of `original` if the map holds one. The copy has the type of the
    // original, so the T inside it sits at the same offset as inside the original.
    void RetargetTo(const Object* original, const CloneMap& map) {
        if (!original || original != object_) return;
        Object* copy = map.FindObject(original);
        if (!copy) return;
        auto offset = reinterpret_cast<const char*>(ptr_) - reinterpret_cast<const char*>(object_);
        ptr_ = reinterpret_cast<T*>(reinterpret_cast<char*>(copy) + offset);
        object_ = copy;
        life_ = copy->lifetime();
    }

private:
    static void RetargetNoted(void* self, const CloneMap& map) {
        auto* ref = static_cast<Ref*>(self);
        ref->RetargetTo(ref->object_, map);
    }
    void NoteForClone() {
        if (object_) CloneRefs::Note(this, &RetargetNoted);
    }
    T* Checked() const {
        T* p = get();
        if (!p) ThrowNullReference(typeid(T));
        return p;
    }

    T* ptr_ = nullptr;
    const Object* object_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

}  // namespace engine
