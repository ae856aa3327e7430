#pragma once
// Rate-limits haptics: at most one every 0.1 s of game time, none in the first 0.1 s after the
// script starts. Requests in between are dropped, not queued, so a burst of hits buzzes once.
#include "engine/core/Component.h"
#include "engine/haptics/Haptics.h"
#include "engine/core/ProcessState.h"

namespace game {

class VibrateClassScript : public engine::Component {
public:
    COMPONENT_CLONE(VibrateClassScript)

    static inline engine::Ref<VibrateClassScript> _instance;
    static VibrateClassScript* GetInstancee() { return _instance.get(); }

    float _CD = 0;  // seconds since the last haptic
    bool isVibrate = false;

    void Haptic(engine::HapticType type);
    // The selection haptic of a button press, through the live script (none without one).
    static void Selection() {
        if (VibrateClassScript* haptics = GetInstancee()) haptics->Haptic(engine::HapticType::Selection);
    }

    static void ResetStatics() { _instance.Reset(); }
    static inline const engine::ForgetAtReset forgetStatics_{&ResetStatics};

protected:
    void Awake() override { _instance = this; }
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
