#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/routine/Routine.h"

namespace game {

// A flag over the road that goes up as the runner passes; half a second later an
// interstitial may follow, when the ads' flag switch is on.
class TriggerFlagScript : public engine::Component {
public:
    COMPONENT_CLONE(TriggerFlagScript)

    static constexpr float kAdDelay = 0.5f;
    static constexpr const char* kAdName = "TriggerFlag";
    // Where the flag asks for its interstitial: the mediation manager's, or a test's stand-in.
    using AskInterstitial = bool (*)(const std::function<void()>& callbackFunction, const std::string& adName,
                                     bool FirstAppearanceAD);
    static AskInterstitial showInterstitial;

    engine::Ref<engine::Animator> ani;
    bool isTrigger = false;

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine AskForInterstitial();
};

}  // namespace game
