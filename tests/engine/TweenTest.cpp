// Tweens and sequences as the game uses them: when start values are read, loops, eases, timing
// against the frame, sequences, death with the target, control calls, time scale and failures.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "support/probe/AllocationProbe.h"

using namespace engine;

namespace {

// Plays tweens and sequences on plain floats and on transforms, and checks their values, callbacks
// and lifetimes at exact frames. A tween plays from the moment it is made, driven by the engine
// that the fixture owns, so a test just makes tweens and calls Frames(); at 1/60 s a frame, 30
// frames are half of a one-second tween. Drive() supplies the usual linear tween on a counted
// float, and Mark() notes callbacks with their frame. Getters, setters and callbacks hold test
// locals by reference, so a tween must end, or the ticking must stop, before those locals go.
constexpr double kFrame = 1.0 / 60;
constexpr float kTol = 1e-4f;

// A float property that counts how often it is set.
struct Prop {
    float value = 0;
    // Tells a tween that writes an unchanged value from one that leaves the property alone, which
    // the value cannot show.
    int sets = 0;
};

// Holds `p` by reference, so `p` must stay in place while the tween plays. Being linear, the value
// follows time directly: from 0 to 10 in one second it is 5 after 30 frames. A `target` ties the
// tween to that object, so it ends when the object dies and can be found by it; null leaves it on
// its own.
Tween Drive(Prop& p, float to, float duration, const Object* target = nullptr) {
    return tween::To([&p] { return p.value; },
                     [&p](float v) {
                         p.value = v;
                         ++p.sets;
                     },
                     to, duration, target)
        .SetEase(Ease::Linear);
}

class TweenTest : public ::testing::Test {
protected:
    // The default ease is static and outlives the fixture's engine, so a test that changes it
    // would otherwise change the tests after it.
    void TearDown() override { TweenSettings::defaultEase = Ease::OutQuad; }

    void Frames(int frames, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) eng.Tick(dt);
    }
    Transform& Made(const char* name) { return GameObject::Create(name)->transform(); }
    // A callback that notes "what@frame" in `events`.
    std::function<void()> Mark(const char* what) {
        // Keeps the pointer and not the text, so `what` has to outlive the callback; the string
        // literals used here do.
        return [this, what] { events.push_back(what + std::string("@") + std::to_string(Time::frameCount())); };
    }

    std::vector<std::string> events;

    // Declared before the engine, so it is built first and destroyed last, and messages from the
    // engine's own construction and destruction fall within its life.
    LogCapture log;
    Engine eng{EngineConfig{}};
};

// ---- when values are read ----------------------------------------------------------------------

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
    Prop p;
    Drive(p, 10, 1);
    p.value = 5;  // changed after the tween was made, before its first update
    Frames(30);
    // Half way from 5 to 10. A start value read when the tween was made would have been 0 and
    // given 5.
    EXPECT_NEAR(p.value, 7.5f, kTol);
}

TEST_F(TweenTest, TweensMadeTogetherWithADelayChainOnOneProperty) {
    Transform& t = Made("Chain");
    // Both tweens are made while x is 0. The second reads its start when its delay ends at 1 s,
    // after the first has brought x to 1; half a second later it is half way from 1 to 3, at 2.
    // Starting from 0 it would be at 1.5.
    tween::DOMoveX(t, 1, 1).SetEase(Ease::Linear);
    tween::DOMoveX(t, 3, 1).SetEase(Ease::Linear).SetDelay(1);
    Frames(60);
    EXPECT_FLOAT_EQ(t.position().x, 1);
    Frames(30);
    EXPECT_NEAR(t.position().x, 2, kTol);  // the second started from 1, not from 0
    Frames(30);
    EXPECT_FLOAT_EQ(t.position().x, 3);
}

