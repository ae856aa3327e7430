/*
 * Gates haptics with a flag: Update adds up frame time and opens the gate after the cooldown, and
 * a played haptic closes it and restarts the count.
 */
#include "game/frame/VibrateClassScript.h"

#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float kCooldownSeconds = 0.1f;
}

void VibrateClassScript::Update() {
    _CD += engine::Time::deltaTime();
    if (_CD >= kCooldownSeconds) isVibrate = true;
}

void VibrateClassScript::Haptic(engine::HapticType type) {
    if (!isVibrate) return;
    engine::Haptics::Play(type);
    isVibrate = false;
    _CD = 0;
}

void VibrateClassScript::OnDestroy() {
    // Only the registered script clears the reference, so destroying another one leaves it in
    // place.
    if (_instance == this) _instance.Reset();
}

}  // namespace game
