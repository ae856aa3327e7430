#include "game/services/RemoteConfig.h"

namespace game {

void ResetRemoteConfig() {
    RemoteConfigData_AD::_this = RemoteConfigData_AD{};
    Inter_First_Show::_this = Inter_First_Show{};
}

}  // namespace game
