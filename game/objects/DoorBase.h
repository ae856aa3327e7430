#pragma once
// A choice-door pair and its two doors. The loader hands each pair its record (SetDoorBaseData)
// right after creating it from "ElseFolder/Door"; the authoring tool reads the pair back into
// a record (GetDoorBaseData) when it saves a level from a built scene.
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

namespace engine {
class Collider;
class TextMesh;
class SpriteRenderer;
class Sprite;
}  // namespace engine

namespace game {

class DoorBase;

// One door of a pair, a child of the pair.
class DoorScript : public engine::Component {
public:
    COMPONENT_CLONE(DoorScript)

    std::int32_t _ID = 0;
    // The door's own copy of its record: capturing writes into it, and the level cache that the
    // record came from must stay as the file said.
    DoorData doorData;
    engine::Ref<DoorBase> doorBase;
    engine::Ref<engine::TextMesh> titleText;           // the deed's title
    engine::Ref<engine::SpriteRenderer> RewardsSprite;  // the deed's picture
    // The deed's score as the door shows it ("+15", "-15"), in the colour of its side; a
    // model may leave it out.
    engine::Ref<engine::TextMesh> scoreText;
    engine::Color goodScoreColor = engine::Color::White(), badScoreColor = engine::Color::White();
    bool isTriggerEnter = false;
    bool isTriggerExit = false;

    // Keeps the three values, shows the title, the score and the picture "Sprite/<spriteName>".
    void SetDoorData(std::int32_t id, const DoorData& data, DoorBase* base);
    // The record with the title and picture the door shows now.
    const DoorData& GetDoorData();

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The picture SetDoorData loaded and the name it was loaded by: a picture is named in the
    // files by its resource name, which the sprite itself need not carry.
    std::shared_ptr<engine::Sprite> loadedSprite_;
    std::string loadedSpriteName_;
};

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