TEST_F(TweenTest, DelayLeavesThePropertyAloneAndStartsFromItsValueWhenItEnds) {
    Prop p;
    int starts = 0;
    Drive(p, 10, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frames(15);
    p.value = 4;
    Frames(14);
    // Counts writes because the value alone would not reveal a tween that keeps writing back what
    // it read.
    EXPECT_EQ(p.sets, 0);
    EXPECT_EQ(starts, 0);
    Frames(1);  // 0.5 s: the delay is over
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(p.value, 4, kTol);
    Frames(30);
    // Half a second after the delay, half way from the 4 set during it to 10.
    EXPECT_NEAR(p.value, 7, kTol);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, OneSecondTweenEndsExactlyOnItsLastFrame) {
    // Float frame times add up a little over or under a second depending on the rate.
    for (int fps : {60, 50, 144}) {
        Prop p{0.1f, 0};
        int completes = 0;
        Tween tw = tween::To([&] { return p.value; }, [&](float v) { p.value = v; }, 0.3f, 1)
                       .OnComplete([&] { ++completes; });
        Transform& t = Made("Mover");
        tween::DOMove(t, {0.3f, -1.7f, 2.9f}, 1);
        Frames(fps - 1, 1.0 / fps);
        EXPECT_EQ(completes, 0) << fps;
        // One frame before the end the value must still be short of its goal, so the finish cannot
        // come early.
        EXPECT_NE(p.value, 0.3f) << fps;
        EXPECT_TRUE(tw.IsPlaying()) << fps;
        Frames(1, 1.0 / fps);
        EXPECT_EQ(completes, 1) << fps;
        // Compared exactly: the end has to be written as given, since adding a rounded difference
        // to the start could miss it by the last bit.
        EXPECT_EQ(p.value, 0.3f) << fps;
        EXPECT_EQ(t.position(), Vec3(0.3f, -1.7f, 2.9f)) << fps;
        EXPECT_FALSE(tw.IsActive()) << fps;
        // Runs past the end to show that completion is reported once and not again on later
        // frames.
        Frames(5);
        EXPECT_EQ(completes, 1) << fps;
        EXPECT_EQ(eng.tweens().ActiveCount(), 0) << fps;
    }
}

TEST_F(TweenTest, RelativeAndFromTakeTheirValuesAtTheRightMoment) {
    Transform& t = Made("Panel");
    t.SetPosition({0, 3, 0});
    // The end is 2 above the value at the start, not at the call: y is 4 by the first frame, so it
    // ends at 6 and not 5.
    tween::DOMoveY(t, 2, 1).SetRelative();
    t.SetPosition({0, 4, 0});  // relative to where it is when it starts
    Frames(60);
    EXPECT_FLOAT_EQ(t.position().y, 6);

    // From(): jumps to the given value at once (even with a delay), then goes back to the current.
    Transform& s = Made("Popup");
    // Swaps the two ends: 0 is written at once and the scale of 1 found at the call becomes the
    // goal. 29 frames lie within the delay; 60 cover the delay and the half-second tween.
    tween::DOScale(s, 0, 0.5f).From().SetDelay(0.5f);
    EXPECT_EQ(s.localScale(), Vec3(0));
    Frames(29);
    EXPECT_EQ(s.localScale(), Vec3(0));
    Frames(31);
    EXPECT_EQ(s.localScale(), Vec3(1));

    // From(value): from that value to the given end.
    Transform& u = Made("Badge");
    tween::DOScale(u, 2, 0.5f).From(0.5f).SetEase(Ease::Linear);
    EXPECT_EQ(u.localScale(), Vec3(0.5f));
    Frames(15);
    // 15 frames are half of 0.5 s, and half way from 0.5 to 2 is 1.25.
    EXPECT_NEAR(u.localScale().x, 1.25f, kTol);
    Frames(15);
    EXPECT_EQ(u.localScale(), Vec3(2));
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistanceAtStart) {
    Transform& t = Made("Runner");
    // With SetSpeedBased the 5 is units per second and not seconds. At the call 10 units lie
    // ahead, which would be two seconds.
    Tween tw = tween::DOMove(t, {0, 0, 10}, 5).SetSpeedBased().SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(10);
    t.SetPosition({0, 0, 5});  // only 5 units left when it starts: one second at 5 units/s
    // Together with the 10 frames before, this reaches the end of the 0.5 s delay, where the
    // distance is measured and the duration fixed.
    Frames(20);
    EXPECT_FLOAT_EQ(tw.Duration(), 1);
    Frames(59);
    EXPECT_TRUE(tw.IsActive());
    // One frame before the end at 5 units a second, z is 5 / 60 short of 10, about 9.917.
    EXPECT_NEAR(t.position().z, 10 - 5 * kFrame, 1e-3);
    Frames(1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FLOAT_EQ(t.position().z, 10);
}

TEST_F(TweenTest, PropertyTweensMoveOnlyWhatTheyName) {
    GameObject* image = GameObject::Create("Image");
    Color tint{1, 0, 0, 1};
    Vec2 anchored{10, 20};
    // The setter takes a whole colour, so the tween must read the present one at each step and
    // replace just its alpha. A colour remembered from the start would undo the change to red made
    // half way.
    tween::DOFade(image, [&] { return tint; }, [&](Color c) { tint = c; }, 0, 1).SetEase(Ease::Linear);
    tween::DOAnchorPosY(image, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, 120, 1).SetEase(Ease::Linear);
    Frames(30);
    tint.r = 0.5f;  // the rest of the colour and position belongs to other code meanwhile
    anchored.x = -5;
    EXPECT_NEAR(tint.a, 0.5f, kTol);
    // Half way from 20 to 120.
    EXPECT_NEAR(anchored.y, 70, 1e-3f);
    Frames(30);
    EXPECT_EQ(tint, Color(0.5f, 0, 0, 0));
    EXPECT_EQ(anchored, Vec2(-5, 120));

    Color shade = Color::Black();
    tween::DOColor(image, [&] { return shade; }, [&](Color c) { shade = c; }, Color(1, 0.5f, 0, 0), 1)
        .SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(shade.r, 0.5f, kTol);
    EXPECT_NEAR(shade.g, 0.25f, kTol);
    // Alpha is tweened along with the other channels, from the 1 that black starts with down to 0.
    EXPECT_NEAR(shade.a, 0.5f, kTol);
}

// ---- eases ------------------------------------------------------------------------------------

TEST_F(TweenTest, EasesAtKnownPoints) {
    struct Case { Ease ease; float t; float expected; };
    // The values follow from the usual formulas. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InExpo at
    // 0.5 is 2 to the power -5 = 0.03125, and OutBounce reaches 1 at 1 / 2.75, its first touch of
    // the end value.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InOutQuart, 0.75f, 0.96875f}, {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InCirc, 0.5f, 0.1339746f}, {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 1e-5f) << "ease " << int(c.ease) << " at " << c.t;
}

TEST_F(TweenTest, EveryEaseStartsAndEndsExactlyAndOnlyBackAndElasticOvershoot) {
    // Walks the enum by number, so its values must be contiguous and InOutBounce must stay the
    // last one; an ease added in between is covered without a change here.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        Ease ease = static_cast<Ease>(e);
        // Exact on purpose: a tween that ends must land on its end value, without a rounding
        // remainder from the formula.
        EXPECT_EQ(tween::Evaluate(ease, 0), 0) << e;
        EXPECT_EQ(tween::Evaluate(ease, 1), 1) << e;
        // Relies on the enum order as well: the elastic and back eases must form one unbroken
        // block from InElastic to InOutBack.
        bool overshoots = ease >= Ease::InElastic && ease <= Ease::InOutBack;
        if (overshoots) continue;
        for (int i = 1; i < 100; ++i) {
            float v = tween::Evaluate(ease, i / 100.0f);
            EXPECT_GE(v, 0) << e << " at " << i;
            EXPECT_LE(v, 1) << e << " at " << i;
        }
    }
}

TEST_F(TweenTest, TweensUseTheProjectDefaultEaseUnlessTold) {
    Prop a, b, c;
    tween::To([&] { return a.value; }, [&](float v) { a.value = v; }, 1, 1);
    // Changed after the first tween was made, which must keep OutQuad. The default is therefore
    // read at creation, unlike the start value.
    TweenSettings::defaultEase = Ease::InQuad;
    tween::To([&] { return b.value; }, [&](float v) { b.value = v; }, 1, 1);
    tween::To([&] { return c.value; }, [&](float v) { c.value = v; }, 1, 1).SetEase(Ease::OutCubic);
    Frames(30);
    EXPECT_NEAR(a.value, 0.75f, kTol);   // OutQuad, the initial default
    EXPECT_NEAR(b.value, 0.25f, kTol);   // the default when it was made
    EXPECT_NEAR(c.value, 0.875f, kTol);  // its own
}

TEST_F(TweenTest, CustomCurveEasesStretchOverTheTween) {
    Prop p, q;
    // Flat ends: a Hermite S-curve, 0.15625 at a quarter.
    Drive(p, 1, 1).SetEase(EaseCurve::EaseInOut());
    // A curve drawn over two seconds of its own time still spans the one-second tween.
    Drive(q, 1, 1).SetEase(EaseCurve{{0, 0, 0, 0}, {2, 1, 0, 0}});
    // A quarter of the way: with flat ends the curve is 3t² - 2t³, so 0.1875 - 0.03125 = 0.15625.
    // The two-second curve is read at 0.5 of its own time and gives the same.
    Frames(15);
    EXPECT_NEAR(p.value, 0.15625f, kTol);
    EXPECT_NEAR(q.value, 0.15625f, kTol);
    Frames(45);
    EXPECT_EQ(p.value, 1);
}

// ---- loops ------------------------------------------------------------------------------------

TEST_F(TweenTest, LoopsByTypeAndCount) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        Ease ease;
        int frames;
        float value;
        // Loops finished so far, the last one included, so a tween of two loops reports 2 when it
        // completes.
        int steps;
        bool complete;
    };
    // One loop takes 60 frames, so 75 frames are a quarter into the second. At exactly 60 a
    // restart already shows the new loop's 0 while a yoyo shows its turning point 1. Going back,
    // OutQuad is read at 0.75, giving 0.9375. The endless yoyo at 675 frames has done 11 loops and
    // is a quarter into the twelfth, which runs backwards: 0.75.
    const Case cases[] = {
        {"restart, second loop", 2, LoopType::Restart, Ease::Linear, 75, 0.25f, 1, false},
        {"restart, at the loop boundary", 2, LoopType::Restart, Ease::Linear, 60, 0.0f, 1, false},
        {"restart, end", 2, LoopType::Restart, Ease::Linear, 120, 1.0f, 2, true},
        {"yoyo, turning", 2, LoopType::Yoyo, Ease::Linear, 60, 1.0f, 1, false},
        {"yoyo, going back", 2, LoopType::Yoyo, Ease::Linear, 75, 0.75f, 1, false},
        {"yoyo, going back plays the ease backwards", 2, LoopType::Yoyo, Ease::OutQuad, 75, 0.9375f, 1, false},
        {"yoyo, even count ends at the start", 2, LoopType::Yoyo, Ease::Linear, 120, 0.0f, 2, true},
        {"yoyo, odd count ends at the end", 3, LoopType::Yoyo, Ease::Linear, 180, 1.0f, 3, true},
        {"incremental, second loop", 3, LoopType::Incremental, Ease::Linear, 90, 1.5f, 1, false},
        {"incremental, end", 3, LoopType::Incremental, Ease::Linear, 180, 3.0f, 3, true},
        {"restart, endless", -1, LoopType::Restart, Ease::Linear, 615, 0.25f, 10, false},
        {"yoyo, endless", -1, LoopType::Yoyo, Ease::Linear, 675, 0.75f, 11, false},
    };
    for (const Case& c : cases) {
        Prop p;
        int steps = 0, completes = 0;
        Tween tw = tween::To([&] { return p.value; }, [&](float v) { p.value = v; }, 1, 1)
                       .SetEase(c.ease)
                       .SetLoops(c.loops, c.type)
                       .OnStepComplete([&] { ++steps; })
                       .OnComplete([&] { ++completes; });
        Frames(c.frames);
        EXPECT_NEAR(p.value, c.value, kTol) << c.name;
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(completes, c.complete ? 1 : 0) << c.name;
        EXPECT_EQ(tw.IsActive(), !c.complete) << c.name;
        // The unfinished rows would go on writing to a `p` that goes out of scope here.
        tw.Kill();
    }
}

