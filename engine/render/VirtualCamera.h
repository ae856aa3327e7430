#pragma once
// Virtual cameras: shots that follow and aim at targets, and the brain that puts the main
// camera where the best shot is, blending when the shot changes.
//
//   auto& brain = engine.AddModule<engine::CameraBrain>();   // once; runs after scene loads
//   auto* vcam = obj->AddComponent<engine::VirtualCamera>();
//   vcam->follow = &player->transform();
//   vcam->followOffset = {0, 3, -6};   // behind and above, in the player's own space
//   vcam->lookAt = &player->transform();
//   vcam->priority = 20;               // the highest enabled one is live
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;

struct CameraPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

class VirtualCamera : public Component {
public:
    COMPONENT_CLONE(VirtualCamera)
    enum class OffsetSpace {
        Target,  // offsets turn with the target (its rotation; its scale is ignored)
        World,   // offsets are world axes whichever way the target faces
    };

    // Without a follow target the shot stays where this object is placed; without a look-at
    // target it keeps this object's rotation.
    Ref<Transform> follow;
    Vec3 followOffset{0, 0, 0};
    Ref<Transform> lookAt;
    Vec3 lookAtOffset{0, 0, 0};
    OffsetSpace offsetSpace = OffsetSpace::Target;
    // Time constants in seconds: each second the remaining distance to the desired pose
    // shrinks by e^(-1/damping), whatever the frame rate (95% caught up after 3 × damping).
    // 0 is rigid.
    float positionDamping = 0;
    float rotationDamping = 0;
    float fieldOfView = 60;
    // The highest enabled one is live; among equals, the one enabled last.
    int priority = 10;

    // Moves this object toward the desired pose by `deltaTime` of damping. The brain calls it
    // every frame for every enabled virtual camera. The first update after enabling (or after
    // SnapToTargets) jumps straight there.
    void UpdateState(float deltaTime);
    void SnapToTargets() { snap_ = true; }
    // The desired pose with no damping.
    Vec3 DesiredPosition() const;
    CameraPose pose() const;

    // Wins ties against every other camera of the same priority.
    void MoveToTopOfPrioritySubqueue();
    std::uint64_t activationOrder() const { return activation_; }
    // Enabled virtual cameras of active objects.
    static const std::vector<VirtualCamera*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t activation_ = 0;
    bool snap_ = true;
};

// Drives the main camera (Camera::main(), or `outputCamera`) from the live virtual camera,
// after destroys and scene loads so that it sees the frame's final placements.
class CameraBrain : public EngineModule {
public:
    ModuleSlot slot() const override { return ModuleSlot::CameraBrain; }
    enum class BlendStyle { Cut, EaseInOut, Linear };
    struct Blend {
        BlendStyle style = BlendStyle::EaseInOut;
        float time = 1;  // seconds
    };

    Blend defaultBlend;
    bool ignoreTimeScale = false;  // blend and damp on unscaled time (keeps moving in a pause)
    Ref<Camera> outputCamera;      // null: Camera::main()

    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }
    // How far the current blend has gone, eased: 0 at the previous shot, 1 at the live one.
    float blendWeight() const;
    // At the brain's next step: a running blend ends and a change of shot is a cut (a teleport,
    // a restart).
    void Cut() { cutRequested_ = true; }

    // One frame: update every virtual camera, pick the live one, place the camera.
    void Step(float deltaTime);
    void OnFrameEnd() override;

private:
    static CameraPose Mix(const CameraPose& a, const CameraPose& b, float t);

    Ref<VirtualCamera> active_;
    Ref<Camera> driven_;
    bool blending_ = false;
    bool cutRequested_ = false;
    float blendElapsed_ = 0, blendDuration_ = 0;
    Ref<VirtualCamera> source_;  // blending from this one while it stays enabled...
    CameraPose sourcePose_;      // ...else from its last pose (or a frozen mid-blend pose)
    CameraPose output_;
};

}  // namespace engine
