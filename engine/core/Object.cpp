#include "engine/core/Object.h"

#include <atomic>
#include <stdexcept>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : Object(std::string()) {}
Object::Object(std::string name)
    : name_(std::move(name)), id_(nextId++), life_(std::make_shared<Lifetime>()) {}
Object::Object(const Object& other) : Object(other.name_) {}
Object::~Object() { life_->alive = false; }

void ThrowNullReference() { throw std::runtime_error("the object has been destroyed or was never set"); }

}  // namespace engine