// ---- rotations -------------------------------------------------------------------------------

TEST_F(TweenTest, RotationModes) {
    // Starting pitched tells the two axis modes apart: from no rotation, adding about a world axis
    // or about a local one would give the same result.
    const Quat pitched = math::Euler(90, 0, 0);
    struct Case {
        const char* name;
        RotateMode mode;
        Quat start;
        Vec3 given;
        // Needed because the ends can agree: 270 and -90 about y are the same rotation, and only
        // the middle, 135 against -45, shows which way the turn went.
        Quat half;  // rotation half way (linear)
        Quat end;
    };
    const Case cases[] = {
        {"fast takes the short way", RotateMode::Fast, Quat(1, 0, 0, 0), {0, 270, 0}, math::Euler(0, -45, 0),
         math::Euler(0, -90, 0)},
        {"beyond 360 goes the long way", RotateMode::FastBeyond360, Quat(1, 0, 0, 0), {0, 270, 0},
         math::Euler(0, 135, 0), math::Euler(0, 270, 0)},
        {"world axis add", RotateMode::WorldAxisAdd, pitched, {0, 90, 0}, math::Euler(0, 45, 0) * pitched,
         math::Euler(0, 90, 0) * pitched},
        {"local axis add", RotateMode::LocalAxisAdd, pitched, {0, 90, 0}, pitched * math::Euler(0, 45, 0),
         pitched * math::Euler(0, 90, 0)},
    };
    for (const Case& c : cases) {
        Transform& t = Made(c.name);
        t.SetRotation(c.start);
        tween::DORotate(t, c.given, 1, c.mode).SetEase(Ease::Linear);
        Frames(30);
        // Measured as an angle in degrees, so the sign of the quaternion does not matter.
        EXPECT_LT(math::Angle(t.rotation(), c.half), 0.05f) << c.name;
        Frames(30);
        EXPECT_LT(math::Angle(t.rotation(), c.end), 0.05f) << c.name;
    }

    Transform& q = Made("quaternion");
    tween::DORotateQuaternion(q, math::Euler(0, 90, 0), 1).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_LT(math::Angle(q.rotation(), math::Euler(0, 45, 0)), 0.05f);

    // Spinning forever: a relative whole turn with endless loops keeps turning.
    Transform& coin = Made("coin");
    tween::DOLocalRotate(coin, {0, 360, 0}, 1, RotateMode::FastBeyond360)
        .SetRelative()
        .SetLoops(-1, LoopType::Incremental)
        .SetEase(Ease::Linear);
    // 75 frames are one and a quarter turns, so the angle reads 90 in the second loop.
    Frames(75);
    EXPECT_NEAR(coin.localEulerAngles().y, 90, 0.05f);
}

