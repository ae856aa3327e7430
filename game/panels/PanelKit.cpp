#include "game/panels/PanelKit.h"

#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/VibrateClassScript.h"

namespace game {

void PanelHaptic(engine::HapticType type) {
    if (VibrateClassScript* haptics = VibrateClassScript::GetInstancee()) haptics->Haptic(type);
}

void PanelSound(const std::string& clip) {
    if (AudioMrg* audio = AudioMrg::instance.get()) audio->PlaySound(clip);
}

void PanelAnimate(engine::Animator* animator, const char* state) {
    if (animator && animator->HasState(state)) animator->Play(state);
}

void SwingingPointer::Step(float& angle, bool& up, float seconds) {
    angle = engine::math::MoveTowards(angle, up ? kFar : 0.0f, kDegreesPerSecond * seconds);
    if (angle <= kFar) up = false;
    if (angle >= 0) up = true;
}

}  // namespace game
