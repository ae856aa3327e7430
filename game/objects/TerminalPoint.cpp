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
#include "game/objects/RoadTriggers.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/services/PublisherSdk.h"

namespace game {

namespace {

bool BoolPayload(const std::any& obj) {
    const bool* b = std::any_cast<bool>(&obj);
    return b && *b;
}

void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->SetActive(on);
}

LevelTargetType RoleTarget(GameDataModel* data) {
    return data ? data->playerRoleModel.GetRoleDtat().levelTargetType : LevelTargetType::Heaven;
}

void Sound(const std::string& clip) {
    if (auto* audio = AudioMrg::instance.get()) audio->PlaySound(clip);
}

}  // namespace

// ---- Every terminal ------------------------------------------------------------------------

void TerminalPointBase::Subscribe(bool on) {
    using M = MsgManagerType;
    using B = TerminalPointBase;
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) {
        MsgManager::Add(M::ChangeSky, this, &B::ChangeSky);
        MsgManager::Add(M::RefreshHearSlider, this, &B::ShowEndRoads);
        MsgManager::Add(M::AllEndObject, this, &B::AllEndObject);
    } else {
        MsgManager::Remove(M::ChangeSky, this, &B::ChangeSky);
        MsgManager::Remove(M::RefreshHearSlider, this, &B::ShowEndRoads);
        MsgManager::Remove(M::AllEndObject, this, &B::AllEndObject);
    }
}

void TerminalPointBase::Awake() {
    gameData = ModelManager::GetModel<GameDataModel>();
    subscribed_ = false;  // a copy of a live terminal has subscribed nothing yet
    Subscribe(true);
}

void TerminalPointBase::OnDestroy() { Subscribe(false); }

void TerminalPointBase::Start() {
    playerModel = ModelManager::GetModel<PlayerModel>();
    StartCoroutine(HeavenlySkyAtStart());
    if (engine::GameObject* sky = engine::GameObject::Find("Main")) {
        if (engine::Transform* dome = sky->transform().Find("SkyBox")) skyBox = dome->gameObject().GetComponent<engine::MeshRenderer>();
    }
    if (engine::Engine::Get().activeScene().name() == "temp Player Game Scene") return;
    // A road without turn corners shows its end from the start; one with turns shows it when
    // the runner passes the last turn.
    engine::Transform* level = transform().root();
    const bool hasCorner = level && level->gameObject().GetComponentInChildren<TurnACorner>(true);
    AllEndObject(!hasCorner);
    SetAllActive(allOBJ_A, false);
    SetAllActive(allOBJ_D, false);
}

engine::Routine TerminalPointBase::HeavenlySkyAtStart() {
    co_await engine::Wait(1);
    ChangeSky(true);
}

void TerminalPointBase::AllEndObject(const std::any& obj) {
    isShowEnd = BoolPayload(obj);
    if (yun) yun->SetActive(isShowEnd);
    if (wingsObject) wingsObject->SetActive(isShowEnd);
    ShowEndRoads({});
}

void TerminalPointBase::ShowEndRoads(const std::any&) {
    if (!isShowEnd || !playerModel) return;
    const int f = playerModel->GetFraction();
    const bool hellBound = f < 50;
    if (!isTriggerGod && (godObj_1 || godObj_2)) {  // a terminal without gods needs no role
        const LevelTargetType target = RoleTarget(gameData);
        if (godObj_1) godObj_1->SetActive(hellBound && target == LevelTargetType::Heaven);
        if (godObj_2) godObj_2->SetActive(!hellBound && target == LevelTargetType::Hell);
    }
    SetAllActive(allOBJ_A, !hellBound);
    SetAllActive(allOBJ_D, hellBound);
    if (static_cast<float>(f) == jlcj) return;
    jlcj = static_cast<float>(f);
    if (!wingsObject) return;
    engine::Transform& holder = wingsObject->transform();
    for (int i = 0; i < holder.childCount(); ++i) {
        engine::Transform& wing = *holder.GetChild(i);
        const bool right = GetTransformCross(wing);
        wing.gameObject().SetActive((hellBound && right) || (!hellBound && !right));
    }
}

