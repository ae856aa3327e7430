#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace game {

// What the loader built an object from, beyond what the object's own scripts keep: the model's
// name and the loader's own additions. The authoring capture reads it back.
class LevelPiece : public engine::Component {
public:
    COMPONENT_CLONE(LevelPiece)

    std::string model;                     // the model's name in its folder
    std::vector<std::string> materials;    // road pieces: the material names, in slot order
    engine::Ref<engine::BoxCollider> addedBox;  // road pieces: the volume the loader added
    int kind = 0;                          // the record's type value (wing, pool, box kinds)
    int placedChildren = 0;                // pools: children placed from the record
    bool endWing = false;                  // wings: one of the end set
};

}  // namespace game
