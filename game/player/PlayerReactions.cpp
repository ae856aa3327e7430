// What the road's objects do to the run: wings and the game-over volume under the road (by the
// tag of what the runner's volume touches), take-off points, the cloud drop, choice doors and
// their scenes, plank bridges, figures, the pauses that panels and columns ask for, the sky.
#include <algorithm>
#include <limits>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/MsgManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/UIManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/level/MainGameSceneScript.h"
#include "game/objects/DoorBase.h"
#include "game/objects/RewardItemsScript.h"
#include "game/objects/TakeOff.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"

namespace game {

namespace {

using FT = PlayerModel::FractionType;

void Haptic(engine::HapticType type) {
    if (auto* haptics = VibrateClassScript::GetInstancee()) haptics->Haptic(type);
}

void Sound(const std::string& clip) {
    if (AudioMrg::instance) AudioMrg::instance->PlaySound(clip, false);
}

// Calls `step` after `seconds` of game time, unless the runner's object is gone by then.
void After(engine::GameObject& owner, float seconds, std::function<void()> step) {
    engine::tween::DelayedCall(seconds, std::move(step), false).SetTarget(&owner);
}

template <class T> T* Payload(const std::any& obj) {
    auto* const* p = std::any_cast<T*>(&obj);
    return p ? *p : nullptr;
}

bool BoolPayload(const std::any& obj) {
    const bool* b = std::any_cast<bool>(&obj);
    return b && *b;
}

}  // namespace

// ---- Tags of what the runner touches ------------------------------------------------------

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& touched = other.gameObject();
    struct Wing {
        const char* tag;
        FT type;
        const std::string* clip;
    };
    const Wing wings[] = {
        {"angel", FT::LittleAngelWings, &AudioClipPath::game_angle},
        {"d_angel", FT::BigAngelWings, &AudioClipPath::game_angle},
        {"devil", FT::LittleDevilWings, &AudioClipPath::game_devil},
        {"d_devil", FT::BigDevilWings, &AudioClipPath::game_devil},
    };
    if (touched.CompareTag("GameOver")) {
        Haptic(engine::HapticType::Failure);
        runLog_.failed = true;
        if (gameOverPending_) return;
        gameOverPending_ = true;
        After(gameObject(), 1.0f, [this] { OpenGameOverPanel(); });
        return;
    }
    for (const Wing& w : wings) {
        if (!touched.CompareTag(w.tag)) continue;
        const int amounts[] = {playerModel->LittleAngelWings, playerModel->BigAngelWings, playerModel->LittleDevilWings,
                               playerModel->BigDevilWings};
        const int number = amounts[static_cast<int>(w.type)];
        playerModel->SetFraction(w.type, number, 0);
        engine::Destroy(&touched);
        Haptic(engine::HapticType::LightImpact);
        Sound(*w.clip);
        return;
    }
}

void PlayerController::OpenGameOverPanel() {
    // The game-over panel may not be part of this build yet: then the run goes on as it is.
    static bool reported = false;
    if (!ResourcesManager::Load<engine::Prefab>(ResourcesType::UI, "Panel/" + std::string(PanelNameText(PanelName::GameOverPanel)))) {
        if (!reported) engine::Log::Warning("the runner fell, but there is no game-over panel (UI/Panel/GameOverPanel) to open");
        reported = true;
        return;
    }
    UIManager::Instance().OpenUI(PanelName::GameOverPanel);
}

// ---- Failure rule -------------------------------------------------------------------------

void PlayerController::UpdateRoleStatus() {
    const int fraction = playerModel->GetFraction();
    if ((moveState == MoveState::Jump && fraction == PlayerModel::kHeavenThreshold) ||
        (moveState == MoveState::AngelSky && fraction < PlayerModel::kHeavenThreshold))
        GameOver();
}

void PlayerController::GameOver() {
    runLog_.failed = true;
    CrossFade("A自由落体", 0.25f);
    shangshengYun(true);
    playerMoveState = PlayerMoveState::必然下落;
    MsgManager::Invoke(MsgManagerType::DestroyCollider);
}