bool TerminalPointBase::GetTransformCross(const engine::Transform& t) const {
    const engine::Vec3 d = t.position() - transform().position();
    return glm::cross(transform().forward(), d).y >= 0;
}

void TerminalPointBase::ChangeSky(const std::any& obj) {
    const bool heavenly = BoolPayload(obj);
    engine::RenderSettings::fogColor = heavenly ? lineageColor : infernalColor;
    skyNum = heavenly ? 0.0f : 1.0f;
    isSkyMove = true;
    SetAllActive(lineageOBJ, heavenly);
    SetAllActive(infernalOBJ, !heavenly);
}

void TerminalPointBase::Update() {
    if (!isSkyMove) return;
    skyNumMove = engine::math::MoveTowards(skyNumMove, skyNum, kSkyBlendSpeed * engine::Time::deltaTime());
    // The level's sky dome is drawn from the render settings' blend; a dome of its own reads
    // the same blend from its material.
    engine::RenderSettings::skyBlend = skyNumMove;
    if (skyBox) skyBox->material().SetFloat("_Invert", skyNumMove);
    if (skyNumMove == skyNum) isSkyMove = false;
}

// ---- The staircase -------------------------------------------------------------------------

void TerminalPoint::Subscribe(bool on) {
    TerminalPointBase::Subscribe(on);
    using M = MsgManagerType;
    using T = TerminalPoint;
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
    ownSubscribed_ = false;  // a copy of a live terminal has subscribed nothing yet
    TerminalPointBase::Awake();
}

void TerminalPoint::Start() {
    TerminalPointBase::Start();
    StepUp();
}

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

engine::Vec3 TerminalPoint::OnFlight(const engine::Vec3& offset) const {
    return transform().position() + transform().rotation() * offset;
}

void TerminalPoint::OnTriggerEnter(engine::Collider& other) {
    if (!isTrigger || other.gameObject().tag() != "Player") return;
    PlayerController* runner = other.gameObject().GetComponent<PlayerController>();
    if (!runner) return;
    isTrigger = false;
    runner->PlayerStopMove();
    const int f = playerModel ? playerModel->GetFraction() : 50;
    // The staircase pays the coins of the destiny's side once: without this the reward would
    // be whatever multiple the last fork level left behind (0 on a fresh install).
    if (gameData) gameData->CoinCountMultiple = 1;
    const StairTargets t = TargetsFor(f, terminalPointStart);
    runner->SetClimbStairs(OnFlight(t.up), t.down == engine::Vec3(0, 0, 0) ? t.down : OnFlight(t.down), f >= 50);
}

void TerminalPoint::StepMove(const std::any&) {
    if (terminalPointStart == TerminalPointStart::UpAndDown) StepDown();
    else StepFront();
}

void TerminalPoint::StepUp() { StartCoroutine(StepRoutine(StepKind::Up)); }
void TerminalPoint::StepFront() { StartCoroutine(StepRoutine(StepKind::Front)); }
void TerminalPoint::StepDown() { StartCoroutine(StepRoutine(StepKind::Down)); }

engine::Routine TerminalPoint::StepRoutine(StepKind kind) {
    for (size_t i = 0; i < stepsArray.size(); ++i) {
        if (StepsDoMove* step = stepsArray[i].get()) {
            const engine::Vec3 s = step->transform().position();
            const float T = transform().position().y;
            const float n = static_cast<float>(i);
            switch (kind) {
                case StepKind::Up: step->Init({s.x, T + n * kStepHeight, s.z}, true); break;
                case StepKind::Down: step->Init({s.x, T - (n + 2) * kStepHeight, s.z}, false); break;
                case StepKind::Front: step->Init({s.x, T - kStepHeight, s.z}, false); break;
            }
        }
        co_await engine::Wait(0.01f);
    }
}

