#pragma once
// The level files: what stands on the road, as the loader builds it. One JSON text resource
// per level ("ConfigFolder/" + level name, root GameSceneData) and one table of end-wing sets
// ("ConfigFolder/EndData", root EndGameData).
//
// Keys are the field names exactly as the files spell them, misspellings included
// (roatMaterial, szieTransform, cloudUpPostiionData, giftBoxs): the files are the contract.
// Records carry no behaviour beyond copying a placement, a particle shape or a box volume
// from or to a scene object; the authoring tool uses the Set* side, the loader the Get* side.
//
// Every record of the level format lives in this one file, on purpose: they are plain data
// whose key lists are the format, read, written and compared together, and a reader of the
// format should see it whole. What an object does with its record lives in the script named
// after the object (DoorBase with DoorBaseData, TurnACorner with TurnTriggerData, ...).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/JsonRecord.h"

namespace engine {
class Transform;
class ParticleEffect;
class BoxCollider;
}  // namespace engine

namespace game {

// ---- enumerations shared by the records, the player and the road objects ------------------

// What a take-off trigger does to the runner.
enum class MoveState : std::int32_t { Ground = 0, Jump = 1, AngelSky = 2, Fall = 3 };
constexpr std::int32_t JsonEnumCount(MoveState) { return 4; }

enum class TurningDirection : std::int32_t { Left = 0, Right = 1 };
constexpr std::int32_t JsonEnumCount(TurningDirection) { return 2; }

// The runner's reaction behind a choice door: the four scenes the door acts out.
enum class SituationalState : std::int32_t { 暴食 = 0, 色欲 = 1, 贪念 = 2, 懒惰 = 3 };
constexpr std::int32_t JsonEnumCount(SituationalState) { return 4; }

enum class DevilRoleState : std::int32_t { Idle = 0, Move = 1 };
constexpr std::int32_t JsonEnumCount(DevilRoleState) { return 2; }

// The road figures. The names are also the figure models' names ("ElseFolder/DevilRole").
enum class RoleType : std::int32_t { DevilRole = 0, AngelRole = 1, QuestionRole = 2 };
constexpr std::int32_t JsonEnumCount(RoleType) { return 3; }

// The names are also the box models' names ("ElseFolder/AngleBox").
enum class GiftBoxState : std::int32_t { AngleBox = 0, DevilBox = 1 };
constexpr std::int32_t JsonEnumCount(GiftBoxState) { return 2; }

// ---- shared records ------------------------------------------------------------------------

struct G_Vector3 : JsonRecord<G_Vector3> {
    float x = 0;
    float y = 0;
    float z = 0;

    G_Vector3() = default;
    G_Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit G_Vector3(const engine::Vec3& v) { SetVector3(v); }
    void SetVector3(const engine::Vec3& v);
    engine::Vec3 GetVector3() const { return {x, y, z}; }

    static constexpr const char* kJsonName = "G_Vector3";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("x", s.x);
        v("y", s.y);
        v("z", s.z);
    }
    bool operator==(const G_Vector3&) const = default;
};

// A rotation as a quaternion. The default is all four components 0, as files that leave the
// key out expect; applied to an object such a rotation means no rotation (GetQuaternion).
struct G_Quaternion : JsonRecord<G_Quaternion> {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    G_Quaternion() = default;
    G_Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit G_Quaternion(const engine::Quat& q) { SetQuaternion(q); }
    void SetQuaternion(const engine::Quat& q);
    // Normalised. All zeros (an absent rotation) or anything that cannot be normalised gives
    // the identity: applying it must never leave an object with a broken rotation.
    engine::Quat GetQuaternion() const;

    static constexpr const char* kJsonName = "G_Quaternion";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("x", s.x);
        v("y", s.y);
        v("z", s.z);
        v("w", s.w);
    }
    bool operator==(const G_Quaternion&) const = default;
};

// The placement of one scene object: world position and rotation, local scale.
struct TransformData : JsonRecord<TransformData> {
    G_Vector3 position;
    G_Quaternion rotation;
    G_Vector3 localScale{1, 1, 1};

    // Records the object's world position, world rotation and local scale.
    void SetTransfor(const engine::Transform& tra);
    // Puts the object there: world position and rotation, then local scale.
    void GetTransfor(engine::Transform& tra) const;

