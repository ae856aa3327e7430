/*
 * Turns an animator state name and a normalised time into bone rotations, and writes them to the
 * runner's transforms. Each motion is a function from time to Keys, a pose in Euler degrees;
 * ClipTable pairs those functions with names, lengths and loop flags, and the clip list and the
 * controller are both built from it. SampleRunnerPose finds the clip, wraps or clamps the time,
 * and converts the Keys to quaternions only at the end. RunnerPoser samples the current state,
 * blends it with the previous one during a transition, adds the bearing, then sets the bones first
 * and the worn items after them, because the items read the finished bone matrices.
 */
#include "content/art/RunnerAnimation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"

namespace content {
namespace {

using engine::Quat;
using engine::Vec3;
using B = RunnerBone;

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A pose as designers think of it: Euler degrees per bone. Limbs hang along -y from their
// joints, so for arms and legs x swings them back (+) or forward (−), and z (as given to
// Arm/Leg) lifts them out to the side; elbows bend with −x, knees with +x. For the torso and
// the head +x leans forward.
struct Keys {
    // Euler degrees by bone index. Bones that a motion doesn't set stay at zero, which is their
    // rest rotation, so a motion that starts from an empty Keys rather than Stand() has to set its
    // own arm and leg spread.
    std::array<Vec3, kRunnerBoneCount> e{};
    // Offset added to the hips' rest position, in the runner's own units and not in degrees. The
    // whole body hangs from the hips, so this moves everything.
    Vec3 lift{0, 0, 0};

    Vec3& operator[](B b) { return e[Index(b)]; }
    const Vec3& operator[](B b) const { return e[Index(b)]; }

