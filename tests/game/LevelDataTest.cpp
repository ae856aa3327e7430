// Level files: reading with absent and null keys, enumerations, map order, writing back,
// faults of the file, the level cache and the end-wing draw.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/Resources.h"
#include "game/level/AllGameSceneData.h"
#include "game/level/GameSceneData.h"
#include "support/EngineFixture.h"

namespace {

using game::DataFileError;
using game::GameSceneData;
using game::OrderedJson;

void ExpectVec(const game::G_Vector3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// An untouched placement holds an all-zero rotation, which is not the identity quaternion (that
// has w = 1). The zeros mark the rotation as absent, and GetTransfor turns them into no rotation
// when the placement is applied.
void ExpectOriginPlacement(const game::TransformData& t) {
    ExpectVec(t.position, 0, 0, 0);
    EXPECT_EQ(t.rotation, game::G_Quaternion(0, 0, 0, 0));
    ExpectVec(t.localScale, 1, 1, 1);
}

// Each record starts from its constructor's values and the reader overwrites only the keys it
// finds. This holds at every depth tried here: a position with only y = 2 reads as (0, 2, 0),
// while its sibling localScale stays (1, 1, 1).
TEST(LevelDataReadTest, AbsentKeysLeaveTheConstructorsValues) {
    auto level = GameSceneData::Parse(R"({"roadDatas": [{"name": "Road_1"}],
                                          "devilRoleDatas": [{"roleType": 1}],
                                          "wingDatas": [{"transformData": {"position": {"y": 2}}}]})");
    ASSERT_EQ(level.roadDatas.size(), 1u);
    const auto& road = level.roadDatas[0];
    EXPECT_EQ(road.name, "Road_1");
    EXPECT_TRUE(road.roatMaterial.empty());
    EXPECT_FALSE(road.isAddBoxCollider);
    ExpectOriginPlacement(road.transformData);
    ExpectVec(road.colliderSize.size, 0, 0, 0);

    // A level of roads only: every other list is empty, the two placements sit at the origin.
    EXPECT_TRUE(level.floorDatas.empty());
    EXPECT_TRUE(level.doorBaseDatas.empty());
    EXPECT_TRUE(level.giftBoxs.empty());
    EXPECT_TRUE(level.flagGames.empty());
    ExpectOriginPlacement(level.floor);
    ExpectOriginPlacement(level.endGameObject);

    ASSERT_EQ(level.devilRoleDatas.size(), 1u);
    EXPECT_FLOAT_EQ(level.devilRoleDatas[0].speed, 3.5f);
    EXPECT_EQ(level.devilRoleDatas[0].devilRoleState, game::DevilRoleState::Idle);
    EXPECT_EQ(level.devilRoleDatas[0].roleType, game::RoleType::AngelRole);

    // A placement without localScale keeps scale 1 even when other parts are given.
    ASSERT_EQ(level.wingDatas.size(), 1u);
    ExpectVec(level.wingDatas[0].transformData.position, 0, 2, 0);
    ExpectVec(level.wingDatas[0].transformData.localScale, 1, 1, 1);

    // Unknown keys (newer or older tools) are ignored.
    EXPECT_NO_THROW(GameSceneData::Parse(R"({"authoringNote": "v2", "roadDatas": []})"));
}

// A null must have the same effect as leaving the key out, for lists, nested records, numbers,
// enumerations and texts alike. The list of figures mixes a record full of nulls with a bare null
// element, and both must come out as the same default figure, in two separate places of the list.
TEST(LevelDataReadTest, NullCountsAsAbsentEverywhere) {
    auto level = GameSceneData::Parse(R"({
        "roadDatas": null,
        "floor": null,
        "endGameObject": {"position": null, "rotation": null, "localScale": null},
        "devilRoleDatas": [{"speed": null, "roleType": null, "transformData": null}, null],
        "doorBaseDatas": [{"titleText": null, "doorDatas": [{"score": null, "titleText": "偷懒"}]}]
    })");
    EXPECT_TRUE(level.roadDatas.empty());
    ExpectOriginPlacement(level.floor);
    ExpectOriginPlacement(level.endGameObject);
    ASSERT_EQ(level.devilRoleDatas.size(), 2u) << "a null element is a default element, not a gap";
    for (const auto& figure : level.devilRoleDatas) {
        EXPECT_FLOAT_EQ(figure.speed, 3.5f);
        EXPECT_EQ(figure.roleType, game::RoleType::DevilRole);
        ExpectOriginPlacement(figure.transformData);
    }
    ASSERT_EQ(level.doorBaseDatas.size(), 1u);
    ASSERT_EQ(level.doorBaseDatas[0].doorDatas.size(), 1u);
    EXPECT_EQ(level.doorBaseDatas[0].doorDatas[0].score, 0);
    EXPECT_EQ(level.doorBaseDatas[0].doorDatas[0].titleText, "偷懒");
    // A document that is just null counts as an empty level, although other documents whose root
    // is not an object, such as [] or 7, are refused.
    EXPECT_EQ(GameSceneData::Parse("null"), GameSceneData{});
}

