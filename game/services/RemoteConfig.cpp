/*
 * Writes a float as its shortest round-trip text through a stack buffer, and puts both shared
 * config records back to their defaults.
 */
#include "game/services/RemoteConfig.h"

#include <charconv>

namespace game {

std::string RemoteConfigNumber(float value) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

void ResetRemoteConfig() {
    RemoteConfigData_AD::_this = RemoteConfigData_AD{};
    Inter_First_Show::_this = Inter_First_Show{};
}

}  // namespace game
