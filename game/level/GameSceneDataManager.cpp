#include "game/level/GameSceneDataManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/level/AllGameSceneData.h"
#include "game/frame/ResourcesManager.h"
#include "game/objects/CloudController.h"
#include "game/objects/DevilRoleController.h"
#include "game/objects/DoorBase.h"
#include "game/objects/RoadTriggers.h"
#include "game/objects/TerminalPoint.h"
#include "game/frame/ModelManager.h"
#include "game/player/GameDataModel.h"

namespace game {
namespace {

// Apply a placement, then file the object under its group keeping that placement.
void Place(engine::GameObject& object, const TransformData& data, engine::Transform& group) {
    data.GetTransfor(object.transform());
    object.transform().SetParent(&group, true);
}

LevelPiece& Mark(engine::GameObject& object, const std::string& model) {
    auto* piece = object.AddComponent<LevelPiece>();
    piece->model = model;
    return *piece;
}

const LevelPiece* PieceOf(const engine::GameObject& object) { return object.GetComponent<LevelPiece>(); }

// The live objects of a group that the loader built, in child order.
std::vector<engine::GameObject*> Built(const engine::Transform& group) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : group.children())
        if (!child->gameObject().destroyPending() && PieceOf(child->gameObject())) out.push_back(&child->gameObject());
    return out;
}

std::string WingModel(WingData::WingType type, int wingID) {
    using W = WingData::WingType;
    switch (type) {
        case W::LittleAngelWings: return "Angel_" + std::to_string(wingID);
        case W::LittleDevilWings: return "Devil_" + std::to_string(wingID);
        case W::BigAngelWings:
        case W::BigDevilWings: return std::string(EnumName(type));
    }
    return "";
}

}  // namespace

LevelBuildError GameSceneDataManager::Missing(ResourcesType type, const std::string& name) {
    std::string resource = std::string(FolderName(type)) + "/" + name;
    return LevelBuildError(resource, "level model \"" + resource + "\" is missing");
}

engine::GameObject* GameSceneDataManager::InstantiateObject(ResourcesType type, const std::string& name) {
    auto prefab = LoadObject<engine::Prefab>(type, name);
    engine::GameObject* copy = engine::Instantiate(*prefab);
    if (!copy) throw Missing(type, name);
    return copy;
}

std::string GameSceneDataManager::EndObjectModel(const std::string& fileName) {
    std::string own = std::string(kEndModel) + " " + fileName;
    if (ResourcesManager::Load<engine::Prefab>(ResourcesType::ElseFolder, own)) return own;
    return kEndModel;
}

engine::Transform& GameSceneDataManager::Group(const char* name) const {
    if (!sdBase) throw LevelBuildError(kFrameModel, "the level frame has not been built");
    engine::Transform* group = sdBase->Find(name);
    if (!group)
        throw LevelBuildError(std::string(kFrameModel) + "/" + name,
                              std::string("level frame \"") + kFrameModel + "\" has no group \"" + name + "\"");
    return *group;
}

TerminalPointBase* GameSceneDataManager::terminalPoint() const {
    if (!end_GameObject) return nullptr;
    engine::Transform* end = end_GameObject->Find("end");
    return end ? end->gameObject().GetComponent<TerminalPointBase>() : nullptr;
}