// Files carry enumerations as numbers, so the numeric value of each enumerator is part of the file
// format: reordering an enumeration would silently change what existing levels mean. Each pair
// below ties one number to one enumerator.
TEST(LevelDataReadTest, EnumerationsAreTheirIntegerValuesBothWays) {
    auto level = GameSceneData::Parse(R"({
        "jumpTriggerDatas": [{"moveState": 2}],
        "turnTriggerDatas": [{"turningDirection": 1}],
        "doorBaseDatas": [{"doorDatas": [{"situationalState": 3}, {"situationalState": 1}]}],
        "devilRoleDatas": [{"devilRoleState": 1, "roleType": 2}],
        "giftBoxs": [{"giftBoxState": 1}],
        "wingDatas": [{"wingType": 3}],
        "poolDatas": [{"poolType": 4}],
        "poolTriggerDatas": [{"poolTriggerType": 1}]
    })");
    EXPECT_EQ(level.jumpTriggerDatas[0].moveState, game::MoveState::AngelSky);
    EXPECT_EQ(level.turnTriggerDatas[0].turningDirection, game::TurningDirection::Right);
    EXPECT_EQ(level.doorBaseDatas[0].doorDatas[0].situationalState, game::SituationalState::懒惰);
    EXPECT_EQ(level.doorBaseDatas[0].doorDatas[1].situationalState, game::SituationalState::色欲);
    EXPECT_EQ(level.devilRoleDatas[0].devilRoleState, game::DevilRoleState::Move);
    EXPECT_EQ(level.devilRoleDatas[0].roleType, game::RoleType::QuestionRole);
    EXPECT_EQ(level.giftBoxs[0].giftBoxState, game::GiftBoxState::DevilBox);
    EXPECT_EQ(level.wingDatas[0].wingType, game::WingData::WingType::BigDevilWings);
    EXPECT_EQ(level.poolDatas[0].poolType, game::PoolData::PoolType::DevilPool_2);
    EXPECT_EQ(level.poolTriggerDatas[0].poolTriggerType, game::PoolTriggerData::PoolTriggerType::DevilPoolTrigger);

    // Written back as the same integers, never as names.
    OrderedJson j = level.ToJson();
    EXPECT_EQ(j["jumpTriggerDatas"][0]["moveState"], 2);
    EXPECT_EQ(j["doorBaseDatas"][0]["doorDatas"][0]["situationalState"], 3);
    EXPECT_EQ(j["devilRoleDatas"][0]["roleType"], 2);
    EXPECT_EQ(j["poolDatas"][0]["poolType"], 4);
    // The model names the loader builds for them are the value names.
    EXPECT_EQ(game::EnumName(level.poolDatas[0].poolType), "DevilPool_2");
    EXPECT_EQ(game::EnumName(level.giftBoxs[0].giftBoxState), "DevilBox");
    EXPECT_EQ(game::EnumName(level.devilRoleDatas[0].roleType), "QuestionRole");
}

// A record with an integer-keyed map, as build data has; the same reader serves both kinds.
struct NumberedParts : game::JsonRecord<NumberedParts> {
    // JSON object keys are texts, so each key is converted to a 32-bit integer on reading and back
    // to decimal text on writing.
    game::OrderedMap<std::int32_t, game::G_Vector3> parts;
    static constexpr const char* kJsonName = "NumberedParts";
    // This one listing of key and field serves reading and writing: the visitor v decides what
    // happens to each pair. Self is a template parameter so that the same function takes both a
    // const record, for writing, and a mutable one, for reading.
    template <class Self, class V> static void Fields(Self& s, V&& v) { v("parts", s.parts); }
};

