/*
 * Holds the one shared record and builds its JSON by hand; the defaults give
 * {"InterTestA":false,"InterTime":30,"RVFreeTimes":3}.
 */
#include "game/services/RemoteConfigData_AD.h"

#include "engine/prefs/Prefs.h"
#include "game/services/RemoteConfig.h"

namespace game {

RemoteConfigData_AD RemoteConfigData_AD::_this;

std::string RemoteConfigData_AD::ToJson() const {
    return std::string("{\"InterTestA\":") + (InterTestA ? "true" : "false") +
           ",\"InterTime\":" + RemoteConfigNumber(InterTime) + ",\"RVFreeTimes\":" + std::to_string(RVFreeTimes) + "}";
}

}  // namespace game
