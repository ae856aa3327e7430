#include "game/level/LevelPiece.h"
#include "game/level/LevelBuildError.h"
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
#include "game/objects/TurnACorner.h"
#include "game/objects/TakeOff.h"
#include "game/objects/TerminalPointBase.h"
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

// ---- the build, one step per kind of record ---------------------------------------------

namespace {

using RT = ResourcesType;

// The one place a step's error texts are made: what a model lacks, named by its resource.
LevelBuildError Lacks(RT type, const std::string& model, const std::string& what) {
    const std::string resource = std::string(FolderName(type)) + "/" + model;
    return LevelBuildError(resource, "model \"" + resource + "\" " + what);
}

// A new copy of a level model, marked with the model it was built from.
engine::GameObject& Build(RT type, const std::string& model, LevelPiece** mark = nullptr) {
    engine::GameObject* object = GameSceneDataManager::InstantiateObject(type, model);
    LevelPiece& piece = Mark(*object, model);
    if (mark) *mark = &piece;
    return *object;
}

// The script a model must carry for its step (on the object, or below it when `below`).
template <class C> C& Require(engine::GameObject& object, RT type, const std::string& model, bool below = false) {
    C* c = object.GetComponent<C>();
    if (!c && below) c = object.GetComponentInChildren<C>(true);
    if (!c) throw Lacks(type, model, "has no " + ModelManager::TypeName<C>());
    return *c;
}

// The step shape most records have: one copy of a model per record, placed, filed under the
// group; `kind` (optional) notes the record's variant on the mark for Capture.
template <class Record, class ModelOf, class PlacementOf, class KindOf>
void PlaceEach(const std::vector<Record>& records, engine::Transform& group, RT type, ModelOf modelOf,
               PlacementOf placementOf, KindOf kindOf) {
    for (const Record& record : records) {
        LevelPiece* mark = nullptr;
        engine::GameObject& object = Build(type, modelOf(record), &mark);
        mark->kind = kindOf(record);
        Place(object, placementOf(record), group);
    }
}
template <class Record, class PlacementOf>
void PlaceEach(const std::vector<Record>& records, engine::Transform& group, RT type, const std::string& model,
               PlacementOf placementOf) {
    PlaceEach(records, group, type, [&](const Record&) { return model; }, placementOf, [](const Record&) { return 0; });
}
const TransformData& Itself(const TransformData& t) { return t; }
template <class R> const TransformData& OwnPlacement(const R& r) { return r.transformData; }

}  // namespace

void GameSceneDataManager::Read(const std::string& fileName, int wingID) {
    fileName_ = fileName;
    gsData = AllGameSceneData::GetData(fileName);  // parsed once per run
    const GameSceneData& data = *gsData;

    BuildFrame();
    endGameData = *AllGameSceneData::GetEndData();  // the end-wing sets; a level may have none
    BuildRoads(data);
    BuildEnd(data, fileName);
    CreateWings(wingID);
    PlaceEach(data.floorDatas, Group("Floor"), RT::Floors, [](const FloorData& f) { return f.name; },
              OwnPlacement<FloorData>, [](const FloorData&) { return 0; });
    BuildTakeOffs(data);
    BuildTurns(data);
    PlaceEach(data.flagGames, Group("Flag"), RT::ElseFolder, "Flag", Itself);
    BuildMoveClouds(data);
    Configure<CloudController>(data.upCloudDatas, Group("UpCloud"), "UpCloud",
                               [](CloudController& c, const UpCloudData& d) { c.SetData(d); });
    BuildPools(data);
    PlaceEach(data.poolTriggerDatas, Group("PoolTrigger"), RT::ElseFolder,
              [](const PoolTriggerData& t) { return std::string(EnumName(t.poolTriggerType)); }, OwnPlacement<PoolTriggerData>,
              [](const PoolTriggerData& t) { return static_cast<int>(t.poolTriggerType); });
    Configure<DoorBase>(data.doorBaseDatas, Group("Door"), "Door",  // the pair places itself and its rewards
                        [](DoorBase& pair, const DoorBaseData& d) { pair.SetDoorBaseData(d); });
    PlaceEach(data.bridgeDatas, Group("Bridge"), RT::ElseFolder, "Bridge", Itself);
    BuildFigures(data);
    PlaceEach(data.arcadeGames, Group("ArcadeGame"), RT::ElseFolder, "ArcadeGame", Itself);
    PlaceEach(data.giftBoxs, Group("GiftBox"), RT::ElseFolder,
              [](const GiftBoxData& b) { return std::string(EnumName(b.giftBoxState)); }, OwnPlacement<GiftBoxData>,
              [](const GiftBoxData& b) { return static_cast<int>(b.giftBoxState); });
    data.floor.GetTransfor(Group("GameOverTrigger"));  // the game-over volume under the road
}

