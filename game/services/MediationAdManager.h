#pragma once
// Entry point for rewarded videos that grant something; set up on the start-up object.
#include <functional>

#include "engine/core/Component.h"

namespace game {

class MediationAdManager : public engine::Component {
public:
    COMPONENT_CLONE(MediationAdManager)
    bool isShowAD = true;
    bool isShowFlagAD = false;

    static MediationAdManager* GetInstantiate() { return _instantiate.get(); }
    // Runs the start-up callback at once; there is no mediation SDK to wait for.
    void InitMediationSdk(const std::function<void()>& initAllSDK);

protected:
    void Awake() override { _instantiate = this; }

private:
    static inline engine::Ref<MediationAdManager> _instantiate;
};

}  // namespace game
