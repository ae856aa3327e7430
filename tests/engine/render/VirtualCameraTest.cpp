// Virtual cameras and the brain: which shot is live, how a change of shot blends, damping that
// converges at any frame rate, and the dolly track.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraCart.h"
#include "engine/render/VirtualCamera.h"
#include "support/EngineFixture.h"
#include "support/Expect.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

// The step for tests that call UpdateState themselves instead of running frames.
constexpr double kFrame = 1.0 / 60;

// Tests place virtual cameras, run frames, and read the outcome from the real camera that the
// brain moves.
class VirtualCameraTest : public testing_support::EngineTest {
protected:
    // The engine must be set up first, since the objects and the module are created in it. Nothing
    // here hands the camera to the brain, so the MainCamera tag matters.
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        brain = &eng().AddModule<CameraBrain>();
    }
    // Each shot is enabled as it is created, so among equal priorities the order of the calls
    // decides which one wins. The yaw is in degrees.
    VirtualCamera* Shot(const char* name, const Vec3& position, float yaw, float fov, int priority) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles({0, yaw, 0});
        auto* v = go->AddComponent<VirtualCamera>();
        v->fieldOfView = fov;
        v->priority = priority;
        return v;
    }
    // Reads the real camera, which during a blend differs from the pose of any single shot.
    Vec3 camPos() const { return camera->transform().position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, HighestPriorityWinsAndTiesGoToTheOneEnabledLast) {
    // Both 20s beat the 10, and "later" wins the tie because it was enabled after "high".
    auto* low = Shot("low", {0, 0, 0}, 0, 60, 10);
    auto* high = Shot("high", {5, 0, 0}, 0, 50, 20);
    auto* later = Shot("later", {0, 5, 0}, 90, 40, 20);
    Frames(1);
    // The first shot is a cut: nothing was on screen to blend from.
    EXPECT_EQ(brain->activeVirtualCamera(), later);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(camPos(), {0, 5, 0});
    EXPECT_NEAR(camera->fieldOfView, 40, 1e-5f);
    EXPECT_LT(math::Angle(camera->transform().rotation(), later->transform().rotation()), 1e-3f);

    // Changes the order among equals without touching the priority. Raising "low" to 30 then beats
    // both, whatever that order is.
    high->MoveToTopOfPrioritySubqueue();
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), high);
    low->priority = 30;
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), low);
}

TEST_F(VirtualCameraTest, BlendEasesFromThePreviousShotAndEndsExactlyOnTheNewOne) {
    struct Case {
        float blendTime;
        CameraBrain::BlendStyle style;
    };
    for (Case c : {Case{1, CameraBrain::BlendStyle::EaseInOut}, Case{2, CameraBrain::BlendStyle::EaseInOut},
                   Case{1, CameraBrain::BlendStyle::Linear}}) {
        SCOPED_TRACE(c.blendTime);
        // The loop covers two lengths and two curves, so a blend that ignores either setting fails
        // in at least one case.
        brain->defaultBlend = {c.style, c.blendTime};
        auto* from = Shot("from", {0, 0, 0}, 0, 60, 10);
        auto* to = Shot("to", {10, 0, 0}, 90, 40, 5);
        Frames(1);
        ASSERT_EQ(brain->activeVirtualCamera(), from);

        to->priority = 20;
        Frames(1);  // the switch: still showing where the previous shot was
        EXPECT_TRUE(brain->isBlending());
        ExpectNear(camPos(), {0, 0, 0});
        // 60 or 120 frames. The frame of the switch counts as time zero, so the nth frame after it
        // shows n / total of the blend.
        const int total = static_cast<int>(std::lround(c.blendTime * 60));
        float lastX = 0;
        for (int frame = 1; frame < total; ++frame) {
            Frames(1);
            float t = static_cast<float>(frame) / static_cast<float>(total);
            // The ease curve starts and ends flat: at t = 0.25 it gives 0.0625 * 2.5 = 0.156,
            // putting the camera at x = 1.56 where the linear blend is at 2.5.
            float w = c.style == CameraBrain::BlendStyle::Linear ? t : t * t * (3 - 2 * t);
            ASSERT_NEAR(camPos().x, 10 * w, 1e-3f) << "frame " << frame;
            ASSERT_NEAR(camera->fieldOfView, 60 - 20 * w, 1e-3f);
            // Every frame must make headway, so a blend that stalls or steps back fails even
            // within the tolerances above.
            ASSERT_GT(camPos().x, lastX);
            lastX = camPos().x;
            if (frame == total / 2) {  // halfway in time is halfway in pose, turned halfway too
                EXPECT_NEAR(camPos().x, 5, 1e-3f);
                EXPECT_NEAR(camera->transform().eulerAngles().y, 45, 0.05f);
            }
        }
        Frames(1);
        EXPECT_FALSE(brain->isBlending());
        EXPECT_EQ(camPos(), to->transform().position());  // exactly, not nearly
        EXPECT_EQ(camera->fieldOfView, 40);
        Destroy(&from->gameObject());
        Destroy(&to->gameObject());
        // With both shots destroyed, the cut and one frame without a live shot keep this case's
        // pose and blend from carrying over into the next.
        brain->Cut();
        Frames(1);
    }
}

