#include "game/services/MediationAdManager.h"

namespace game {

void MediationAdManager::InitMediationSdk(const std::function<void()>& initAllSDK) {
    if (initAllSDK) initAllSDK();
}

}  // namespace game
