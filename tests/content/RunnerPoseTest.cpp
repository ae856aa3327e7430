// The runner's poses: each state looks like itself, poses are always usable numbers, cycles
// join up, nothing pops from one frame to the next, and cross-fades pass between the poses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/art/Runner.h"
#include "content/art/RunnerAnimation.h"
#include "engine/render/Animator.h"
#include "support/EngineFixture.h"

using namespace engine;
using content::RunnerPose;

namespace {

// The largest turn between the two poses over all bones (degrees).
float Apart(const RunnerPose& a, const RunnerPose& b) {
    float most = 0;
    for (size_t i = 0; i < content::kRunnerBoneCount; ++i) most = std::max(most, math::Angle(a.rotation[i], b.rotation[i]));
    return most;
}

bool Finite(const RunnerPose& p) {
    for (const Quat& q : p.rotation) {
        if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return false;
        if (std::abs(glm::length(q) - 1) > 1e-3f) return false;
    }
    return std::isfinite(p.hipsOffset.x) && std::isfinite(p.hipsOffset.y) && std::isfinite(p.hipsOffset.z);
}

constexpr const char* kIdle = "A等待1";

TEST(RunnerPoses, EveryStateLooksUnlikeStandingIdle) {
    for (const content::RunnerClip& clip : content::RunnerClips()) {
        if (std::string(clip.name) == kIdle) continue;
        SCOPED_TRACE(clip.name);
        // Somewhere in the clip's middle it must stand apart from idle at the same moment (a
        // one-off move may well end back at ease).
        float most = 0, moved = 0;
        for (float t = 0.3f; t <= 0.7f; t += 0.05f) {
            RunnerPose pose = content::SampleRunnerPose(clip.name, t), idle = content::SampleRunnerPose(kIdle, t);
            most = std::max(most, Apart(pose, idle));
            moved = std::max(moved, glm::length(pose.hipsOffset - idle.hipsOffset));
        }
        EXPECT_TRUE(most > 20 || moved > 0.05f) << most << "°, " << moved;
    }
    // Names the runner has no clip for rest as idle rather than in some broken pose.
    EXPECT_LT(Apart(content::SampleRunnerPose("no such state", 0.3f), content::SampleRunnerPose(kIdle, 0.3f)), 1e-3f);
}

TEST(RunnerPoses, PosesAreUsableNumbersAtAnyTime) {
    const float odd[] = {-1e9f, -2.5f, -0.01f, 0, 0.999999f, 1, 1.0001f, 37.3f, 1e9f,
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    for (const content::RunnerClip& clip : content::RunnerClips()) {
        SCOPED_TRACE(clip.name);
        for (float t : odd) EXPECT_TRUE(Finite(content::SampleRunnerPose(clip.name, t))) << t;
        for (float t = 0; t <= 3; t += 0.01f) ASSERT_TRUE(Finite(content::SampleRunnerPose(clip.name, t))) << t;
    }
    RunnerPose a = content::SampleRunnerPose("A跑", 0.2f), b = content::SampleRunnerPose("A躺平", 0.7f);
    for (float w : {-1.0f, 0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_TRUE(Finite(content::BlendRunnerPoses(a, b, w))) << w;
}

TEST(RunnerPoses, CyclesJoinUpClipsHoldTheirEndAndNothingPops) {
    constexpr float kFrame = 1.0f / 60;
    // A limb can swing fast (the spin turns the hips a full circle in half a second), but no
    // bone jumps further than this between two frames.
    constexpr float kMostPerFrame = 30;
    for (const content::RunnerClip& clip : content::RunnerClips()) {
        SCOPED_TRACE(clip.name);
        float step = kFrame / clip.length;
        RunnerPose last = content::SampleRunnerPose(clip.name, 0);
        float worst = 0;
        for (float t = step; t <= 1.0f + 1e-4f; t += step) {
            RunnerPose now = content::SampleRunnerPose(clip.name, t);
            worst = std::max(worst, Apart(last, now));
            EXPECT_LT(glm::length(now.hipsOffset - last.hipsOffset), 0.05f) << t;
            last = now;
        }
        EXPECT_LT(worst, kMostPerFrame) << clip.name;
        RunnerPose start = content::SampleRunnerPose(clip.name, 0);
        RunnerPose end = content::SampleRunnerPose(clip.name, 1 - 1e-4f);
        if (clip.loop) {
            EXPECT_LT(Apart(start, end), 2.0f) << "the loop's end meets its start";
            EXPECT_LT(glm::length(start.hipsOffset - end.hipsOffset), 0.005f);
            EXPECT_LT(Apart(content::SampleRunnerPose(clip.name, 0.3f), content::SampleRunnerPose(clip.name, 2.3f)), 1e-2f);
        } else {
            EXPECT_LT(Apart(content::SampleRunnerPose(clip.name, 1), content::SampleRunnerPose(clip.name, 4)), 1e-3f)
                << "a clip holds its last pose";
        }
    }
}

TEST(RunnerPoses, HalfwayThroughACrossFadeLiesBetweenThePoses) {
    struct Fade {
        const char* from;
        float fromT;
        const char* to;
        float toT;
    };
    const Fade fades[] = {{"A等待1", 0.3f, "A跑", 0.1f},   {"A跑", 0.6f, "A跳起", 0.0f},  {"A飞", 0.2f, "A自由落体", 0.5f},
                          {"A躺平", 0.5f, "A跑", 0.0f},    {"A旋转", 0.9f, "A跑", 0.0f}, {"A走", 0.4f, "A男人接吻", 0.2f},
                          {"B跑", 0.1f, "A旋转", 0.4f}};
    for (const Fade& f : fades) {
        SCOPED_TRACE(std::string(f.from) + " → " + f.to);
        RunnerPose a = content::SampleRunnerPose(f.from, f.fromT), b = content::SampleRunnerPose(f.to, f.toT);
        RunnerPose mid = content::BlendRunnerPoses(a, b, 0.5f);
        for (size_t i = 0; i < content::kRunnerBoneCount; ++i) {
            float whole = math::Angle(a.rotation[i], b.rotation[i]);
            EXPECT_NEAR(math::Angle(a.rotation[i], mid.rotation[i]), whole / 2, 0.05f + whole * 0.01f)
                << content::kRunnerBoneNames[i];
            EXPECT_NEAR(math::Angle(mid.rotation[i], b.rotation[i]), whole / 2, 0.05f + whole * 0.01f)
                << content::kRunnerBoneNames[i];
        }
        Vec3 between = (a.hipsOffset + b.hipsOffset) * 0.5f;
        EXPECT_LT(glm::length(mid.hipsOffset - between), 1e-5f);
        EXPECT_LT(Apart(content::BlendRunnerPoses(a, b, 0), a), 1e-2f);
        EXPECT_LT(Apart(content::BlendRunnerPoses(a, b, 1), b), 1e-2f);
    }
}

class RunnerPoserTest : public testing_support::EngineTest {};

TEST_F(RunnerPoserTest, TheBonesFollowTheAnimatorAcrossACrossFade) {
    GameObject* runner = content::BuildRunner(content::DefaultRunnerLook(content::Sex::Male));
    auto* animator = runner->GetComponent<Animator>();
    Transform* hips = content::FindRunnerBone(*runner, content::RunnerBone::Hips);
    Transform* thigh = content::FindRunnerBone(*runner, content::RunnerBone::UpperLegR);
    animator->Play("A躺平");
    Frames(10);
    const float lying = hips->localPosition().y;
    EXPECT_LT(lying, 0.15f);

    animator->CrossFade("A跑", 0.5f);
    std::vector<float> heights;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        heights.push_back(hips->localPosition().y);
    }
    // The body rises from the ground to running height through the fade, never jumping.
    EXPECT_LT(heights.front(), lying + 0.05f);
    EXPECT_GT(heights.back(), 0.37f);
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_LT(std::abs(heights[i] - heights[i - 1]), 0.03f) << i;
    // Once the fade is over the bones show the run as it stands now.
    Frames(2);
    RunnerPose run = content::SampleRunnerPose("A跑", animator->normalizedTime());
    EXPECT_LT(math::Angle(thigh->localRotation(), run.rotation[content::Index(content::RunnerBone::UpperLegR)]), 0.5f);
}

TEST_F(RunnerPoserTest, TheDevilHunchesAndTheAngelStandsTall) {
    GameObject* runner = content::BuildRunner(content::DefaultRunnerLook(content::Sex::Female));
    auto* animator = runner->GetComponent<Animator>();
    Transform* torso = content::FindRunnerBone(*runner, content::RunnerBone::Torso);
    auto lean = [&] {
        Frames(1);
        Vec3 up = torso->rotation() * Vec3(0, 1, 0);
        return glm::degrees(std::atan2(up.z, up.y));  // forward lean of the chest
    };
    animator->Play("A跑");
    animator->speed = 0;  // hold one moment of the run for all three
    float plain = lean();
    animator->SetBool("Devil", true);
    float devil = lean();
    animator->SetBool("Devil", false);
    animator->SetBool("Angel", true);
    float angel = lean();
    EXPECT_GT(devil, plain + 3);
    EXPECT_LT(angel, plain - 2);
}

}  // namespace
