#pragma once
// Heaven and Hell build progress. Loaded once at start-up from the player's copy in the data
// folder ("ConfigFolder/Build Scene Data.json"), which is made from the shipped build data on
// the first start; it answers which items the build panel offers, which group is still locked
// by level, and whether anything can be built and paid for now (the menus' red dots).
//
// The stored version ("CreateBuildSceneData"): 0 no copy yet, 1 a copy made from the shipped
// data, 3 prices and levels refreshed from the shipped data. Below 3, Load copies every price
// and level from the shipped data into the copy and keeps names, ids and built flags.
//
// The player's copy is one checked line per item (see EncodeCopy): a line that fails its check
// costs that item's built flag only; the copy is then kept aside and rewritten. The older
// one-document layout still reads.
//
// The player's copy is never lost to a bad start: a copy that is missing, unreadable or not
// build data is set aside as "<file>.damaged-<UTC time>", rebuilt from the shipped data with
// every built flag that still reads, and logged. Writes are atomic (temporary file, fsync,
// rename). Without the shipped data the model is empty but usable, and a copy it could not
// read is left untouched.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/build/BuildSceneData.h"
#include "game/frame/ModelBase.h"

namespace game {

class GameDataModel;

class BuildDataModel : public ModelBase {
public:
    static constexpr const char* kResourcePath = "ConfigFolder/Build Scene Data";
    static constexpr const char* kFolderName = "ConfigFolder";
    static constexpr const char* kFileName = "Build Scene Data.json";
    static constexpr const char* kVersionKey = "CreateBuildSceneData";
    static constexpr const char* kHeavenLookKey = "isA_Look";
    static constexpr const char* kHellLookKey = "isD_Look";
    static constexpr int kRefreshedVersion = 3;

    BuildSceneData buildSceneData;
    GameDataModel* gameData = nullptr;  // fetched from the registry for every red dot
    LoadBuildSceneType _loadBuildSceneType = LoadBuildSceneType::Hell;
    std::int32_t buildKey_1 = -1;  // group chosen by the last GetOneKey, -1 when none
    std::int32_t buildKey_2 = -1;  // group chosen by the last GetTowKey, -1 when none

    void Load() override;
    // Writes buildSceneData to the player's copy. A failed write is logged, leaves the previous
    // file whole and returns false; the next save writes everything again.
    bool SaveData();

    // "<data folder>/ConfigFolder/Build Scene Data.json"; empty when the app keeps no files.
    static std::string FilePath();

    LoadBuildSceneType GetLoadBuildSceneType() const { return _loadBuildSceneType; }
    void SetLoadBuildSceneType(LoadBuildSceneType type) { _loadBuildSceneType = type; }
    // The groups of the place being shown; null for a value that names no place.
    BuildUpgradeGroups* LoadBuildSceneData();

    // The Heaven (A) or Hell (D) build scene has been seen once.
    static bool isA_Look();
    static void SetIsA_Look(bool value);
    static bool isD_Look();
    static void SetIsD_Look(bool value);

    // The build panel's three questions, always asked in this order, each about the place
    // being shown: the second skips the group the first chose, the third skips both.
    //
    // The first group whose first unbuilt item of a reached level is for sale (a price of -1
    // is not: that group is passed over). -1 and -1 when there is none.
    void GetOneKey(int& key, int& index, int levelNnmber);
    // The first other group with an unbuilt item of a reached level, whatever its price; true
    // when that price is not -1. -1 and -1 (and false) when there is none.
    bool GetTowKey(int& key, int& index, int levelNnmber);
    // The first group of neither choice with an item above the level, built or not; -1 and -1
    // when there is none.
    void GetLockKey(int& key, int& index, int levelNnmber);

    // Marks item `index` of group `key` of the place being shown as built. A key or position
    // that the data does not have fails with a message naming both.
    void BuildUnlock(int key, int index);

    // Whether an unbuilt item of a reached level costs no more than the coins of that kind.
    // Never fails: anything going wrong reads as no.
    bool IsShowAngelRedDot();
    bool IsShowDevilRedDot();

    // The player's copy as text: sealed lines (engine/core/JsonText.h), a header {"build": 2},
    // then one line per item, {"place": "heavenUpgrades", "group": 3, "index": 0, "item": {...}},
    // in place, group and item order. A changed byte or a cut tail costs the items it hit.
    static std::string EncodeCopy(const BuildSceneData& data);
    struct DecodedCopy {
        BuildSceneData data;
        std::vector<std::string> lost;  // a line for each unreadable line or item
        std::string problem;            // set when nothing in the text can be used
        OrderedJson oldDocument;        // an unusable copy of the older one-document layout, when
                                        // it is JSON at all: where built flags may still be read
    };
    // Reads either layout. An item lost from the middle of a group is taken from `shipped` at
    // the same place (not built), or left out when `shipped` has none.
    static DecodedCopy DecodeCopy(std::string_view text, const BuildSceneData* shipped, const std::string& label);

private:
    bool IsShowRedDot(const BuildUpgradeGroups& groups, bool angel);
    // False while the player's copy could not be read and there was nothing to rebuild it
    // from: saving then would replace it with less than it holds.
    bool canSave_ = true;
};

}  // namespace game