template <class C, class Record, class Apply>
void GameSceneDataManager::Configure(const std::vector<Record>& records, engine::Transform& group, const char* model,
                                     Apply apply) {
    for (const Record& record : records) {
        engine::GameObject& object = Build(RT::ElseFolder, model);
        apply(Require<C>(object, RT::ElseFolder, model), record);
        object.transform().SetParent(&group, true);
    }
}

void GameSceneDataManager::BuildFrame() {
    engine::GameObject* frame = InstantiateObject(RT::ElseFolder, kFrameModel);
    frame->SetName(kFrameModel);
    sdBase = &frame->transform();
}

// Road pieces: each material is loaded once and shared by every piece that names it.
void GameSceneDataManager::BuildRoads(const GameSceneData& data) {
    engine::Transform& roads = Group("Roads");
    for (const RoadData& road : data.roadDatas) {
        LevelPiece* mark = nullptr;
        engine::GameObject& piece = Build(RT::Roads, road.name, &mark);
        auto& renderer = Require<engine::MeshRenderer>(piece, RT::Roads, road.name);
        std::vector<std::shared_ptr<engine::Material>> materials;
        materials.reserve(road.roatMaterial.size());
        for (const std::string& name : road.roatMaterial) materials.push_back(LoadObject<engine::Material>(RT::Materials, name));
        renderer.sharedMaterials = std::move(materials);
        mark->materials = road.roatMaterial;
        Place(piece, road.transformData, roads);
        if (road.isAddBoxCollider) {
            auto* box = piece.AddComponent<engine::BoxCollider>();
            road.colliderSize.GetBoxCollider(*box);
            mark->addedBox = box;
        }
    }
}

// The holder of the end wings, then the end of the level with its terminal point on "end".
void GameSceneDataManager::BuildEnd(const GameSceneData& data, const std::string& fileName) {
    if (end_wingBase) engine::Destroy(&end_wingBase->gameObject());
    engine::GameObject* holder = engine::GameObject::Create(kEndHolderName);
    holder->transform().SetParent(sdBase.get(), true);
    end_wingBase = &holder->transform();

    const std::string model = EndObjectModel(fileName);
    engine::GameObject* end = InstantiateObject(RT::ElseFolder, model);
    data.endGameObject.GetTransfor(end->transform());
    end->SetName(kEndModel);
    end->transform().SetParent(sdBase.get(), true);
    end_GameObject = &end->transform();
    TerminalPointBase* terminal = terminalPoint();
    if (!terminal) {
        LevelBuildError e = Lacks(RT::ElseFolder, model, "has no terminal point on its child \"end\"");
        throw LevelBuildError(std::string(kEndModel) + "/end", e.what());
    }
    terminal->wingsObject = holder;
}

