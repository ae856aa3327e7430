#pragma once
#include <cstdint>
#include <string>
#include <utility>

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

}  // namespace game
