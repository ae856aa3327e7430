#pragma once
// The roles: every level is played by one person from the role table, and the persisted role
// id moves on by one with every level won, so the roles follow one another through the table
// and start over after the last.
#include <cstdint>
#include <string>
#include <vector>

#include "game/level/JsonRecord.h"
#include "game/player/PlayerRoleData.h"

namespace game {

class PlayerRoleModel {
public:
    static constexpr const char* kRoleTable = "ConfigFolder/Character Data";
    static constexpr const char* kRoleDatasIndexKey = "RoleDatasIndex";

    std::vector<PlayerRoleData> playerRoleDatas;  // the table in file order

    // The current role id, straight from the preferences.
    static int roleDatasIndex();
    static void SetRoleDatasIndex(int value);

    // The current role: the first entry whose roleModelID equals the stored id. When none
    // matches, or the match is the first entry, the id starts over at 0 and the first role
    // plays. An empty table is a content fault and fails here.
    PlayerRoleData GetRoleDtat();

    // Replaces the table with the one in the running engine's resources. A table that cannot
    // be read is logged and leaves the previous table in place: loading runs inside the model
    // registry at start-up and must not leave the registry half built.
    void Load();
    void SaveData() {}  // the id is stored as soon as it changes

    // The table's text (of resource `file`) as a list of roles; fails with a DataFileError.
    static std::vector<PlayerRoleData> ParseRoleTable(std::string_view text, const std::string& file = kRoleTable);
};

}  // namespace game
