/*
 * Registers canvases with UiSystem while they are enabled, finds root and sorting canvases by
 * walking up the parents, and fits a root canvas to the screen. The scale factor ties this
 * together: CanvasScaler computes it from the screen size, scaleFactor() reads it at the root, and
 * ApplyRootLayout() uses it both as transform scale and as divisor of the rect size, so the two
 * multiply back to screen pixels.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Canvas::~Canvas() { UiSystem::Unregister(this); }
void Canvas::OnEnable() {
    UiSystem::Register(this);
    // A UI needs an event system; the first live canvas brings one if the app has not installed
    // it. Not from inside the fixed steps, where the engine is walking its modules.
    if (!EventSystem::current() && Engine::Exists() && !Engine::Get().clock().inFixedStep)
        EventSystem::Install(Engine::Get());
}
void Canvas::OnDisable() { UiSystem::Unregister(this); }

namespace {
// The search starts at the parent, so a canvas never finds itself and the upward loops below
// always advance.
Canvas* CanvasAbove(const Transform& t) {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (auto* c = p->gameObject().ComponentWithRole(Component::UiRole::Canvas)) return static_cast<Canvas*>(c);
    return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const { return CanvasAbove(transform()) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* up = CanvasAbove(c->transform())) c = up;
    return const_cast<Canvas*>(c);
}

const Canvas& Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Climbs until a canvas overrides sorting or has none above it, so the nearest override wins
    // over those further up.
    while (!c->overrideSorting) {
        Canvas* up = CanvasAbove(c->transform());
        if (!up) break;
        c = up;
    }
    return *c;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    float s = (scaler && scaler->enabled()) ? scaler->currentScaleFactor() : 1.0f;
    // RootRect() divides by this factor, so zero, negative, infinite and NaN results all become 1.
    return (std::isfinite(s) && s > 0) ? s : 1.0f;
}

Rect Canvas::rootRect() const { return RootRect(scaleFactor()); }

Rect Canvas::RootRect(float s) {
    float w = static_cast<float>(Screen::width()) / s, h = static_cast<float>(Screen::height()) / s;
    // A 1080×1920 screen at factor 0.5 gives 2160×3840 units, with x from -1080 to 1080.
    return {-w / 2, -h / 2, w, h};
}

void Canvas::ApplyRootLayout() {
    float s = scaleFactor();
    Transform& t = transform();
    Vec3 centre(static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2, 0);
    if (!t.parent()) {
        if (t.localPosition() != centre) t.SetLocalPosition(centre);
        if (t.localRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
        if (t.localScale() != Vec3(s, s, 1)) t.SetLocalScale(Vec3(s, s, 1));
    } else {
        // A canvas kept under some holder object still covers the screen.
        if (glm::length(t.position() - centre) > 1e-3f) t.SetPosition(centre);
        if (math::Angle(t.rotation(), Quat(1, 0, 0, 0)) > 1e-3f) t.SetRotation(Quat(1, 0, 0, 0));
        Vec3 ps = t.parent()->lossyScale();
        // Dividing by the parent's scale cancels it: factor 2 under a parent scaled by 4 gives a
        // local scale of 0.5. A zero axis skips the division.
        Vec3 want(ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? 1 / ps.z : 1);
        if (glm::length(t.localScale() - want) > 1e-6f) t.SetLocalScale(want);
    }
    if (auto* rt = RectTransform::Of(gameObject())) rt->DriveAsRootCanvas(RootRect(s).size());
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    float rw = referenceResolution.x, rh = referenceResolution.y;
    if (w <= 0 || h <= 0 || rw <= 0 || rh <= 0) return 1;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Width ratio 1 and height ratio 4 at 0.5 have logs 0 and 2, so the factor is 2, not
            // the plain average 2.5.
            return std::exp2(math::LerpUnclamped(std::log2(w / rw), std::log2(h / rh), m));
        }
        // The smaller ratio keeps the canvas at least as large as the reference on both axes;
        // Shrink's larger one keeps it at most that large.
        case ScreenMatchMode::Expand: return std::min(w / rw, h / rh);
        case ScreenMatchMode::Shrink: return std::max(w / rw, h / rh);
    }
    return 1;
}

}  // namespace engine
