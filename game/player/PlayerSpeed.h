#pragma once
// The runner's speed values. One shared record lives for the whole app, across scene loads;
// the player controller takes it at level start, and the debug panel edits it live and hands
// it over again.
namespace game {

struct PlayerSpeed {
    float speed = 12;         // forward speed, units per second on the road
    float mSpeed = 3;         // gain of sideways speed
    float mSpeed_Min = 0.2f;  // dead zone of the sideways input
    float mSpeed_Max = 30;    // limit of the sideways input

    static PlayerSpeed _this;  // the shared record
    bool operator==(const PlayerSpeed&) const = default;
};

inline PlayerSpeed PlayerSpeed::_this{};

}  // namespace game
