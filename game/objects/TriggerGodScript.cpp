/*
 * Plays the god's encounter in three steps: the trigger stops the runner and opens the panel, the
 * answer comes back as a TriggerGod message, and a tween sequence carries out the verdict and sets
 * the runner moving again. Until the answer, Update bobs roleTrans between two heights. isTrigger
 * and answered_ keep the order, since an answer is ignored before the runner has arrived or after
 * one was taken. The player reference stored on entry is what the later steps use to reach the
 * runner.
 */
#include "game/objects/TriggerGodScript.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/UIManager.h"
#include "game/level/GameSceneDataManager.h"
#include "game/objects/TerminalPointBase.h"
#include "game/objects/TerminalPoint.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"

namespace game {

namespace {

void Sound(const std::string& clip) {
    if (auto* audio = AudioMrg::instance.get()) audio->PlaySound(clip);
}

// The level's terminal point: the god stands in its end object, or elsewhere in the level.
TerminalPointBase* LevelTerminal(engine::Transform& from) {
    engine::Transform* root = from.root();
    return root ? root->gameObject().GetComponentInChildren<TerminalPointBase>(true) : nullptr;
}

}  // namespace

void TriggerGodScript::Awake() {
    playerModel = ModelManager::GetModel<PlayerModel>();
    subscribed_ = true;
    MsgManager::Add(MsgManagerType::TriggerGod, this, &TriggerGodScript::TriggerGod);
    transformBase = transform().parent();
    if (roleTrans) {
        // The placed position is the low end of the bob. A figure at local y 1 swings between 1
        // and 1.4, about 1.6 seconds each way at 0.25 units a second.
        downMovePos = roleTrans->localPosition();
        upMovePos = downMovePos + engine::Vec3(0, kBobHeight, 0);
    }
}

void TriggerGodScript::OnDestroy() {
    // The flag is set in Awake, so an object destroyed before Awake ran does not try to remove a
    // handler it never added.
    if (subscribed_) MsgManager::Remove(MsgManagerType::TriggerGod, this, &TriggerGodScript::TriggerGod);
    subscribed_ = false;
}

void TriggerGodScript::Update() {
    if (!roleTrans) return;
    const engine::Vec3 target = isUpMove ? upMovePos : downMovePos;
    const engine::Vec3 p = engine::math::MoveTowards(roleTrans->localPosition(), target, kBobSpeed * engine::Time::deltaTime());
    roleTrans->SetLocalPosition(p);
    // The direction flips just short of the end, within 0.05 units, so the turn does not depend on
    // reaching the exact position.
    if (glm::distance(p, target) < 0.05f) isUpMove = !isUpMove;
}

void TriggerGodScript::OnTriggerEnter(engine::Collider& other) {
    if (isTrigger || other.gameObject().tag() != "Player") return;
    auto* runner = other.gameObject().GetComponent<PlayerController>();
    if (!runner) return;
    // Set after both checks, so a "Player" object without a PlayerController does not use up the
    // encounter.
    isTrigger = true;
    if (TerminalPointBase* terminal = LevelTerminal(transform())) terminal->isTriggerGod = true;
    player = runner;
    runner->PlayerStopMove();
    if (runner->ani) runner->ani->CrossFade("A等待1", 0.2f);
    UIManager::Instance().OpenUI(PanelName::TriggerGodPanel);
}

void TriggerGodScript::TriggerGod(const std::any& obj) {
    namespace tween = engine::tween;
    // Only the god the runner stands before answers, and only once.
    if (!isTrigger || answered_) return;
    answered_ = true;
    // Update returns early without roleTrans, so this ends the bob and leaves the figure's
    // position alone while the gesture plays.
    roleTrans = nullptr;
    if (!ani) ani = GetComponent<engine::Animator>();
    // The pointer form of any_cast gives null for an empty or differently typed value, so such a
    // message counts as a refusal instead of throwing.
    const bool* agreed = std::any_cast<bool>(&obj);
    const bool yes = agreed && *agreed;
    // Read before the verdict changes the fraction. A yes to a Heaven-bound runner means
    // punishment, any other yes means forgiveness.
    const bool punish = playerModel && PlayerModel::IsHeaven(playerModel->GetFraction());

    engine::Sequence s = tween::Sequence();
    engine::Ref<engine::Animator> animator = ani;
    auto trigger = [animator](const char* name) {
        if (animator) animator->SetTrigger(name);
    };
    if (yes && punish) {
        trigger("Yes Down");
        s.AppendInterval(1).AppendCallback([this] { Punish(); }).AppendInterval(0.5f);
    } else if (yes) {
        trigger("Yes Up");
        s.AppendInterval(0.5f).AppendCallback([this] { Forgive(); }).AppendInterval(0.5f);
    } else {
        trigger("No");
        s.AppendInterval(1);
    }
    engine::Ref<engine::Transform> base = transformBase;
    s.AppendCallback([base] {
         // This step just starts the three-second rise. The sequence goes on after one second,
         // when the runner is released and the set piece is switched off.
         if (base) tween::DOMove(*base, base->position() + engine::Vec3(0, kRise, 0), 3);
     })
        .AppendInterval(1)
        .AppendCallback([this, base] {
            if (PlayerController* runner = player.get()) {
                runner->PlayerPlayMove();
                runner->GetPao(false);
            }
            if (base) base->gameObject().SetActive(false);
        })
        .SetTarget(&gameObject());
}

void TriggerGodScript::Punish() {
    playerModel->SetFraction(PlayerModel::FractionType::TriggerGod, -100, 0);
    if (PlayerController* runner = player.get()) {
        // The lightning is decoration: with no prefab or no runner the bolt is skipped, while the
        // fraction and the sound still go through.
        if (auto strike = ResourcesManager::Load<engine::Prefab>(ResourcesType::ElseFolder, "Strike")) {
            if (engine::GameObject* bolt = engine::Instantiate(*strike)) {
                bolt->transform().SetPosition(runner->transform().position());
                bolt->transform().SetEulerAngles({-90, 0, 0});
                engine::Destroy(bolt, 1);
            }
        }
    }
    Sound(AudioClipPath::game_be_devil);
}

void TriggerGodScript::Forgive() {
    playerModel->SetFraction(PlayerModel::FractionType::TriggerGod, 100, 0);
    Sound(AudioClipPath::game_be_angle);
}

}  // namespace game