// ---- sequences ------------------------------------------------------------------------------

TEST_F(TweenTest, SequenceAppendJoinInsertIntervalAndCallbackTiming) {
    Transform& t = Made("Hero");
    // Append places a tween at the end, Join beside the one appended last, Insert at a given time.
    // Here x and y take 0 to 1 s, the interval lasts until 1.5, where the callback sits, and the
    // second x move fills 1.5 to 2. The inserted z ends at 0.5 and so does not lengthen the whole.
    Sequence s = tween::Sequence();
    s.Append(tween::DOMoveX(t, 1, 1).SetEase(Ease::Linear).OnStart(Mark("x")))
        .Join(tween::DOMoveY(t, 2, 1).SetEase(Ease::Linear).OnStart(Mark("y")))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("callback"))
        .Append(tween::DOMoveX(t, 3, 0.5f).SetEase(Ease::Linear).OnStart(Mark("x2")))
        .Insert(0.25f, tween::DOMoveZ(t, 1, 0.25f).SetEase(Ease::Linear).OnStart(Mark("z")))
        .OnComplete(Mark("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2);

    Frames(30);
    EXPECT_NEAR(t.position().x, 0.5f, kTol);
    EXPECT_NEAR(t.position().y, 1.0f, kTol);  // joined: together with the first
    EXPECT_NEAR(t.position().z, 1.0f, kTol);  // inserted at 0.25 for 0.25 s
    Frames(75);                               // 1.75 s
    EXPECT_NEAR(t.position().x, 2.0f, kTol);  // from 1 (read at 1.5 s) to 3
    Frames(15);
    EXPECT_EQ(t.position(), Vec3(3, 2, 1));
    // A start at time zero shows in frame 1, and 0.25 s is frame 15. The callback and the second x
    // move share 1.5 s and frame 90, where they run in the order they were added.
    const std::vector<std::string> expected = {"x@1", "y@1", "z@15", "callback@90", "x2@90", "done@120"};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, PrependShiftsWhatIsAlreadyThere) {
    Prop a, b, c;
    // Prepending `b` moves `a` to 0.5 s, and the interval then moves them to 0.25 and 0.75. The
    // length is 0.25 + 0.5 + 1 = 1.75 s.
    Sequence s = tween::Sequence();
    s.Append(Drive(a, 1, 1).OnStart(Mark("a")))
        .Prepend(Drive(b, 1, 0.5f).OnStart(Mark("b")))
        .PrependInterval(0.25f)
        .PrependCallback(Mark("first"))
        .Insert(0, Drive(c, 1, 0.1f).OnStart(Mark("c")));
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    Frames(105);
    // At 60 frames a second 0.25 s is frame 15 and 0.75 s is frame 45. The prepended callback and
    // the inserted `c` both sit at zero, with the callback first.
    const std::vector<std::string> expected = {"first@1", "c@1", "b@15", "a@45"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(a.value, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, NestedTweensReadTheirStartWhenTheSequenceReachesThem) {
    Prop p;
    Sequence s = tween::Sequence();
    s.Append(Drive(p, 2, 1)).AppendInterval(0.5f).Append(Drive(p, 10, 1));
    // 1.25 s falls in the interval, after the first tween has ended and before the second reads
    // its start at 1.5 s.
    Frames(75);
    p.value = 6;  // between the two tweens
    Frames(45);   // 2 s: the second one is half way from 6 to 10
    EXPECT_NEAR(p.value, 8, kTol);

    // A sequence delay holds everything, including the first start value.
    Prop q;
    Sequence d = tween::Sequence();
    d.Append(Drive(q, 1, 1)).SetDelay(0.5f);
    Frames(15);
    q.value = 0.5f;
    // 15 frames finish the delay and 30 are half of the tween: half way from 0.5 to 1 is 0.75.
    Frames(15 + 30);
    EXPECT_NEAR(q.value, 0.75f, kTol);
}

TEST_F(TweenTest, SequenceCallbacksFireOnceEachInOrderEvenInOneBigStep) {
    std::vector<int> fired;
    std::vector<float> seen;  // what a tween spanning the whole loop reads when each callback runs
    Prop sweep;
    int steps = 0, completes = 0;
    Sequence s = tween::Sequence();
    for (int i = 0; i < 10; ++i)
        s.AppendInterval(0.1f).AppendCallback([&, i] {
            fired.push_back(i);
            // Reads the sweep as it stands at this moment, which shows whether the tweens were
            // brought up to the callback's own time or straight to the end of the step.
            seen.push_back(sweep.value);
        });
    s.InsertCallback(0.55f, [&] { fired.push_back(100); });  // added late, fires between 4 and 5
    // Inserted after the callbacks, yet it has to be up to date when each of them runs.
    s.Insert(0, Drive(sweep, 1, 1));
    s.SetLoops(3).SetUpdate(true).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });

    eng.Tick(3.0);  // every loop in one frame
    std::vector<int> once = {0, 1, 2, 3, 4, 100, 5, 6, 7, 8, 9};
    std::vector<int> expected;
    for (int loop = 0; loop < 3; ++loop) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(fired, expected);
    // Ten readings for each of three loops; the late callback adds to `fired` but takes no
    // reading.
    ASSERT_EQ(seen.size(), 30u);
    // Callback k of a loop sits at 0.1 * (k + 1) seconds, and the sweep from 0 to 1 in one second
    // has just that value there.
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_NEAR(seen[k], 0.1f * float(k % 10 + 1), kTol) << k;
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, SequenceLoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        int frames;
        float value;
        std::vector<std::int64_t> marks;  // frames at which the callback at 0.25 s ran
    };
    // The callback sits at 0.25 s, frame 15. A restart passes it again at 60 + 15 = 75, while a
    // yoyo on its way back reaches it at 120 - 15 = 105.
    const Case cases[] = {
        {LoopType::Restart, 75, 0.25f, {15, 75}},  // rewound, then plays again
        {LoopType::Yoyo, 75, 0.75f, {15}},         // going back, not yet at 0.25
        {LoopType::Yoyo, 105, 0.25f, {15, 105}},   // passed 0.25 on the way back
        {LoopType::Yoyo, 120, 0.0f, {15, 105}},
    };
    for (const Case& c : cases) {
        Prop p;
        std::vector<std::int64_t> marks;
        // The frame count runs on from case to case, so marks are taken relative to this one's
        // beginning.
        const std::int64_t base = Time::frameCount();
        Sequence s = tween::Sequence();
        s.Append(Drive(p, 1, 1))
            .InsertCallback(0.25f, [&] { marks.push_back(Time::frameCount() - base); })
            .SetLoops(2, c.type);
        Frames(c.frames);
        EXPECT_NEAR(p.value, c.value, kTol) << int(c.type) << " " << c.frames;
        EXPECT_EQ(marks, c.marks) << int(c.type) << " " << c.frames;
        // Ends the sequence before the `p` and `marks` it refers to go out of scope.
        s.Kill();
    }

    // A restart puts back the first start value of a property that several tweens share, and
    // it shows through the leading interval.
    Prop p;
    Sequence s = tween::Sequence();
    // One loop lasts 1.5 s: half a second of nothing, then 0 to 1, then 1 to 2. At 84 frames, 1.4
    // s, the last tween is 0.4 / 0.5 of the way and shows 1.8.
    s.AppendInterval(0.5f).Append(Drive(p, 1, 0.5f)).Append(Drive(p, 2, 0.5f)).SetLoops(2);
    Frames(84);
    EXPECT_NEAR(p.value, 1.8f, kTol);
    Frames(21);  // 1.75 s: in the second loop's interval
    // The two tweens start from 0 and 1. Rewinding must leave the earlier one's 0 in place; if the
    // later one's start were written last, 1 would show here.
    EXPECT_EQ(p.value, 0);
}

