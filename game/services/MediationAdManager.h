#pragma once
// Entry point for rewarded videos that grant something; set up on the start-up object. It
// forwards every request to the ads manager and runs the grant only when the video was
// watched. There is no mediation SDK behind it: interstitials and banners asked for here do
// nothing (the ads manager shows those itself).
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class MediationAdManager : public engine::Component {
public:
    COMPONENT_CLONE(MediationAdManager)
    bool isShowAD = true;       // the debug panel's ad switch
    bool isShowFlagAD = false;  // the road's flag asks for an interstitial when set

    static MediationAdManager* GetInstantiate() { return _instantiate.get(); }
    // Runs the start-up callback at once; there is no mediation SDK to wait for.
    void InitMediationSdk(const std::function<void()>& initAllSDK);

    // Returns true at once; `callbackFunction` runs only when the video at `adName` was watched.
    static bool ShowRewardedAd(std::function<void()> callbackFunction, const std::string& adName);
    // Returns true and shows nothing; the callback never runs.
    static bool ShowInterstitial(const std::function<void()>& callbackFunction, const std::string& adName,
                                 bool FirstAppearanceAD);
    static void ShowBanner() {}
    static void HideBanner() {}

    static void ResetStatics() { _instantiate.Reset(); }

protected:
    void Awake() override { _instantiate = this; }

private:
    static inline engine::Ref<MediationAdManager> _instantiate;
};

}  // namespace game