void TerminalPoint::GameEndReward_Lineage(const std::any& obj) {
    namespace tween = engine::tween;
    if (Lineage_Door_1) tween::DOLocalRotate(*Lineage_Door_1, {0, 0, 0}, 0.3f);
    if (Lineage_Door_2) tween::DOLocalRotate(*Lineage_Door_2, {0, 180, 0}, 0.3f);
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
    engine::Vec3 before = chest ? chest->position() + transform().rotation() * engine::Vec3(0, 0, 2.5f) : p;
    before.y = p.y;
    engine::Ref<engine::Transform> lid = chest;
    engine::Ref<engine::Transform> body = &runner;
    PlayerController* controller = runner.gameObject().GetComponent<PlayerController>();
    engine::Ref<engine::Animator> ani = controller ? controller->ani : engine::Ref<engine::Animator>();
    std::string pose = state;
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

// ---- The fork ------------------------------------------------------------------------------

void TerminalPointScript::OnTriggerEnter(engine::Collider& other) {
    namespace tween = engine::tween;
    if (isTrigger || other.gameObject().tag() != "Player") return;
    PlayerController* runner = other.gameObject().GetComponent<PlayerController>();
    if (!runner) return;
    UIManager::Instance().CloseUI(PanelName::HeadStatePanel);
    isTrigger = true;
    runner->SetTurnACorner();
    const bool heaven = playerModel ? PlayerModel::IsHeaven(playerModel->GetFraction()) : true;
    engine::Transform* branch = (heaven ? Angel : Demon).get();
    if (branch) {
        const engine::Vec3 heading = branch->eulerAngles() - engine::Vec3(0, 180, 0);
        tween::DORotate(runner->transform(), heading, 0.5f).SetEase(engine::Ease::Linear);
        if (runner->CM_Vcam1_Follow) tween::DORotate(*runner->CM_Vcam1_Follow, heading, 0.3f);
        engine::Ref<engine::Transform> road = branch;
        engine::Ref<PlayerController> who = runner;
        tween::Sequence()
            .AppendInterval(0.5f)
            .AppendCallback([who, road, heading] {
                if (!who || !road) return;
                who->PlayerPlayMove();
                who->SetRoadOrigin(*road, heading);
            })
            .SetTarget(&gameObject());
    }
    MsgManager::Invoke(MsgManagerType::ChangeSky, heaven);
}

// ---- The multiplier doors ------------------------------------------------------------------

void TerminalPointDoor::Start() {
    if (!doorAni) doorAni = GetComponent<engine::Animator>();
    playerModel = ModelManager::GetModel<PlayerModel>();
    gameData = ModelManager::GetModel<GameDataModel>();
}

bool TerminalPointDoor::Blocks(int f) const { return doorState == DoorStart::Angel ? f < scores : f > scores; }

void TerminalPointDoor::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag() != "Player" || !playerModel || !gameData) return;
    const bool angel = doorState == DoorStart::Angel;
    if (Blocks(playerModel->GetFraction())) {
        if (auto* runner = other.gameObject().GetComponent<PlayerController>()) runner->TerminalPointStop(angel);
        const LevelTargetType side = angel ? LevelTargetType::Heaven : LevelTargetType::Hell;
        if (multiple == kPerfectMultiple && RoleTarget(gameData) == side)
            Services::Analytics().DesignEvent("CompletePerfect", static_cast<float>(GameDataModel::LevelNnmber()));
    } else {
        if (doorAni) {
            doorAni->Play("Open");
            Sound(AudioClipPath::game_opendoor);
        }
        engine::Destroy(&gameObject(), 0.5f);
    }
    gameData->CoinCountMultiple = multiple;
}

// ---- One step ------------------------------------------------------------------------------

void StepsDoMove::Init(const engine::Vec3& pos, bool angelColor) {
    movePosition = pos;
    isAngelColor = angelColor;
    isMove = true;
}

void StepsDoMove::Update() {
    if (!isMove) return;
    engine::Transform& t = transform();
    t.SetPosition(engine::math::MoveTowards(t.position(), movePosition, kSpeed * engine::Time::deltaTime()));
    if (glm::distance(t.position(), movePosition) >= kArrivedWithin) return;
    isMove = false;
    if (auto* renderer = GetComponent<engine::MeshRenderer>())
        renderer->material().SetColor("_Color", isAngelColor ? LineageColor : InfernalColor);
}

}  // namespace game
