/*
 * Fills the role card from the current role and trades it for the end card on the first tap. Show
 * sets both cards to zero scale, starts the opening tween and copies the role's texts and destiny
 * colours into both. Update then polls for a tap, and isMouseDown, which Show clears, lets one
 * through per showing to reach Fold. Both Show and Fold call StopCardTweens before they start a
 * tween, so two tweens don't pull on the same card.
 */
#include "game/panels/RoleDescriptionPanel.h"

#include <string>

#include "engine/core/Math.h"
#include "game/frame/ManagementTool.h"
#include "game/frame/ModelManager.h"
#include "game/player/GameDataModel.h"

namespace game {
void RoleDescriptionPanel::Init() { gameData = ModelManager::GetModel<GameDataModel>(); }

void RoleDescriptionPanel::Show() {
    UIBase::Show();
    // A fold still running from the last showing would otherwise unfold the end card over the
    // fresh role card.
    StopCardTweens();
    roleDescriptionBase->SetLocalScale(engine::Vec3(0));
    endDescriptionBase->SetLocalScale(engine::Vec3(0));
    engine::tween::DOScale(*roleDescriptionBase, 1.0f, kCardSeconds);

    PlayerRoleData role = gameData->playerRoleModel.GetRoleDtat();
    const bool hell = role.levelTargetType == LevelTargetType::Hell;
    flagText->text = hell ? kHellFlag : kHeavenFlag;
    // The enum value is the index into bp, so Heaven must stay 0 and Hell 1.
    bqImage->sprite = bp[static_cast<size_t>(role.levelTargetType)];
    nameText->text = role.roleName;
    ageText->text = std::to_string(role.roleAge);
    refText->text = role.roleRef;
    isMouseDown = false;
    const engine::Color cardColor = engine::math::ParseHtmlColor(hell ? kHellCardColor : kHeavenCardColor).value();
    baseImage->color = cardColor;

    const char* destiny = hell ? "地狱" : "天堂";
    if (bqText) bqText->text = destiny;
    if (endBaseImage) endBaseImage->color = cardColor;
    if (endBadgeImage) endBadgeImage->sprite = bqImage->sprite;
    if (endNameText) endNameText->text = role.roleName;
    if (endGoalText) endGoalText->text = std::string("目标：") + destiny;
}

void RoleDescriptionPanel::Hide() { UIBase::Hide(); }

void RoleDescriptionPanel::Update() {
    if (isMouseDown || !ManagementTool::IsScreenTouched()) return;
    isMouseDown = true;
    Fold();
}

void RoleDescriptionPanel::Fold() {
    // A tap can land within the 0.3 s opening tween; stopping it lets the card shrink from
    // whatever scale it has reached.
    StopCardTweens();
    fold_ = engine::tween::Sequence();
    fold_.Append(engine::tween::DOScale(*roleDescriptionBase, 0.0f, kCardSeconds))
        .Append(engine::tween::DOScale(*endDescriptionBase, 1.0f, kCardSeconds));
}

// The opening tween of Show is not part of fold_, so killing the sequence alone would miss it; the
// DOKill calls reach it through its target.
void RoleDescriptionPanel::StopCardTweens() {
    fold_.Kill();
    fold_ = engine::Sequence();
    if (roleDescriptionBase) engine::tween::DOKill(*roleDescriptionBase);
    if (endDescriptionBase) engine::tween::DOKill(*endDescriptionBase);
}

}  // namespace game
