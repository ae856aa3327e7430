#pragma once
// The role card that opens every level: who the player is about to guide (name, age, story) and
// the side the role must end on. The first tap outside the UI folds it away and unfolds the
// smaller end card in its place; the same tap starts the run. Once per showing.
#include <array>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frame/UIBase.h"

namespace game {

class GameDataModel;

class RoleDescriptionPanel : public UIBase {
public:
    COMPONENT_CLONE(RoleDescriptionPanel)

    static constexpr const char* kHeavenFlag = "DESTINY: <color=#55FF00>HEAVEN</color>";
    static constexpr const char* kHellFlag = "DESTINY: <color=red>HELL</color>";
    static constexpr const char* kHeavenCardColor = "#51BBFF";
    static constexpr const char* kHellCardColor = "#FF5157";
    static constexpr float kCardSeconds = 0.3f;

    engine::Ref<engine::Text> flagText;  // the destiny line
    engine::Ref<engine::Text> nameText, ageText, refText;
    engine::Ref<engine::Transform> roleDescriptionBase;  // the role card
    engine::Ref<engine::Transform> endDescriptionBase;   // the end card, after the first tap
    engine::Ref<engine::Image> baseImage;                // card background, tinted by destiny
    engine::Ref<engine::Image> bqImage;                  // the destiny badge
    std::array<std::shared_ptr<engine::Sprite>, 2> bp;   // badges: 0 Heaven, 1 Hell
    GameDataModel* gameData = nullptr;
    bool isMouseDown = false;  // the first tap of this showing has been taken

    // What the layout adds around the fields above; each may be missing.
    engine::Ref<engine::Text> bqText;          // the destiny in words, "天堂" or "地狱"
    engine::Ref<engine::Image> endBaseImage;   // the end card's background, tinted like the card
    engine::Ref<engine::Image> endBadgeImage;  // the end card's badge
    engine::Ref<engine::Text> endNameText;     // the role's name on the end card
    engine::Ref<engine::Text> endGoalText;     // "目标：天堂" or "目标：地狱"

    void Init() override;
    void Show() override;
    void Hide() override;

protected:
    void Update() override;

private:
    void Fold();
    void StopCardTweens();

    engine::Sequence fold_;
};

}  // namespace game
