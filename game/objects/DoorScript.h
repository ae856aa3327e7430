#pragma once
#include <cstdint>
#include <memory>
#include <string>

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

}  // namespace game