// Order matters because a random end set is drawn by position, so a map that sorted its keys would
// change which set a given draw yields. The keys are chosen so that a sorted map shows: sorting
// would put apple before zebra.
TEST(LevelDataReadTest, MapsKeepTheFilesOrder) {
    auto end = game::EndGameData::Parse(R"({"endDatas": {
        "zebra": {"wingDatas": [{"wingType": 1}]},
        "apple": {"wingDatas": []},
        "中间": {"wingDatas": [{}, {}]}
    }})");
    std::vector<std::string> keys;
    for (const auto& [key, set] : end.endDatas) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zebra", "apple", "中间"}));
    EXPECT_EQ(end.endDatas.at("中间").wingDatas.size(), 2u);
    std::string text = end.Dump();
    EXPECT_LT(text.find("zebra"), text.find("apple"));
    EXPECT_LT(text.find("apple"), text.find("中间"));

    auto numbered = NumberedParts::Parse(R"({"parts": {"10": {"x": 1}, "2": {"x": 2}, "-1": {"x": 3}}})");
    std::vector<int> ids;
    for (const auto& [id, part] : numbered.parts) ids.push_back(id);
    // Sorted as numbers these keys would come out -1, 2, 10, and sorted as texts -1, 10, 2, so
    // neither kind of sorting can pass for the file's order.
    EXPECT_EQ(ids, (std::vector<int>{10, 2, -1}));
    OrderedJson back = numbered.ToJson();
    std::vector<std::string> written;
    for (auto it = back["parts"].begin(); it != back["parts"].end(); ++it) written.push_back(it.key());
    EXPECT_EQ(written, (std::vector<std::string>{"10", "2", "-1"}));
    // A key that is no integer is a fault of the file; it is neither skipped nor read as 0.
    EXPECT_THROW(NumberedParts::Parse(R"({"parts": {"two": {}}})"), DataFileError);
}

// The seed makes each position different, so two placements swapped on the way through the file
// would be noticed: seed 3 gives (3, 3.5, -3). The squares of the four rotation parts add up to 1,
// which makes it a valid unit rotation.
game::TransformData Placement(float seed) {
    game::TransformData t;
    t.position = {seed, seed + 0.5f, -seed};
    t.rotation = {0.1f, 0.2f, 0.3f, 0.9273618f};
    t.localScale = {2, 0.25f, 1};
    return t;
}