    static constexpr const char* kJsonName = "TransformData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("position", s.position);
        v("rotation", s.rotation);
        v("localScale", s.localScale);
    }
    bool operator==(const TransformData&) const = default;
};

// The emission shape of a particle effect: offset, Euler rotation in degrees, scale.
struct FXShapeData : JsonRecord<FXShapeData> {
    G_Vector3 position;
    G_Vector3 rotation;
    G_Vector3 localScale;

    void SetFXShape(const engine::ParticleEffect& ps);
    void GetFXShape(engine::ParticleEffect& ps) const;

    static constexpr const char* kJsonName = "FXShapeData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("position", s.position);
        v("rotation", s.rotation);
        v("localScale", s.localScale);
    }
    bool operator==(const FXShapeData&) const = default;
};

// A box volume in the object's own space.
struct ColliderSizeData : JsonRecord<ColliderSizeData> {
    G_Vector3 center;
    G_Vector3 size;

    void SetBoxCollider(const engine::BoxCollider& box);
    void GetBoxCollider(engine::BoxCollider& box) const;

    static constexpr const char* kJsonName = "ColliderSizeData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("center", s.center);
        v("size", s.size);
    }
    bool operator==(const ColliderSizeData&) const = default;
};

// ---- element records -----------------------------------------------------------------------

struct RoadData : JsonRecord<RoadData> {
    std::string name;                       // road model in "Roads"
    std::vector<std::string> roatMaterial;  // materials for the model's slots, in slot order
    TransformData transformData;
    bool isAddBoxCollider = false;
    ColliderSizeData colliderSize;

    static constexpr const char* kJsonName = "RoadData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("name", s.name);
        v("roatMaterial", s.roatMaterial);
        v("transformData", s.transformData);
        v("isAddBoxCollider", s.isAddBoxCollider);
        v("colliderSize", s.colliderSize);
    }
    bool operator==(const RoadData&) const = default;
};

struct WingData : JsonRecord<WingData> {
    // The two big types are also the big wing models' names.
    enum class WingType : std::int32_t { LittleAngelWings = 0, BigAngelWings = 1, LittleDevilWings = 2, BigDevilWings = 3 };

    WingType wingType = WingType::LittleAngelWings;
    TransformData transformData;

    static constexpr const char* kJsonName = "WingData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("wingType", s.wingType);
        v("transformData", s.transformData);
    }
    bool operator==(const WingData&) const = default;
};
constexpr std::int32_t JsonEnumCount(WingData::WingType) { return 4; }

struct FloorData : JsonRecord<FloorData> {
    std::string name;  // floor model in "Floors"
    TransformData transformData;

    static constexpr const char* kJsonName = "FloorData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("name", s.name);
        v("transformData", s.transformData);
    }
    bool operator==(const FloorData&) const = default;
};

struct JumpTriggerData : JsonRecord<JumpTriggerData> {
    MoveState moveState = MoveState::Ground;
    TransformData transformData;  // the trigger object
    TransformData szieTransform;  // its first child, the volume

    static constexpr const char* kJsonName = "JumpTriggerData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("moveState", s.moveState);
        v("transformData", s.transformData);
        v("szieTransform", s.szieTransform);
    }
    bool operator==(const JumpTriggerData&) const = default;
};

struct TurnTriggerData : JsonRecord<TurnTriggerData> {
    TurningDirection turningDirection = TurningDirection::Left;
    TransformData transformData;
    TransformData nextRoadTransformData;  // origin of the road after the turn
    bool isEndTurnACorner = false;        // this turn leads to the end of the level

    static constexpr const char* kJsonName = "TurnTriggerData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("turningDirection", s.turningDirection);
        v("transformData", s.transformData);
        v("nextRoadTransformData", s.nextRoadTransformData);
        v("isEndTurnACorner", s.isEndTurnACorner);
    }
    bool operator==(const TurnTriggerData&) const = default;
};

struct MoveCloudData : JsonRecord<MoveCloudData> {
    TransformData transformData;
    FXShapeData fXShapeData;

    static constexpr const char* kJsonName = "MoveCloudData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("transformData", s.transformData);
        v("fXShapeData", s.fXShapeData);
    }
    bool operator==(const MoveCloudData&) const = default;
};

