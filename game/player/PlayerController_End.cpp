// The end of the run: the fork's turn onto the chosen road, the stop at a terminal gate with
// the ray of light or the black hole, and the three stair states of the staircase ending.
// The terminal objects call these; the level-win panel follows every ending.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/MsgManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"

namespace game {

namespace {

constexpr float kWinWait = 4;  // seconds from the end of the ending to the level-win panel

// A scene without an audio manager stays silent: the null check skips the sound and the ending
// carries on.
void Sound(const std::string& clip) {
    if (auto* audio = AudioMrg::instance.get()) audio->PlaySound(clip);
}

// Places a copy of an effect of the level scene's "ElseFolder"; a missing one is logged by the
// loader and the ending goes on without it.
engine::GameObject* PlaceEffect(const char* name, const engine::Vec3& position, const engine::Vec3& euler) {
    auto prefab = ResourcesManager::Load<engine::Prefab>(ResourcesType::ElseFolder, name);
    if (!prefab) {
        engine::Log::Warning(std::string("the ending's effect ElseFolder/") + name + " is missing");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*prefab);
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->transform().SetEulerAngles(euler);
    return copy;
}

}  // namespace

void PlayerController::SetTurnACorner() {
    playerSpeed->speed = flagSpeed;
    isLimit = true;
    isTriggerEnd = false;
    isTurnACorner = false;
    isEndInputStop = true;
}

void PlayerController::SetRoadOrigin(engine::Transform& origin, const engine::Vec3& eulerAngles) {
    roadOrigin = &origin;
    endEA = eulerAngles;
    isEndEA = true;
    isTriggerEnd = false;
}

// Everything is timed from this call. The half turn takes 0.3 s, the pose and its effect follow,
// and at 1.8 s the model leaves: up 15 units until 4.3 s for Heaven, down 5 units until 3.8 s for
// Hell. The panel's wait also starts here and runs beside the sequence, so changing one interval
// does not move the other.
void PlayerController::TerminalPointStop(bool isA) {
    namespace tween = engine::tween;
    playerMoveState = PlayerMoveState::等待;
    isCameraMove = false;
    // Drops the heading that SetRoadOrigin forced. The runner now turns by tween, and a heading
    // still forced on it would work against the half turn.
    isEndEA = false;
    tween::DORotate(transform(), transform().eulerAngles() + engine::Vec3(0, 180, 0), 0.3f).SetTarget(&gameObject());
    CrossFade("A转身90", 0.2f);
    StartGameWinsWait();

    // The model's path is fixed from the stopping point now, while the effect is placed where the
    // runner stands when the pose begins. Only the model is moved at the end; the player object
    // stays.
    const engine::Vec3 p = transform().position();
    engine::Ref<engine::Transform> model = playerTrans;
    tween::Sequence()
        .AppendInterval(0.3f)
        .AppendCallback([this, isA] {
            const engine::Vec3 here = transform().position();
            if (isA) {
                CrossFade("A飞升", 0.2f);
                PlaceEffect("God_ray", here - engine::Vec3(0, 3.35f, 0), {90, 0, 0});
                Sound(AudioClipPath::game_heaven);
            } else {
                CrossFade("A害怕", 0.2f);
                if (engine::GameObject* hole = PlaceEffect("heidong", here + engine::Vec3(0, 0.1f, 0), {0, 0, 0})) {
                    hole->transform().SetLocalScale({0, 0, 0});
                    tween::DOScale(hole->transform(), 3.4f, 0.4f);
                }
                Sound(AudioClipPath::game_hell);
            }
        })
        .AppendInterval(1.5f)
        .AppendCallback([model, p, isA] {
            if (!model) return;
            if (isA) tween::DOMove(*model, p + engine::Vec3(0, 15, 0), 2.5f);
            else tween::DOMove(*model, p + engine::Vec3(0, -5, 0), 2.0f);
        })
        .SetTarget(&gameObject());
    for (auto* fx : {&angelFX_Up, &devilFX_Up})
        if (*fx) (*fx)->gameObject().SetActive(false);
}

// With value true the runner climbs all the way. With false it also starts climbing, but StepMove
// goes out after 0.1 s and at 0.4 s the state becomes 楼梯踩空. Despite its name, isMakeMisstep is
// true for the runner who does not miss a step.
void PlayerController::SetClimbStairs(const engine::Vec3& upPosition, const engine::Vec3& downPosition, bool value) {
    upStairsPosition = upPosition;
    downStairsPosition = downPosition;
    // This is the start point of the stair ending, despite the name; CalculateEndDistance measures
    // progress from it.
    endPosition = transform().position();
    isMakeMisstep = value;
    playerMoveState = PlayerMoveState::上楼;
    if (movement) movement->Move({0, 0, 0});
    MsgManager::Invoke(MsgManagerType::ChangeSky, true);
    if (value) return;
    engine::tween::Sequence()
        .AppendInterval(0.1f)
        .AppendCallback([] { MsgManager::Invoke(MsgManagerType::StepMove); })
        .AppendInterval(0.3f)
        .AppendCallback([this] {
            CrossFade("A自由落体", 0.25f);
            shangshengYun(true);
            playerMoveState = PlayerMoveState::楼梯踩空;
            MsgManager::Invoke(MsgManagerType::ChangeSky, false);
        })
        .SetTarget(&gameObject());
}

bool PlayerController::StairsStepToward(const engine::Vec3& target) {
    // Speed times delta time gives units a second: at speed 12, a 1/60 s frame covers 0.4. When
    // less than that is left, MoveTowards returns the target itself, so the exact comparison below
    // can succeed without a tolerance.
    const float step = engine::Time::deltaTime() * playerSpeed->speed * 2;
    transform().SetPosition(engine::math::MoveTowards(transform().position(), target, step));
    return transform().position() == target;
}

void PlayerController::ClimbStairsMove() {
    if (StairsStepToward(upStairsPosition)) {
        // Leaving the stair state first keeps the arrival from running again on the next frame. A
        // full 100 goes on to the chest scene; 99 or less idles and waits for the panel.
        playerMoveState = PlayerMoveState::等待;
        if (playerModel->GetFraction() < 100) {
            CrossFade("A等待1", 0.25f);
            StartGameWinsWait();
        } else {
            PerfectEnding(MsgManagerType::GameEndReward_Lineage);
        }
    }
    CalculateEndDistance();
}

// The runner drops, `speed` units a 1/60 s frame, until ground is under its feet. (Moving
// along +up, as the step was first written, sent it into the sky for good.)
void PlayerController::MissedStepMove() {
    if (movement) movement->Move(-transform().up() * playerSpeed->speed * FrameScale());
    // Looks only 0.5 units down and ignores triggers, so a trigger volume on the way does not
    // count as ground.
    if (!engine::Physics::Raycast(transform().position(), -transform().up(), 0.5f, groundLayerMask,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    playerMoveState = PlayerMoveState::等待;
    engine::tween::DelayedCall(0.25f, [this] {
        if (movement) movement->Move({0, 0, 0});
        playerMoveState = PlayerMoveState::下楼;
    }, false).SetTarget(&gameObject());
}

void PlayerController::DownStairsMove() {
    if (StairsStepToward(downStairsPosition)) {
        playerMoveState = PlayerMoveState::等待;
        if (playerModel->GetFraction() <= 0) {
            PerfectEnding(MsgManagerType::GameEndReward_Infernal);
        } else {
            CrossFade("A等待1", 0.25f);
            StartGameWinsWait();
        }
    }
    // Runs on the arrival frame too, so the last value published is 0.
    CalculateEndDistance();
}

void PlayerController::PerfectEnding(MsgManagerType message) {
    if (CM_Vcam2) {
        // The end camera is put where the main camera stands before it is switched on, so the view
        // does not begin from another spot.
        if (CM_Vcam1) CM_Vcam2->transform().SetPosition(CM_Vcam1->transform().position());
        CM_Vcam2->SetActive(true);
    }
    isCameraMove = false;
    MsgManager::Invoke(message, &transform());
}

// 1 where the stair ending started, falling toward 0 at its target.
void PlayerController::CalculateEndDistance() {
    // Progress uses only the z axis, by absolute value. With a start at z 100 and a target at 120,
    // z 105 gives 1 - 5/20 = 0.75. Equal start and target would divide by zero, so they give 0.
    const float z = std::abs(transform().position().z);
    const float e = std::abs(endPosition.z);
    const engine::Vec3& target = isMakeMisstep ? upStairsPosition : downStairsPosition;
    const float whole = std::abs(target.z) - e;
    const float progress = whole != 0 ? 1 - (z - e) / whole : 0.0f;
    MsgManager::Invoke(isMakeMisstep ? MsgManagerType::AngelEndDistance : MsgManagerType::DevilEndDistance, progress);
}

void PlayerController::StartGameWinsWait() { StartCoroutine(GameWinsWait()); }

engine::Routine PlayerController::GameWinsWait() {
    co_await engine::Wait(kWinWait);
    // The log counts the run as ended only when the panel opens, not when the runner stops.
    runLog_.ended = true;
    UIManager::Instance().OpenUI(PanelName::GameWinsPanel);
}

}  // namespace game
