#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace game {

// A level that cannot be built: a model, a material, a group or a part of a model is missing.
class LevelBuildError : public std::runtime_error {
public:
    LevelBuildError(std::string resource, const std::string& message)
        : std::runtime_error(message), resource_(std::move(resource)) {}
    // What was missing: "ElseFolder/Door", "SceneDataBase/Pool", ...
    const std::string& resource() const { return resource_; }

private:
    std::string resource_;
};

}  // namespace game
