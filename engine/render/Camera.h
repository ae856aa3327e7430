#pragma once
// The camera the scene is seen through.
//
// Spaces:
// - View space (ViewMatrix) is left-handed like the world: the camera at the origin, +x right,
//   +y up, looking along +z.
// - ProjectionMatrix maps view depth near..far to NDC z -1..+1 with w = view z (GL's depth
//   range, left-handed).
// - GL wants a right-handed eye space that looks along -z. ViewMatrixGL is ViewMatrix with z
//   negated, and ProjectionMatrixGL is the usual GL perspective; their product equals
//   ProjectionMatrix × ViewMatrix, so clip coordinates are the same either way and the
//   renderer can use the GL pair directly (eye-space lighting then works in GL's convention).
//   The flip does not change what appears where on screen, so front faces (clockwise from
//   outside, see Mesh.h) are still clockwise on screen: the renderer sets glFrontFace(GL_CW).
// - Viewport coordinates: (0, 0) bottom-left, (1, 1) top-right; z is the distance in front of
//   the camera in world units (negative behind it, where x and y come out mirrored).
// - Screen coordinates: the same in pixels of engine::Screen, origin bottom-left.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Ray.h"

namespace engine {

class Camera : public Component {
public:
    COMPONENT_CLONE(Camera)
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
    enum class DepthTextureMode { None, Depth };

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    ClearFlags clearFlags = ClearFlags::Skybox;  // Skybox draws the sky dome of RenderSettings
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;  // cameras draw in increasing depth
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn
    // Asked for by image effects that read scene depth; the renderer provides "_CameraDepthTexture".
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    // Width over height; 0 follows engine::Screen.
    float aspectOverride = 0;

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewMatrixGL() const;
    Mat4 ProjectionMatrixGL() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // z is the distance in front of the camera.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the point, direction of unit length.
    Ray ViewportPointToRay(const Vec2& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;

    // Enabled ImageEffects on this object, in component order (cleared first; no allocation
    // once `out` has grown).
    void CollectImageEffects(std::vector<ImageEffect*>& out) const;

    // The first-created enabled camera, of an active object, tagged "MainCamera"; null if none.
    static Camera* main();
    // Enabled cameras of active objects, in the order they were enabled.
    static const std::vector<Camera*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