TEST_F(VirtualCameraTest, ADisabledShotDropsOutAndTheCameraBlendsBack) {
    auto* base = Shot("base", {0, 0, 0}, 0, 60, 10);
    auto* closeUp = Shot("closeUp", {0, 0, 8}, 0, 30, 20);
    Frames(1);
    ASSERT_EQ(brain->activeVirtualCamera(), closeUp);

    closeUp->SetEnabled(false);
    // Disabling takes the shot off the list at once, before the brain has run another frame.
    EXPECT_EQ(std::count(VirtualCamera::all().begin(), VirtualCamera::all().end(), closeUp), 0);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), base);
    EXPECT_TRUE(brain->isBlending());
    ExpectNear(camPos(), {0, 0, 8});  // from where the dropped shot was last shown
    // The switch frame has already run, so these 60 frames carry the default blend to its end,
    // where the pose must match exactly.
    Frames(60);
    EXPECT_EQ(camPos(), Vec3(0, 0, 0));
    EXPECT_EQ(camera->fieldOfView, 60);

    // Back on: a candidate again, and the newest among... the higher priority anyway.
    closeUp->SetEnabled(true);
    // One frame for the switch and 60 for the blend; the other wait of 61 frames covers a switch
    // that has already begun.
    Frames(61);
    EXPECT_EQ(brain->activeVirtualCamera(), closeUp);
    EXPECT_EQ(camPos(), Vec3(0, 0, 8));

    // A destroyed shot drops out the same way, with no reference left dangling.
    Destroy(&closeUp->gameObject());
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), base);
    Frames(61);
    EXPECT_EQ(camPos(), Vec3(0, 0, 0));
    // With none live the camera stays where it was left.
    base->SetEnabled(false);
    Frames(5);
    EXPECT_EQ(camPos(), Vec3(0, 0, 0));
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
}

TEST_F(VirtualCameraTest, ABlendInterruptedByAnotherChangeContinuesFromWhereTheCameraIs) {
    Shot("a", {0, 0, 0}, 0, 60, 10);
    auto* b = Shot("b", {10, 0, 0}, 0, 60, 5);
    auto* c = Shot("c", {0, 10, 0}, 0, 60, 5);
    Frames(1);
    b->priority = 20;
    // One switch frame plus 30 of the 60 blend frames. The ease curve passes through 0.5 at its
    // middle, hence x = 5.
    Frames(31);  // halfway to b
    Vec3 midway = camPos();
    ASSERT_NEAR(midway.x, 5, 1e-3f);
    c->priority = 30;
    // The new blend has to start from the mixed pose at x = 5. Starting from b's own pose would
    // make the camera jump to x = 10.
    Frames(1);
    ExpectNear(camPos(), midway);  // no jump
    Frames(60);
    EXPECT_EQ(camPos(), Vec3(0, 10, 0));
}