// ---- Take-off points ----------------------------------------------------------------------

// The landing point: where the ground starts again ahead of the take-off point (the point
// faces back toward the runner, so ahead is its backward direction), one unit onto it. The
// probe runs half a unit under the road's top, through the thickness of the road slabs, so
// that it meets the far slab's edge rather than grazing the surface.
void PlayerController::LandingPoint(engine::Transform& takeOff, MoveState kind) {
    moveState = kind;
    const engine::Vec3 back = -takeOff.forward();
    move_EndPoint = back * 10.0f;
    engine::RaycastHit hit;
    const engine::Vec3 origin = takeOff.position() - engine::Vec3(0, 0.5f, 0);
    if (engine::Physics::Raycast(origin, back, hit, engine::Physics::kInfinity, groundLayerMask,
                                 engine::QueryTriggerInteraction::Ignore))
        move_EndPoint = hit.point - takeOff.forward();
    const float y = transform().position().y;
    move_EndPoint.y = y;
    move_OriginPoint = {takeOff.position().x, y, takeOff.position().z};
    jumpTime = glm::distance(move_EndPoint, takeOff.position()) / playerSpeed->speed;
}

void PlayerController::TriggerJumpState(const std::any& obj) {
    auto* takeOff = Payload<TakeOff>(obj);
    if (!takeOff) return;
    LandingPoint(takeOff->transform(), MoveState::Jump);
    CrossFade("A跳起", 0.1f);
    if (playerModel->GetFraction() == PlayerModel::kHeavenThreshold) {
        // Neither good nor bad enough to fly: the jump falls short.
        MsgManager::Invoke(MsgManagerType::DestroyCollider);
        engine::tween::DOMove(transform(), transform().position() + transform().forward() * 1.5f + engine::Vec3(0, 2, 0), 0.2f);
        After(gameObject(), 0.3f, [this] { Fall(); });
        return;
    }
    playerMoveState = PlayerMoveState::跳过悬崖;
    After(gameObject(), 0.3f, [this] { CrossFade("A飞", 0.25f); });
}

void PlayerController::TriggerAngelSkyState(const std::any& obj) {
    auto* takeOff = Payload<TakeOff>(obj);
    if (!takeOff) return;
    LandingPoint(takeOff->transform(), MoveState::AngelSky);
    if (playerModel->GetFraction() >= PlayerModel::kHeavenThreshold) {
        playerMoveState = PlayerMoveState::行走云朵;
        return;
    }
    cloudsBear_ = true;
    engine::tween::DOMove(transform(), transform().position() + transform().forward() * 1.5f, 0.2f);
    After(gameObject(), 0.3f, [this] { SetIsTriggerDownMove(true); });
}

void PlayerController::TriggerFallState(const std::any&) {
    engine::tween::DOMove(transform(), transform().position() + transform().forward() * 1.5f, 0.2f);
    After(gameObject(), 0.3f, [this] { Fall(); });
}

void PlayerController::SetIsTriggerDownMove(bool value) {
    isTriggerDownMove = value;
    if (!value || !mainGameSceneScript || !mainGameSceneScript->gsdManager) return;
    // The drifting cloud under the runner stops: the clouds give way.
    engine::ParticleEffect* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& cloud : mainGameSceneScript->gsdManager->MoveClouds) {
        if (!cloud) continue;
        const float d = glm::distance(cloud->transform().position(), transform().position());
        if (d < best) {
            best = d;
            nearest = cloud.get();
        }
    }
    if (nearest) nearest->Stop();
}

void PlayerController::ChuFaXiaLuo() {
    if (!isTriggerDownMove) return;
    downMoveCD += engine::Time::deltaTime();
    if (downMoveCD < 0.4f) return;
    const bool ground = engine::Physics::Raycast(transform().position(), -transform().up(), 1, groundLayerMask,
                                                 engine::QueryTriggerInteraction::Ignore);
    isTriggerDownMove = false;
    downMoveCD = 0;
    cloudsBear_ = false;
    if (ground || playerModel->GetFraction() >= PlayerModel::kHeavenThreshold) {
        playerMoveState = PlayerMoveState::行走云朵;
        shangshengYun(false);
    } else {
        MsgManager::Invoke(MsgManagerType::DestroyCollider);
        playerMoveState = PlayerMoveState::必然下落;
        CrossFade("A自由落体", 0.25f);
        shangshengYun(true);
    }
    moveState = MoveState::Ground;
}

