#pragma once
// The runner's few operations that road objects call directly (the rising cloud stops the
// runner, rides it up, switches the fall camera and starts it again). Each call goes to the
// runner's own operation of that name; while a runner has no such operation, the stop and go
// fall back on the runner's SetPlayerMove message, which the runner answers the same way, and
// the camera switch is left to the runner.
#include <string>

#include "engine/render/Animator.h"
#include "game/frame/MsgManager.h"
#include "game/player/PlayerController.h"

namespace game::runner_calls {

template <class Runner> void PlayerStopMove(Runner* runner) {
    if constexpr (requires { runner->PlayerStopMove(); }) {
        if (runner) runner->PlayerStopMove();
    } else {
        MsgManager::Invoke(MsgManagerType::SetPlayerMove, false);
    }
}

template <class Runner> void PlayerPlayMove(Runner* runner) {
    if constexpr (requires { runner->PlayerPlayMove(); }) {
        if (runner) runner->PlayerPlayMove();
    } else {
        MsgManager::Invoke(MsgManagerType::SetPlayerMove, true);
    }
}

// Re-selects the run animation.
template <class Runner> void GetPao(Runner* runner, bool value) {
    if constexpr (requires { runner->GetPao(value); }) {
        if (runner) runner->GetPao(value);
    }
}

// true: the fall camera takes over from the main camera; false: back to the main camera.
template <class Runner> void shangshengYun(Runner* runner, bool isUp) {
    if constexpr (requires { runner->shangshengYun(isUp); }) {
        if (runner) runner->shangshengYun(isUp);
    }
}

template <class Runner> void CrossFade(Runner* runner, const std::string& state, float seconds) {
    if (runner && runner->ani) runner->ani->CrossFade(state, seconds);
}

}  // namespace game::runner_calls
