#pragma once
// Height fog over a camera's picture: after the camera has drawn, the picture is drawn again
// through the "PLN/volume fog" material, which rebuilds each pixel's world position from the
// depth buffer (with the four rays to the far plane's corners this component hands it) and
// thickens the fog colour below the given height. Without that shader the picture is copied
// unchanged.
#include <array>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/ImageEffect.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace game {

class ScreenSpaceHeightFog : public engine::ImageEffect {
public:
    COMPONENT_CLONE(ScreenSpaceHeightFog)
    static constexpr const char* kShader = "PLN/volume fog";

    float fogHeight = 0.1f;                         // thickness of the fog band
    engine::Color fogColor = engine::Color::White();
    float horizontalPlane = 0;                      // world height of the band's base
    // Where the fog sets in along the view and where it is full (world units); with an end not
    // beyond the start the fog does not depend on distance.
    float fogStartDistance = 0, fogEndDistance = 0;
    std::shared_ptr<engine::Material> postEffectMat;  // made on first enable
    engine::Ref<engine::Camera> currentCamera;         // the camera on this object

    // The vectors from the camera to the far plane's top-left, top-right, bottom-left and
    // bottom-right corners, for a camera of that field of view (degrees), aspect and far
    // distance with these right, up and forward axes.
    static std::array<engine::Vec3, 4> FarPlaneCorners(float fieldOfView, float aspect, float farDistance,
                                                       const engine::Vec3& right, const engine::Vec3& up,
                                                       const engine::Vec3& forward);
    // The corners as the rows 0..3 of a matrix (fourth components 0), as "_ViewPortRay".
    static engine::Mat4 ViewPortRay(const std::array<engine::Vec3, 4>& corners);

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