// One of everything, every field away from its default.
GameSceneData FullLevel() {
    // Lists get a default element first, which is then filled in place through index 0. A field
    // added to a record should be set here too, since one left at its default would pass the round
    // trip even if it were never written.
    GameSceneData level;
    game::RoadData road;
    road.name = "Road_Straight";
    road.roatMaterial = {"云石", "Gold"};
    road.transformData = Placement(1);
    road.isAddBoxCollider = true;
    road.colliderSize.center = {0, 0.5f, 0};
    road.colliderSize.size = {4, 1, 12.75f};
    level.roadDatas.push_back(road);
    level.wingDatas.push_back({});
    level.wingDatas[0].wingType = game::WingData::WingType::LittleDevilWings;
    level.wingDatas[0].transformData = Placement(2);
    level.floorDatas.push_back({});
    level.floorDatas[0].name = "Floor_A";
    level.jumpTriggerDatas.push_back({});
    level.jumpTriggerDatas[0].moveState = game::MoveState::Fall;
    level.jumpTriggerDatas[0].szieTransform = Placement(3);
    level.turnTriggerDatas.push_back({});
    level.turnTriggerDatas[0].turningDirection = game::TurningDirection::Right;
    level.turnTriggerDatas[0].nextRoadTransformData = Placement(4);
    level.turnTriggerDatas[0].isEndTurnACorner = true;
    level.moveCloudDatas.push_back({});
    level.moveCloudDatas[0].fXShapeData.rotation = {90, 0, 0};
    level.moveCloudDatas[0].fXShapeData.localScale = {10, 1, 3};
    level.upCloudDatas.push_back({});
    level.upCloudDatas[0].cloudUpPostiionData = Placement(5);
    level.upCloudDatas[0].colliderSizeData.size = {3, 1, 3};
    level.poolDatas.push_back({});
    level.poolDatas[0].poolType = game::PoolData::PoolType::AngelPool_2;
    level.poolDatas[0].waterTransformData = {Placement(6), Placement(7)};
    level.poolTriggerDatas.push_back({});
    level.poolTriggerDatas[0].poolTriggerType = game::PoolTriggerData::PoolTriggerType::DevilPoolTrigger;
    game::DoorBaseData door;
    door.titleText = "路边有人摔倒了";
    door.doorDatas.resize(2);
    door.doorDatas[0] = {};
    door.doorDatas[0].titleText = "扶他起来";
    door.doorDatas[0].spriteName = "help";
    door.doorDatas[0].score = 30;
    door.doorDatas[1].titleText = "假装没看见";
    // A negative score checks that the sign survives the round trip.
    door.doorDatas[1].score = -30;
    door.doorDatas[1].situationalState = game::SituationalState::懒惰;
    door.rewardsDatas.push_back({});
    door.rewardsDatas[0].name = "Coin";
    level.doorBaseDatas.push_back(door);
    level.bridgeDatas = {Placement(8)};
    level.floor = Placement(9);
    level.endGameObject = Placement(10);
    level.devilRoleDatas.push_back({});
    level.devilRoleDatas[0].devilRoleState = game::DevilRoleState::Move;
    level.devilRoleDatas[0].roleType = game::RoleType::QuestionRole;
    // 0.1 has no exact binary form, so it shows whether floats are written in their shortest text.
    level.devilRoleDatas[0].speed = 0.1f;
    level.columns = {Placement(11)};
    level.arcadeGames = {Placement(12)};
    level.giftBoxs.push_back({});
    level.giftBoxs[0].giftBoxState = game::GiftBoxState::DevilBox;
    level.flagGames = {Placement(13)};
    return level;
}

