#include "game/level/GameSceneDataManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <type_traits>

#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "game/frame/ModelManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/level/AllGameSceneData.h"
#include "game/level/LevelBuildError.h"
#include "game/level/LevelPiece.h"
#include "game/objects/CloudController.h"
#include "game/objects/DevilRoleController.h"
#include "game/objects/DoorBase.h"
#include "game/objects/TakeOff.h"
#include "game/objects/TerminalPoint.h"
#include "game/objects/TerminalPointBase.h"
#include "game/objects/TurnACorner.h"
#include "game/player/GameDataModel.h"

namespace game {
namespace {

using RT = ResourcesType;
using engine::GameObject;
using engine::Transform;

std::string Resource(RT type, const std::string& model) { return std::string(FolderName(type)) + "/" + model; }

}  // namespace

// ---- every way a build fails, worded in one place -----------------------------------------

LevelBuildError GameSceneDataManager::Missing(RT type, const std::string& name) {
    const std::string resource = Resource(type, name);
    return LevelBuildError(resource, "level model \"" + resource + "\" is missing");
}

namespace {

// What a model lacks for its step, named by its resource.
LevelBuildError Lacks(RT type, const std::string& model, const std::string& what) {
    const std::string resource = Resource(type, model);
    return LevelBuildError(resource, "model \"" + resource + "\" " + what);
}

LevelBuildError NoGroup(const char* group) {
    return LevelBuildError(std::string(GameSceneDataManager::kFrameModel) + "/" + group,
                           std::string("level frame \"") + GameSceneDataManager::kFrameModel + "\" has no group \"" +
                               group + "\"");
}

// The end model without the terminal point the run ends on; named by the end's child.
LevelBuildError NoTerminal(const std::string& model) {
    return LevelBuildError(std::string(GameSceneDataManager::kEndModel) + "/end",
                           Lacks(RT::ElseFolder, model, "has no terminal point on its child \"end\"").what());
}

// A call made before the part of the level it works on was built.
LevelBuildError TooEarly(const char* resource, const char* what) { return LevelBuildError(resource, what); }

// ---- what every step does with a copy -----------------------------------------------------

// Apply a placement, then file the object under its group keeping that placement.
void Place(GameObject& object, const TransformData& data, Transform& group) {
    data.GetTransfor(object.transform());
    object.transform().SetParent(&group, true);
}

const LevelPiece* PieceOf(const GameObject& object) { return object.GetComponent<LevelPiece>(); }

// A new copy of a level model, marked with the model it was built from.
LevelPiece& Build(RT type, const std::string& model) {
    GameObject* object = GameSceneDataManager::InstantiateObject(type, model);
    auto* piece = object->AddComponent<LevelPiece>();
    piece->model = model;
    return *piece;
}

// The live objects of a group that the loader built, in child order.
std::vector<GameObject*> Built(const Transform& group) {
    std::vector<GameObject*> out;
    for (Transform* child : group.children())
        if (!child->gameObject().destroyPending() && PieceOf(child->gameObject())) out.push_back(&child->gameObject());
    return out;
}

Transform& GroupOf(const engine::Ref<Transform>& frame, const char* name) {
    if (!frame) throw TooEarly(GameSceneDataManager::kFrameModel, "the level frame has not been built");
    Transform* group = frame->Find(name);
    if (!group) throw NoGroup(name);
    return *group;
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

// The key under which a record lists one of its fields, found through its Fields list.
template <class R, class M> std::string KeyOf(M R::*member) {
    static const R probe{};
    std::string key;
    R::Fields(probe, [&](const char* name, const auto& field) {
        if (static_cast<const void*>(&field) == static_cast<const void*>(&(probe.*member))) key = name;
    });
    return key;
}

// ---- how a step names its model -----------------------------------------------------------
// Of: the model for a record (and its place in the list); Note and Recall: what of the record
// the name stands for, kept on the copy's mark and given back when it is captured.

struct Fixed {
    const char* name;
    template <class R> std::string Of(const R&, size_t) const { return name; }
    template <class R> void Note(LevelPiece&, const R&) const {}
    template <class R> void Recall(const LevelPiece&, R&) const {}
    std::string Describe() const { return name; }
};

// A text field of the record is the model's name.
template <class R> struct NamedBy {
    std::string R::*field;
    std::string Of(const R& record, size_t) const { return record.*field; }
    void Note(LevelPiece&, const R&) const {}  // the mark keeps the model's name anyway
    void Recall(const LevelPiece& mark, R& record) const { record.*field = mark.model; }
    std::string Describe() const { return "<" + KeyOf(field) + ">"; }
};

// An enumeration field of the record names the model: its value's name.
template <class R, class E> struct KindNamed {
    E R::*field;
    std::string Of(const R& record, size_t) const { return std::string(EnumName(record.*field)); }
    void Note(LevelPiece& mark, const R& record) const { mark.kind = static_cast<int>(record.*field); }
    void Recall(const LevelPiece& mark, R& record) const { record.*field = static_cast<E>(mark.kind); }
    std::string Describe() const {
        std::string out;
        for (std::int32_t i = 0; i < JsonEnumCount(E{}); ++i)
            out += (i ? " | " : "") + std::string(EnumName(static_cast<E>(i)));
        return out;
    }
};

// Drifting clouds: one level swaps in a second effect from its fourth cloud on.
struct CloudModel {
    static constexpr const char* kFirst = "MoveCloudFX";
    static constexpr const char* kSecond = "MoveCloudFX 1";
    std::string Of(const MoveCloudData&, size_t index) const {
        if (index < 3) return kFirst;
        auto* game = ModelManager::GetModel<GameDataModel>();
        return game && game->GetSceneName() == GameSceneDataManager::kVideo3Level ? kSecond : kFirst;
    }
    void Note(LevelPiece&, const MoveCloudData&) const {}
    void Recall(const LevelPiece&, MoveCloudData&) const {}
    std::string Describe() const { return std::string(kFirst) + " | " + kSecond; }
};

// ---- the step shapes ----------------------------------------------------------------------

// The placement a record gives its copy: its own transformData, or itself when it is one.
const TransformData& PlacementOf(const TransformData& record) { return record; }
TransformData& PlacementOf(TransformData& record) { return record; }
template <class R> auto& PlacementOf(R& record) { return record.transformData; }

// What a step builds from and into.
struct Site {
    GameSceneDataManager& manager;
    const GameSceneData& data;
    int wingID;
};

// A model that needs to carry nothing for its step.
struct NoScript {};

// One built copy as a step's apply and recall see it. `manager` is the loader while it builds
// (for the steps that hand it what they built), null while capturing.
template <class Script> struct Copy {
    GameObject& object;
    Script& script;
    LevelPiece& mark;
    Transform& group;
    RT folder;
    const std::string& model;
    GameSceneDataManager* manager;
};

// The script a model must carry for its step (on the object, or also below it when `below`).
template <class S> S* Find(GameObject& object, bool below) {
    if constexpr (std::is_same_v<S, NoScript>) {
        static NoScript none;
        return &none;
    } else {
        S* s = object.GetComponent<S>();
        if (!s && below) s = object.GetComponentInChildren<S>(true);
        return s;
    }
}
template <class S> S& Require(GameObject& object, RT type, const std::string& model, bool below) {
    S* s = Find<S>(object, below);
    if (!s) throw Lacks(type, model, "has no " + ModelManager::TypeName<S>());
    return *s;
}

// The step most records have: one copy of a model per record of `list`, filed under `group`.
// `apply` hands the record to the copy (placing it), `recall` reads the record back from it.
template <class Record, class Script, class Model> struct EachRecord {
    using C = Copy<Script>;
    const char* group;
    RT folder;
    std::vector<Record> GameSceneData::*list;
    Model model;
    void (*apply)(const C&, const Record&);
    Record (*recall)(const C&);
    bool below = false;  // the script may sit on a child of the model

    void Read(const Site& site) const {
        Transform& into = GroupOf(site.manager.sdBase, group);
        const std::vector<Record>& records = site.data.*list;
        for (size_t i = 0; i < records.size(); ++i) {
            const std::string name = model.Of(records[i], i);
            LevelPiece& mark = Build(folder, name);
            GameObject& object = mark.gameObject();
            model.Note(mark, records[i]);
            apply(C{object, Require<Script>(object, folder, name, below), mark, into, folder, name, &site.manager},
                  records[i]);
        }
    }
    void Capture(const GameSceneDataManager& manager, GameSceneData& out) const {
        Transform& from = GroupOf(manager.sdBase, group);
        for (GameObject* object : Built(from)) {
            LevelPiece& mark = *object->GetComponent<LevelPiece>();
            Script* script = Find<Script>(*object, below);
            if (!script) continue;  // lost its script since it was built
            Record record = recall(C{*object, *script, mark, from, folder, mark.model, nullptr});
            model.Recall(mark, record);
            (out.*list).push_back(std::move(record));
        }
    }
    GameSceneDataManager::Step Describe() const {
        std::string script;
        if constexpr (!std::is_same_v<Script, NoScript>)
            script = ModelManager::TypeName<Script>() + (below ? " (on the model or below it)" : "");
        return {group, std::string(FolderName(folder)), model.Describe(), script, KeyOf(list)};
    }
};

// The plainest apply and recall: the record is only a placement (and what names the model).
template <class R> void PlaceRecord(const Copy<NoScript>& c, const R& record) {
    Place(c.object, PlacementOf(record), c.group);
}
template <class R> R RecallPlacement(const Copy<NoScript>& c) {
    R record{};
    PlacementOf(record).SetTransfor(c.object.transform());
    return record;
}

// The table's short forms: a step whose model carries nothing (placed, or placed by `apply`),
// and one whose model carries script S (`below`: on the model or under it).
template <class R, class Model>
EachRecord<R, NoScript, Model> Placed(const char* group, RT folder, std::vector<R> GameSceneData::*list, Model model,
                                      void (*apply)(const Copy<NoScript>&, const R&) = &PlaceRecord<R>,
                                      R (*recall)(const Copy<NoScript>&) = &RecallPlacement<R>) {
    return {group, folder, list, model, apply, recall};
}
template <class S, class R, class Model>
EachRecord<R, S, Model> Carrying(const char* group, RT folder, std::vector<R> GameSceneData::*list, Model model,
                                 void (*apply)(const Copy<S>&, const R&), R (*recall)(const Copy<S>&),
                                 bool below = false) {
    return {group, folder, list, model, apply, recall, below};
}
template <class R> NamedBy<R> Name(std::string R::*field) { return {field}; }
template <class R, class E> KindNamed<R, E> Kind(E R::*field) { return {field}; }

// A script that takes its record whole and places itself; the loader files it under its group.
// Recorded: a script that gives its record back whole.
template <class M> struct OwnerOf;
template <class S, class F> struct OwnerOf<F S::*> { using type = S; };
template <auto Member> using Owner = typename OwnerOf<decltype(Member)>::type;

template <auto Set, class R> void Configured(const Copy<Owner<Set>>& c, const R& record) {
    (c.script.*Set)(record);
    c.object.transform().SetParent(&c.group, true);
}
template <auto Get> auto Recorded(const Copy<Owner<Get>>& c) { return (c.script.*Get)(); }

// Each material is loaded once and shared by every piece that names it; the loader adds the
// volume the record asks for.
void ApplyRoad(const Copy<engine::MeshRenderer>& c, const RoadData& road) {
    std::vector<std::shared_ptr<engine::Material>> materials;
    materials.reserve(road.roatMaterial.size());
    for (const std::string& name : road.roatMaterial)
        materials.push_back(GameSceneDataManager::LoadObject<engine::Material>(RT::Materials, name));
    c.script.sharedMaterials = std::move(materials);
    c.mark.materials = road.roatMaterial;
    Place(c.object, road.transformData, c.group);
    if (road.isAddBoxCollider) {
        auto* box = c.object.AddComponent<engine::BoxCollider>();
        road.colliderSize.GetBoxCollider(*box);
        c.mark.addedBox = box;
    }
}
RoadData RecallRoad(const Copy<engine::MeshRenderer>& c) {
    RoadData road;
    road.roatMaterial = c.mark.materials;
    road.transformData.SetTransfor(c.object.transform());
    if (c.mark.addedBox) {
        road.isAddBoxCollider = true;
        road.colliderSize.SetBoxCollider(*c.mark.addedBox);
    }
    return road;
}

// The trigger, and its first child the volume.
void ApplyTakeOff(const Copy<TakeOff>& c, const JumpTriggerData& jump) {
    Transform& trigger = c.object.transform();
    if (trigger.childCount() == 0) throw Lacks(c.folder, c.model, "has no volume child");
    jump.transformData.GetTransfor(trigger);
    jump.szieTransform.GetTransfor(*trigger.GetChild(0));
    trigger.SetParent(&c.group, true);
    c.script.moveState = jump.moveState;
}

// The trigger with the origin of the road after it, both under the group.
void ApplyTurn(const Copy<TurnACorner>& c, const TurnTriggerData& turn) {
    c.script.turningDirection = turn.turningDirection;
    GameObject* origin = GameObject::Create("NextRoadOrigin");
    c.script.nextRoadOrigin = &origin->transform();
    c.script.isEndTurnACorner = turn.isEndTurnACorner;
    Place(c.object, turn.transformData, c.group);
    Place(*origin, turn.nextRoadTransformData, c.group);
}

// The effect goes to the loader's list of drifting clouds, in file order.
void ApplyMoveCloud(const Copy<engine::ParticleEffect>& c, const MoveCloudData& cloud) {
    cloud.transformData.GetTransfor(c.object.transform());
    if (c.manager) c.manager->MoveClouds.emplace_back(&c.script);
    cloud.fXShapeData.GetFXShape(c.script);
    c.object.transform().SetParent(&c.group, true);
}
MoveCloudData RecallMoveCloud(const Copy<engine::ParticleEffect>& c) {
    MoveCloudData cloud;
    cloud.transformData.SetTransfor(c.object.transform());
    cloud.fXShapeData.SetFXShape(c.script);
    return cloud;
}

// The pool, with its children placed in child order.
void ApplyPool(const Copy<NoScript>& c, const PoolData& pool) {
    const int children = c.object.transform().childCount();
    if (static_cast<size_t>(children) < pool.waterTransformData.size())
        throw Lacks(c.folder, c.model,
                    "has " + std::to_string(children) + " children, the level places " +
                        std::to_string(pool.waterTransformData.size()));
    c.mark.placedChildren = static_cast<int>(pool.waterTransformData.size());
    Place(c.object, pool.transformData, c.group);
    for (size_t i = 0; i < pool.waterTransformData.size(); ++i)
        pool.waterTransformData[i].GetTransfor(*c.object.transform().GetChild(static_cast<int>(i)));
}
PoolData RecallPool(const Copy<NoScript>& c) {
    PoolData pool;
    const Transform& object = c.object.transform();
    pool.transformData.SetTransfor(object);
    for (int i = 0; i < c.mark.placedChildren && i < object.childCount(); ++i)
        pool.waterTransformData.emplace_back().SetTransfor(*object.GetChild(i));
    return pool;
}

void ApplyFigure(const Copy<DevilRoleController>& c, const DevilRoleData& figure) {
    Place(c.object, figure.transformData, c.group);
    c.script.SetData(figure);
}

// The steps that are not one copy per record.

// The holder of the end wings, then the end of the level with its terminal point on "end".
struct EndStep {
    void Read(const Site& site) const {
        GameSceneDataManager& manager = site.manager;
        if (manager.end_wingBase) engine::Destroy(&manager.end_wingBase->gameObject());
        GameObject* holder = GameObject::Create(GameSceneDataManager::kEndHolderName);
        holder->transform().SetParent(manager.sdBase.get(), true);
        manager.end_wingBase = &holder->transform();

        const std::string model = GameSceneDataManager::EndObjectModel(manager.fileName());
        GameObject* end = GameSceneDataManager::InstantiateObject(RT::ElseFolder, model);
        site.data.endGameObject.GetTransfor(end->transform());
        end->SetName(GameSceneDataManager::kEndModel);
        end->transform().SetParent(manager.sdBase.get(), true);
        manager.end_GameObject = &end->transform();
        TerminalPointBase* terminal = manager.terminalPoint();
        if (!terminal) throw NoTerminal(model);
        terminal->wingsObject = holder;
    }
    void Capture(const GameSceneDataManager& manager, GameSceneData& out) const {
        if (manager.end_GameObject) out.endGameObject.SetTransfor(*manager.end_GameObject);
    }
    GameSceneDataManager::Step Describe() const {
        return {"", std::string(FolderName(RT::ElseFolder)),
                std::string(GameSceneDataManager::kEndModel) + " | " + GameSceneDataManager::kEndModel + " <level name>",
                ModelManager::TypeName<TerminalPointBase>() + " (on its child \"end\")",
                KeyOf(&GameSceneData::endGameObject)};
    }
};

// The wings along the road (CreateWings places the end set with them).
struct WingsStep {
    static constexpr const char* kGroup = "Wings";
    void Read(const Site& site) const { site.manager.CreateWings(site.wingID); }
    void Capture(const GameSceneDataManager& manager, GameSceneData& out) const {
        for (GameObject* wing : Built(GroupOf(manager.sdBase, kGroup))) {
            WingData data;
            data.wingType = static_cast<WingData::WingType>(PieceOf(*wing)->kind);
            data.transformData.SetTransfor(wing->transform());
            out.wingDatas.push_back(data);
        }
    }
    GameSceneDataManager::Step Describe() const {
        const char* models = "Angel_<skin> | Devil_<skin> | BigAngelWings | BigDevilWings";  // as WingModel names them
        return {kGroup, std::string(FolderName(RT::Wings)), models, "", KeyOf(&GameSceneData::wingDatas)};
    }
};

// The game-over volume under the road: the frame's own, moved; no copy.
struct GameOverStep {
    static constexpr const char* kGroup = "GameOverTrigger";
    void Read(const Site& site) const { site.data.floor.GetTransfor(GroupOf(site.manager.sdBase, kGroup)); }
    void Capture(const GameSceneDataManager& manager, GameSceneData& out) const {
        out.floor.SetTransfor(GroupOf(manager.sdBase, kGroup));
    }
    GameSceneDataManager::Step Describe() const { return {kGroup, "", "", "", KeyOf(&GameSceneData::floor)}; }
};

// The score columns: kept in the files, not built; captured as they were read.
struct KeptStep {
    void Read(const Site&) const {}
    void Capture(const GameSceneDataManager& manager, GameSceneData& out) const {
        out.columns = manager.gsData->columns;
    }
    GameSceneDataManager::Step Describe() const { return {"", "", "", "", KeyOf(&GameSceneData::columns)}; }
};

// ---- the steps, in build order ------------------------------------------------------------
// Like a record's Fields list: `v` is called with each step; Read builds them, Capture reads
// them back, Steps describes them.

template <class V> void LevelSteps(V&& v) {
    using GS = GameSceneData;
    using engine::MeshRenderer, engine::ParticleEffect;
    constexpr bool kOnOrBelow = true;
    v(Carrying<MeshRenderer>("Roads", RT::Roads, &GS::roadDatas, Name(&RoadData::name), &ApplyRoad, &RecallRoad));
    v(EndStep{});
    v(WingsStep{});
    v(Placed("Floor", RT::Floors, &GS::floorDatas, Name(&FloorData::name)));
    v(Carrying<TakeOff>("JumpTrigger", RT::ElseFolder, &GS::jumpTriggerDatas, Fixed{"JumpTrigger"}, &ApplyTakeOff,
                        &Recorded<&TakeOff::GetData>));
    v(Carrying<TurnACorner>("TurnTrigger", RT::ElseFolder, &GS::turnTriggerDatas, Fixed{"TurnTrigger"}, &ApplyTurn,
                            &Recorded<&TurnACorner::GetData>));
    v(Placed("Flag", RT::ElseFolder, &GS::flagGames, Fixed{"Flag"}));
    v(Carrying<ParticleEffect>("MoveCloud", RT::FX, &GS::moveCloudDatas, CloudModel{}, &ApplyMoveCloud,
                               &RecallMoveCloud, kOnOrBelow));
    v(Carrying<CloudController>("UpCloud", RT::ElseFolder, &GS::upCloudDatas, Fixed{"UpCloud"},
                                &Configured<&CloudController::SetData>, &Recorded<&CloudController::GetData>));
    v(Placed("Pool", RT::ElseFolder, &GS::poolDatas, Kind(&PoolData::poolType), &ApplyPool, &RecallPool));
    v(Placed("PoolTrigger", RT::ElseFolder, &GS::poolTriggerDatas, Kind(&PoolTriggerData::poolTriggerType)));
    // The pair places itself, its door body and its rewards.
    v(Carrying<DoorBase>("Door", RT::ElseFolder, &GS::doorBaseDatas, Fixed{"Door"},
                         &Configured<&DoorBase::SetDoorBaseData>, &Recorded<&DoorBase::GetDoorBaseData>));
    v(Placed("Bridge", RT::ElseFolder, &GS::bridgeDatas, Fixed{"Bridge"}));
    v(Carrying<DevilRoleController>("DevilRole", RT::ElseFolder, &GS::devilRoleDatas, Kind(&DevilRoleData::roleType),
                                    &ApplyFigure, &Recorded<&DevilRoleController::GetData>));
    v(Placed("ArcadeGame", RT::ElseFolder, &GS::arcadeGames, Fixed{"ArcadeGame"}));
    v(Placed("GiftBox", RT::ElseFolder, &GS::giftBoxs, Kind(&GiftBoxData::giftBoxState)));
    v(GameOverStep{});
    v(KeptStep{});
}

}  // namespace

// ---- the manager ---------------------------------------------------------------------------

GameObject* GameSceneDataManager::InstantiateObject(RT type, const std::string& name) {
    auto prefab = LoadObject<engine::Prefab>(type, name);
    GameObject* copy = engine::Instantiate(*prefab);
    if (!copy) throw Missing(type, name);
    return copy;
}

std::string GameSceneDataManager::EndObjectModel(const std::string& fileName) {
    std::string own = std::string(kEndModel) + " " + fileName;
    if (ResourcesManager::Load<engine::Prefab>(RT::ElseFolder, own)) return own;
    return kEndModel;
}

Transform& GameSceneDataManager::Group(const char* name) const { return GroupOf(sdBase, name); }

TerminalPointBase* GameSceneDataManager::terminalPoint() const {
    if (!end_GameObject) return nullptr;
    Transform* end = end_GameObject->Find("end");
    return end ? end->gameObject().GetComponent<TerminalPointBase>() : nullptr;
}

void GameSceneDataManager::Read(const std::string& fileName, int wingID) {
    fileName_ = fileName;
    gsData = AllGameSceneData::GetData(fileName);  // parsed once per run
    GameObject* frame = InstantiateObject(RT::ElseFolder, kFrameModel);
    frame->SetName(kFrameModel);
    sdBase = &frame->transform();
    endGameData = *AllGameSceneData::GetEndData();  // the end-wing sets; a level may have none
    MoveClouds.clear();
    const Site site{*this, *gsData, wingID};
    LevelSteps([&](const auto& step) { step.Read(site); });
}

GameSceneData GameSceneDataManager::Capture() const {
    if (!gsData || !sdBase) throw TooEarly(kFrameModel, "there is no built level to capture");
    GameSceneData out;
    LevelSteps([&](const auto& step) { step.Capture(*this, out); });
    return out;
}

std::vector<GameSceneDataManager::Step> GameSceneDataManager::Steps() {
    std::vector<Step> steps;
    LevelSteps([&](const auto& step) { steps.push_back(step.Describe()); });
    return steps;
}

GameObject* GameSceneDataManager::PlaceWing(const WingData& data, int wingID, Transform& parent, bool endWing) {
    const std::string model = WingModel(data.wingType, wingID);
    LevelPiece& mark = Build(RT::Wings, model);
    mark.kind = static_cast<int>(data.wingType);
    mark.endWing = endWing;
    Place(mark.gameObject(), data.transformData, parent);
    wings.emplace_back(&mark.gameObject());
    return &mark.gameObject();
}

void GameSceneDataManager::CreateWings(int wingID) {
    if (!gsData || !end_wingBase || !end_GameObject)
        throw TooEarly(kEndModel, "the wings cannot be placed before the level's end has been built");
    Transform& roadWings = Group(WingsStep::kGroup);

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
    for (Transform* group : sdBase->children()) {
        // The game-over volume, the end object and its wing holder stand among the groups but
        // are not groups; the end is counted on its own below.
        if (group->gameObject().destroyPending() || group->gameObject().name() == GameOverStep::kGroup ||
            group == end_GameObject.get() || group == end_wingBase.get())
            continue;
        counts.emplace_back(group->gameObject().name(), static_cast<int>(Built(*group).size()));
    }
    int endWings = 0;
    for (const auto& wing : wings)
        if (wing && !wing->destroyPending())
            if (const LevelPiece* piece = PieceOf(*wing); piece && piece->endWing) ++endWings;
    counts.emplace_back("End", end_GameObject ? 1 : 0);
    counts.emplace_back("EndWings", endWings);
    return counts;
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