struct UpCloudData : JsonRecord<UpCloudData> {
    TransformData transformData;
    TransformData cloudUpPostiionData;  // the point the cloud rises to
    FXShapeData fXShapeData;            // kept in the files; the game neither reads nor writes it
    ColliderSizeData colliderSizeData;

    static constexpr const char* kJsonName = "UpCloudData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("transformData", s.transformData);
        v("cloudUpPostiionData", s.cloudUpPostiionData);
        v("fXShapeData", s.fXShapeData);
        v("colliderSizeData", s.colliderSizeData);
    }
    bool operator==(const UpCloudData&) const = default;
};

struct PoolData : JsonRecord<PoolData> {
    // Also the pool models' names.
    enum class PoolType : std::int32_t { AllPool = 0, AngelPool_1 = 1, AngelPool_2 = 2, DevilPool_1 = 3, DevilPool_2 = 4 };

    PoolType poolType = PoolType::AllPool;
    TransformData transformData;
    std::vector<TransformData> waterTransformData;  // the model's children, in child order

    static constexpr const char* kJsonName = "PoolData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("poolType", s.poolType);
        v("transformData", s.transformData);
        v("waterTransformData", s.waterTransformData);
    }
    bool operator==(const PoolData&) const = default;
};
constexpr std::int32_t JsonEnumCount(PoolData::PoolType) { return 5; }

struct PoolTriggerData : JsonRecord<PoolTriggerData> {
    // Also the trigger models' names.
    enum class PoolTriggerType : std::int32_t { AngelPoolTrigger = 0, DevilPoolTrigger = 1 };

    PoolTriggerType poolTriggerType = PoolTriggerType::AngelPoolTrigger;
    TransformData transformData;

    static constexpr const char* kJsonName = "PoolTriggerData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("poolTriggerType", s.poolTriggerType);
        v("transformData", s.transformData);
    }
    bool operator==(const PoolTriggerData&) const = default;
};
constexpr std::int32_t JsonEnumCount(PoolTriggerData::PoolTriggerType) { return 2; }

// One door of a choice pair.
struct DoorData : JsonRecord<DoorData> {
    std::string titleText;   // the deed written on the door
    std::string spriteName;  // its picture
    std::int32_t score = 0;  // fraction change when passed
    SituationalState situationalState = SituationalState::暴食;

    static constexpr const char* kJsonName = "DoorData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("titleText", s.titleText);
        v("spriteName", s.spriteName);
        v("score", s.score);
        v("situationalState", s.situationalState);
    }
    bool operator==(const DoorData&) const = default;
};

struct DoorRewardsData : JsonRecord<DoorRewardsData> {
    std::string name;  // reward model in "ElseFolder"
    TransformData transformData;

    static constexpr const char* kJsonName = "DoorRewardsData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("name", s.name);
        v("transformData", s.transformData);
    }
    bool operator==(const DoorRewardsData&) const = default;
};

// A choice-door pair.
struct DoorBaseData : JsonRecord<DoorBaseData> {
    std::string titleText;
    TransformData transformData;      // the door object
    TransformData doorTransformData;  // its door body
    std::vector<DoorData> doorDatas;  // first and second door
    std::vector<DoorRewardsData> rewardsDatas;

    static constexpr const char* kJsonName = "DoorBaseData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("titleText", s.titleText);
        v("transformData", s.transformData);
        v("doorTransformData", s.doorTransformData);
        v("doorDatas", s.doorDatas);
        v("rewardsDatas", s.rewardsDatas);
    }
    bool operator==(const DoorBaseData&) const = default;
};

// A figure on the road.
struct DevilRoleData : JsonRecord<DevilRoleData> {
    DevilRoleState devilRoleState = DevilRoleState::Idle;
    TransformData transformData;
    RoleType roleType = RoleType::DevilRole;
    float speed = 3.5f;  // walking speed

    static constexpr const char* kJsonName = "DevilRoleData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("devilRoleState", s.devilRoleState);
        v("transformData", s.transformData);
        v("roleType", s.roleType);
        v("speed", s.speed);
    }
    bool operator==(const DevilRoleData&) const = default;
};