// Iterating an OrderedJson object yields the keys in the order they were inserted or parsed, so
// the result can be compared with the order in the text.
std::vector<std::string> KeysOf(const OrderedJson& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// The round trip is checked twice over. Equal records show that no value was lost; equal texts
// after a second round show that formatting and key order are stable, so saving an unchanged level
// leaves its file unchanged.
TEST(LevelDataWriteTest, WritingAndReadingBackKeepsEveryKeyInItsOrder) {
    const GameSceneData level = FullLevel();
    const std::string text = level.Dump();
    const GameSceneData again = GameSceneData::Parse(text);
    EXPECT_EQ(again, level);
    EXPECT_EQ(again.Dump(), text) << "a second round changes nothing";

    // Keys in the order the files are written in, misspellings included.
    OrderedJson j = OrderedJson::parse(text);
    EXPECT_EQ(KeysOf(j), (std::vector<std::string>{
                             "roadDatas", "wingDatas", "floorDatas", "jumpTriggerDatas", "turnTriggerDatas",
                             "moveCloudDatas", "upCloudDatas", "poolDatas", "poolTriggerDatas", "doorBaseDatas",
                             "bridgeDatas", "floor", "endGameObject", "devilRoleDatas", "columns", "arcadeGames",
                             "giftBoxs", "flagGames"}));
    EXPECT_EQ(KeysOf(j["roadDatas"][0]),
              (std::vector<std::string>{"name", "roatMaterial", "transformData", "isAddBoxCollider", "colliderSize"}));
    EXPECT_EQ(KeysOf(j["jumpTriggerDatas"][0]), (std::vector<std::string>{"moveState", "transformData", "szieTransform"}));
    EXPECT_EQ(KeysOf(j["upCloudDatas"][0]),
              (std::vector<std::string>{"transformData", "cloudUpPostiionData", "fXShapeData", "colliderSizeData"}));
    EXPECT_EQ(KeysOf(j["devilRoleDatas"][0]),
              (std::vector<std::string>{"devilRoleState", "transformData", "roleType", "speed"}));
    EXPECT_EQ(KeysOf(j["floor"]), (std::vector<std::string>{"position", "rotation", "localScale"}));
    EXPECT_EQ(KeysOf(j["floor"]["rotation"]), (std::vector<std::string>{"x", "y", "z", "w"}));

    // Two spaces per level; floats as their shortest form.
    EXPECT_EQ(text.substr(0, 17), "{\n  \"roadDatas\": ");
    // speed is the last key of its record, so a line break follows the number directly and not a
    // comma. Widened to double before printing, the same float would read 0.10000000149011612.
    EXPECT_NE(text.find("\"speed\": 0.1\n"), std::string::npos) << text.substr(text.find("\"speed\""), 40);
    EXPECT_NE(text.find("\"扶他起来\""), std::string::npos) << "Chinese texts stay readable";

    // A file written by hand in another order comes back in the listed order, defaults filled in.
    auto hand = game::DevilRoleData::Parse(R"({"speed": 2, "roleType": 1})");
    // Only speed and roleType were given, yet all four keys are written: the order comes from the
    // record's own listing, not from the text that was read.
    EXPECT_EQ(KeysOf(hand.ToJson()), (std::vector<std::string>{"devilRoleState", "transformData", "roleType", "speed"}));
    EXPECT_EQ(hand.ToJson()["transformData"]["localScale"]["y"], 1.0);
}

struct WrongType {
    // The faulty text, followed by what the error must report: the innermost record that owns the
    // key, the key itself, and the full path from the root with list positions counted from 0.
    const char* json;
    const char* record;
    const char* key;
    const char* path;
};

// Values are never converted to fit: a text is no number, 1 is no boolean, 1.5 is no integer. The
// error has to name the spot closely enough for a level's author to find it in a long file.
TEST(LevelDataFaultTest, AWrongTypedKeyFailsNamingTheFileTheRecordAndTheKey) {
    // Where the container itself has the wrong type, as with wingDatas given as an object, the
    // fault belongs to the record holding that key. A bad list element is reported under the
    // list's key, and only the path carries its index, as in roatMaterial[1]. The score 3000000000
    // is a whole number but does not fit a signed 32-bit integer.
    const WrongType cases[] = {
        {R"({"roadDatas": [{"isAddBoxCollider": "yes"}]})", "RoadData", "isAddBoxCollider", "roadDatas[0].isAddBoxCollider"},
        {R"({"roadDatas": [{}, {"roatMaterial": ["a", 1]}]})", "RoadData", "roatMaterial", "roadDatas[1].roatMaterial[1]"},
        {R"({"floor": {"position": {"x": "1"}}})", "G_Vector3", "x", "floor.position.x"},
        {R"({"devilRoleDatas": [{"speed": true}]})", "DevilRoleData", "speed", "devilRoleDatas[0].speed"},
        {R"({"doorBaseDatas": [{"doorDatas": [{"score": 1.5}]}]})", "DoorData", "score", "doorBaseDatas[0].doorDatas[0].score"},
        {R"({"doorBaseDatas": [{"doorDatas": [{"score": 3000000000}]}]})", "DoorData", "score", "doorBaseDatas[0].doorDatas[0].score"},
        {R"({"wingDatas": {"a": {}}})", "GameSceneData", "wingDatas", "wingDatas"},
        {R"({"endGameObject": [0, 0, 0]})", "GameSceneData", "endGameObject", "endGameObject"},
        {R"({"turnTriggerDatas": [{"isEndTurnACorner": 1}]})", "TurnTriggerData", "isEndTurnACorner", "turnTriggerDatas[0].isEndTurnACorner"},
        // Enumerations take only their own values.
        {R"({"jumpTriggerDatas": [{"moveState": 4}]})", "JumpTriggerData", "moveState", "jumpTriggerDatas[0].moveState"},
        {R"({"devilRoleDatas": [{"roleType": -1}]})", "DevilRoleData", "roleType", "devilRoleDatas[0].roleType"},
        {R"({"wingDatas": [{"wingType": "BigAngelWings"}]})", "WingData", "wingType", "wingDatas[0].wingType"},
    };
    // The name is only a label for the error here; the text to parse is passed in directly and no
    // file is opened.
    const std::string file = "ConfigFolder/Scene Data Move2";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            GameSceneData::Parse(c.json, file);
            // Reached only when Parse returned without throwing. An exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.record(), c.record);
            EXPECT_EQ(e.key(), c.key);
            EXPECT_EQ(e.path(), c.path);
            const std::string message = e.what();
            // The accessors serve code; the message is what a person reads in the log, so it must
            // carry the same facts, with the key in quotation marks.
            for (const std::string& part : {file, std::string(c.record), "\"" + std::string(c.key) + "\""})
                EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }

    // The file itself: not an object, not JSON at all.
    for (const char* text : {"[]", "{\"roadDatas\": [", "", "7"}) {
        SCOPED_TRACE(text);
        try {
            // [] and 7 are valid JSON with the wrong kind of root, while an unclosed list is a
            // syntax error. All must surface as the same DataFileError, so that a caller needs
            // only one catch.
            GameSceneData::Parse(text, file);
            ADD_FAILURE() << "accepted";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
}

// The draw is tested in two ways: exactly, against the random generator's own sequence, and
// statistically, by counting how often each key turns up. The first fixes which entry a number
// picks, the second that no entry is favoured.
TEST(LevelDataEndTest, GetRandomKeyDrawsUniformlyByPositionInFileOrder) {
    game::EndGameData end;
    const std::array<std::string, 4> names{"wide", "ring", "arch", "pair"};  // not sorted
    // Assigning through a new key appends it, so the map's order is that of the names array.
    for (const auto& n : names) end.endDatas[n] = {};

    // Each draw is the entry at the position engine::Random gives, counted in file order.
    engine::Random::InitState(2024);
    std::vector<std::string> expected;
    // The upper bound of Range is exclusive, giving positions 0 to 3 for four names. With the same
    // seed set again below, the keys agree only if GetRandomKey takes exactly one such number for
    // each draw.
    for (int i = 0; i < 50; ++i) expected.push_back(names[static_cast<size_t>(engine::Random::Range(0, 4))]);
    engine::Random::InitState(2024);
    for (int i = 0; i < 50; ++i) {
        std::string key;
        ASSERT_TRUE(end.GetRandomKey(key));
        EXPECT_EQ(key, expected[static_cast<size_t>(i)]) << "draw " << i;
    }

    // Every set comes up about equally often.
    engine::Random::InitState(99);
    std::map<std::string, int> counts;
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) {
        std::string key;
        end.GetRandomKey(key);
        ++counts[key];
    }
    ASSERT_EQ(counts.size(), names.size());
    // With four keys, 2000 draws each are expected. The standard deviation is the root of 8000 *
    // 1/4 * 3/4, about 39, so 150 is nearly four deviations; the fixed seed also makes the result
    // the same on each run.
    for (const auto& [key, n] : counts) EXPECT_NEAR(n, draws / 4, 150) << key;

    game::EndGameData one;
    one.endDatas["only"] = {};
    std::string key;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(one.GetRandomKey(key));
        EXPECT_EQ(key, "only");
    }
    game::EndGameData none;
    key = "left over";
    // An empty table is reported through the return value, and the key is cleared as well, so a
    // caller that ignores the result does not go on with the key of an earlier draw.
    EXPECT_FALSE(none.GetRandomKey(key));
    EXPECT_EQ(key, "");
}