void GameSceneDataManager::Read(const std::string& fileName, int wingID) {
    using RT = ResourcesType;
    fileName_ = fileName;

    // 1. The record, parsed once per run.
    gsData = AllGameSceneData::GetData(fileName);
    const GameSceneData& data = *gsData;

    // 2. The frame.
    engine::GameObject* frame = InstantiateObject(RT::ElseFolder, kFrameModel);
    frame->SetName(kFrameModel);
    sdBase = &frame->transform();

    // 3. The end-wing sets, parsed once per run; a level may have none.
    endGameData = *AllGameSceneData::GetEndData();

    // 4. Road pieces: each material is loaded once and shared by every piece that names it.
    engine::Transform& roads = Group("Roads");
    for (const RoadData& road : data.roadDatas) {
        engine::GameObject* piece = InstantiateObject(RT::Roads, road.name);
        auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        if (!renderer)
            throw LevelBuildError("Roads/" + road.name, "road model \"Roads/" + road.name + "\" has no mesh renderer");
        std::vector<std::shared_ptr<engine::Material>> materials;
        materials.reserve(road.roatMaterial.size());
        for (const std::string& name : road.roatMaterial) materials.push_back(LoadObject<engine::Material>(RT::Materials, name));
        renderer->sharedMaterials = std::move(materials);
        LevelPiece& mark = Mark(*piece, road.name);
        mark.materials = road.roatMaterial;
        Place(*piece, road.transformData, roads);
        if (road.isAddBoxCollider) {
            auto* box = piece->AddComponent<engine::BoxCollider>();
            road.colliderSize.GetBoxCollider(*box);
            mark.addedBox = box;
        }
    }

    // 5. The holder of the end wings.
    if (end_wingBase) engine::Destroy(&end_wingBase->gameObject());
    engine::GameObject* holder = engine::GameObject::Create(kEndHolderName);
    holder->transform().SetParent(sdBase.get(), true);
    end_wingBase = &holder->transform();

    // 6. The end of the level, with its terminal point on "end".
    engine::GameObject* end = InstantiateObject(RT::ElseFolder, EndObjectModel(fileName));
    data.endGameObject.GetTransfor(end->transform());
    end->SetName(kEndModel);
    end->transform().SetParent(sdBase.get(), true);
    end_GameObject = &end->transform();
    TerminalPointBase* terminal = terminalPoint();
    if (!terminal)
        throw LevelBuildError(std::string(kEndModel) + "/end",
                              std::string("end model \"") + kEndModel + "\" has no terminal point on its child \"end\"");
    terminal->wingsObject = holder;

    // 7. Wings.
    CreateWings(wingID);

    // 8. Floors.
    engine::Transform& floors = Group("Floor");
    for (const FloorData& floor : data.floorDatas) {
        engine::GameObject* piece = InstantiateObject(RT::Floors, floor.name);
        Mark(*piece, floor.name);
        Place(*piece, floor.transformData, floors);
    }

    // 9. Take-off triggers: the trigger, and its first child the volume.
    engine::Transform& jumps = Group("JumpTrigger");
    for (const JumpTriggerData& jump : data.jumpTriggerDatas) {
        engine::GameObject* trigger = InstantiateObject(RT::ElseFolder, "JumpTrigger");
        auto* takeOff = trigger->GetComponent<TakeOff>();
        if (!takeOff || trigger->transform().childCount() == 0)
            throw LevelBuildError("ElseFolder/JumpTrigger", "model \"ElseFolder/JumpTrigger\" needs a TakeOff and a volume child");
        Mark(*trigger, "JumpTrigger");
        jump.transformData.GetTransfor(trigger->transform());
        jump.szieTransform.GetTransfor(*trigger->transform().GetChild(0));
        trigger->transform().SetParent(&jumps, true);
        takeOff->moveState = jump.moveState;
    }

    // 10. Turn triggers, each with the origin of the road after it.
    engine::Transform& turns = Group("TurnTrigger");
    for (const TurnTriggerData& turn : data.turnTriggerDatas) {
        engine::GameObject* trigger = InstantiateObject(RT::ElseFolder, "TurnTrigger");
        auto* corner = trigger->GetComponent<TurnACorner>();
        if (!corner) throw LevelBuildError("ElseFolder/TurnTrigger", "model \"ElseFolder/TurnTrigger\" has no TurnACorner");
        Mark(*trigger, "TurnTrigger");
        corner->turningDirection = turn.turningDirection;
        engine::GameObject* origin = engine::GameObject::Create("NextRoadOrigin");
        corner->nextRoadOrigin = &origin->transform();
        corner->isEndTurnACorner = turn.isEndTurnACorner;
        Place(*trigger, turn.transformData, turns);
        Place(*origin, turn.nextRoadTransformData, turns);
    }

    // 11. Flags.
    engine::Transform& flags = Group("Flag");
    for (const TransformData& flag : data.flagGames) {
        engine::GameObject* object = InstantiateObject(RT::ElseFolder, "Flag");
        Mark(*object, "Flag");
        Place(*object, flag, flags);
    }

    // 12. Drifting clouds. One level swaps in a second effect from its fourth cloud on.
    engine::Transform& moveClouds = Group("MoveCloud");
    const bool video3 = ModelManager::GetModel<GameDataModel>() &&
                        ModelManager::GetModel<GameDataModel>()->GetSceneName() == kVideo3Level;
    MoveClouds.clear();
    for (size_t i = 0; i < data.moveCloudDatas.size(); ++i) {
        const MoveCloudData& cloud = data.moveCloudDatas[i];
        const std::string model = (i >= 3 && video3) ? "MoveCloudFX 1" : "MoveCloudFX";
        engine::GameObject* fx = InstantiateObject(RT::FX, model);
        auto* effect = fx->GetComponent<engine::ParticleEffect>();
        if (!effect) effect = fx->GetComponentInChildren<engine::ParticleEffect>(true);
        if (!effect) throw LevelBuildError("FX/" + model, "effect \"FX/" + model + "\" has no particle effect");
        Mark(*fx, model);
        cloud.transformData.GetTransfor(fx->transform());
        MoveClouds.emplace_back(effect);
        cloud.fXShapeData.GetFXShape(*effect);
        fx->transform().SetParent(&moveClouds, true);
    }

    // 13. Rising clouds.
    engine::Transform& upClouds = Group("UpCloud");
    for (const UpCloudData& cloud : data.upCloudDatas) {
        engine::GameObject* object = InstantiateObject(RT::ElseFolder, "UpCloud");
        auto* controller = object->GetComponent<CloudController>();
        if (!controller) throw LevelBuildError("ElseFolder/UpCloud", "model \"ElseFolder/UpCloud\" has no CloudController");
        Mark(*object, "UpCloud");
        controller->SetData(cloud);
        object->transform().SetParent(&upClouds, true);
    }

    // 14. Pools, with their children placed in child order.
    engine::Transform& pools = Group("Pool");
    for (const PoolData& pool : data.poolDatas) {
        const std::string model(EnumName(pool.poolType));
        engine::GameObject* object = InstantiateObject(RT::ElseFolder, model);
        if (static_cast<size_t>(object->transform().childCount()) < pool.waterTransformData.size())
            throw LevelBuildError("ElseFolder/" + model,
                                  "pool model \"ElseFolder/" + model + "\" has " +
                                      std::to_string(object->transform().childCount()) + " children, the level places " +
                                      std::to_string(pool.waterTransformData.size()));
        LevelPiece& mark = Mark(*object, model);
        mark.kind = static_cast<int>(pool.poolType);
        mark.placedChildren = static_cast<int>(pool.waterTransformData.size());
        Place(*object, pool.transformData, pools);
        for (size_t i = 0; i < pool.waterTransformData.size(); ++i)
            pool.waterTransformData[i].GetTransfor(*object->transform().GetChild(static_cast<int>(i)));
    }

    // 15. Pool triggers.
    engine::Transform& poolTriggers = Group("PoolTrigger");
    for (const PoolTriggerData& trigger : data.poolTriggerDatas) {
        const std::string model(EnumName(trigger.poolTriggerType));
        engine::GameObject* object = InstantiateObject(RT::ElseFolder, model);
        Mark(*object, model).kind = static_cast<int>(trigger.poolTriggerType);
        Place(*object, trigger.transformData, poolTriggers);
    }

    // 16. Choice doors: the pair places itself and its rewards.
    engine::Transform& doors = Group("Door");
    for (const DoorBaseData& door : data.doorBaseDatas) {
        engine::GameObject* object = InstantiateObject(RT::ElseFolder, "Door");
        auto* pair = object->GetComponent<DoorBase>();
        if (!pair) throw LevelBuildError("ElseFolder/Door", "model \"ElseFolder/Door\" has no DoorBase");
        Mark(*object, "Door");
        pair->SetDoorBaseData(door);
        object->transform().SetParent(&doors, true);
    }

    // 17. Bridges.
    engine::Transform& bridges = Group("Bridge");
    for (const TransformData& bridge : data.bridgeDatas) {
        engine::GameObject* object = InstantiateObject(RT::ElseFolder, "Bridge");
        Mark(*object, "Bridge");
        Place(*object, bridge, bridges);
    }

    // 18. Figures.
    engine::Transform& figures = Group("DevilRole");
    for (const DevilRoleData& figure : data.devilRoleDatas) {
        const std::string model(EnumName(figure.roleType));
        engine::GameObject* object = InstantiateObject(RT::ElseFolder, model);
        auto* controller = object->GetComponent<DevilRoleController>();
        if (!controller)
            throw LevelBuildError("ElseFolder/" + model, "figure model \"ElseFolder/" + model + "\" has no DevilRoleController");
        Mark(*object, model);
        Place(*object, figure.transformData, figures);
        controller->SetData(figure);
    }

    // 19. Slot machines.
    engine::Transform& arcades = Group("ArcadeGame");
    for (const TransformData& arcade : data.arcadeGames) {
        engine::GameObject* object = InstantiateObject(RT::ElseFolder, "ArcadeGame");
        Mark(*object, "ArcadeGame");
        Place(*object, arcade, arcades);
    }

    // 20. Gift boxes.
    engine::Transform& boxes = Group("GiftBox");
    for (const GiftBoxData& box : data.giftBoxs) {
        const std::string model(EnumName(box.giftBoxState));
        engine::GameObject* object = InstantiateObject(RT::ElseFolder, model);
        Mark(*object, model).kind = static_cast<int>(box.giftBoxState);
        Place(*object, box.transformData, boxes);
    }

    // 21. The game-over volume under the road.
    data.floor.GetTransfor(Group("GameOverTrigger"));
}