TEST_F(VirtualCameraTest, FollowDampingConvergesTheSameAtAnyFrameRate) {
    auto* target = GameObject::Create("player");
    auto* vcam = Shot("follow", {0, 0, 0}, 0, 60, 10);
    vcam->follow = &target->transform();
    vcam->followOffset = {0, 2, -5};
    vcam->positionDamping = 0.5f;
    Frames(1);
    // There is no earlier position to ease from, so damping does not apply yet and the camera
    // lands on its offset.
    ExpectNear(camPos(), {0, 2, -5});  // the first update snaps

    target->transform().SetPosition({0, 0, 10});
    Frames(30);  // 0.5 s: one time constant, so e^-1 of the 10 units remain
    // The goal is now z = 10 - 5 = 5 and the camera starts at -5, a gap of 10. After one time
    // constant 3.68 is left, so z is about 1.32.
    EXPECT_NEAR(camPos().z, 5 - 10 * std::exp(-1.0f), 2e-3f);
    float lastGap = 10;
    // Another 4.5 s is nine time constants, which shrinks the 3.68 gap to about 0.0005, under the
    // limit checked after the loop.
    for (int i = 0; i < 270; ++i) {
        Frames(1);
        float gap = 5 - camPos().z;
        ASSERT_LT(gap, lastGap);  // always closing, never overshooting
        ASSERT_GT(gap, 0);
        lastGap = gap;
    }
    EXPECT_LT(lastGap, 1e-3f);

    // The same half second in 15 steps or 60 ends in the same place.
    struct Run { int steps; };
    Vec3 ends[2];
    int k = 0;
    for (Run r : {Run{15}, Run{60}}) {
        target->transform().SetPosition({0, 0, 0});
        // Snapping and then updating with no time passed puts the camera right at its offset, so
        // both runs start alike and only damping closes the 4 units that follow.
        vcam->SnapToTargets();
        vcam->UpdateState(0);
        target->transform().SetPosition({4, 0, 0});
        // UpdateState is called directly to choose the step length. Closing a fixed share of the
        // gap per step would carry the 60-step run further; with the share tied to elapsed time
        // both end near x = 2.53.
        for (int i = 0; i < r.steps; ++i) vcam->UpdateState(0.5f / static_cast<float>(r.steps));
        ends[k++] = vcam->transform().position();
    }
    ExpectNear(ends[0], ends[1], 1e-4f);
}

TEST_F(VirtualCameraTest, OffsetsTurnWithTheTargetOrStayOnWorldAxes) {
    auto* target = GameObject::Create("player");
    target->transform().SetPosition({1, 0, 1});
    target->transform().SetEulerAngles({0, 90, 0});  // facing +x
    struct Case {
        VirtualCamera::OffsetSpace space;
        Vec3 expected;
    };
    // With the target facing +x, five units behind it is x = 1 - 5 = -4 with z still 1. On world
    // axes the same offset is taken from z instead: 1 - 5 = -4 with x still 1.
    for (Case c : {Case{VirtualCamera::OffsetSpace::Target, {-4, 2, 1}}, Case{VirtualCamera::OffsetSpace::World, {1, 2, -4}}}) {
        auto* vcam = Shot("follow", {0, 0, 0}, 0, 60, 10);
        vcam->follow = &target->transform();
        vcam->lookAt = &target->transform();
        vcam->followOffset = {0, 2, -5};
        vcam->offsetSpace = c.space;
        // One update is enough, because the first one snaps to the offset whatever the damping is.
        vcam->UpdateState(kFrame);
        ExpectNear(vcam->transform().position(), c.expected);
        // The aim is worked out from the offset position, so the camera must be moved before it is
        // turned towards the target.
        Vec3 toTarget = glm::normalize(target->transform().position() - c.expected);
        ExpectNear(vcam->transform().forward(), toTarget);
        Destroy(&vcam->gameObject());
        Frames(1);
    }
}

TEST_F(VirtualCameraTest, ANewMainCameraIsCutToNotBlendedFromTheOldScenesPose) {
    Shot("a", {0, 0, 0}, 0, 60, 10);
    auto* b = Shot("b", {10, 0, 0}, 0, 60, 5);
    Frames(1);
    Destroy(&camera->gameObject());
    auto* go = GameObject::Create("New Camera");
    go->SetTag("MainCamera");
    Camera* fresh = go->AddComponent<Camera>();
    // Raising b in the same frame would normally start a blend from a. Ending at x = 10 with no
    // blend shows that the new camera forces a cut.
    b->priority = 20;
    Frames(1);
    EXPECT_EQ(fresh->transform().position(), Vec3(10, 0, 0));
    EXPECT_FALSE(brain->isBlending());
}