// Levels read from a resource root of the test's own.
class LevelCacheTest : public testing_support::EngineTest {
protected:
    // The base SetUp comes first because it supplies dataDir_. The engine is then started with a
    // configuration that points at this root, which has to be set before StartEngine. The level
    // cache is static and could still hold records from another test, so it is emptied too.
    void SetUp() override {
        EngineTest::SetUp();
        game::AllGameSceneData::Clear();
        root_ = std::filesystem::path(dataDir_) / "resources";
        std::filesystem::create_directories(root_ / "ConfigFolder");
        auto config = Config();
        config.resourcesDir = root_.string();
        StartEngine(config);
    }
    void TearDown() override {
        game::AllGameSceneData::Clear();
        EngineTest::TearDown();
    }
    // The stream is a temporary, so the file is closed at the end of its statement. The resource
    // cache is then dropped, so that the next read gets the new text; the cache of parsed levels
    // is left alone on purpose, since the tests below are about that one.
    void WriteLevel(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "ConfigFolder" / (name + ".json")) << text;
        eng().resources().ClearCache();
    }
    std::filesystem::path root_;
};

// Callers share one record through a pointer, so replacing a cache entry must not touch the record
// that earlier callers still hold.
TEST_F(LevelCacheTest, ALevelIsParsedOnceAndEveryLoadSharesTheRecord) {
    WriteLevel("Scene Data Move1", R"({"roadDatas": [{"name": "A"}]})");
    auto first = game::AllGameSceneData::GetData("Scene Data Move1");
    ASSERT_EQ(first->roadDatas.at(0).name, "A");

    // A changed file is not read again while the app runs.
    WriteLevel("Scene Data Move1", R"({"roadDatas": [{"name": "B"}]})");
    auto second = game::AllGameSceneData::GetData("Scene Data Move1");
    // Comparing the pointers shows that the second call returned the same object, not an equal
    // copy parsed again.
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->roadDatas.at(0).name, "A");

    // SetData replaces the entry; a record already handed out stays as it was.
    GameSceneData replacement;
    replacement.roadDatas.resize(2);
    game::AllGameSceneData::SetData("Scene Data Move1", replacement);
    EXPECT_EQ(game::AllGameSceneData::GetData("Scene Data Move1")->roadDatas.size(), 2u);
    EXPECT_EQ(first->roadDatas.at(0).name, "A");
}

