/*
 * Places UI elements by walking from the topmost ancestor down, turning a parent's rect plus the
 * element's anchors, pivot and size into the element's own rect and a local position. Layout does
 * the walk and, with sync, writes the Transforms through ApplyLayout. Pull goes the other way: it
 * compares the Transform with the last written position and folds outside moves into
 * anchoredPosition_, so it must run before that value is read or replaced. The setters change
 * fields and then call AfterChange, which lays out this element and, if its size may differ,
 * everything below it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {

namespace ui_detail {
namespace {
// The rect is in the node's own space. underCanvas tells the nodes below that a canvas was already
// met higher up.
struct NodeLayout {
    Rect rect;
    bool underCanvas = false;
};

// Recurses to the root before doing any work, because a rect depends on the ones above it. The
// same order makes sync write parents before children, which the world position stored by
// ApplyLayout relies on.
NodeLayout Layout(const Transform& node, bool sync) {
    const Transform* parent = node.parent();
    NodeLayout above = parent ? Layout(*parent, sync) : NodeLayout{};
    const GameObject& go = node.gameObject();
    auto* canvas = static_cast<Canvas*>(go.ComponentWithRole(Component::UiRole::Canvas));
    // Only the topmost canvas supplies its own rect. A canvas nested below another falls through
    // and is laid out like any other element.
    if (canvas && !above.underCanvas) {
        if (sync) canvas->ApplyRootLayout();
        return {canvas->rootRect(), true};
    }
    bool under = above.underCanvas || canvas != nullptr;
    if (auto* rt = RectTransform::Of(go)) {
        if (sync) rt->ApplyLayout(above.rect);
        return {rt->ComputeRect(above.rect), under};
    }
    return {above.rect, under};
}
}  // namespace

Rect LayoutRect(const Transform& node, bool sync) { return Layout(node, sync).rect; }
}  // namespace ui_detail

GameObject* CreateUiObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<RectTransform>();
    return go;
}

void RectTransform::Awake() { ForceUpdateRectTransforms(); }

// The point anchoredPosition_ is measured from. For a parent rect at (-100, -50) sized 200x100,
// anchors (0, 0) and (1, 1) and pivot (0, 0.5), the anchor corners are (-100, -50) and (100, 50),
// and the result is (-100, 0).
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    Vec2 aMin = parent.min() + parent.size() * anchorMin_;
    Vec2 aMax = parent.min() + parent.size() * anchorMax_;
    return aMin + (aMax - aMin) * pivot_;
}

// Does nothing before the first ApplyLayout, since there is no written position to compare with.
// It is const because it only refreshes the mutable cache, which lets the plain getters call it.
void RectTransform::Pull(const Rect* parentRect) const {
    if (!hasWritten_) return;
    const Transform& t = transform();
    Vec3 now = t.localPosition();
    const Transform* parent = t.parent();
    if (parent != writtenParent_) {
        // A new parent. If the world placement was kept (the Transform's default), the element
        // stays where it is on screen, so its anchored position is read afresh against the new
        // parent's rect; if the local values were kept (Instantiate under a parent), so is the
        // anchored position.
        bool localKept = now == written_;
        // The world position has been through matrix arithmetic, so it is compared with a
        // tolerance. When both tests hold, the fresh read below wins and the element stays put
        // even if the new parent's rect is different.
        bool worldKept = glm::length(t.position() - writtenWorld_) < 1e-3f;
        if (!localKept || worldKept) {
            Rect pr = parentRect ? *parentRect : (parent ? ui_detail::LayoutRect(*parent, false) : Rect{});
            anchoredPosition_ = Vec2(now) - AnchorReference(pr);
        }
        writtenParent_ = parent;
        written_ = now;
        return;
    }
    // An exact comparison works here because written_ holds the very value that was given to the
    // Transform.
    if (now == written_) return;
    // If 10 was written and a tween has moved x to 15, the anchored x grows by 5. Storing the new
    // position afterwards keeps a second Pull from adding the 5 again.
    anchoredPosition_ += Vec2(now.x - written_.x, now.y - written_.y);
    written_ = now;
}

// Position plays no part, as the pivot is the origin of the rect. A parent 200 wide with anchors 0
// to 1 and sizeDelta -20 gives a width of 180, and with pivot 0.5 x is -90.
Rect RectTransform::ComputeRect(const Rect& parent) const {
    Vec2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayout(const Rect& parent) const {
    // Must come before the position is computed, or a move made directly on the Transform would be
    // overwritten.
    Pull(&parent);
    Vec2 at = AnchorReference(parent) + anchoredPosition_;
    Transform& t = transform();
    Vec3 local(at, t.localPosition().z);
    if (local != t.localPosition()) t.SetLocalPosition(local);
    written_ = local;
    writtenWorld_ = t.position();
    writtenParent_ = t.parent();
    hasWritten_ = true;
}

void RectTransform::DriveAsRootCanvas(Vec2 size) {
    anchorMin_ = anchorMax_ = Vec2(0);
    pivot_ = Vec2(0.5f);
    sizeDelta_ = size;
    // Without this, Pull would take the canvas's own placement for an outside move and add it to
    // the anchored position.
    hasWritten_ = false;  // the canvas places its own Transform
}

void RectTransform::ForceUpdateRectTransforms() const {
    if (gameObject().alive()) ui_detail::LayoutRect(transform(), true);
}

// A move alone stops after this element, because the children's local positions depend on the
// rect's size and pivot but not on where it sits.
void RectTransform::AfterChange(bool sizeChanged) {
    if (!gameObject().alive()) return;
    Rect mine = ui_detail::LayoutRect(transform(), true);
    if (!sizeChanged) return;
    // Children depend on this rect; push them now so world positions read right at once.
    struct Walk {
        // Writes each child before its own children. A child without a RectTransform hands the
        // rect on as it is.
        static void Down(const Transform& t, const Rect& rect) {
            for (Transform* child : t.children()) {
                Rect r = rect;
                if (auto* rt = RectTransform::Of(child->gameObject())) {
                    rt->ApplyLayout(rect);
                    r = rt->ComputeRect(rect);
                }
                Down(*child, r);
            }
        }
    };
    Walk::Down(transform(), mine);
}

Vec2 RectTransform::anchoredPosition() const {
    Pull();
    return anchoredPosition_;
}
Vec3 RectTransform::anchoredPosition3D() const {
    Pull();
    return {anchoredPosition_, transform().localPosition().z};
}
Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_); }

void RectTransform::SetAnchorMin(Vec2 v) {
    anchorMin_ = v;
    AfterChange(true);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    anchorMax_ = v;
    AfterChange(true);
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    AfterChange(true);
}
void RectTransform::SetPivot(Vec2 v) {
    pivot_ = v;
    AfterChange(true);
}
void RectTransform::SetSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    AfterChange(true);
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Settles any outside move first. Otherwise the layout below would still find it and add it to
    // v: a pending move of 5 would turn a request for 20 into 25.
    Pull();
    anchoredPosition_ = v;
    AfterChange(false);
}
void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    Pull();
    anchoredPosition_ = Vec2(v);
    Vec3 local = transform().localPosition();
    if (local.z != v.z) {
        local.z = v.z;
        transform().SetLocalPosition(local);
        // Keeps the remembered position equal to the Transform, so this z change is not seen as
        // someone else's move.
        if (hasWritten_) written_.z = v.z;
    }
    AfterChange(false);
}
void RectTransform::SetOffsetMin(Vec2 v) {
    // Read before the fields change, because the opposite corner is what stays fixed. With offsets
    // 0 and 100, pivot 0.5 and v = 20, sizeDelta becomes 80 and the anchored position 60, which
    // leaves the upper offset at 100.
    Vec2 max = offsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + sizeDelta_ * pivot_;
    AfterChange(true);
}
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + sizeDelta_ * pivot_;
    AfterChange(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Transform* parent = transform().parent();
    Rect parentRect = parent ? ui_detail::LayoutRect(*parent, false) : Rect{};
    int i = axis == Axis::Horizontal ? 0 : 1;
    float anchorSpan = parentRect.size()[i] * (anchorMax_[i] - anchorMin_[i]);
    // ComputeRect adds the anchor span back. In a parent 400 wide with anchors 0 to 0.5, a size of
    // 150 needs a sizeDelta of 150 - 200 = -50.
    sizeDelta_[i] = size - anchorSpan;
    AfterChange(true);
}

void RectTransform::Stretch() {
    anchorMin_ = Vec2(0);
    anchorMax_ = Vec2(1);
    sizeDelta_ = Vec2(0);
    Pull();
    anchoredPosition_ = Vec2(0);
    AfterChange(true);
}

Rect RectTransform::rect() const { return ui_detail::LayoutRect(transform(), false); }

void RectTransform::GetWorldCorners(std::array<Vec3, 4>& corners) const {
    // Syncs first so that the matrix read next reflects the current layout, ancestors included.
    Rect r = ui_detail::LayoutRect(transform(), true);
    const Mat4& m = transform().localToWorldMatrix();
    corners[0] = Vec3(m * Vec4(r.x, r.y, 0, 1));
    corners[1] = Vec3(m * Vec4(r.x, r.y + r.height, 0, 1));
    corners[2] = Vec3(m * Vec4(r.x + r.width, r.y + r.height, 0, 1));
    corners[3] = Vec3(m * Vec4(r.x + r.width, r.y, 0, 1));
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    std::array<Vec3, 4> c;
    GetWorldCorners(c);
    return c;
}

ScreenRect RectTransform::screenRect() const {
    std::array<Vec3, 4> c;
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Any corner can be the outermost one once the element is rotated or mirrored, so all four are
    // compared.
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const {
    ui_detail::LayoutRect(transform(), true);
    // The overlay looks straight down z: follow that ray onto the element's plane.
    Mat4 inv = glm::inverse(transform().localToWorldMatrix());
    // Origin and direction of the ray in local space, where the element's plane is z = 0. The
    // division below finds where the ray crosses it, and a direction with almost no z has no
    // usable crossing.
    Vec3 o = Vec3(inv * Vec4(screenPoint, 0, 1));
    Vec3 d = Vec3(inv * Vec4(0, 0, 1, 0));
    if (std::abs(d.z) < 1e-6f) return false;
    float t = -o.z / d.z;
    local = Vec2(o + d * t);
    return true;
}

// Tests in local space, so a rotated element is hit by its true outline and not by its
// screen-aligned box.
bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    return ScreenPointToLocal(screenPoint, local) && rect().Contains(local);
}

}  // namespace engine
