#pragma once
// What the run's offer panels and the level win panel share: the haptics and sounds they play
// through the persistent services (a scene run without them stays silent), and the pointer
// that swings over their dials.
#include <array>
#include <string>

#include "engine/haptics/Haptics.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

// One haptic through the rate-limited haptics object, when it exists.
void PanelHaptic(engine::HapticType type);
// One sound through the audio manager, when it exists.
void PanelSound(const std::string& clip);
// The panel's pop-in clip ("Show") on its animator, when it has one.
void PanelAnimate(engine::Animator* animator, const char* state);
// The pop-out of a panel that has just been hidden: a copy of its card, which takes no
// pointer, plays "Hide" where the card stood and then goes. The panel itself is closed at
// once, so nothing of it is live while its picture fades.
void PanelAnimateOut(engine::Animator* animator);

// The zones of both dials, by pointer angle: zone 0 from 0 down to -50 degrees, zone 1 down
// to -100, zone 2 down to -155 and zone 3 below (to -180). Each edge belongs to the zone
// above it. The dials' artwork is painted from the same edges.
inline constexpr std::array<float, 3> kDialZoneEdges{-50, -100, -155};
constexpr int DialZone(float pointerAngle) {
    int zone = 0;
    while (zone < static_cast<int>(kDialZoneEdges.size()) && pointerAngle < kDialZoneEdges[static_cast<size_t>(zone)]) ++zone;
    return zone;
}

// Sets a text that a panel refreshes every frame, only when it reads differently: the text's
// layout is then redone only when the number on screen changes.
void ShowText(engine::Text& text, const std::string& value);

// A pointer that swings between 0 and -180 degrees and back at `kDegreesPerSecond`: the gift
// box needle and the level reward pointer. One swing takes 0.9 s, a full period 1.8 s.
struct SwingingPointer {
    static constexpr float kDegreesPerSecond = 200;
    static constexpr float kFar = -180;
    // Moves `angle` toward -180 while `up`, else toward 0, by at most `seconds` worth of
    // swing; reaching an end turns it round.
    static void Step(float& angle, bool& up, float seconds);
};

}  // namespace game
