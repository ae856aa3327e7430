/*
 * Stages the staircase ending. Start raises the steps into a flight, and the runner's first entry
 * stops it, turns the fraction into climb and descent targets and hands them to SetClimbStairs. A
 * StepMove message then lowers the steps for the Hell ending, either as a descending flight or as
 * a level floor. The two reward messages open the doors of their side and play the chest scene,
 * which finishes by opening the win panel.
 */
#include "game/objects/TerminalPoint.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/objects/TurnACorner.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/services/PublisherSdk.h"
#include "game/objects/StepsDoMove.h"
#include "game/objects/TerminalPointBase.h"

namespace game {

void TerminalPoint::Subscribe(bool on) {
    TerminalPointBase::Subscribe(on);
    using M = MsgManagerType;
    using T = TerminalPoint;
    // This class keeps its own flag because the base call above has already updated the base's
    // flag.
    if (on == ownSubscribed_) return;
    ownSubscribed_ = on;
    if (on) {
        MsgManager::Add(M::StepMove, this, &T::StepMove);
        MsgManager::Add(M::GameEndReward_Lineage, this, &T::GameEndReward_Lineage);
        MsgManager::Add(M::GameEndReward_Infernal, this, &T::GameEndReward_Infernal);
    } else {
        MsgManager::Remove(M::StepMove, this, &T::StepMove);
        MsgManager::Remove(M::GameEndReward_Lineage, this, &T::GameEndReward_Lineage);
        MsgManager::Remove(M::GameEndReward_Infernal, this, &T::GameEndReward_Infernal);
    }
}

void TerminalPoint::Awake() {
    // Must run before the base Awake, which calls the virtual Subscribe(true): a flag copied as
    // true would make that call return before these handlers were added.
    ownSubscribed_ = false;  // a copy of a live terminal has subscribed nothing yet
    TerminalPointBase::Awake();
}

void TerminalPoint::Start() {
    TerminalPointBase::Start();
    StepUp();
}

// Each full 5 points of the fraction count as one step. At 50 the runner climbs 10 steps, to (0,
// 9.9853, -20), and at 100 all 20, to (0, 19.9706, -40). Below 50 it climbs the whole flight
// first. With 30, a is 6, so UpAndDown ends at (0, -13.97942, -30) and UpAndFront at (0, 0, -30).
// The z of a down target stays between -42 and -24 for fractions 0 to 49, so it can't be mistaken
// for the zero that means none.
TerminalPoint::StairTargets TerminalPoint::TargetsFor(int f, TerminalPointStart start) {
    const int a = static_cast<int>(static_cast<float>(f) * 0.2f);
    const float af = static_cast<float>(a);
    if (f >= 50) return {{0, af * kStepHeight, -kStepLength * af}, {0, 0, 0}};
    StairTargets t{{0, kFlightHeight, -40}, {0, 0, 0}};
    switch (start) {
        case TerminalPointStart::UpAndDown: t.down = {0, (20 - af) * -kStepHeight, 2 * af - 42}; break;
        case TerminalPointStart::UpAndFront: t.down = {0, 0, 2 * af - 42}; break;
    }
    return t;
}

// Applies the terminal's rotation and position but not its scale, so offsets stay in world units.
engine::Vec3 TerminalPoint::OnFlight(const engine::Vec3& offset) const {
    return transform().position() + transform().rotation() * offset;
}

void TerminalPoint::OnTriggerEnter(engine::Collider& other) {
    if (!isTrigger || other.gameObject().tag() != "Player") return;
    PlayerController* runner = other.gameObject().GetComponent<PlayerController>();
    if (!runner) return;
    // Disarmed only once a PlayerController is found, so a tagged collider without one doesn't use
    // up the ending.
    isTrigger = false;
    runner->PlayerStopMove();
    // Without a player model the ending falls back to 50, the lowest fraction on the Heaven side.
    const int f = playerModel ? playerModel->GetFraction() : 50;
    // The staircase pays the coins of the destiny's side once: without this the reward would
    // be whatever multiple the last fork level left behind (0 on a fresh install).
    if (gameData) gameData->CoinCountMultiple = 1;
    const StairTargets t = TargetsFor(f, terminalPointStart);
    // A zero down target is passed on untouched, since OnFlight would turn it into the terminal's
    // own position and lose the meaning of none.
    runner->SetClimbStairs(OnFlight(t.up), t.down == engine::Vec3(0, 0, 0) ? t.down : OnFlight(t.down), f >= 50);
}

void TerminalPoint::StepMove(const std::any&) {
    if (terminalPointStart == TerminalPointStart::UpAndDown) StepDown();
    else StepFront();
}

void TerminalPoint::StepUp() { StartCoroutine(StepRoutine(StepKind::Up)); }

void TerminalPoint::StepFront() { StartCoroutine(StepRoutine(StepKind::Front)); }

void TerminalPoint::StepDown() { StartCoroutine(StepRoutine(StepKind::Down)); }

// Sends the steps off one after another, 0.01 s apart, so the flight moves as a wave from the
// bottom. Only the height changes; x and z stay as they are.
engine::Routine TerminalPoint::StepRoutine(StepKind kind) {
    for (size_t i = 0; i < stepsArray.size(); ++i) {
        if (StepsDoMove* step = stepsArray[i].get()) {
            const engine::Vec3 s = step->transform().position();
            const float T = transform().position().y;
            const float n = static_cast<float>(i);
            switch (kind) {
                // Heights are measured from the terminal, not from the step's present height, so
                // repeated moves don't add up. With i = 3, Up gives T + 2.99559 and Down gives T -
                // 4.99265.
                case StepKind::Up: step->Init({s.x, T + n * kStepHeight, s.z}, true); break;
                case StepKind::Down: step->Init({s.x, T - (n + 2) * kStepHeight, s.z}, false); break;
                case StepKind::Front: step->Init({s.x, T - kStepHeight, s.z}, false); break;
            }
        }
        // Empty slots wait too, so a missing step doesn't shift the timing of the others.
        co_await engine::Wait(0.01f);
    }
}

void TerminalPoint::GameEndReward_Lineage(const std::any& obj) {
    namespace tween = engine::tween;
    if (Lineage_Door_1) tween::DOLocalRotate(*Lineage_Door_1, {0, 0, 0}, 0.3f);
    if (Lineage_Door_2) tween::DOLocalRotate(*Lineage_Door_2, {0, 180, 0}, 0.3f);
    // The payload must be a boxed engine::Transform*. The pointer form of any_cast yields null for
    // another type, in which case the doors still open but no chest scene plays.
    if (auto* const* runner = std::any_cast<engine::Transform*>(&obj); runner && *runner)
        ChestScene(**runner, Lineage_Chest.get(), "A开心");
}

void TerminalPoint::GameEndReward_Infernal(const std::any& obj) {
    if (Infernal_Door) engine::tween::DOLocalMoveY(*Infernal_Door, -7.5f, 0.3f);
    if (auto* const* runner = std::any_cast<engine::Transform*>(&obj); runner && *runner)
        ChestScene(**runner, Infernal_Chest.get(), "A害怕");
}

// The runner walks up to the chest, the lid opens, the runner turns to the camera and
// cheers or cowers; 2 s later the level-win panel opens.
void TerminalPoint::ChestScene(engine::Transform& runner, engine::Transform* chest, const char* state) {
    namespace tween = engine::tween;
    const engine::Vec3 p = runner.position();
    // The stopping point is 2.5 units from the chest along the terminal's z axis. Without a chest
    // it is the runner's own position, so the scene keeps its timing but the runner stays put.
    engine::Vec3 before = chest ? chest->position() + transform().rotation() * engine::Vec3(0, 0, 2.5f) : p;
    // Keeps the runner at its own height, whatever the height of the chest.
    before.y = p.y;
    // The callback runs after this method has returned, so it captures these refs and a string
    // copy by value and checks each ref before use.
    engine::Ref<engine::Transform> lid = chest;
    engine::Ref<engine::Transform> body = &runner;
    PlayerController* controller = runner.gameObject().GetComponent<PlayerController>();
    engine::Ref<engine::Animator> ani = controller ? controller->ani : engine::Ref<engine::Animator>();
    std::string pose = state;
    // The walk takes 2 s and the pose is held for 2 s, so the win panel opens about 4 s after the
    // reward message.
    tween::Sequence()
        .Append(tween::DOMove(runner, before, 2))
        .AppendCallback([lid, body, ani, pose] {
            if (lid) tween::DOLocalRotate(*lid, {65, 0, 0}, 0.3f);
            if (body) tween::DORotate(*body, {0, 0, 0}, 0.3f);
            if (ani) ani->CrossFade(pose, 0.25f);
        })
        .AppendInterval(2)
        .AppendCallback([] { UIManager::Instance().OpenUI(PanelName::GameWinsPanel); })
        .SetTarget(&gameObject());
}

}  // namespace game