engine::GameObject* GameSceneDataManager::PlaceWing(const WingData& data, int wingID, engine::Transform& parent,
                                                    bool endWing) {
    const std::string model = WingModel(data.wingType, wingID);
    engine::GameObject* wing = InstantiateObject(ResourcesType::Wings, model);
    LevelPiece& mark = Mark(*wing, model);
    mark.kind = static_cast<int>(data.wingType);
    mark.endWing = endWing;
    Place(*wing, data.transformData, parent);
    wings.emplace_back(wing);
    return wing;
}

void GameSceneDataManager::CreateWings(int wingID) {
    if (!gsData || !end_wingBase || !end_GameObject)
        throw LevelBuildError(kEndModel, "the wings cannot be placed before the level's end has been built");
    engine::Transform& roadWings = Group("Wings");

    // 1. Every wing placed before goes.
    for (auto& wing : wings)
        if (wing) engine::Destroy(wing.get());
    wings.clear();

    // 2. Along the road.
    for (const WingData& wing : gsData->wingDatas) PlaceWing(wing, wingID, roadWings, false);

    // 3-5. Around the end: laid out with the holder at the origin, then carried with it to the
    // end object, so a set's placements are relative to the end of the level.
    end_wingBase->SetPositionAndRotation({0, 0, 0}, engine::Quat(1, 0, 0, 0));
    std::string key;
    if (endGameData.GetRandomKey(key))
        for (const WingData& wing : endGameData.endDatas.at(key).wingDatas) PlaceWing(wing, wingID, *end_wingBase, true);
    end_wingBase->SetPositionAndRotation(end_GameObject->position(), end_GameObject->rotation());
}