// A failure must leave no entry behind. If an empty level were cached in its place, later loads
// would appear to succeed and a corrected file would never be read.
TEST_F(LevelCacheTest, AMissingOrDamagedLevelFailsClearlyAndIsNotCached) {
    try {
        game::AllGameSceneData::GetData("Scene Data Nowhere");
        ADD_FAILURE() << "a missing level loaded";
    } catch (const DataFileError& e) {
        // The error names the file relative to the resource root and without its extension.
        EXPECT_EQ(e.file(), "ConfigFolder/Scene Data Nowhere");
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(game::AllGameSceneData::Contains("Scene Data Nowhere"));
    // A name that climbs out of the level folder is refused with the same error type as a missing
    // level.
    EXPECT_THROW(game::AllGameSceneData::GetData("../outside"), DataFileError);

    WriteLevel("Scene Data Move0", R"({"roadDatas": [{"name": 5}]})");
    EXPECT_THROW(game::AllGameSceneData::GetData("Scene Data Move0"), DataFileError);
    EXPECT_FALSE(game::AllGameSceneData::Contains("Scene Data Move0"));
    // Once mended, the next load succeeds: a failure was never taken for a level.
    WriteLevel("Scene Data Move0", R"({"roadDatas": [{"name": "Road"}]})");
    EXPECT_EQ(game::AllGameSceneData::GetData("Scene Data Move0")->roadDatas.at(0).name, "Road");
}

struct LoadsALevel : engine::Component {
    COMPONENT_CLONE(LoadsALevel)
    std::string level;
    int updates = 0;
    // Nothing is caught here: the exception from a damaged level leaves Start and has to be dealt
    // with by the engine.
    void Start() override { game::AllGameSceneData::GetData(level); }
    void Update() override { ++updates; }
};

// An exception from a script callback ends that callback alone. The engine logs it with the name
// of the object, and the component keeps receiving its updates.
TEST_F(LevelCacheTest, AFailedLoadEndsOnlyTheCallbackThatAskedAndIsLogged) {
    WriteLevel("Scene Data Hell3", "{ not json");
    auto* loader = engine::GameObject::Create("Level Loader")->AddComponent<LoadsALevel>();
    // The level is set after AddComponent, which works because Start does not run until the first
    // frame.
    loader->level = "Scene Data Hell3";
    Frames(3);
    auto errors = log_->Errors();
    // Exactly one error after three frames means that the failed Start is not tried again.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Level Loader"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("ConfigFolder/Scene Data Hell3"), std::string::npos) << errors[0];
    // The count includes the frame in which Start threw, so Update ran even then.
    EXPECT_EQ(loader->updates, 3) << "the object goes on with its frames";
}

// Having no end table is a normal state that gives no end wings, whereas a table that exists but
// cannot be read must fail. The two cases must not be merged into one empty result.
TEST_F(LevelCacheTest, EndDataIsOptionalButADamagedTableFails) {
    EXPECT_TRUE(game::EndGameData::Load().endDatas.empty());
    WriteLevel("EndData", R"({"endDatas": {"ring": {"wingDatas": [{"wingType": 1}]}}})");
    EXPECT_EQ(game::EndGameData::Load().endDatas.at("ring").wingDatas.size(), 1u);
    WriteLevel("EndData", R"({"endDatas": {"ring": {"wingDatas": 3}}})");
    EXPECT_THROW(game::EndGameData::Load(), DataFileError);
}

class LevelPlacementTest : public testing_support::EngineTest {};

// The parent is moved, turned and scaled, so that local and world values differ. The source's
// local (1, 2, 3) is scaled to (3, 6, 9), turned by 90 degrees to (9, 6, -3) and moved by 5, which
// puts it at (14, 6, -3) in the world.
TEST_F(LevelPlacementTest, PlacementsCopyBothWaysInWorldSpace) {
    auto* parent = engine::GameObject::Create("parent");
    parent->transform().SetPosition({5, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({3, 3, 3});
    auto* source = engine::GameObject::Create("source", &parent->transform());
    source->transform().SetLocalPosition({1, 2, 3});
    source->transform().SetLocalEulerAngles({10, 20, 30});
    source->transform().SetLocalScale({2, 1, 0.5f});

    game::TransformData captured;
    // Mind the direction of these names: SetTransfor fills the record from the scene, and
    // GetTransfor applies the record to the scene.
    captured.SetTransfor(source->transform());
    auto* copy = engine::GameObject::Create("copy");
    captured.GetTransfor(copy->transform());
    auto near = [](const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(copy->transform().position(), source->transform().position()));
    EXPECT_LT(engine::math::Angle(copy->transform().rotation(), source->transform().rotation()), 0.01f);
    // Scale is the exception to world space: the source's own local scale is taken, without the
    // parent's factor of 3, which would have made it (6, 3, 1.5).
    ExpectVec(captured.localScale, 2, 1, 0.5f);
    EXPECT_TRUE(near(copy->transform().localScale(), {2, 1, 0.5f}));

    // An absent rotation (all zeros) means no rotation in the world, even under a turned parent.
    game::TransformData absent;
    auto* child = engine::GameObject::Create("child", &parent->transform());
    absent.GetTransfor(child->transform());
    const engine::Quat q = child->transform().rotation();
    // Normalising an all-zero quaternion divides by zero and gives NaN, which would then spread to
    // whatever uses the rotation, so the zeros have to be caught before that.
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x));
    // The Quat constructor takes w first, so this is the identity. The parent's yaw of 90 degrees
    // must not show in the child's world rotation.
    EXPECT_LT(engine::math::Angle(q, engine::Quat(1, 0, 0, 0)), 0.01f);
    EXPECT_TRUE(near(child->transform().position(), {0, 0, 0}));
}

TEST_F(LevelPlacementTest, ParticleShapesAndBoxVolumesCopyBothWays) {
    auto* go = engine::GameObject::Create("cloud");
    auto* ps = go->AddComponent<engine::ParticleEffect>();
    game::FXShapeData shape;
    shape.position = {1, 2, 3};
    shape.rotation = {90, 0, 45};
    shape.localScale = {10, 1, 4};
    // As with placements, the Get functions write the record into the component and the Set
    // functions read the component into the record.
    shape.GetFXShape(*ps);
    // Exact comparison is right here, because the values are copied across and pass through no
    // rotation arithmetic.
    EXPECT_EQ(ps->shape.position, engine::Vec3(1, 2, 3));
    EXPECT_EQ(ps->shape.rotation, engine::Vec3(90, 0, 45));
    EXPECT_EQ(ps->shape.scale, engine::Vec3(10, 1, 4));
    game::FXShapeData back;
    back.SetFXShape(*ps);
    EXPECT_EQ(back, shape);

    auto* box = go->AddComponent<engine::BoxCollider>();
    game::ColliderSizeData volume;
    volume.center = {0, 0.5f, 0};
    volume.size = {3, 1, 6};
    volume.GetBoxCollider(*box);
    EXPECT_EQ(box->center(), engine::Vec3(0, 0.5f, 0));
    EXPECT_EQ(box->size(), engine::Vec3(3, 1, 6));
    game::ColliderSizeData captured;
    captured.SetBoxCollider(*box);
    EXPECT_EQ(captured, volume);
}

}  // namespace
