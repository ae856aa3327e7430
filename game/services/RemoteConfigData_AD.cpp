#include "game/services/RemoteConfigData_AD.h"

#include <charconv>

#include "engine/prefs/Prefs.h"

namespace game {

namespace {

// A number as the remote configuration writes it: 30, not 30.0.
std::string Number(float value) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;  // shortest text that reads back
    return std::string(buffer, end);
}

}  // namespace

RemoteConfigData_AD RemoteConfigData_AD::_this;

std::string RemoteConfigData_AD::ToJson() const {
    return std::string("{\"InterTestA\":") + (InterTestA ? "true" : "false") + ",\"InterTime\":" + Number(InterTime) +
           ",\"RVFreeTimes\":" + std::to_string(RVFreeTimes) + "}";
}

}  // namespace game
