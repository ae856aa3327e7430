#pragma once
// The build data of Heaven and Hell: each place is split into groups (areas of its scene),
// each group into items that are built one after another. The shipped copy is the text
// resource "ConfigFolder/Build Scene Data"; the player's copy, with the built flags, is a file
// of the same shape in the data folder.
//
// A group key is also the index of the group's object under the build scene's root, and the
// order of the groups is the order the keys stand in the file: the choosers walk them so.
#include <cstdint>
#include <string>
#include <vector>

#include "game/level/JsonRecord.h"
#include "game/level/OrderedMap.h"

namespace game {

// One buildable item.
struct BuildSceneUpgradeData : JsonRecord<BuildSceneUpgradeData> {
    std::int32_t upgradeID = 0;
    std::vector<std::string> upgradeName;  // the scene objects (paths under the group object) it shows
    std::int32_t upgradeLevel = 0;         // buildable from this level number on
    std::int32_t upgradeCost = 0;          // angel coins in Heaven, devil coins in Hell; -1: see the choosers
    bool isUnlock = false;                 // built

    static constexpr const char* kJsonName = "BuildSceneUpgradeData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("upgradeID", s.upgradeID);
        v("upgradeName", s.upgradeName);
        v("upgradeLevel", s.upgradeLevel);
        v("upgradeCost", s.upgradeCost);
        v("isUnlock", s.isUnlock);
    }
    // Every field: without it the record's empty base would call any two items equal.
    bool operator==(const BuildSceneUpgradeData&) const = default;
};

// Group key → the group's items in build order.
using BuildUpgradeGroups = OrderedMap<std::int32_t, std::vector<BuildSceneUpgradeData>>;

struct BuildSceneData : JsonRecord<BuildSceneData> {
    BuildUpgradeGroups hellUpgrades;
    BuildUpgradeGroups heavenUpgrades;

    static constexpr const char* kJsonName = "BuildSceneData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("hellUpgrades", s.hellUpgrades);
        v("heavenUpgrades", s.heavenUpgrades);
    }
    bool operator==(const BuildSceneData&) const = default;
};

// The place a build scene shows.
enum class LoadBuildSceneType : std::int32_t { Hell = 0, Heaven = 1 };

}  // namespace game
