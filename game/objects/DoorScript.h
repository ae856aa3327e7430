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
    // The longest line of the deed's title on the sign: a longer title is shown on balanced
    // lines, the shorter first, so large letters fit a narrow board (0: one line).
    int titleCharsPerLine = 0;
    bool isTriggerEnter = false;
    bool isTriggerExit = false;

    // Keeps the three values, shows the title, the score and the picture "Sprite/<spriteName>".
    void SetDoorData(std::int32_t id, const DoorData& data, DoorBase* base);
    // The record with the title and picture the door shows now.
    const DoorData& GetDoorData();

    // `title` broken into lines of at most `perLine` characters, as even as they go, the
    // shorter lines first ("躺平不干活" in 3s: "躺平\n不干活"); as it is for perLine <= 0.
    static std::string SignLines(const std::string& title, int perLine);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The picture SetDoorData loaded and the name it was loaded by: a picture is named in the
    // files by its resource name, which the sprite itself need not carry.
    std::shared_ptr<engine::Sprite> loadedSprite_;
    std::string loadedSpriteName_;
    // The title as SetDoorData laid it out: while the sign still shows it, the record's own
    // title (without the breaks) is the one to keep.
    std::string shownTitle_;
};

}  // namespace game
