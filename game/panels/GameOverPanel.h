#pragma once
// The failed run: one button that reports the failure, closes the in-level panels still open
// and plays the same level again from the start. What the run earned in memory is dropped by
// the reload (the level scene rereads the stored balances).
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/UIBase.h"

namespace game {

class GameDataModel;

class GameOverPanel : public UIBase {
public:
    COMPONENT_CLONE(GameOverPanel)

    engine::Ref<engine::Button> resetSceneButton;
    engine::Ref<engine::Animator> ani;        // the card's "Show" and "Hide", when the layout has them
    engine::Ref<engine::Text> levelText;      // "关卡 " and the level, when the layout has it
    GameDataModel* gameData = nullptr;

    void Init() override;
    void Show() override;
    void Hide() override;
    void Level_Reset();

};

}  // namespace game