std::vector<std::pair<std::string, int>> GameSceneDataManager::BuiltCounts() const {
    std::vector<std::pair<std::string, int>> counts;
    if (!sdBase) return counts;
    for (engine::Transform* group : sdBase->children()) {
        // The game-over volume, the end object and its wing holder stand among the groups but
        // are not groups; the end is counted on its own below.
        if (group->gameObject().destroyPending() || group->gameObject().name() == "GameOverTrigger" ||
            group == end_GameObject.get() || group == end_wingBase.get())
            continue;
        counts.emplace_back(group->gameObject().name(), static_cast<int>(Built(*group).size()));
    }
    int endWings = 0;
    for (const auto& wing : wings)
        if (wing && !wing->destroyPending())
            if (const LevelPiece* piece = wing->GetComponent<LevelPiece>(); piece && piece->endWing) ++endWings;
    counts.emplace_back("End", end_GameObject ? 1 : 0);
    counts.emplace_back("EndWings", endWings);
    return counts;
}

GameSceneData GameSceneDataManager::Capture() const {
    if (!gsData || !sdBase) throw LevelBuildError(kFrameModel, "there is no built level to capture");
    GameSceneData out;

    for (engine::GameObject* piece : Built(Group("Roads"))) {
        const LevelPiece& mark = *PieceOf(*piece);
        RoadData road;
        road.name = mark.model;
        road.roatMaterial = mark.materials;
        road.transformData.SetTransfor(piece->transform());
        if (mark.addedBox) {
            road.isAddBoxCollider = true;
            road.colliderSize.SetBoxCollider(*mark.addedBox);
        }
        out.roadDatas.push_back(std::move(road));
    }
    for (engine::GameObject* wing : Built(Group("Wings"))) {
        WingData data;
        data.wingType = static_cast<WingData::WingType>(PieceOf(*wing)->kind);
        data.transformData.SetTransfor(wing->transform());
        out.wingDatas.push_back(data);
    }
    for (engine::GameObject* floor : Built(Group("Floor"))) {
        FloorData data;
        data.name = PieceOf(*floor)->model;
        data.transformData.SetTransfor(floor->transform());
        out.floorDatas.push_back(std::move(data));
    }
    for (engine::GameObject* trigger : Built(Group("JumpTrigger")))
        if (auto* takeOff = trigger->GetComponent<TakeOff>()) out.jumpTriggerDatas.push_back(takeOff->GetData());
    for (engine::GameObject* trigger : Built(Group("TurnTrigger")))
        if (auto* corner = trigger->GetComponent<TurnACorner>()) out.turnTriggerDatas.push_back(corner->GetData());
    for (engine::GameObject* fx : Built(Group("MoveCloud"))) {
        MoveCloudData data;
        data.transformData.SetTransfor(fx->transform());
        auto* effect = fx->GetComponent<engine::ParticleEffect>();
        if (!effect) effect = fx->GetComponentInChildren<engine::ParticleEffect>(true);
        if (effect) data.fXShapeData.SetFXShape(*effect);
        out.moveCloudDatas.push_back(data);
    }
    for (engine::GameObject* cloud : Built(Group("UpCloud")))
        if (auto* controller = cloud->GetComponent<CloudController>()) out.upCloudDatas.push_back(controller->GetData());
    for (engine::GameObject* pool : Built(Group("Pool"))) {
        const LevelPiece& mark = *PieceOf(*pool);
        PoolData data;
        data.poolType = static_cast<PoolData::PoolType>(mark.kind);
        data.transformData.SetTransfor(pool->transform());
        for (int i = 0; i < mark.placedChildren && i < pool->transform().childCount(); ++i)
            data.waterTransformData.emplace_back().SetTransfor(*pool->transform().GetChild(i));
        out.poolDatas.push_back(std::move(data));
    }
    for (engine::GameObject* trigger : Built(Group("PoolTrigger"))) {
        PoolTriggerData data;
        data.poolTriggerType = static_cast<PoolTriggerData::PoolTriggerType>(PieceOf(*trigger)->kind);
        data.transformData.SetTransfor(trigger->transform());
        out.poolTriggerDatas.push_back(data);
    }
    for (engine::GameObject* door : Built(Group("Door")))
        if (auto* pair = door->GetComponent<DoorBase>()) out.doorBaseDatas.push_back(pair->GetDoorBaseData());
    for (engine::GameObject* bridge : Built(Group("Bridge"))) out.bridgeDatas.emplace_back().SetTransfor(bridge->transform());
    out.floor.SetTransfor(Group("GameOverTrigger"));
    if (end_GameObject) out.endGameObject.SetTransfor(*end_GameObject);
    for (engine::GameObject* figure : Built(Group("DevilRole")))
        if (auto* controller = figure->GetComponent<DevilRoleController>()) out.devilRoleDatas.push_back(controller->GetData());
    out.columns = gsData->columns;
    for (engine::GameObject* arcade : Built(Group("ArcadeGame"))) out.arcadeGames.emplace_back().SetTransfor(arcade->transform());
    for (engine::GameObject* box : Built(Group("GiftBox"))) {
        GiftBoxData data;
        data.transformData.SetTransfor(box->transform());
        data.giftBoxState = static_cast<GiftBoxState>(PieceOf(*box)->kind);
        out.giftBoxs.push_back(data);
    }
    for (engine::GameObject* flag : Built(Group("Flag"))) out.flagGames.emplace_back().SetTransfor(flag->transform());
    return out;
}

std::string GameSceneDataManager::Save(const std::string& fileName, const GameSceneData& gameSceneData) const {
    namespace fs = std::filesystem;
    const std::string& dataDir = engine::Engine::Get().config().dataDir;
    if (dataDir.empty()) throw std::runtime_error("cannot save level \"" + fileName + "\": the app has no data folder");
    if (fileName.empty() || !engine::Resources::IsSafeName(fileName))
        throw std::runtime_error("cannot save level \"" + fileName + "\": not a file name inside the data folder");
    std::string folder = configPath;
    while (!folder.empty() && folder.front() == '/') folder.erase(folder.begin());
    if (!folder.empty() && !engine::Resources::IsSafeName(folder))
        throw std::runtime_error("cannot save level \"" + fileName + "\": the folder \"" + configPath + "\" leaves the data folder");

    const fs::path target = fs::path(dataDir) / folder / fileName;
    // Replaced in one step: there is never a moment without a whole file.
    if (std::string error = engine::WriteFileAtomically(target.string(), gameSceneData.Dump() + "\n"); !error.empty())
        throw std::runtime_error("cannot save level \"" + fileName + "\": " + error);
    return target.string();
}

}  // namespace game