// Take-off triggers: the trigger, and its first child the volume.
void GameSceneDataManager::BuildTakeOffs(const GameSceneData& data) {
    engine::Transform& jumps = Group("JumpTrigger");
    for (const JumpTriggerData& jump : data.jumpTriggerDatas) {
        engine::GameObject& trigger = Build(RT::ElseFolder, "JumpTrigger");
        auto& takeOff = Require<TakeOff>(trigger, RT::ElseFolder, "JumpTrigger");
        if (trigger.transform().childCount() == 0) throw Lacks(RT::ElseFolder, "JumpTrigger", "has no volume child");
        jump.transformData.GetTransfor(trigger.transform());
        jump.szieTransform.GetTransfor(*trigger.transform().GetChild(0));
        trigger.transform().SetParent(&jumps, true);
        takeOff.moveState = jump.moveState;
    }
}

// Turn triggers, each with the origin of the road after it.
void GameSceneDataManager::BuildTurns(const GameSceneData& data) {
    engine::Transform& turns = Group("TurnTrigger");
    for (const TurnTriggerData& turn : data.turnTriggerDatas) {
        engine::GameObject& trigger = Build(RT::ElseFolder, "TurnTrigger");
        auto& corner = Require<TurnACorner>(trigger, RT::ElseFolder, "TurnTrigger");
        corner.turningDirection = turn.turningDirection;
        engine::GameObject* origin = engine::GameObject::Create("NextRoadOrigin");
        corner.nextRoadOrigin = &origin->transform();
        corner.isEndTurnACorner = turn.isEndTurnACorner;
        Place(trigger, turn.transformData, turns);
        Place(*origin, turn.nextRoadTransformData, turns);
    }
}

// Drifting clouds. One level swaps in a second effect from its fourth cloud on.
void GameSceneDataManager::BuildMoveClouds(const GameSceneData& data) {
    engine::Transform& moveClouds = Group("MoveCloud");
    const bool video3 = ModelManager::GetModel<GameDataModel>() &&
                        ModelManager::GetModel<GameDataModel>()->GetSceneName() == kVideo3Level;
    MoveClouds.clear();
    for (size_t i = 0; i < data.moveCloudDatas.size(); ++i) {
        const MoveCloudData& cloud = data.moveCloudDatas[i];
        const std::string model = (i >= 3 && video3) ? "MoveCloudFX 1" : "MoveCloudFX";
        engine::GameObject& fx = Build(RT::FX, model);
        auto& effect = Require<engine::ParticleEffect>(fx, RT::FX, model, true);
        cloud.transformData.GetTransfor(fx.transform());
        MoveClouds.emplace_back(&effect);
        cloud.fXShapeData.GetFXShape(effect);
        fx.transform().SetParent(&moveClouds, true);
    }
}

// Pools, with their children placed in child order.
void GameSceneDataManager::BuildPools(const GameSceneData& data) {
    engine::Transform& pools = Group("Pool");
    for (const PoolData& pool : data.poolDatas) {
        const std::string model(EnumName(pool.poolType));
        LevelPiece* mark = nullptr;
        engine::GameObject& object = Build(RT::ElseFolder, model, &mark);
        const int children = object.transform().childCount();
        if (static_cast<size_t>(children) < pool.waterTransformData.size())
            throw Lacks(RT::ElseFolder, model,
                        "has " + std::to_string(children) + " children, the level places " +
                            std::to_string(pool.waterTransformData.size()));
        mark->kind = static_cast<int>(pool.poolType);
        mark->placedChildren = static_cast<int>(pool.waterTransformData.size());
        Place(object, pool.transformData, pools);
        for (size_t i = 0; i < pool.waterTransformData.size(); ++i)
            pool.waterTransformData[i].GetTransfor(*object.transform().GetChild(static_cast<int>(i)));
    }
}

void GameSceneDataManager::BuildFigures(const GameSceneData& data) {
    engine::Transform& figures = Group("DevilRole");
    for (const DevilRoleData& figure : data.devilRoleDatas) {
        const std::string model(EnumName(figure.roleType));
        engine::GameObject& object = Build(RT::ElseFolder, model);
        auto& controller = Require<DevilRoleController>(object, RT::ElseFolder, model);
        Place(object, figure.transformData, figures);
        controller.SetData(figure);
    }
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