TEST_F(TweenTest, SequencesNestAndPlayBackInsideAYoyo) {
    Prop p;
    int innerCallbacks = 0, completes = 0;
    Sequence inner = tween::Sequence();
    inner.Append(Drive(p, 1, 0.5f)).AppendCallback([&] { ++innerCallbacks; });
    Sequence outer = tween::Sequence();
    // The inner sequence fills 0 to 0.5 s and the plain tween 0.5 to 1, so p goes from 0 to 2 and
    // back again in two seconds.
    outer.Append(inner).Append(Drive(p, 2, 0.5f)).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
    const std::pair<int, float> checks[] = {{15, 0.5f}, {45, 1.5f}, {75, 1.5f}, {105, 0.5f}, {120, 0.0f}};
    int frame = 0;
    for (auto [at, value] : checks) {
        // The checks give absolute frames, so just the difference since the last one is played.
        Frames(at - frame);
        frame = at;
        EXPECT_NEAR(p.value, value, kTol) << "frame " << at;
    }
    // The inner callback lies at 0.5 s, passed once going out and once more at 1.5 s coming back.
    EXPECT_EQ(innerCallbacks, 2);  // once each way
    EXPECT_EQ(completes, 1);
    // A nested sequence ends together with the one that holds it.
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, TweensInASequenceBelongToIt) {
    Prop p;
    Tween child = Drive(p, 1, 1);
    Sequence s = tween::Sequence();
    // Paused, so that any movement in the next frames would have to come from the child running by
    // itself.
    s.Append(child).Pause();
    Frames(30);
    EXPECT_EQ(p.sets, 0);  // not updated on its own
    EXPECT_TRUE(child.IsNested());
    child.Kill();  // controlled through the sequence only
    EXPECT_TRUE(child.IsActive());
    s.Play();
    Frames(30);
    EXPECT_NEAR(p.value, 0.5f, kTol);
    s.Kill();
    // The child ignored its own Kill but goes with its sequence.
    EXPECT_FALSE(child.IsActive());
    Frames(30);
    EXPECT_NEAR(p.value, 0.5f, kTol);
    EXPECT_EQ(eng.tweens().ActiveCount(), 0);
}

