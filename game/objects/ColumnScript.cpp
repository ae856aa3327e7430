/*
 * Start draws the number, makes the two pigs and lays everything out; GaoDu redoes the layout
 * whenever the number changes. A player contact sets isDown on this column alone and broadcasts
 * the lock, which reaches every subscribed column, this one included. Update then counts down,
 * releases the lock and destroys the column with its pigs.
 */
#include "game/objects/ColumnScript.h"

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/frame/MsgManager.h"
#include "game/level/GameSceneDataManager.h"

namespace game {

void ColumnScript::Awake() {
    if (engine::Engine::Get().activeScene().name() == "temp Player Game Scene") {
        SetEnabled(false);  // the editing scene shows the column as it stands
        return;
    }
    MsgManager::Add(MsgManagerType::RefreshScore, this, &ColumnScript::RefreshScore);
    MsgManager::Add(MsgManagerType::LockRefreshScore, this, &ColumnScript::LockRefreshScore);
    // Lets OnDestroy skip removing handlers that the editing scene never added.
    subscribed_ = true;
}

void ColumnScript::OnDestroy() {
    if (!subscribed_) return;
    MsgManager::Remove(MsgManagerType::RefreshScore, this, &ColumnScript::RefreshScore);
    MsgManager::Remove(MsgManagerType::LockRefreshScore, this, &ColumnScript::LockRefreshScore);
}

int ColumnScript::ColorIndex(float number) {
    if (number < 30) return 3;
    if (number < 40) return 2;
    if (number < 50) return 1;
    return 0;
}

void ColumnScript::Start() {
    tempPos = transform().position();
    if (transform().childCount() > 0) mr = transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
    // The integer range leaves out its upper bound, so the + 1 makes 60 possible.
    _number = static_cast<float>(engine::Random::Range(kLowest, kHighest + 1));
    if (mr) {
        // The colour follows the starting number and stays as it is during the countdown.
        mr->material().SetColor("_Color", showColor[static_cast<size_t>(ColorIndex(_number))]);
        // The child is modelled at full height for 60, so this is its y scale per unit: a scale of
        // 6 gives 0.1, and the number 30 then gives 3.
        scaleNumber = mr->transform().localScale().y / kHighest;
    }
    const engine::Vec3 at = tempPos + engine::Vec3(0, kPigLift, 0);
    engine::GameObject* angel = GameSceneDataManager::InstantiateObject(ResourcesType::ElseFolder, "AnglePig");
    engine::GameObject* devil = GameSceneDataManager::InstantiateObject(ResourcesType::ElseFolder, "DevilPig");
    for (engine::GameObject* pig : {angel, devil}) {
        pig->transform().SetPosition(at);
        pig->transform().SetRotation(transform().rotation());
    }
    tsPag = &angel->transform();
    emPag = &devil->transform();
    RefreshScore({});
    GaoDu();
}

void ColumnScript::RefreshScore(const std::any&) {
    if (isLockScore) return;
    // The column always shows its devil pig; the new score does not choose.
    if (tsPag) tsPag->gameObject().SetActive(false);
    // Runs from Start too, where the empty argument does no harm because it is not read.
    if (emPag) emPag->gameObject().SetActive(true);
}

// The payload must be exactly a bool; any_cast throws on another type.
void ColumnScript::LockRefreshScore(const std::any& obj) { isLockScore = std::any_cast<bool>(obj); }

void ColumnScript::GaoDu() {
    const float n = _number;
    if (mr) mr->transform().SetLocalScale({1, scaleNumber * n, 1});
    // Measured from the position saved in Start: the number 50 puts the top 0.85 + 0.11 * 50 =
    // 6.35 units up, and zero leaves 0.85.
    const engine::Vec3 top = tempPos + engine::Vec3(0, kTopBase + kTopStep * n, 0);
    if (tsPag) tsPag->SetPosition(top);
    if (emPag) emPag->SetPosition(top);
    if (showNumberText)
        showNumberText->transform().SetPosition(top + kLabelAhead * transform().forward() + engine::Vec3(0, -kLabelDrop, 0));
}

void ColumnScript::OnTriggerEnter(engine::Collider& other) {
    // While the lock is on, a contact with another column starts nothing, so two countdowns do not
    // overlap.
    if (isLockScore || other.gameObject().tag() != "Player") return;
    isDown = true;
    MsgManager::Invoke(MsgManagerType::LockRefreshScore, true);
}

void ColumnScript::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().tag() != "Player") return;
    // During a countdown both flags are true, so leaving the volume does not cancel it.
    if (!(isLockScore && isDown)) isDown = false;
}

void ColumnScript::Update() {
    if (isDown) {
        // MoveTowards stops at zero without overshooting; the number 60 takes 1.2 seconds.
        _number = engine::math::MoveTowards(_number, 0, kCountRate * engine::Time::deltaTime());
        GaoDu();
        if (_number <= 0) {
            isDown = false;
            // The release must go out before the column is gone, or the others would stay locked.
            MsgManager::Invoke(MsgManagerType::LockRefreshScore, false);
            // The pigs are separate objects that Start did not parent to the column, so each is
            // destroyed by itself.
            if (tsPag) engine::Destroy(&tsPag->gameObject());
            if (emPag) engine::Destroy(&emPag->gameObject());
            engine::Destroy(&gameObject());
        }
    }
    // The cast drops the fraction, so 12.7 reads as 12.
    if (showNumberText) showNumberText->text = std::to_string(static_cast<int>(_number));
}

}  // namespace game
