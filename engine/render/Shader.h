#pragma once
// Shaders found by name, as materials name them. The renderer registers the shaders it can
// draw while it lives ("PLN/volume fog", say); a name nothing registered is not found, and
// whoever asked decides what to do without it (an image effect falls back to a plain copy).
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Shader {
public:
    explicit Shader(std::string name) : name(std::move(name)) {}
    const std::string name;

    // The registered shader of that name, or null.
    static const Shader* Find(std::string_view name);
    static void Register(const std::string& name);
    static void Unregister(std::string_view name);
};

}  // namespace engine