struct GiftBoxData : JsonRecord<GiftBoxData> {
    TransformData transformData;
    GiftBoxState giftBoxState = GiftBoxState::AngleBox;

    static constexpr const char* kJsonName = "GiftBoxData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("transformData", s.transformData);
        v("giftBoxState", s.giftBoxState);
    }
    bool operator==(const GiftBoxData&) const = default;
};

// ---- the level -----------------------------------------------------------------------------

struct GameSceneData : JsonRecord<GameSceneData> {
    std::vector<RoadData> roadDatas;
    std::vector<WingData> wingDatas;
    std::vector<FloorData> floorDatas;
    std::vector<JumpTriggerData> jumpTriggerDatas;
    std::vector<TurnTriggerData> turnTriggerDatas;
    std::vector<MoveCloudData> moveCloudDatas;
    std::vector<UpCloudData> upCloudDatas;
    std::vector<PoolData> poolDatas;
    std::vector<PoolTriggerData> poolTriggerDatas;
    std::vector<DoorBaseData> doorBaseDatas;
    std::vector<TransformData> bridgeDatas;
    TransformData floor;          // the game-over volume under the road
    TransformData endGameObject;  // the end of the level
    std::vector<DevilRoleData> devilRoleDatas;
    std::vector<TransformData> columns;  // score columns: kept in the files, not built
    std::vector<TransformData> arcadeGames;
    std::vector<GiftBoxData> giftBoxs;
    std::vector<TransformData> flagGames;

    static constexpr const char* kJsonName = "GameSceneData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("roadDatas", s.roadDatas);
        v("wingDatas", s.wingDatas);
        v("floorDatas", s.floorDatas);
        v("jumpTriggerDatas", s.jumpTriggerDatas);
        v("turnTriggerDatas", s.turnTriggerDatas);
        v("moveCloudDatas", s.moveCloudDatas);
        v("upCloudDatas", s.upCloudDatas);
        v("poolDatas", s.poolDatas);
        v("poolTriggerDatas", s.poolTriggerDatas);
        v("doorBaseDatas", s.doorBaseDatas);
        v("bridgeDatas", s.bridgeDatas);
        v("floor", s.floor);
        v("endGameObject", s.endGameObject);
        v("devilRoleDatas", s.devilRoleDatas);
        v("columns", s.columns);
        v("arcadeGames", s.arcadeGames);
        v("giftBoxs", s.giftBoxs);
        v("flagGames", s.flagGames);
    }
    bool operator==(const GameSceneData&) const = default;
};

// ---- end wings -----------------------------------------------------------------------------

// One set of wings around the end of a level; placements are relative to the end object.
struct EndData : JsonRecord<EndData> {
    std::vector<WingData> wingDatas;

    static constexpr const char* kJsonName = "EndData";
    template <class Self, class V> static void Fields(Self& s, V&& v) { v("wingDatas", s.wingDatas); }
    bool operator==(const EndData&) const = default;
};

struct EndGameData : JsonRecord<EndGameData> {
    static constexpr const char* kResource = "ConfigFolder/EndData";

    OrderedMap<std::string, EndData> endDatas;  // named sets, in file order

    // Draws one set's name uniformly with engine::Random, by position in file order.
    // False with `key` empty when there is no set.
    bool GetRandomKey(std::string& key) const;

    // The end-wing table of the running engine's resources. A missing table is allowed (no end
    // wings); a damaged one fails with a DataFileError.
    static EndGameData Load(const std::string& resource = kResource);

    static constexpr const char* kJsonName = "EndGameData";
    template <class Self, class V> static void Fields(Self& s, V&& v) { v("endDatas", s.endDatas); }
    bool operator==(const EndGameData&) const = default;
};

// ---- names ---------------------------------------------------------------------------------

// The enumeration values' names. Several are the names of the models built for them.
std::string_view EnumName(MoveState value);
std::string_view EnumName(TurningDirection value);
std::string_view EnumName(SituationalState value);
std::string_view EnumName(DevilRoleState value);
std::string_view EnumName(RoleType value);
std::string_view EnumName(GiftBoxState value);
std::string_view EnumName(WingData::WingType value);
std::string_view EnumName(PoolData::PoolType value);
std::string_view EnumName(PoolTriggerData::PoolTriggerType value);

}  // namespace game
