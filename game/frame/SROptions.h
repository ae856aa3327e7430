#pragma once
// The debug console's switches that the rest of the game reads.
#include "engine/core/ProcessState.h"

namespace game {

struct SROptions {
    static inline bool NoAds_ = false;          // no interstitials, banners or videos; videos succeed at once
    static inline float move_step = 2.5f;       // steering sensitivity
    static inline bool fast_progress = false;   // each skin-progress step fills the bar
    static void ResetStatics() {
        NoAds_ = false;
        move_step = 2.5f;
        fast_progress = false;
    }
    static inline const engine::ForgetAtReset forgetStatics_{&ResetStatics};
};

}  // namespace game
