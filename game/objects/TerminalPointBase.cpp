/*
 * Keeps the sky and the end scenery in line with the fraction. Awake subscribes to the messages;
 * Start finds the player model and sky dome and decides whether the end is visible yet.
 * AllEndObject sets that visibility and calls ShowEndRoads, which also runs on RefreshHearSlider
 * and does nothing while the end is hidden. ChangeSky swaps fog and scenery at once but only sets
 * a goal for the sky blend, which Update approaches over the following frames.
 */
#include "game/objects/TerminalPointBase.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/objects/TurnACorner.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"

namespace game {

namespace {

// An empty payload or one of another type counts as false, because the pointer form of any_cast
// returns null instead of throwing.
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

}  // namespace

void TerminalPointBase::Subscribe(bool on) {
    using M = MsgManagerType;
    using B = TerminalPointBase;
    // Keeps adds and removes paired when the same state is requested twice.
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
    // With a copied true, Subscribe would return at once and the copy would never hear a message.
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
    // In this scene the roads, clouds and wings keep the state they were set up with; the sky work
    // above still applies.
    if (engine::Engine::Get().activeScene().name() == "temp Player Game Scene") return;
    // A road without turn corners shows its end from the start; one with turns shows it when
    // the runner passes the last turn.
    engine::Transform* level = transform().root();
    const bool hasCorner = level && level->gameObject().GetComponentInChildren<TurnACorner>(true);
    AllEndObject(!hasCorner);
    // Comes after AllEndObject, which may just have switched one set on, so both road sets begin
    // hidden until ShowEndRoads next runs with the end shown.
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
    // A god appears only when the fraction leans away from the role's target. At 30 with a Heaven
    // target godObj_1 shows; at 70 with a Hell target godObj_2 shows; when the two agree both are
    // hidden.
    if (!isTriggerGod && (godObj_1 || godObj_2)) {  // a terminal without gods needs no role
        const LevelTargetType target = RoleTarget(gameData);
        if (godObj_1) godObj_1->SetActive(hellBound && target == LevelTargetType::Heaven);
        if (godObj_2) godObj_2->SetActive(!hellBound && target == LevelTargetType::Hell);
    }
    SetAllActive(allOBJ_A, !hellBound);
    SetAllActive(allOBJ_D, hellBound);
    // jlcj remembers the last fraction handled, so the wings are laid out again only when it
    // changes. The value is stored before the holder is checked, so wingsObject should be set
    // before the end is first shown.
    if (static_cast<float>(f) == jlcj) return;
    jlcj = static_cast<float>(f);
    if (!wingsObject) return;
    engine::Transform& holder = wingsObject->transform();
    for (int i = 0; i < holder.childCount(); ++i) {
        engine::Transform& wing = *holder.GetChild(i);
        // Below 50 the wings on the right stay visible, from 50 up those on the left.
        const bool right = GetTransformCross(wing);
        wing.gameObject().SetActive((hellBound && right) || (!hellBound && !right));
    }
}

// The y part of the cross product uses only x and z, so height doesn't matter. With forward (0, 0,
// 1), an offset of (1, 0, 0) gives 1, which is right, and (-3, 0, 5) gives -3, which is left.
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
    // MoveTowards lands exactly on its goal, so plain equality is enough to end the blend.
    if (skyNumMove == skyNum) isSkyMove = false;
}

}  // namespace game
