/*
 * Eases the enabled virtual cameras toward their targets once a frame, picks one as live and
 * writes its pose, or a blend toward it, into a real camera. CameraBrain::OnFrameEnd chooses the
 * clock and calls Step, which updates the shots before it reads a pose, so the output uses this
 * frame's placements. A counter shared by the virtual cameras numbers their activations and
 * settles equal priorities. The brain remembers the last pose it wrote, and a new blend can start
 * from there.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

std::uint64_t NextActivation() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// The share of the remaining distance to cover in `dt` with time constant `tau`.
float DampFactor(float tau, float dt) {
    // A time constant of 0 would divide by zero below; covering the whole distance makes the
    // motion rigid.
    if (tau <= 0) return 1;
    // With tau 0.5 and dt 0.5 this is 1 - e^-1, about 0.63. The shares left over multiply, so two
    // steps of 0.25 end where one of 0.5 does. A negative dt counts as 0 and moves nothing.
    return 1 - std::exp(-std::max(0.0f, dt) / tau);
}

}  // namespace

// ---- VirtualCamera ------------------------------------------------------------------------

Vec3 VirtualCamera::DesiredPosition() const {
    Transform* target = follow.get();
    if (!target) return transform().position();
    Vec3 offset = offsetSpace == OffsetSpace::Target ? target->rotation() * followOffset : followOffset;
    return target->position() + offset;
}

void VirtualCamera::UpdateState(float dt) {
    Transform& t = transform();
    Vec3 position = t.position();
    Quat rotation = t.rotation();
    if (follow.get()) {
        Vec3 desired = DesiredPosition();
        position = snap_ ? desired : position + (desired - position) * DampFactor(positionDamping, dt);
    }
    if (Transform* aim = lookAt.get()) {
        Vec3 offset = offsetSpace == OffsetSpace::Target ? aim->rotation() * lookAtOffset : lookAtOffset;
        // Aims from the position just computed, not the one still stored in the transform, so the
        // rotation fits where the shot will stand this frame.
        Vec3 toward = aim->position() + offset - position;
        // A target practically at the camera gives no direction to look in, so the old rotation is
        // kept.
        if (glm::length(toward) > 1e-5f) {
            Quat desired = math::LookRotation(toward);
            rotation = snap_ ? desired : glm::slerp(rotation, desired, DampFactor(rotationDamping, dt));
        }
    }
    // Cleared even when there is no target, so a target assigned later is approached with damping
    // unless SnapToTargets is called.
    snap_ = false;
    t.SetPositionAndRotation(position, rotation);
}

CameraPose VirtualCamera::pose() const { return {transform().position(), transform().rotation(), fieldOfView}; }

void VirtualCamera::MoveToTopOfPrioritySubqueue() { activation_ = NextActivation(); }

const std::vector<VirtualCamera*>& VirtualCamera::all() { return detail::ActiveList<VirtualCamera>(); }

void VirtualCamera::OnEnable() {
    activation_ = NextActivation();
    snap_ = true;  // its damping state is stale after any time switched off
    detail::AddActive<VirtualCamera>(this);
}

void VirtualCamera::OnDisable() { detail::RemoveActive<VirtualCamera>(this); }

// ---- CameraBrain --------------------------------------------------------------------------

float CameraBrain::blendWeight() const {
    // Outside a blend the live shot counts fully; the duration check also guards the division
    // below.
    if (!blending_ || blendDuration_ <= 0) return 1;
    float t = math::Clamp01(blendElapsed_ / blendDuration_);
    // The eased curve starts and ends with zero slope: t = 0.25 gives 0.0625 * 2.5 = 0.156, and t
    // = 0.5 gives 0.5.
    return defaultBlend.style == BlendStyle::Linear ? t : t * t * (3 - 2 * t);
}

CameraPose CameraBrain::Mix(const CameraPose& a, const CameraPose& b, float t) {
    return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t),
            math::LerpUnclamped(a.fieldOfView, b.fieldOfView, t)};
}

void CameraBrain::OnFrameEnd() { Step(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void CameraBrain::Step(float dt) {
    for (VirtualCamera* v : VirtualCamera::all()) v->UpdateState(dt);

    VirtualCamera* live = nullptr;
    for (VirtualCamera* v : VirtualCamera::all())
        if (!live || v->priority > live->priority ||
            (v->priority == live->priority && v->activationOrder() > live->activationOrder()))
            live = v;

    Camera* camera = outputCamera.get() ? outputCamera.get() : Camera::main();
    // Returns before the cut request is read, so a request made while there is no camera waits for
    // one.
    if (!camera) return;
    if (camera != driven_.get()) {
        // Another camera (a new scene): nothing to blend from.
        driven_ = camera;
        active_.Reset();
        blending_ = false;
    }

    const bool cutNow = cutRequested_;
    cutRequested_ = false;
    if (!live) {
        // No shot: the camera stays where it was left, and the next shot cuts in.
        active_.Reset();
        blending_ = false;
        return;
    }
    if (cutNow) blending_ = false;
    // Added before a new blend can start below, so a new blend shows its first frame at weight 0.
    if (blending_) blendElapsed_ += dt;
    if (live != active_.get()) {
        // The first shot is a cut: nothing on screen to blend from. A shot that was destroyed
        // still blends, from where it was last shown.
        bool cut = !active_.address() || cutNow || defaultBlend.style == BlendStyle::Cut || defaultBlend.time <= 0;
        if (!cut) {
            source_ = blending_ ? Ref<VirtualCamera>() : active_;  // interrupted: go on from the camera's pose
            sourcePose_ = output_;
            blending_ = true;
            blendElapsed_ = 0;
            blendDuration_ = defaultBlend.time;
        } else {
            blending_ = false;
        }
        active_ = live;
    }

    CameraPose target = live->pose();
    CameraPose out = target;
    if (blending_) {
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame; a blend of 1 second ends at about 0.99999.
        if (blendElapsed_ >= blendDuration_ * (1 - 1e-5f)) {
            blending_ = false;
        } else {
            VirtualCamera* from = source_.get();
            // While the old shot is enabled it keeps moving under the blend; after that,
            // sourcePose_ holds the last pose read from it.
            if (from && from->isActiveAndEnabled()) sourcePose_ = from->pose();
            out = Mix(sourcePose_, target, blendWeight());
        }
    }
    camera->transform().SetPositionAndRotation(out.position, out.rotation);
    camera->fieldOfView = out.fieldOfView;
    output_ = out;
}

}  // namespace engine
