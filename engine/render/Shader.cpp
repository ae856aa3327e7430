/*
 * Keeps a process-wide list of shaders, looked up by a linear search on exact name.
 */
#include "engine/render/Shader.h"

#include <vector>

namespace engine {
namespace {

std::vector<std::unique_ptr<Shader>>& Registry() {
    // Held by pointer so that a Shader from Find stays put as the list grows; Unregister destroys
    // it.
    static std::vector<std::unique_ptr<Shader>> shaders;
    return shaders;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (auto& s : Registry())
        if (s->name == name) return s.get();
    return nullptr;
}

void Shader::Register(const std::string& name) {
    if (!Find(name)) Registry().push_back(std::make_unique<Shader>(name));
}

void Shader::Unregister(std::string_view name) {
    std::erase_if(Registry(), [&](const auto& s) { return s->name == name; });
}

}  // namespace engine
