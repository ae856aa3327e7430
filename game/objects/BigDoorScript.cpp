/*
 * Start reads the role's target once into hellBound_, and the gate's look, the figure's nod, the
 * sky message and the banner all follow that flag, so they agree with each other. Two latches make
 * the reactions happen once: isKeyDown is dropped by the first touch, isTrigger is set by the
 * first player contact. The banner is found by name each time and may be absent.
 */
#include "game/objects/BigDoorScript.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ManagementTool.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/player/GameDataModel.h"

namespace game {

void BigDoorScript::Start() {
    gameData = ModelManager::GetModel<GameDataModel>();
    hellBound_ = gameData->playerRoleModel.GetRoleDtat().levelTargetType == LevelTargetType::Hell;
    const bool hell = hellBound_;
    if (showText) showText->text = hell ? "请前往地狱" : "请前往天堂";
    if (doorMR) doorMR->SetSharedMaterial(hell ? dMaterial : aMaterial);
    // Only the chosen decoration is switched on; the other keeps the state the scene gave it.
    if (auto& shown = hell ? dObject : aObject) shown->SetActive(true);
    // The banner outlives the level: it is cleared until this level's gate is passed.
    if (engine::GameObject* image = engine::GameObject::Find("LEVELIMAGE"))
        if (auto* picture = image->GetComponent<engine::Image>()) picture->color = engine::Color::Clear();
    if (engine::GameObject* label = engine::GameObject::Find("LEVELTEXT"))
        if (auto* text = label->GetComponent<engine::Text>()) text->text.clear();
}

void BigDoorScript::Update() {
    if (!isKeyDown) return;
    // The level screen's one first-touch rule: a press dragged off a button is no touch of it.
    if (!ManagementTool::IsScreenTouched()) return;
    // The latch drops before the figure is looked up, so a gate without a figure uses up its touch
    // as well.
    isKeyDown = false;
    const bool hell = hellBound_;
    engine::GameObject* shown = (hell ? dObject : aObject).get();
    if (!shown || shown->transform().childCount() == 0) return;
    if (auto* figure = shown->transform().GetChild(0)->gameObject().GetComponent<engine::Animator>())
        figure->SetTrigger(hell ? "Yes Down" : "Yes Up");
}

void BigDoorScript::OnTriggerEnter(engine::Collider& other) {
    if (isTrigger || other.gameObject().tag() != "Player") return;
    isTrigger = true;
    const bool hell = hellBound_;
    // The payload is true for Heaven and false for Hell.
    MsgManager::Invoke(MsgManagerType::ChangeSky, !hell);
    engine::GameObject* image = engine::GameObject::Find("LEVELIMAGE");
    if (image)
        if (auto* picture = image->GetComponent<engine::Image>())
            picture->color = *engine::math::ParseHtmlColor(hell ? kHellColor : kHeavenColor);
    if (engine::GameObject* label = engine::GameObject::Find("LEVELTEXT"))
        if (auto* text = label->GetComponent<engine::Text>()) text->text = hell ? "前往地狱" : "前往天堂";
    if (auto* audio = AudioMrg::instance.get())
        audio->PlaySound(hell ? AudioClipPath::game_door_devil : AudioClipPath::game_door_angle);
    // Scaling the parent makes everything under it pulse with the image, up to 1.2 and back to 1
    // in 0.6 seconds in all.
    if (image && image->transform().parent()) {
        engine::Transform& banner = *image->transform().parent();
        engine::tween::Sequence()
            .Append(engine::tween::DOScale(banner, 1.2f, 0.3f))
            .Append(engine::tween::DOScale(banner, 1.0f, 0.3f));
    }
    // The gate stays for another half second, during which isTrigger keeps a second contact from
    // repeating all this.
    engine::Destroy(&gameObject(), 0.5f);
}

}  // namespace game