// ---- death with the target ------------------------------------------------------------------

TEST_F(TweenTest, TweenDiesSilentlyWithItsTarget) {
    GameObject* go = GameObject::Create("Coin");
    Prop p;
    int updates = 0, completes = 0, kills = 0;
    Tween tw = Drive(p, 1, 1, go)
                   .OnUpdate([&] { ++updates; })
                   .OnComplete([&] { ++completes; })
                   .OnKill([&] { ++kills; });
    Transform& t = go->transform();
    Tween move = tween::DOMoveX(t, 5, 1);
    Frames(29);
    // A shared record that stays readable after the object is gone, which makes it possible to
    // check that it really died.
    std::shared_ptr<Lifetime> life = go->lifetime();
    eng.Destroy(go);
    Frames(1);  // destroyed at the end of this frame
    ASSERT_FALSE(life->alive);
    // Taken after the frame of the death, as the tween may still write during that frame; nothing
    // may be added later.
    const int setsAtDeath = p.sets;
    const int updatesAtDeath = updates;
    Frames(60);
    EXPECT_EQ(p.sets, setsAtDeath);
    EXPECT_EQ(updates, updatesAtDeath);
    EXPECT_EQ(completes, 0);
    // Death with the target is not a kill: unlike Kill(), it does not call OnKill.
    EXPECT_EQ(kills, 0);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(eng.tweens().ActiveCount(), 0);
    tw.Kill(true);  // a handle outliving its tween is harmless
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, SequenceDiesWithATargetInsideIt) {
    GameObject* go = GameObject::Create("Panel");
    Prop p;
    int callbacks = 0, completes = 0;
    Sequence s = tween::Sequence();
    // The target belongs to the middle step alone, which begins at 0.5 s.
    s.Append(Drive(p, 1, 0.5f)).Append(Drive(p, 2, 1, go)).AppendCallback([&] { ++callbacks; });
    s.OnComplete([&] { ++completes; });
    // 40 frames are about 0.67 s, so the targeted tween is playing when its object goes.
    Frames(40);
    eng.Destroy(go);
    Frames(1);
    const int sets = p.sets;
    Frames(120);
    EXPECT_EQ(p.sets, sets);
    // The rest is not skipped to or played on: losing one target ends the whole sequence before
    // this callback.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(s.IsActive());
}

// ---- control --------------------------------------------------------------------------------

