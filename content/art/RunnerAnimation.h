#pragma once
// How the runner moves: its animator states (the names the game plays), a procedural pose for
// each state at any normalised time, and RunnerPoser, which puts the pose of the animator's
// state on the bones every frame, cross-fading from the state being faded out.
//
// The controller has no transitions of its own: the game chooses every state (Play or
// CrossFade by name), so a clip that ends simply holds its last pose until told otherwise.
// The bools "Angel" and "Devil" that the game sets change the runner's bearing: chest up and
// light on its feet near Heaven, hunched and heavy near Hell.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "content/art/Runner.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Animator.h"

namespace content {

struct RunnerClip {
    const char* name;
    float length;  // seconds
    bool loop;
};
// Every state of the runner, the resting one ("A等待1") first.
const std::vector<RunnerClip>& RunnerClips();
std::shared_ptr<const engine::AnimatorController> RunnerController();
inline constexpr std::array<const char*, 2> kRunnerBoolParameters = {"Angel", "Devil"};

// Local rotations of the bones and how far the hips have moved from where they rest.
struct RunnerPose {
    std::array<engine::Quat, kRunnerBoneCount> rotation;
    engine::Vec3 hipsOffset{0, 0, 0};
    RunnerPose() { rotation.fill(engine::Quat(1, 0, 0, 0)); }
};

// The pose of `state` at `normalizedTime` (looping states wrap, others hold their end); an
// unknown state gives the resting pose of "A等待1".
RunnerPose SampleRunnerPose(std::string_view state, float normalizedTime);
// From `from` (weight 0) to `to` (weight 1): rotations along the shortest arc.
RunnerPose BlendRunnerPoses(const RunnerPose& from, const RunnerPose& to, float weight);
// The bearing of a runner near Heaven (angel) or Hell (devil), laid over any pose.
void ApplyRunnerBearing(RunnerPose& pose, bool angel, bool devil);

class RunnerPoser : public engine::Component {
public:
    COMPONENT_CLONE(RunnerPoser)
    RunnerPoser() = default;
    RunnerPoser(const RunnerPoser& other);

    // The pose the animator asks for now, cross-fade and bearing included.
    RunnerPose CurrentPose() const;
    // Puts CurrentPose on the bones and carries the worn items along (what LateUpdate does).
    void ApplyNow();

protected:
    void LateUpdate() override { ApplyNow(); }

private:
    bool Bind();
    std::array<engine::Ref<engine::Transform>, kRunnerBoneCount> bones_;
    std::array<engine::Ref<engine::Transform>, kRunnerItemNames.size()> items_;
    engine::Ref<engine::Animator> animator_;
};

}  // namespace content
