/*
 * Gives each Object its id and lifetime, and holds the untemplated parts of Ref: retargeting after
 * a clone and the error for a null one. Destroying an object clears the shared flag its Refs read.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : Object(std::string()) {}
Object::Object(std::string name)
    : name_(std::move(name)), id_(nextId++), life_(std::make_shared<Lifetime>()) {
    NoteStructureChange();
}
Object::Object(const Object& other) : Object(other.name_) {}
Object::~Object() {
    life_->alive = false;
    NoteStructureChange();
}

thread_local CloneRefs* CloneRefs::active_ = nullptr;

std::vector<CloneRefs::Entry>& CloneRefs::Noted() {
    static thread_local std::vector<Entry> noted;
    return noted;
}

// Noting ends before the walk. Entries below mark_ belong to an outer copy still in progress, so
// this one touches and drops only its own.
void CloneRefs::RetargetAll(const CloneMap& map) {
    if (active_ == this) active_ = previous_;
    auto& noted = Noted();
    for (std::size_t i = mark_; i < noted.size(); ++i)
        if (noted[i].ref) noted[i].retarget(noted[i].ref, map);
    noted.resize(mark_);
}

void ThrowNullReference(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    // The demangled name is malloc'ed and ours to free; free accepts null.
    std::free(readable);
    throw std::runtime_error("a Ref<" + name + "> was used after its object was destroyed, or was never set");
}

}  // namespace engine
