/*
 * Builds the view and projection matrices from the transform and the public fields on each call
 * and caches nothing, so a changed field counts at once. World points go through view and clip
 * space to viewport and then to screen pixels; the way back uses the frustum's geometry instead of
 * an inverse matrix. Enabled cameras sit in a shared active list that main() searches. Graphics
 * passes blits to one process-wide hook.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/ActiveList.h"

namespace engine {

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    int h = Screen::height();
    // The cast comes before the division: 1920 by 1080 gives 1.78, where integer division would
    // give 1. A height of 0 falls back to a square picture.
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Mat4 Camera::ViewMatrix() const {
    // The inverse of the camera's placement, without its scale.
    const Transform& t = transform();
    // The translation applies first, then the inverse rotation. Leaving the scale out keeps view z
    // in world units even under a scaled parent.
    return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::ViewMatrixGL() const { return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * ViewMatrix(); }

Mat4 Camera::ProjectionMatrixGL() const {
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1);
    Vec4 clip = ProjectionMatrix() * view;
    float w = clip.w;
    // w equals view z here, so it is 0 on the camera's plane. Keeping its sign leaves points just
    // behind the camera mirrored.
    if (std::abs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;  // on the camera's plane: far off to the side
    // The third value is view z, not NDC depth, so ViewportToWorldPoint can take the result back.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    // On the plane `z` in front of the camera, the frustum is 2·z·tan(fov/2) tall.
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * viewport.z;
    float halfWidth = halfHeight * aspect();
    // Maps 0..1 to -1..+1, so (0.5, 0.5) lies on the view axis. With a 60 degree field of view and
    // z 10, y = 1 ends up 5.77 units above it.
    Vec3 local{(viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    // At least one pixel, so a screen of size zero does not divide by zero.
    float w = static_cast<float>(std::max(1, pixelWidth())), h = static_cast<float>(std::max(1, pixelHeight()));
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    Vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vec3 dir = onNear - transform().position();
    float len = glm::length(dir);
    // A near plane at 0 puts both points on the camera and leaves no direction, hence the fallback
    // to forward.
    return {onNear, len > 1e-12f ? dir / len : transform().forward()};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    float w = static_cast<float>(std::max(1, pixelWidth())), h = static_cast<float>(std::max(1, pixelHeight()));
    return ViewportPointToRay({screen.x / w, screen.y / h});
}

void Camera::CollectImageEffects(std::vector<ImageEffect*>& out) const {
    out.clear();
    for (auto& c : gameObject().components())
        if (auto* effect = dynamic_cast<ImageEffect*>(c.get()))
            if (effect->enabled() && effect->alive()) out.push_back(effect);
}

Camera* Camera::main() {
    // The list is in enabling order, so the lowest instance id decides; switching a camera off and
    // on does not change the choice.
    Camera* best = nullptr;
    for (Camera* c : all())
        if (c->gameObject().CompareTag("MainCamera") && (!best || c->instanceId() < best->instanceId())) best = c;
    return best;
}

const std::vector<Camera*>& Camera::all() { return detail::ActiveList<Camera>(); }
void Camera::OnEnable() { detail::AddActive<Camera>(this); }
void Camera::OnDisable() { detail::RemoveActive<Camera>(this); }

// ---- Graphics -----------------------------------------------------------------------------

namespace {
Graphics::BlitFunction& BlitHook() {
    // Built on first use, so it is ready even if another file's static initialiser sets the hook.
    static Graphics::BlitFunction hook;
    return hook;
}
}  // namespace

void Graphics::SetBlitFunction(BlitFunction blit) { BlitHook() = std::move(blit); }

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination, const Material* material) {
    // Calling an empty std::function would throw; without a hook the destination stays untouched.
    if (auto& hook = BlitHook()) hook(source, destination, material);
}

}  // namespace engine
