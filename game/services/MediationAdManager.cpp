/*
 * Passes rewarded videos on to QZAdsManager and answers the other requests on the spot.
 */
#include "game/services/MediationAdManager.h"

#include "game/services/QZAdsManager.h"

namespace game {

void MediationAdManager::InitMediationSdk(const std::function<void()>& initAllSDK) {
    if (initAllSDK) initAllSDK();
}

bool MediationAdManager::ShowRewardedAd(std::function<void()> callbackFunction, const std::string& adName) {
    // The ads manager reports both outcomes through a bool; this wrapper drops the unwatched one
    // and tolerates an empty grant.
    QZAdsManager::showRewarded(adName, [callbackFunction = std::move(callbackFunction)](bool watched) {
        if (watched && callbackFunction) callbackFunction();
    });
    return true;
}

bool MediationAdManager::ShowInterstitial(const std::function<void()>&, const std::string&, bool) { return true; }

}  // namespace game
