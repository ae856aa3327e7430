#pragma once
// A prefab is a builder registered under a resource path, e.g. "ElseFolder/Door".
// Instantiate runs it; the builder creates the root object (and its children) and returns it.
#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Prefab {
    std::string path;
    std::function<GameObject*()> build;
};

}  // namespace engine