TEST_F(TweenTest, KillAndCompleteByHandleTargetAndId) {
    GameObject* go = GameObject::Create("Target");
    struct Case {
        const char* name;
        // A plain function pointer, so the actions in the table cannot capture anything; the tween
        // and its target are passed in instead.
        void (*act)(Tween&, const Object*);
        float value;  // after the action (half way was 0.5)
        int completes;
    };
    const Case cases[] = {
        {"kill", [](Tween& t, const Object*) { t.Kill(); }, 0.5f, 0},
        {"kill completing", [](Tween& t, const Object*) { t.Kill(true); }, 1.0f, 1},
        {"complete", [](Tween& t, const Object*) { t.Complete(); }, 1.0f, 1},
        {"kill tweens of target", [](Tween&, const Object* o) { tween::KillTweensOf(o); }, 0.5f, 0},
        {"kill by id", [](Tween&, const Object*) { tween::KillById("intro"); }, 0.5f, 0},
        {"complete tweens of target", [](Tween&, const Object* o) { tween::CompleteTweensOf(o); }, 1.0f, 1},
    };
    for (const Case& c : cases) {
        Prop p, other;
        int completes = 0, kills = 0;
        Tween tw = Drive(p, 1, 1, go).SetId("intro").OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        // Has neither the target nor the id, so an action that reached too far would end this one
        // too.
        Tween bystander = Drive(other, 1, 1);
        Frames(30);
        c.act(tw, go);
        // A tween still alive would move on to about 0.67 in these ten frames, so the value also
        // shows that it stopped.
        Frames(10);
        EXPECT_NEAR(p.value, c.value, kTol) << c.name;
        EXPECT_EQ(completes, c.completes) << c.name;
        // OnKill runs once however the tween was ended, also when it was completed.
        EXPECT_EQ(kills, 1) << c.name;
        EXPECT_FALSE(tw.IsActive()) << c.name;
        EXPECT_TRUE(bystander.IsActive()) << c.name;
        // Must end before `other` goes out of scope, as the next case ticks the same engine.
        bystander.Kill();
    }
}

TEST_F(TweenTest, PauseRestartAndKeptTweens) {
    Prop p;
    int completes = 0;
    Tween tw = Drive(p, 1, 1).SetAutoKill(false).OnComplete([&] { ++completes; });
    Frames(30);
    tw.Pause();
    Frames(30);
    EXPECT_NEAR(p.value, 0.5f, kTol);
    // A paused tween stays active; just its playing stops, so Play() takes it up at 0.5.
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    Frames(30);
    EXPECT_EQ(p.value, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tw.IsActive());  // kept: it can play again
    EXPECT_TRUE(tw.IsComplete());

    p.value = 7;  // a restart plays from the start it read, not from here
    tw.Restart();
    // Written by Restart itself, before any frame runs.
    EXPECT_EQ(p.value, 0);
    Frames(30);
    EXPECT_NEAR(p.value, 0.5f, kTol);
    Frames(30);
    // A kept tween reports its completion again each time it is played to the end.
    EXPECT_EQ(completes, 2);

    // An endless tween completes at the end of its current loop.
    Prop q;
    Tween spin = Drive(q, 1, 1).SetLoops(-1, LoopType::Yoyo);
    // One and a half loops: the tween is on its way back, and that loop ends at 0.
    Frames(90);
    spin.Complete();
    EXPECT_EQ(q.value, 0);
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensUnlessTheyIgnoreIt) {
    Prop game, ui;
    Drive(game, 1, 1).SetDelay(0.25f);
    // With SetUpdate(true) a tween follows unscaled time, so it plays on at time scale 0.
    Drive(ui, 1, 1).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(game.sets, 0);
    EXPECT_NEAR(ui.value, 0.5f, kTol);
    Time::SetTimeScale(1);
    Frames(15);  // the delay only counts game time
    // 15 frames of game time end the 0.25 s delay, and the first write in that same frame puts
    // back the start value.
    EXPECT_EQ(game.sets, 1);
    EXPECT_NEAR(game.value, 0, kTol);
    Time::SetTimeScale(0.5f);
    Frames(30);
    // 30 frames at half speed are 0.25 s of game time.
    EXPECT_NEAR(game.value, 0.25f, kTol);
}

// ---- callbacks during the update --------------------------------------------------------

