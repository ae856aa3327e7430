#pragma once
// A choice-door pair; its two doors are DoorScript children. The loader hands each pair its
// record (SetDoorBaseData) right after creating it from "ElseFolder/Door"; the authoring tool
// reads the pair back into a record (GetDoorBaseData) when it saves a level from a built scene.
//
// On the road the pair only tells which door the runner took: the first door entered wins
// (DoorTriggerEnter), and leaving that door hands the pair to the runner (DoorTriggerExit),
// who applies the deed's score and plays its scene, before the pair removes itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/level/GameSceneData.h"
#include "game/objects/DoorScript.h"

namespace engine {
class Collider;
class TextMesh;
class SpriteRenderer;
class Sprite;
}  // namespace engine

namespace game {

// The pair, on the root of the "Door" model.
class DoorBase : public engine::Component {
public:
    COMPONENT_CLONE(DoorBase)
    void RemapReferences(const engine::CloneMap& map) override;

    // The text that, in the first door's title, turns the door body round.
    static constexpr const char* kTurnedTitle = "吸烟";

    std::vector<engine::Ref<DoorScript>> doorScripts;  // first and second door
    engine::Ref<engine::TextMesh> titleText;            // the pair's title
    engine::Ref<engine::Transform> entityDoor;          // the visible frame
    std::vector<engine::Ref<engine::Transform>> getRewards;
    std::int32_t doorID = -1;

    // Applies a record to a freshly built pair. A record or a model with fewer than two doors
    // fails with an error naming what is short, before anything is changed.
    void SetDoorBaseData(const DoorBaseData& data);
    DoorBaseData GetDoorBaseData();

    // The record of the door entered first (valid once doorID is set).
    const DoorData& GetDoorData();

    // From the doors: the first entry chooses the door; leaving the chosen door hands the
    // pair to the runner and removes it. Other calls change nothing.
    void DoorOnTriggerEnter(std::int32_t _ID);
    void DoorOnTriggerExit(std::int32_t _ID);
};

}  // namespace game
