#pragma once
// Pictures and small motions of the run's head-up display, painted in code: the heart meter's
// three faces and its forgive / punish badges, and the coin display's two coins with the burst
// of coins that plays when the level reward is paid.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Animator.h"
#include "engine/ui/Sprite.h"

namespace engine {
class CanvasGroup;
class Engine;
class Graphic;
class Image;
class RectTransform;
}  // namespace engine

namespace content {

inline constexpr int kFaceGood = 0, kFaceNeutral = 1, kFaceBad = 2;
inline constexpr int kFaceSize = 128, kCoinSize = 96;
inline constexpr int kBadgeWidth = 320, kBadgeHeight = 120;

// A round face: 0 beaming under a halo, 1 plain, 2 scowling with horns.
std::shared_ptr<engine::Sprite> FaceSprite(int kind);
// The angel coin (gold with a blue halo) or the devil coin (red with dark horns).
std::shared_ptr<engine::Sprite> CoinSprite(bool angel);
// A rounded plate for the forgive badge (sky blue, white rim) or the punish badge (red, violet rim).
std::shared_ptr<engine::Sprite> BadgeSprite(bool forgiveness);
// One half of the heart meter's fill, white for tinting, sliced: round at the bar's outer end
// (the left end for `leftEnd`, else the right) and square where the two halves meet, so the
// fill lies inside the rounded track.
inline constexpr int kMeterFillHeight = 64;
std::shared_ptr<engine::Sprite> MeterFillSprite(bool leftEnd);

// The badges' clips: "Show" pops a badge in, holds it and fades it out; "Idle" shows nothing.
inline constexpr float kBadgeShowSeconds = 1.6f;
std::shared_ptr<const engine::AnimatorController> BadgeController();
// How a badge looks in `state` at `normalizedTime`: its scale and its opacity.
struct BadgePose {
    float scale = 1;
    float alpha = 0;
};
BadgePose BadgePoseAt(std::string_view state, float normalizedTime);

// Poses the badges from their animator each LateUpdate.
class HudBadgeView : public engine::Component {
public:
    COMPONENT_CLONE(HudBadgeView)
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CanvasGroup> group;  // the badges' opacity

protected:
    void LateUpdate() override;
};

// Coins that spring out of a balance and fade, each time the object is shown. Runs on unscaled
// time, so it also plays over a paused game.
class CoinBurst : public engine::Component {
public:
    COMPONENT_CLONE(CoinBurst)
    std::vector<engine::Ref<engine::Image>> coins;
    float seconds = 0.9f;
    float radius = 170;  // reference units the coins fly out

    bool playing() const { return playing_; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Pose(float t);
    float time_ = 0;
    bool playing_ = false;
};

// A backing that keeps to a moving UI element: it stands where the element stands and shows
// only while the element is shown.
class UiShadowOf : public engine::Component {
public:
    COMPONENT_CLONE(UiShadowOf)
    engine::Ref<engine::Graphic> target;

protected:
    void LateUpdate() override;
};

// An opaque plate behind a title whose colour changes: it takes, of a dark and a light shade,
// the one the title reads best against, so every colour the title walks through keeps a
// contrast of at least 4.5.
class TitleBacking : public engine::Component {
public:
    COMPONENT_CLONE(TitleBacking)
    engine::Ref<engine::Graphic> title;
    engine::Color dark{0, 0, 0, 1};  // pure black: the dark reds between the two still read
    engine::Color light{1, 1, 1, 1};

    static engine::Color BackingFor(const engine::Color& title, const engine::Color& dark, const engine::Color& light);

protected:
    void LateUpdate() override;
};

// Registers "Sprite/UI/Face_0".."Face_2", "Sprite/UI/Coin_Angel", "Sprite/UI/Coin_Devil",
// "Sprite/UI/Badge_Forgiveness" and "Sprite/UI/Badge_Punishment".
void RegisterHudSprites(engine::Engine& engine);

}  // namespace content