TEST_F(TweenTest, CallbacksThatKillOrMakeTweensDoNotBreakTheUpdate) {
    Prop a, b, c;
    // Declared ahead because the callbacks of `first` refer to them by reference while both are
    // assigned later.
    Tween later, victim;
    Tween first = Drive(a, 1, 0.5f)
                      .OnUpdate([&] {
                          if (a.value >= 0.25f) victim.Kill();  // made after us: not updated again
                      })
                      .OnComplete([&] { later = Drive(c, 1, 1); });
    victim = Drive(b, 1, 1);
    // Ends at 0.75 s and kills everything, itself included.
    int killerRuns = 0;
    Prop k;
    Drive(k, 1, 0.75f).OnComplete([&] {
        ++killerRuns;
        // Ends the tween whose callback this is, and others, in the middle of the update that is
        // going through them.
        tween::KillAll();
    });
    Frames(15);
    EXPECT_FALSE(victim.IsActive());
    // `a` rises by 1/30 a frame: 7/30 is still below 0.25 and 8/30 is above, so frame 8 kills the
    // victim ahead of its turn and 7 writes remain.
    EXPECT_EQ(b.sets, 7);  // killed in frame 8 before its own update
    const int victimSets = b.sets;
    Frames(15);  // `first` completes and makes `later`, which waits for the next frame
    EXPECT_EQ(b.sets, victimSets);
    ASSERT_TRUE(later.IsActive());
    EXPECT_EQ(c.sets, 0);
    Frames(1);
    EXPECT_EQ(c.sets, 1);
    // 15 + 15 + 1 + 14 makes 45 frames, which is 0.75 s.
    Frames(14);  // 0.75 s: the killer ends everything, `later` included
    EXPECT_EQ(killerRuns, 1);
    EXPECT_FALSE(later.IsActive());
    const int laterSets = c.sets;
    Frames(10);
    EXPECT_EQ(c.sets, laterSets);
    EXPECT_EQ(eng.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, ACallbackThatRestartsItsSequenceEndsThatPass) {
    std::vector<std::string> fired;
    int restarts = 0;
    Sequence s = tween::Sequence();
    s.AppendInterval(0.1f)
        .AppendCallback([&] { fired.push_back("a"); })
        .AppendInterval(0.1f)
        .AppendCallback([&] {
            fired.push_back("b");
            // Restarts on the first pass only; a second restart would keep the sequence from
            // reaching its end.
            if (restarts++ == 0) s.Restart();
        })
        .AppendInterval(0.1f)
        .AppendCallback([&] { fired.push_back("c"); })
        .SetUpdate(true);
    eng.Tick(0.25);  // passes a and b; b restarts, so c must not run in this frame
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
    // From the restart at zero, 0.35 s passes the callbacks at 0.1, 0.2 and 0.3 and the end of the
    // sequence.
    eng.Tick(0.35);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "a", "b", "c"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, AFailingCallbackIsContainedToThatCallback) {
    GameObject* go = GameObject::Create("Thrower");
    Prop p, q;
    // The update callback fails on its first three runs and then works, so the tween has to live
    // through the failures to complete.
    int completes = 0, after = 0, throws = 3;
    Drive(p, 1, 1, go)
        .OnUpdate([&] {
            if (throws-- > 0) throw std::runtime_error("boom");
        })
        .OnComplete([&] { ++completes; });
    Drive(q, 1, 1);
    Sequence s = tween::Sequence();
    // Both callbacks sit at time zero: the first one throws, and the second must still run.
    s.AppendCallback([] { throw std::runtime_error("bang"); }).AppendCallback([&] { ++after; });
    // A setter that fails ends its own tween (reported once) instead of failing every frame.
    Tween broken = tween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("crack"); }, 1, 1);
    // One frame is enough, as the first failed write ends the tween.
    Frames(1);
    EXPECT_FALSE(broken.IsActive());
    Frames(59);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(q.value, 1);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(broken.IsActive());
    // One message per failed call, three in all, while the tween plays on.
    EXPECT_EQ(log.CountContaining("boom"), 3);
    // The log names the object that the failing tween belongs to, so its owner can be found.
    EXPECT_TRUE(log.Contains("Thrower"));
    EXPECT_EQ(log.CountContaining("bang"), 1);
    // Stays at one over 60 frames, because the tween ended with its first failed write.
    EXPECT_EQ(log.CountContaining("crack"), 1);
}

// ---- cost -----------------------------------------------------------------------------------

TEST_F(TweenTest, AdvancingPlayingTweensDoesNotAllocate) {
    // Given its full size at the start: the tweens hold references to the elements, which would
    // dangle if the vector grew and moved them.
    std::vector<Prop> props(40);
    int ticks = 0;
    for (int i = 0; i < 10; ++i) {
        Transform& t = Made("Mover");
        tween::DOMove(t, {1, 2, 3}, 0.5f).SetLoops(-1, LoopType::Yoyo);
        tween::DORotate(t, {0, 360, 0}, 1, RotateMode::FastBeyond360).SetLoops(-1);
        // Its update callback is what `ticks` chiefly counts: ten such tweens add ten for every
        // advance.
        Drive(props[i], 1, 0.3f).SetLoops(-1, LoopType::Incremental).OnUpdate([&] { ++ticks; });
        Sequence s = tween::Sequence();
        // Nested in the sequence, so these do not count as active tweens of their own.
        s.Append(Drive(props[10 + i], 1, 0.2f))
            .Join(Drive(props[20 + i], 1, 0.1f).SetDelay(0.05f))
            .AppendCallback([&ticks, pad = std::array<double, 4>{}] { ticks += 1 + int(pad[0]); })
            .AppendInterval(0.1f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // Advanced directly and not through Tick, so allocations made by the rest of the engine stay
    // out of the count.
    TweenManager& tweens = eng.tweens();
    for (int i = 0; i < 5; ++i) tweens.Advance(float(kFrame), float(kFrame));  // every tween has started
    // Opened after the first advances, since a tween may allocate when it is made or started; what
    // must stay free of allocation is the steady running, loop turns included.
    probe::AllocationScope scope;
    for (int i = 0; i < 120; ++i) tweens.Advance(float(kFrame), float(kFrame));
    EXPECT_EQ(scope.made(), 0);
    // Guards against an idle pass: with ten update callbacks on each of 125 advances there are at
    // least 1250 ticks, so no allocations cannot mean that nothing played.
    EXPECT_GT(ticks, 120 * 10);
    // Ten rounds of four: a move, a rotation, a driven float and a sequence.
    EXPECT_EQ(tweens.ActiveCount(), 40);
}

}  // namespace