// ---- Choice doors -------------------------------------------------------------------------

void PlayerController::DoorTriggerEnter(const std::any&) {}  // entering a door changes nothing

void PlayerController::DoorTriggerExit(const std::any& obj) {
    auto* pair = Payload<DoorBase>(obj);
    if (!pair) return;
    const DoorData& door = pair->GetDoorData();
    const bool good = door.score >= 0;
    runLog_.doors.push_back({door.titleText, good, engine::Time::time()});
    playerModel->SetFraction(FT::DoorNumber, door.score, 0);
    const auto& rewards = pair->getRewards;
    switch (door.situationalState) {
        case SituationalState::暴食:
            if (is暴食) break;
            is暴食 = true;
            SendRewardsFlying(rewards, good, "Eat_FX");
            break;
        case SituationalState::贪念:
            if (is贪念) break;
            is贪念 = true;
            SendRewardsFlying(rewards, good, "Money_FX");
            break;
        case SituationalState::懒惰:
            if (good) break;
            CrossFade("A躺平", 0.25f);
            After(gameObject(), 3.0f, [this] { GetPao(false); });
            break;
        case SituationalState::色欲:
            if (is色欲 || good || rewards.empty() || !rewards.front()) break;
            is色欲 = true;
            StartLustScene(*rewards.front());
            break;
    }
}

// A good deed brings the first reward only; a bad one brings them all.
void PlayerController::SendRewardsFlying(const std::vector<engine::Ref<engine::Transform>>& rewards, bool onlyFirst,
                                         const char* effect) {
    auto fx = ResourcesManager::Load<engine::Prefab>(ResourcesType::FX, effect);
    for (const auto& reward : rewards) {
        if (reward) {
            auto* flight = reward->gameObject().AddComponent<RewardItemsScript>();
            flight->Init(&transform(), fx, playerSpeed->speed);
        }
        if (onlyFirst) break;
    }
}

// The woman walks up, the two kiss under a heart, and the runner runs on.
void PlayerController::StartLustScene(engine::Transform& woman) {
    PlayerStopMove();
    isCameraMove = false;
    engine::Ref<engine::Animator> her = woman.gameObject().GetComponentInChildren<engine::Animator>();
    if (her) her->CrossFade("A走", 0.2f);
    engine::tween::DOMove(woman, transform().position() + engine::Vec3(1.4f, 0, 0), 0.7f);
    engine::Ref<engine::Transform> w = &woman;
    // After the kiss the runner turns back to the way the road runs.
    const float heading = CM_Vcam1_Follow ? CM_Vcam1_Follow->eulerAngles().y : transform().eulerAngles().y;
    engine::Sequence scene = engine::tween::Sequence();
    scene.SetTarget(&gameObject());
    scene.AppendInterval(0.5f);
    scene.AppendCallback([this, w, her] {
        if (w) engine::tween::DORotate(*w, {0, -90, 0}, 0.2f);
        engine::tween::DORotate(transform(), {0, 90, 0}, 0.2f);
        if (her) her->CrossFade("A女人接吻", 0.05f);
        CrossFade("A男人接吻", 0.05f);
    });
    scene.AppendInterval(0.5f);
    scene.AppendCallback([this] {
        auto heart = ResourcesManager::Load<engine::Prefab>(ResourcesType::FX, "Heart_FX");
        if (!heart) throw std::runtime_error("no effect FX/Heart_FX");
        engine::GameObject* fx = engine::Instantiate(*heart);
        fx->transform().SetPosition(transform().position() + transform().forward() * 0.7f + engine::Vec3(0, 3, 0));
        fx->transform().SetLocalScale({2.5f, 2.5f, 2.5f});
        engine::Destroy(fx, 2.0f);
    });
    scene.AppendInterval(3.5f);
    scene.AppendCallback([this, heading] {
        Resume();
        engine::tween::DORotate(transform(), {0, heading, 0}, 0.2f);
    });
    scene.AppendInterval(0.2f);
    scene.AppendCallback([this] { isCameraMove = true; });
}