    // One side's values, "outward" meaning away from the body on that side.
    static Vec3 Side(const Vec3& v, bool left) { return left ? Vec3(v.x, -v.y, -v.z) : v; }
    // Sets all three bones of one arm at once, so omitted arguments reset the elbow and hand to
    // zero. Side flips y and z for the left: an outward z of 7 is stored as -7 on the left and 7
    // on the right, while x means the same on both sides. The elbow bends about x alone and needs
    // no mirroring.
    Keys& Arm(bool left, const Vec3& upper, float elbow = 0, const Vec3& hand = {}) {
        (*this)[left ? B::UpperArmL : B::UpperArmR] = Side(upper, left);
        (*this)[left ? B::LowerArmL : B::LowerArmR] = {elbow, 0, 0};
        (*this)[left ? B::HandL : B::HandR] = Side(hand, left);
        return *this;
    }
    // Works like Arm and replaces the whole leg. In poses that stand on level soles the x angles
    // of hips, thigh, knee and foot add up to zero, as in Jump's crouch: 10 - 55 + 85 - 40 = 0.
    // Change one of them and another has to make up for it, or the feet tilt.
    Keys& Leg(bool left, const Vec3& upper, float knee = 0, const Vec3& foot = {}) {
        (*this)[left ? B::UpperLegL : B::UpperLegR] = Side(upper, left);
        (*this)[left ? B::LowerLegL : B::LowerLegR] = {knee, 0, 0};
        (*this)[left ? B::FootL : B::FootR] = Side(foot, left);
        return *this;
    }
    Keys& Arms(const Vec3& upper, float elbow = 0, const Vec3& hand = {}) {
        return Arm(true, upper, elbow, hand).Arm(false, upper, elbow, hand);
    }
    Keys& Legs(const Vec3& upper, float knee = 0, const Vec3& foot = {}) {
        return Leg(true, upper, knee, foot).Leg(false, upper, knee, foot);
    }
};

// Blends the degrees component by component with no wrapping, so 0 to 360 would be a full turn and
// not a standstill. `t` isn't clamped here; Track passes values within 0 to 1.
Keys Mix(const Keys& a, const Keys& b, float t) {
    Keys out;
    for (size_t i = 0; i < kRunnerBoneCount; ++i) out.e[i] = a.e[i] + (b.e[i] - a.e[i]) * t;
    out.lift = a.lift + (b.lift - a.lift) * t;
    return out;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// Eases through timed key poses; before the first key it holds the first, after the last the last.
Keys Track(std::initializer_list<std::pair<float, Keys>> keys, float t) {
    // The list must hold at least one key, and the times must ascend.
    const std::pair<float, Keys>* prev = keys.begin();
    if (t <= prev->first) return prev->second;
    for (const auto* k = keys.begin() + 1; k != keys.end(); ++k) {
        // Reaching this point means t is past prev->first, so the divisor is above zero even if
        // two keys share a time; the earlier of the two then only serves as the end of its
        // segment. In Jump, t = 0.385 lies halfway between 0.22 and 0.55 and gives an even mix of
        // crouch and launch.
        if (t <= k->first) return Mix(prev->second, k->second, Smooth((t - prev->first) / (k->first - prev->first)));
        prev = k;
    }
    return prev->second;
}

// Standing at ease: the start and end of most clips.
Keys Stand() {
    Keys k;
    k[B::Torso] = {2, 0, 0};
    k.Arms({0, 0, 7}, -10);
    k.Legs({0, 0, 2});
    return k;
}

// ---- cycles (t in [0, 1) of one loop) ----------------------------------------------------------

Keys Idle(float t) {
    // The sines here run a whole number of times per loop, so the pose at t = 1 equals the one at
    // t = 0 and the wrap doesn't show. The cycles below rely on the same rule: a new term needs a
    // whole multiple of p, or must otherwise return to its starting value.
    float p = kTau * t, s = std::sin(p);
    Keys k = Stand();
    k[B::Torso] = {2 + 2 * s, 0, 0};
    k[B::Head] = {-2 * s, 9 * std::sin(p + 0.6f), 3 * std::sin(2 * p)};
    k.Arms({0, 0, 7 + 2 * s}, -10 - 3 * s);
    k[B::Hips] = {0, 0, 2 * s};
    k.Leg(true, {0, 0, 2 - 2 * s});
    k.Leg(false, {0, 0, 2 + 2 * s});
    k.lift = {0, -0.003f * (1 - std::cos(p)), 0};
    return k;
}

// Both runs: a stride of `stride` degrees, knees folding on the swing-through.
struct RunStyle {
    // Filled by position in RunA and RunB, so the order of the fields matters. `bounce` and
    // `crouch` are distances in the units of Keys::lift; the others are degrees. `elbow` is
    // negative to bend the right way, and a negative `head` lifts the face against a forward
    // `lean`.
    float stride, kneeLift, armSwing, armOut, elbow, lean, head, bounce, crouch, sway;
};
Keys RunCycle(float t, const RunStyle& r) {
    float p = kTau * t, s = std::sin(p), c = std::cos(p);
    Keys k;
    // The right leg swings forward while cos > 0 and folds most halfway through.
    k.Leg(false, {-r.stride * s, 0, 2}, 12 + r.kneeLift * std::max(0.0f, c), {10 * c, 0, 0});
    k.Leg(true, {r.stride * s, 0, 2}, 12 + r.kneeLift * std::max(0.0f, -c), {-10 * c, 0, 0});
    // Each arm swings against the leg on its own side: with s = 1 the right leg is forward and the
    // right arm back.
    k.Arm(false, {r.armSwing * s, 0, r.armOut}, r.elbow);
    k.Arm(true, {-r.armSwing * s, 0, r.armOut}, r.elbow);
    // Yaw adds up along hips, torso and head. At s = 1 that is -8, then 6, then -2, so the
    // shoulders counter the hips while the face stays almost straight ahead.
    k[B::Hips] = {0, -8 * s, r.sway * s};
    k[B::Torso] = {r.lean, 14 * s, -r.sway * 0.6f * s};
    k[B::Head] = {r.head, -8 * s, 0};
    // Highest in flight, with the legs spread; lowest at mid-stance.
    k.lift = {0, r.bounce * std::abs(s) - r.crouch, 0};
    return k;
}

Keys RunA(float t) { return RunCycle(t, {42, 78, 44, 12, -78, 10, -6, 0.02f, 0.008f, 0}); }
// Hunched and stomping, arms wide: the run of a runner going bad.
Keys RunB(float t) { return RunCycle(t, {36, 70, 34, 28, -55, 26, -20, 0.026f, 0.03f, 6}); }

// The same phase layout as RunCycle, with smaller angles and a fixed slight bend in the elbows.
Keys Walk(float t) {
    float p = kTau * t, s = std::sin(p), c = std::cos(p);
    Keys k;
    k.Leg(false, {-24 * s, 0, 2}, 6 + 36 * std::max(0.0f, c), {8 * c, 0, 0});
    k.Leg(true, {24 * s, 0, 2}, 6 + 36 * std::max(0.0f, -c), {-8 * c, 0, 0});
    k.Arm(false, {22 * s, 0, 8}, -16);
    k.Arm(true, {-22 * s, 0, 8}, -16);
    k[B::Hips] = {0, -5 * s, 0};
    k[B::Torso] = {3, 8 * s, 0};
    k[B::Head] = {-2, -5 * s, 0};
    // Opposite to the runs: the body is highest, at 0.008, when the legs pass each other, and at
    // zero when they are spread, since straight legs under the body hold the hips up.
    k.lift = {0, 0.008f * (1 - std::abs(s)), 0};
    return k;
}

// On a plank: small careful steps, arms out like a rope walker, the body rocking to stay on.
Keys BalanceWalk(float t) {
    // The steps use twice the base rate and the rocking `w` the base rate, so each sway from side
    // to side and back spans two full strides.
    float p = kTau * t, s = std::sin(2 * p), c = std::cos(2 * p), w = std::sin(p);
    Keys k;
    k.Leg(false, {-15 * s, 0, -3}, 8 + 30 * std::max(0.0f, c), {0, 0, 0});
    k.Leg(true, {15 * s, 0, -3}, 8 + 30 * std::max(0.0f, -c), {0, 0, 0});
    // Arm heights change in opposite directions: at w = 1 the right arm is at 70 and the left at
    // 94, tilting both like a single pole.
    k.Arm(false, {-8, 0, 82 - 12 * w}, -12, {0, 0, -10});
    k.Arm(true, {-8, 0, 82 + 12 * w}, -12, {0, 0, -10});
    k[B::Hips] = {0, 0, -3 * w};
    k[B::Torso] = {6, 0, 7 * w};
    k[B::Head] = {14, 0, -5 * w};
    k.lift = {0.01f * w, -0.01f, 0};
    return k;
}

Keys Fly(float t) {
    float p = kTau * t, s = std::sin(p);
    Keys k;
    // Hips pitched 52 forward lay the whole body out; torso and head bring the gaze back up to 52
    // + 6 - 46 = 12 degrees below level.
    k[B::Hips] = {52, 0, 3 * std::sin(p + 1)};
    k[B::Torso] = {6, 0, 0};
    k[B::Head] = {-46, 0, 0};
    k.Arms({-12, 0, 84 + 9 * s}, -6, {0, 0, -8 * s});
    k.Leg(false, {10 + 9 * s, 0, 4}, 22 + 10 * s, {40, 0, 0});
    k.Leg(true, {10 - 9 * s, 0, 4}, 22 - 10 * s, {40, 0, 0});
    k.lift = {0, 0.035f + 0.02f * s, 0};
    return k;
}

Keys FreeFall(float t) {
    float p = kTau * t, s = std::sin(p), c = std::cos(p);
    Keys k;
    // The elbow swings between -52 and -8. Keep the amplitude below 30, or the joint would bend
    // backwards.
    k.Arm(false, {20 * c, 0, 140 + 26 * s}, -30 + 22 * std::sin(2 * p));
    k.Arm(true, {-20 * c, 0, 140 - 26 * s}, -30 - 22 * std::sin(2 * p));
    k.Leg(false, {-30 + 30 * s, 0, 8}, 50 + 25 * c, {20, 0, 0});
    k.Leg(true, {-30 - 30 * s, 0, 8}, 50 - 25 * c, {20, 0, 0});
    k[B::Hips] = {-10, 0, 5 * s};
    k[B::Torso] = {-12, 0, -4 * s};
    k[B::Head] = {-26 + 6 * std::sin(2 * p), 0, 0};
    return k;
}

Keys Cheer(float t) {
    float p = kTau * t, hop = std::abs(std::sin(p)), pump = std::sin(2 * p);
    // The knee goes from 50 on the ground to 12 at the top of the hop. Thigh and foot each take
    // back half of it, so the soles stay level: -25 + 50 - 25 = 0. Using the absolute sine gives
    // two hops per loop.
    float knee = 12 + 38 * (1 - hop);
    Keys k;
    k.Arms({-14, 0, 150 + 12 * pump}, -20 - 20 * pump, {0, 0, 0});
    k.Legs({-knee * 0.5f, 0, 4}, knee, {-knee * 0.5f, 0, 0});
    k[B::Torso] = {-8, 0, 0};
    k[B::Head] = {-20, 0, 6 * std::sin(p)};
    k.lift = {0, 0.045f * hop - 0.025f * (1 - hop), 0};
    return k;
}

// Rising to Heaven: arms open and raised, toes pointed, floating.
Keys Ascend(float t) {
    float p = kTau * t, s = std::sin(p);
    Keys k;
    k.Arms({-25, 0, 142 + 6 * s}, -15, {0, 0, -10});
    k.Leg(false, {-4, 0, -3}, 6, {45, 0, 0});
    k.Leg(true, {-14, 0, -2}, 28, {45, 0, 0});
    k[B::Hips] = {0, 0, 2 * s};
    k[B::Torso] = {-10, 0, 0};
    k[B::Head] = {-26, 0, 0};
    k.lift = {0, 0.04f + 0.02f * s, 0};
    return k;
}

// Cowering: crouched, forearms up in front of the face, trembling.
Keys Fear(float t) {
    // Eight shivers per loop. Lengthening the clip in ClipTable slows the trembling as well.
    float p = kTau * t, shiver = std::sin(8 * p);
    Keys k;
    k.Legs({-60, 0, 10}, 92, {-44, 0, 0});
    k.Arms({-95, 0, -12}, -118, {-10, 0, 0});
    k[B::Hips] = {12, 0, 2.5f * shiver};
    k[B::Torso] = {26, 0, -2 * shiver};
    k[B::Head] = {22, 3 * shiver, 0};
    k.lift = {0, -0.085f + 0.004f * shiver, 0};
    return k;
}

// A happy bounce from foot to foot, swaying, arms out and waving.
Keys Happy(float t) {
    float p = kTau * t, s = std::sin(p), hop = std::abs(s);
    Keys k;
    k.Arm(false, {-20, 0, 70 + 25 * s}, -50);
    k.Arm(true, {-20, 0, 70 - 25 * s}, -50);
    float knee = 10 + 26 * (1 - hop);
    k.Legs({-knee * 0.5f, 0, 3}, knee, {-knee * 0.5f, 0, 0});
    k[B::Hips] = {0, 0, 6 * s};
    k[B::Torso] = {-3, 0, -9 * s};
    k[B::Head] = {-8, 0, 12 * s};
    k.lift = {0, 0.035f * hop - 0.012f, 0};
    return k;
}

Keys LieFlat(float t) {
    float p = kTau * t, s = std::sin(p);
    Keys k;
    // On its back, head toward −z, one knee up, an arm under the head: not going anywhere.
    k[B::Hips] = {-88, 0, 0};
    k[B::Torso] = {2 * s, 0, 0};
    // Half a sine per loop: the head turns up to 10 degrees to one side and is back at zero when
    // the loop wraps.
    k[B::Head] = {12, 10 * std::sin(p * 0.5f), 0};
    k.Leg(false, {-50, 0, 8 + 4 * s}, 86, {-30, 0, 0});
    k.Leg(true, {-4, 0, 4}, 4, {0, 10 * s, 0});
    k.Arm(false, {-165, 0, 30}, -110);
    k.Arm(true, {-30, 0, 12}, -82);
    // Turning the hips onto the back leaves them at standing height, so they also have to be
    // lowered to the ground.
    k.lift = {0, -0.32f, 0};
    return k;
}

// ---- clips (t in [0, 1], holding the end) ------------------------------------------------------

Keys Jump(float t) {
    Keys crouch = Stand(), launch = Stand(), tuck = Stand();
    crouch.Legs({-55, 0, 4}, 85, {-40, 0, 0}).Arms({35, 0, 15}, -20);
    crouch[B::Hips] = {10, 0, 0};
    crouch[B::Torso] = {25, 0, 0};
    crouch[B::Head] = {-20, 0, 0};
    crouch.lift = {0, -0.07f, 0};
    launch.Legs({5, 0, 2}, 5, {35, 0, 0}).Arms({-140, 0, 20}, -10);
    launch[B::Torso] = {-5, 0, 0};
    launch[B::Head] = {-10, 0, 0};
    launch.lift = {0, 0.04f, 0};
    tuck.Legs({-60, 0, 6}, 95, {20, 0, 0}).Arms({-110, 0, 35}, -30);
    tuck[B::Torso] = {15, 0, 0};
    tuck[B::Head] = {-5, 0, 0};
    tuck.lift = {0, 0.03f, 0};
    Keys start = Stand();
    start[B::Torso] = {8, 0, 0};
    // Key times are fractions of the clip. At its length of 0.5 seconds the crouch is deepest
    // after 0.11 s and the launch comes at 0.275 s; the tuck is the pose that is then held in the
    // air.
    return Track({{0, start}, {0.22f, crouch}, {0.55f, launch}, {1, tuck}}, t);
}

Keys Land(float t) {
    Keys touch = Stand(), squash = Stand(), up = Stand();
    touch.Legs({-30, 0, 4}, 40, {-10, 0, 0}).Arms({-20, 0, 50}, -20);
    touch[B::Torso] = {5, 0, 0};
    touch.lift = {0, 0.02f, 0};
    squash.Legs({-60, 0, 6}, 95, {-43, 0, 0}).Arms({-35, 0, 45}, -40);
    squash[B::Hips] = {8, 0, 0};
    squash[B::Torso] = {28, 0, 0};
    squash[B::Head] = {-22, 0, 0};
    squash.lift = {0, -0.08f, 0};
    up.Legs({-5, 0, 3}, 8, {-3, 0, 0}).Arms({0, 0, 12}, -15);
    up[B::Torso] = {5, 0, 0};
    // Squashes quickly and recovers slowly: 0.12 s down and 0.28 s up at the clip's 0.4 seconds.
    return Track({{0, touch}, {0.3f, squash}, {1, up}}, t);
}

Keys Spin(float t) {
    // `turn` eases from 0 to 1 for the full circle, while `bump` rises from 0 to 1 and falls back.
    // Everything scaled by `bump` is therefore gone at the end, and 360 degrees faces the same way
    // as 0, so the clip finishes in Stand().
    float turn = Smooth(std::clamp(t, 0.0f, 1.0f)), bump = std::sin(std::numbers::pi_v<float> * t);
    Keys k = Stand();
    // The turn has to be worked out in degrees for every sample. As quaternions, 0 and 360 are the
    // same orientation, and blending between them would show no spin.
    k[B::Hips] = {0, 360 * turn, 0};
    k.Arms({-10, 0, 7 + 68 * bump}, -10 - 20 * bump);
    k.Leg(true, {-35 * bump, 0, 2}, 70 * bump, {20 * bump, 0, 0});
    // The head lags and then whips round, as a dancer spots.
    k[B::Head] = {-5 * bump, -25 * std::sin(kTau * t), 0};
    k.lift = {0, 0.03f * bump, 0};
    return k;
}

Keys Hit(float t) {
    Keys recoil = Stand(), daze = Stand();
    recoil[B::Hips] = {-12, 0, 0};
    recoil[B::Torso] = {-22, 0, 0};
    recoil[B::Head] = {-30, 0, 10};
    recoil.Arms({-50, 0, 45}, -30);
    recoil.Leg(false, {-35, 0, 4}, 45, {10, 0, 0});
    recoil.Leg(true, {10, 0, 2}, 10, {0, 0, 0});
    // The runner faces +z, so the negative z knocks the body backwards.
    recoil.lift = {0, -0.01f, -0.04f};
    daze[B::Torso] = {12, 0, 0};
    daze[B::Head] = {20, 0, -8};
    daze.Arms({0, 0, 15}, -20);
    daze.Legs({-10, 0, 3}, 20, {-10, 0, 0});
    daze.lift = {0, -0.02f, -0.02f};
    // The recoil takes the first 0.1 s and the rest sinks into the daze. The clip ends dazed and
    // not in Stand(), so the next state has to be faded in from there.
    return Track({{0, Stand()}, {0.2f, recoil}, {1, daze}}, t);
}

// The body lags behind the turn the game gives the runner, stepping round and settling.
Keys Turn(float t) {
    Keys swing = Stand(), settle = Stand();
    swing[B::Hips] = {0, -35, 0};
    swing[B::Torso] = {4, 20, 0};
    swing[B::Head] = {0, 25, 0};
    swing.Leg(false, {-30, 0, 8}, 50, {0, 0, 0});
    swing.Arm(true, {-20, 0, 35}, -25);
    swing.Arm(false, {10, 0, 30}, -25);
    swing.lift = {0, -0.015f, 0};
    settle.Legs({0, 0, 5});
    settle.Arms({0, 0, 15}, -15);
    // Hips, torso and head all return to zero yaw, so the clip adds no lasting turn of its own;
    // the facing comes from the runner's root.
    return Track({{0, Stand()}, {0.35f, swing}, {1, settle}}, t);
}

Keys KissWoman(float t) {
    Keys lean = Stand();
    lean[B::Hips] = {4, 0, 0};
    lean[B::Torso] = {18, 0, 0};
    lean[B::Head] = {-12, 0, 12};
    lean.Leg(false, {-3, 0, 2}, 3, {35, 0, 0});
    lean.Leg(true, {25, 0, 2}, 75, {30, 0, 0});
    lean.Arms({-40, 0, -12}, -95);
    lean.lift = {0, 0.025f, 0};
    // Copied from `lean` after it is complete, so only torso and head drift during the hold and
    // the limbs stay still. Later changes to `lean` belong above this line.
    Keys hold = lean;
    hold[B::Torso] = {21, 0, 0};
    hold[B::Head] = {-12, 0, 16};
    return Track({{0, Stand()}, {0.4f, lean}, {1, hold}}, t);
}

Keys KissMan(float t) {
    Keys lean = Stand();
    lean[B::Hips] = {4, 0, 0};
    lean[B::Torso] = {22, 0, 0};
    lean[B::Head] = {8, 0, -10};
    lean.Arms({-65, -10, -5}, -55);
    lean.Leg(false, {-22, 0, 3}, 18, {4, 0, 0});
    lean.Leg(true, {12, 0, 3}, 8, {0, 0, 0});
    lean.lift = {0, -0.01f, 0};
    // The hold again starts as a copy of the finished `lean`. The head tilts to the opposite side
    // from KissWoman's.
    Keys hold = lean;
    hold[B::Torso] = {25, 0, 0};
    hold[B::Head] = {10, 0, -13};
    return Track({{0, Stand()}, {0.4f, lean}, {1, hold}}, t);
}

// A state's public data together with the function that poses it. The function gets a time already
// brought into range by ClipTime.
struct ClipDef {
    RunnerClip clip;
    Keys (*keys)(float t);
};

// The single source of the states: a row added here appears in RunnerClips, in the controller and
// in SampleRunnerPose. The first row must stay the resting clip, because it is also the fallback
// for unknown names.
const std::vector<ClipDef>& ClipTable() {
    static const std::vector<ClipDef> table = {
        {{"A等待1", 2.4f, true}, Idle},
        {{"A跑", 0.6f, true}, RunA},
        {{"B跑", 0.7f, true}, RunB},
        {{"A跳起", 0.5f, false}, Jump},
        {{"A飞", 1.0f, true}, Fly},
        {{"A落地", 0.4f, false}, Land},
        {{"A自由落体", 0.8f, true}, FreeFall},
        {{"A走", 1.0f, true}, Walk},
        {{"A走独木桥", 1.6f, true}, BalanceWalk},
        // The game spins the runner for half a second after a good change.
        {{"A旋转", 0.5f, false}, Spin},
        {{"A欢呼", 1.0f, true}, Cheer},
        {{"hit", 0.5f, false}, Hit},
        {{"A躺平", 3.0f, true}, LieFlat},
        {{"A转身90", 0.5f, false}, Turn},
        {{"A飞升", 2.0f, true}, Ascend},
        {{"A害怕", 1.0f, true}, Fear},
        {{"A开心", 0.8f, true}, Happy},
        {{"A女人接吻", 1.5f, false}, KissWoman},
        {{"A男人接吻", 1.5f, false}, KissMan},
    };
    return table;
}

// Degrees become quaternions only here, so timed keys are mixed as angles, while cross-fades
// between states work on rotations.
RunnerPose ToPose(const Keys& k) {
    RunnerPose pose;
    for (size_t i = 0; i < kRunnerBoneCount; ++i) pose.rotation[i] = engine::math::Euler(k.e[i]);
    pose.hipsOffset = k.lift;
    return pose;
}

// Looping clips keep the fraction: 2.3 becomes 0.3 and -0.25 becomes 0.75. Others stop at their
// ends, so 1.7 becomes 1. Infinity and NaN give 0, as they would otherwise carry NaN into every
// bone.
float ClipTime(const RunnerClip& clip, float normalizedTime) {
    if (!std::isfinite(normalizedTime)) return 0;
    if (clip.loop) return normalizedTime - std::floor(normalizedTime);
    return std::clamp(normalizedTime, 0.0f, 1.0f);
}

Quat Shortest(const Quat& from, const Quat& to, float t) {
    // glm's slerp takes the short way round itself; normalising keeps long chains of blends
    // from drifting off unit length.
    return glm::normalize(glm::slerp(from, to, t));
}

}  // namespace

// Built on first use in table order and kept for the life of the program, so the returned
// reference stays valid.
const std::vector<RunnerClip>& RunnerClips() {
    static const std::vector<RunnerClip> clips = [] {
        std::vector<RunnerClip> out;
        for (const ClipDef& d : ClipTable()) out.push_back(d.clip);
        return out;
    }();
    return clips;
}

// All callers share one constant controller. Its states take name, length and loop flag from
// RunnerClips, which keeps the animator's state names equal to those SampleRunnerPose looks up.
std::shared_ptr<const engine::AnimatorController> RunnerController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Runner";
        for (const RunnerClip& clip : RunnerClips()) c->states.push_back({clip.name, clip.length, clip.loop, 1, {}});
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return controller;
}

RunnerPose SampleRunnerPose(std::string_view state, float normalizedTime) {
    const auto& table = ClipTable();
    // An unmatched or empty name keeps the first row, and the given time still applies to it, so
    // the idle goes on breathing.
    const ClipDef* def = &table.front();
    for (const ClipDef& d : table)
        if (state == d.clip.name) {
            def = &d;
            break;
        }
    return ToPose(def->keys(ClipTime(def->clip, normalizedTime)));
}

RunnerPose BlendRunnerPoses(const RunnerPose& from, const RunnerPose& to, float weight) {
    // A weight that isn't finite counts as a finished fade and shows the target pose.
    float w = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 1.0f;
    // Both ends return their pose untouched, with no rounding from the slerp.
    if (w <= 0) return from;
    if (w >= 1) return to;
    RunnerPose out;
    for (size_t i = 0; i < kRunnerBoneCount; ++i) out.rotation[i] = Shortest(from.rotation[i], to.rotation[i], w);
    out.hipsOffset = from.hipsOffset + (to.hipsOffset - from.hipsOffset) * w;
    return out;
}

// Each lean is multiplied on the right, so it turns about the bone's own x axis after the pose.
// The changes add to whatever is in `pose`, so call this once per freshly sampled pose. With both
// flags set they sum up: torso -4 + 7 = 3 degrees, head -4 - 5 = -9, height 0.006 - 0.008 =
// -0.002.
void ApplyRunnerBearing(RunnerPose& pose, bool angel, bool devil) {
    auto lean = [&](B bone, float degrees) {
        pose.rotation[Index(bone)] = pose.rotation[Index(bone)] * engine::math::Euler(degrees, 0, 0);
    };
    if (angel) {
        lean(B::Torso, -4);
        lean(B::Head, -4);
        pose.hipsOffset.y += 0.006f;
    }
    if (devil) {
        lean(B::Torso, 7);
        lean(B::Head, -5);
        pose.hipsOffset.y -= 0.008f;
    }
}

// ---- RunnerPoser ---------------------------------------------------------------------------------

RunnerPoser::RunnerPoser(const RunnerPoser& other)
    : Component(other), bones_(other.bones_), items_(other.items_), animator_(other.animator_) {}

// Looks up the animator, bones and items by name and keeps them. The hips stand for the whole set:
// while they are missing the search is repeated on each call, and once they are found neither
// bones nor items are searched again. Other missing parts stay null and ApplyNow skips them.
bool RunnerPoser::Bind() {
    if (!animator_) animator_ = GetComponent<engine::Animator>();
    if (!bones_[0]) {
        for (size_t i = 0; i < kRunnerBoneCount; ++i) bones_[i] = FindDescendant(transform(), kRunnerBoneNames[i]);
        for (size_t i = 0; i < kRunnerItemNames.size(); ++i) items_[i] = transform().Find(kRunnerItemNames[i]);
    }
    return static_cast<bool>(bones_[0]);
}

RunnerPose RunnerPoser::CurrentPose() const {
    // A const method can't call Bind, so it looks for the animator itself when none has been kept
    // yet.
    const engine::Animator* a = animator_ ? animator_.get() : GetComponent<engine::Animator>();
    if (!a) return SampleRunnerPose("", 0);
    // Before any state is playing, the idle is shown at time 0.
    RunnerPose pose = SampleRunnerPose(a->currentState(), a->currentState().empty() ? 0 : a->normalizedTime());
    if (a->IsInTransition())
        pose = BlendRunnerPoses(SampleRunnerPose(a->previousState(), a->previousNormalizedTime()), pose, a->blendWeight());
    // Applied after the cross-fade, so the bearing counts once and at full strength throughout a
    // fade.
    ApplyRunnerBearing(pose, a->GetBool(kRunnerBoolParameters[0]), a->GetBool(kRunnerBoolParameters[1]));
    return pose;
}

// Can be called outside LateUpdate to pose a runner at once. It does nothing until the hips can be
// found.
void RunnerPoser::ApplyNow() {
    if (!Bind()) return;
    RunnerPose pose = CurrentPose();
    const auto& skeleton = RunnerSkeleton();
    for (size_t i = 0; i < kRunnerBoneCount; ++i) {
        engine::Transform* bone = bones_[i].get();
        if (!bone) continue;
        bone->SetLocalRotation(pose.rotation[i]);
        // Starts from the rest position each time and not from the bone's present one, so the hips
        // offset never accumulates from frame to frame.
        engine::Vec3 p = skeleton[i].position;
        if (i == Index(B::Hips)) p += pose.hipsOffset;
        bone->SetLocalPosition(p);
    }
    // Each worn item takes its bone's placement in the runner's own space, so it moves with the
    // body while staying a direct child of the runner (its scale stays the game's to animate).
    const engine::Mat4 toRunner = transform().worldToLocalMatrix();
    // Paired with items_ by index, so the mounts must be listed in the order of kRunnerItemNames.
    // This loop has to follow the bone loop, or the items would trail the body by a frame.
    const auto& mounts = RunnerItemMounts();
    for (size_t i = 0; i < items_.size(); ++i) {
        engine::Transform* item = items_[i].get();
        engine::Transform* bone = bones_[Index(mounts[i].bone)].get();
        if (!item || !bone) continue;
        // The bone's placement relative to the runner, in which the runner's own position, turn
        // and scale in the world cancel out. Its columns are normalised below because quat_cast
        // expects a pure rotation and scale would distort the result.
        engine::Mat4 m = toRunner * bone->localToWorldMatrix();
        engine::Quat turn = glm::normalize(glm::quat_cast(glm::mat3(glm::normalize(glm::vec3(m[0])),
                                                                    glm::normalize(glm::vec3(m[1])),
                                                                    glm::normalize(glm::vec3(m[2])))));
        // The w of 1 makes the bone's translation count, so the mount point is carried along as a
        // point and not as a direction.
        item->SetLocalPosition(engine::Vec3(m * engine::Vec4(mounts[i].position, 1)));
        // The mount's own angles go on the right, so they are applied in the bone's space before
        // the bone's turn.
        item->SetLocalRotation(turn * engine::math::Euler(mounts[i].eulerAngles));
    }
}

}  // namespace content
