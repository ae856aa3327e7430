#pragma once
// The roles: every level is played by one person from the role table, and the persisted role
// id moves on by one with every level won, so the roles follow one another through the table
// and start over after the last.
#include <cstdint>
#include <string>
#include <vector>

#include "game/level/JsonRecord.h"

namespace game {

// A role's target destiny; the level is won when the run ends on this side.
enum class LevelTargetType : std::int32_t { Heaven = 0, Hell = 1 };
constexpr std::int32_t JsonEnumCount(LevelTargetType) { return 2; }

// One role of the table "ConfigFolder/Character Data".
struct PlayerRoleData : JsonRecord<PlayerRoleData> {
    std::int32_t roleModelID = 0;  // what the persisted role id is matched against
    std::string roleName;
    std::int32_t roleAge = 0;
    bool roleSexIsM = false;       // chooses "他" or "她" in the panels' texts
    std::string roleRef;           // the life story on the role card
    std::string roleRef_Chinese;   // a second story text, kept with the role
    std::int32_t startNumber = 0;  // the fraction the level starts at
    LevelTargetType levelTargetType = LevelTargetType::Heaven;
    std::int32_t _ID = 0;          // the character model is "player" followed by this number

    PlayerRoleData() = default;
    PlayerRoleData(std::int32_t roleModelID_, std::string roleName_, std::int32_t roleAge_, std::string roleRef_,
                   std::string roleRef_Chinese_, std::int32_t startNumber_, LevelTargetType levelTargetType_,
                   std::int32_t id)
        : roleModelID(roleModelID_), roleName(std::move(roleName_)), roleAge(roleAge_), roleRef(std::move(roleRef_)),
          roleRef_Chinese(std::move(roleRef_Chinese_)), startNumber(startNumber_), levelTargetType(levelTargetType_),
          _ID(id) {}

    static constexpr const char* kJsonName = "PlayerRoleData";
    template <class Self, class V> static void Fields(Self& s, V&& v) {
        v("roleModelID", s.roleModelID);
        v("roleName", s.roleName);
        v("roleAge", s.roleAge);
        v("roleSexIsM", s.roleSexIsM);
        v("roleRef", s.roleRef);
        v("roleRef_Chinese", s.roleRef_Chinese);
        v("startNumber", s.startNumber);
        v("levelTargetType", s.levelTargetType);
        v("_ID", s._ID);
    }
    bool operator==(const PlayerRoleData&) const = default;
};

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
