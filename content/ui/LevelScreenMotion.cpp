/*
 * Turns elapsed time into poses for two UI motions. The frame hooks keep the clocks, while the
 * static functions map a time to an offset or angle and hold no state. The swing restarts at
 * centre on each enable; the shake idles until a tap loads its countdown.
 */
#include "content/ui/LevelScreenMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace content::ui {
namespace {
constexpr float kTau = 6.2831853f;
}

float HintHandSwing::OffsetAt(float seconds, float amplitude, float period) {
    if (period <= 0) return 0;
    return amplitude * std::sin(kTau * seconds / period);
}

void HintHandSwing::OnEnable() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    // Taken once only: after a disable in mid-swing, a second reading would make the displaced x
    // the new centre.
    if (!rested_) {
        restX_ = rect->anchoredPosition().x;
        rested_ = true;
    }
    time_ = 0;
}

void HintHandSwing::LateUpdate() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect || !rested_) return;
    time_ += engine::Time::unscaledDeltaTime();
    const float x = OffsetAt(time_, amplitude, period);
    rect->SetAnchoredPosition({restX_ + x, rect->anchoredPosition().y});
    // Leaning into the stroke: the fingertip leads.
    const float lean = amplitude > 0 ? -12 * std::cos(kTau * time_ / period) : 0;
    // Cosine follows the sine's slope, so the tilt is 12 degrees at the centre and none at the
    // ends.
    transform().SetLocalEulerAngles({0, 0, lean});
}

float LockedButtonShake::AngleAt(float elapsed, float seconds, float degrees) {
    if (seconds <= 0 || elapsed < 0 || elapsed >= seconds) return 0;
    const float fade = 1 - elapsed / seconds;
    // With 0.45 s and 9 degrees, the first peak comes near 0.028 s: fade 0.94, about 8.4 degrees.
    return degrees * fade * std::sin(kTau * 4 * elapsed / seconds);  // four wiggles
}

void LockedButtonShake::OnPointerClick(const engine::PointerEventData&) {
    auto* button = GetComponent<engine::Button>();
    if (!button || button->interactable) return;
    left_ = seconds;
}

void LockedButtonShake::LateUpdate() {
    if (left_ <= 0) return;
    left_ = std::max(0.0f, left_ - engine::Time::unscaledDeltaTime());
    // On the last frame elapsed equals seconds and AngleAt gives 0, which leaves the button
    // upright.
    transform().SetLocalEulerAngles({0, 0, AngleAt(seconds - left_, seconds, degrees)});
}

}  // namespace content::ui
