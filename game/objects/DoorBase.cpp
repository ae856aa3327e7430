#include "game/objects/DoorBase.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/MsgManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/level/GameSceneDataManager.h"
#include "game/level/LevelPiece.h"

namespace game {

namespace {

// The name a reward model is filed under: its mesh's name up to the first blank.
std::string RewardName(const engine::Transform& reward) {
    const auto* renderer = reward.gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = reward.gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer || !renderer->mesh) return reward.gameObject().name();
    const std::string& mesh = renderer->mesh->name;
    return mesh.substr(0, mesh.find(' '));
}

}  // namespace

void DoorBase::DoorOnTriggerEnter(std::int32_t _ID) {
    if (doorID != -1) return;
    doorID = _ID;
    MsgManager::Invoke(MsgManagerType::DoorTriggerEnter, &doorScripts.at(static_cast<size_t>(_ID))->transform());
}

void DoorBase::DoorOnTriggerExit(std::int32_t _ID) {
    if (_ID != doorID) return;
    // The runner reads the record and the rewards while the pair still stands.
    MsgManager::Invoke(MsgManagerType::DoorTriggerExit, this);
    engine::Destroy(&gameObject());
}

void DoorBase::RemapReferences(const engine::CloneMap&) {
    // The rewards live outside the pair; a copy of the pair shares none of them.
    getRewards.clear();
}

void DoorBase::SetDoorBaseData(const DoorBaseData& data) {
    if (data.doorDatas.size() < 2)
        throw std::runtime_error("door \"" + data.titleText + "\": the record holds " +
                                 std::to_string(data.doorDatas.size()) + " doors, a pair needs 2");
    if (doorScripts.size() < 2 || !doorScripts[0] || !doorScripts[1])
        throw std::runtime_error("door model \"" + gameObject().name() + "\" does not carry two doors");
    if (!entityDoor) throw std::runtime_error("door model \"" + gameObject().name() + "\" has no door body");

    if (titleText) titleText->text = data.titleText;
    doorScripts[0]->SetDoorData(0, data.doorDatas[0], this);
    doorScripts[1]->SetDoorData(1, data.doorDatas[1], this);
    getRewards.clear();
    data.transformData.GetTransfor(transform());
    data.doorTransformData.GetTransfor(*entityDoor);
    for (const auto& reward : data.rewardsDatas) {
        engine::GameObject* copy = GameSceneDataManager::InstantiateObject(ResourcesType::ElseFolder, reward.name);
        copy->AddComponent<LevelPiece>()->model = reward.name;  // what a capture names it by
        getRewards.emplace_back(&copy->transform());
        reward.transformData.GetTransfor(copy->transform());
    }
    if (data.doorDatas[0].titleText.find(kTurnedTitle) != std::string::npos)
        entityDoor->SetLocalEulerAngles(entityDoor->localEulerAngles() + engine::Vec3(0, -180, 0));
}

DoorBaseData DoorBase::GetDoorBaseData() {
    DoorBaseData data;
    if (titleText) data.titleText = titleText->text;
    data.transformData.SetTransfor(transform());
    for (auto& door : doorScripts)
        if (door) data.doorDatas.push_back(door->GetDoorData());
    if (entityDoor) {
        data.doorTransformData.SetTransfor(*entityDoor);
        // Applying turned a smoking door's body round; the record holds it unturned, or every
        // save would turn it once more.
        if (!data.doorDatas.empty() && data.doorDatas[0].titleText.find(kTurnedTitle) != std::string::npos) {
            engine::Quat parent = entityDoor->parent() ? entityDoor->parent()->rotation() : engine::Quat(1, 0, 0, 0);
            engine::Quat unturned = parent * engine::math::Euler(0, 180, 0) * entityDoor->localRotation();
            data.doorTransformData.rotation.SetQuaternion(glm::normalize(unturned));
        }
    }
    const bool lust = !data.doorDatas.empty() && data.doorDatas[0].situationalState == SituationalState::色欲;
    for (auto& reward : getRewards) {
        if (!reward) continue;
        DoorRewardsData entry;
        // A reward knows the model it was built from. The mesh's name is only a guess: the
        // lust door's woman shows no mesh named after her, and she stands at either door.
        if (const auto* piece = reward->gameObject().GetComponent<LevelPiece>())
            entry.name = piece->model;
        else
            entry.name = lust ? "nv" : RewardName(*reward);
        entry.transformData.SetTransfor(*reward);
        data.rewardsDatas.push_back(std::move(entry));
    }
    return data;
}

const DoorData& DoorBase::GetDoorData() {
    if (doorID < 0 || doorID >= static_cast<std::int32_t>(doorScripts.size()) || !doorScripts[doorID])
        throw std::runtime_error("door pair \"" + gameObject().name() + "\": no door has been entered");
    return doorScripts[doorID]->doorData;
}

}  // namespace game
