#pragma once
// The runner's speed values: how fast it runs forward and how strongly the finger steers it.
// One shared record lives for the whole app, across level loads; the debug panel edits it and
// a pool's slowdown is written into it (so a level that ends over a pool hands the slowed
// speed on until the next corner restores it).
#include "engine/core/ProcessState.h"

namespace game {

struct PlayerSpeed {
    float speed = 12;         // forward, units per second
    float mSpeed = 3;         // gain of the sideways speed
    float mSpeed_Min = 0.2f;  // dead zone of the sideways input
    float mSpeed_Max = 30;    // limit of the sideways input

    static PlayerSpeed _this;  // the shared record
    static void ResetStatics();
    static const engine::ForgetAtReset forgetStatics_;
};

inline PlayerSpeed PlayerSpeed::_this{};
inline void PlayerSpeed::ResetStatics() { _this = PlayerSpeed{}; }
inline const engine::ForgetAtReset PlayerSpeed::forgetStatics_{&PlayerSpeed::ResetStatics};

}  // namespace game