class CameraCartTest : public testing_support::EngineTest {};

TEST_F(CameraCartTest, TravelsAStraightTrackByDistanceOrShare) {
    // Speed follows the units: world units per second for Distance, and a share of the whole track
    // per second for Normalized.
    struct Case {
        const char* name;
        CameraCart::PathType type;
        CameraCart::PositionUnits units;
        bool loop;
        float speed, seconds;
        Vec3 expected;
    };
    using P = CameraCart::PathType;
    using U = CameraCart::PositionUnits;
    // An open track is 20 long and holds the cart at its end. Looping adds a closing leg of 20
    // back to the start: 5 s at 5 is 25, which is 5 into that leg and so z = 15, and 9 s is 45,
    // which wraps to 5.
    const Case cases[] = {
        {"one second at 5", P::Linear, U::Distance, false, 5, 1, {0, 0, 5}},
        {"past a corner waypoint", P::Linear, U::Distance, false, 5, 3, {0, 0, 15}},
        {"stops at the end", P::Linear, U::Distance, false, 5, 10, {0, 0, 20}},
        {"loops back along the closing leg", P::Linear, U::Distance, true, 5, 5, {0, 0, 15}},
        {"goes round more than once", P::Linear, U::Distance, true, 5, 9, {0, 0, 5}},
        {"half by share", P::Linear, U::Normalized, false, 0.5f, 1, {0, 0, 10}},
        {"smooth track through its waypoint", P::CatmullRom, U::Distance, false, 5, 2, {0, 0, 10}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cart = GameObject::Create("dolly")->AddComponent<CameraCart>();
        cart->SetWaypoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
        cart->pathType = c.type;
        cart->positionUnits = c.units;
        cart->loop = c.loop;
        cart->speed = c.speed;
        cart->faceAlongPath = true;
        EXPECT_NEAR(cart->pathLength(), c.loop ? 40 : 20, 1e-3f);
        Frames(static_cast<int>(std::lround(c.seconds * 60)));
        ExpectNear(cart->transform().position(), c.expected, 1e-2f);
        // Looped tracks are left out because on the closing leg the cart faces back along -z.
        if (!c.loop) ExpectNear(cart->transform().forward(), {0, 0, 1}, 1e-3f);
        Destroy(&cart->gameObject());
        Frames(1);
    }
}

TEST_F(CameraCartTest, ACurvedTrackPassesThroughEveryWaypointAtItsArcLength) {
    auto* cart = GameObject::Create("dolly")->AddComponent<CameraCart>();
    cart->pathType = CameraCart::PathType::CatmullRom;
    // The points mirror each other around x = 10, so the middle one lies at half the length and
    // the track runs level along +x there.
    cart->SetWaypoints({{0, 0, 0}, {10, 0, 10}, {20, 0, 0}});
    const float length = cart->pathLength();
    // Each straight leg is the square root of 10 * 10 + 10 * 10, about 14.14, so any curve through
    // the points must be longer than 28.28.
    EXPECT_GT(length, 2 * std::sqrt(200.0f));  // longer than the straight legs
    ExpectNear(cart->EvaluatePosition(length / 2), {10, 0, 10}, 1e-2f);  // symmetric track
    ExpectNear(cart->EvaluatePosition(length), {20, 0, 0});
    ExpectNear(cart->EvaluateTangent(length / 2), {1, 0, 0}, 1e-2f);
    // Equal distances are equal steps along the curve, not along the parameter.
    float step = length / 40;
    // The straight gap between neighbouring samples is slightly shorter than the curve between
    // them, which the 2% tolerance allows for.
    for (int i = 0; i < 40; ++i)
        ASSERT_NEAR(glm::length(cart->EvaluatePosition(step * (i + 1)) - cart->EvaluatePosition(step * i)), step, step * 0.02f);
}

}  // namespace
