/*
 * Draws height fog as a full-screen pass. OnEnable prepares the material and turns on the main
 * camera's depth texture; OnRenderImage then hands the shader the view's corner rays and the fog
 * settings and blits the frame through it. Without a material the frame is copied unchanged.
 */
#include "game/frame/ScreenSpaceHeightFog.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace game {

using engine::Vec3;

void ScreenSpaceHeightFog::Awake() { currentCamera = gameObject().GetComponent<engine::Camera>(); }

void ScreenSpaceHeightFog::OnEnable() {
    if (!postEffectMat && engine::Shader::Find(kShader))
        postEffectMat = std::make_shared<engine::Material>("Height Fog", kShader);
    // The material rebuilds positions from depth. (Disabling the fog leaves depth on.)
    if (engine::Camera* main = engine::Camera::main()) main->depthTextureMode = engine::Camera::DepthTextureMode::Depth;
}

std::array<Vec3, 4> ScreenSpaceHeightFog::FarPlaneCorners(float fieldOfView, float aspect, float farDistance,
                                                         const Vec3& right, const Vec3& up, const Vec3& forward) {
    // Half the vertical angle, in radians: a field of 60 degrees gives tan 30 = 0.577, so at
    // distance 1000 and aspect 0.5 the corners lie 577 up or down and 289 to either side.
    float halfHeight = std::tan(fieldOfView * 0.5f * 0.017453292f);
    Vec3 toRight = right * farDistance * halfHeight * aspect;
    Vec3 toTop = up * farDistance * halfHeight;
    Vec3 centre = forward * farDistance;
    // Offsets from the camera, not world positions, ordered top left, top right, bottom left,
    // bottom right; ViewPortRay keeps this as its row order.
    return {centre - toRight + toTop, centre + toRight + toTop, centre - toRight - toTop, centre + toRight - toTop};
}

engine::Mat4 ScreenSpaceHeightFog::ViewPortRay(const std::array<Vec3, 4>& corners) {
    engine::Mat4 m(1.0f);
    for (int row = 0; row < 4; ++row) {
        const Vec3& v = corners[static_cast<size_t>(row)];
        m[0][row] = v.x;  // glm indexes [column][row]
        m[1][row] = v.y;
        m[2][row] = v.z;
        m[3][row] = 0;
    }
    return m;
}

void ScreenSpaceHeightFog::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    if (!postEffectMat) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    // Looks the camera up again when Awake has not stored one; with none at all, the defaults
    // below apply.
    engine::Camera* camera = currentCamera ? currentCamera.get() : gameObject().GetComponent<engine::Camera>();
    const engine::Transform& t = transform();
    float aspect = camera ? camera->aspect() : 1.0f;
    float far = camera ? camera->farClipPlane : 1000.0f;
    float fov = camera ? camera->fieldOfView : 60.0f;
    postEffectMat->SetMatrix("_ViewPortRay", ViewPortRay(FarPlaneCorners(fov, aspect, far, t.right(), t.up(), t.forward())));
    // The height is raised by the base plane: horizontalPlane 2 and fogHeight 5 give 7, while
    // _FogHeight stays 5.
    postEffectMat->SetFloat("_WorldFogHeight", fogHeight + horizontalPlane);
    postEffectMat->SetFloat("_FogHeight", fogHeight);
    postEffectMat->SetColor("_FogColor", fogColor);
    postEffectMat->SetVector("_FogDistance", engine::Vec4(fogStartDistance, fogEndDistance, 0, 0));
    engine::Graphics::Blit(source, destination, postEffectMat.get());
}

}  // namespace game