// ---- Plank bridges ------------------------------------------------------------------------

void PlayerController::TriggerEnterBridge(const std::any&) {
    playerMoveState = PlayerMoveState::独木桥;
    CrossFade("A走独木桥", 0.25f);
}

void PlayerController::TriggerExitBridge(const std::any&) {
    if (playerMoveState != PlayerMoveState::独木桥) return;  // fell off: nothing to resume
    Resume();
    if (playerTrans) engine::tween::DOLocalRotate(*playerTrans, {0, 0, 0}, 0.1f);
}

// ---- Figures ------------------------------------------------------------------------------

// A pause of `seconds` of game time. The wait ends in the frame that passes its end, a little
// after it; the run makes up that bit in its next step, so a pause costs the same time at any
// frame time. The pause is timed by the frames in which the runner stood (Update counts them);
// a stop met part way through this frame's move counts the rest of this frame too.
void PlayerController::ResumeAfter(float seconds) {
    pauseClock_ = (1 - frameMoved_) * engine::Time::deltaTime();
    pauseTimed_ = true;
    After(gameObject(), seconds, [this, seconds] {
        Resume();
        runCarry_ = std::max(0.0f, pauseClock_ - seconds);
        pauseTimed_ = false;
    });
}

void PlayerController::TriggerDevilRole(const std::any&) {
    PlayerStopMove();
    CrossFade("hit", 0.2f);
    ResumeAfter(0.5f);
    MsgManager::Invoke(MsgManagerType::FORGIVENESS_PUNISHMENT, false);
    playerModel->SetFraction(FT::DevilRoleNumber, playerModel->DevilRoleNumber, 0);
    Sound(AudioClipPath::game_devil);
}

void PlayerController::TriggerAngelRole(const std::any&) {
    PlayerStopMove();
    CrossFade("A欢呼", 0.2f);
    ResumeAfter(1.0f);
    MsgManager::Invoke(MsgManagerType::FORGIVENESS_PUNISHMENT, true);
    playerModel->SetFraction(FT::AngelRoleNumber, playerModel->AngelRoleNumber, 0);
    Sound(AudioClipPath::game_angle);
}

void PlayerController::TriggerQuestionRole(const std::any&) {
    PlayerStopMove();
    const int amount = engine::Random::Range(1, 16);
    const bool good = engine::Random::Range(0, 2) == 1;
    const int n = good ? amount : -amount;
    CrossFade(good ? "A欢呼" : "hit", 0.2f);
    ResumeAfter(good ? 1.0f : 0.5f);
    MsgManager::Invoke(MsgManagerType::FORGIVENESS_PUNISHMENT, good);
    playerModel->SetFraction(FT::QuestionRoleNumber, n, n);
    Sound(good ? AudioClipPath::game_angle : AudioClipPath::game_devil);
}

// ---- Pauses -------------------------------------------------------------------------------

void PlayerController::ShowGiftBoxPanelType(const std::any&) {
    CrossFade("A等待1", 0.2f);
    PlayerStopMove();
}

void PlayerController::DestroyGiftBox(const std::any&) { Resume(); }

void PlayerController::SetPlayerMove(const std::any& obj) {
    if (BoolPayload(obj)) {
        Resume();
        return;
    }
    CrossFade("A等待1", 0.2f);
    PlayerStopMove();
}

void PlayerController::LockRefreshScore(const std::any& obj) {
    if (!BoolPayload(obj)) {
        Resume();
        return;
    }
    GetPao(false);
    PlayerStopMove();
}

// ---- Sky ----------------------------------------------------------------------------------

void PlayerController::ChangeSky(const std::any& obj) {
    if (mistTransform) mistTransform->gameObject().SetActive(BoolPayload(obj));
}

}  // namespace game
