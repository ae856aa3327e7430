#pragma once
#include <string_view>

namespace game {

// The resource folders; a resource path is the folder name, "/", and the asset's name.
enum class ResourcesType { UI = 0, Sprite = 1, Roles = 2, Roads = 3, ElseFolder = 4, Materials = 5, Floors = 6, Wings = 7, FX = 8 };

constexpr std::string_view FolderName(ResourcesType type) {
    switch (type) {
        case ResourcesType::UI: return "UI";
        case ResourcesType::Sprite: return "Sprite";
        case ResourcesType::Roles: return "Roles";
        case ResourcesType::Roads: return "Roads";
        case ResourcesType::ElseFolder: return "ElseFolder";
        case ResourcesType::Materials: return "Materials";
        case ResourcesType::Floors: return "Floors";
        case ResourcesType::Wings: return "Wings";
        case ResourcesType::FX: return "FX";
    }
    return "";
}

}  // namespace game
