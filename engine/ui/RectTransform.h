#pragma once
// Layout of a UI element inside its parent's rectangle.
//
// The anchors pick a region of the parent's rect (as fractions 0..1): equal anchors pin the
// element to a point, spread anchors stretch it with the parent. sizeDelta is how much bigger
// the element is than the anchor region; anchoredPosition is where its pivot sits relative to the
// pivot-weighted anchor point. offsetMin/offsetMax are the same thing read as the distances of
// the lower-left and upper-right corners from their anchors.
//
// The object's Transform stays the source of its world placement: RectTransform writes the
// pivot's position into Transform::localPosition (z is kept), and local scale and rotation of the
// Transform apply as usual. Moving the Transform directly (a local-move tween, SetParent keeping
// the world position) moves the anchored position by the same amount.
//
// Under an overlay canvas world space is screen pixels, origin bottom-left; GetWorldCorners
// therefore gives the element's corners on screen.
//
// An object without a RectTransform between UI elements passes its parent's rect on unchanged
// (keep its Transform at the origin). UI graphics without a RectTransform are neither drawn nor
// hit: create UI objects with CreateUiObject.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace engine {

// A rectangle in some local space: (x, y) is its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    COMPONENT_CLONE(RectTransform)
    RectTransform() { SetUiRole(UiRole::RectTransform); }
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    Vec3 anchoredPosition3D() const;
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPosition3D(Vec3 v);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Makes the element `size` long along `axis` whatever its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent with no margins.
    void Stretch();

    // The element's rectangle in its own space (around the pivot), from its parent's rect now.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(std::array<Vec3, 4>& corners) const;
    std::array<Vec3, 4> worldCorners() const;
    // The screen-aligned box around the corners (pixels, origin bottom-left).
    ScreenRect screenRect() const;
    // Where a screen point falls in rect() space; false when the element is seen edge-on.
    bool ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // Brings this element's Transform (and its ancestors') in line with the layout now. Layout
    // is also refreshed at the start of every frame and when the renderer collects graphics.
    void ForceUpdateRectTransforms() const;

    static RectTransform* Of(const GameObject& go) {
        return static_cast<RectTransform*>(go.ComponentWithRole(UiRole::RectTransform));
    }

    // Used by the layout pass; not for game code.
    void ApplyLayout(const Rect& parentRect) const;      // parent rect known: pull, then push
    Rect ComputeRect(const Rect& parentRect) const;
    void DriveAsRootCanvas(Vec2 size);                    // a root canvas sets its own fields

protected:
    void Awake() override;

private:
    void Pull(const Rect* parentRect = nullptr) const;
    Vec2 AnchorReference(const Rect& parentRect) const;
    void AfterChange(bool sizeChanged);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_{0, 0};
    // What we last wrote into Transform::localPosition, to notice others moving it.
    mutable Vec3 written_{0, 0, 0};
    mutable Vec3 writtenWorld_{0, 0, 0};
    mutable const Transform* writtenParent_ = nullptr;  // identity only
    mutable bool hasWritten_ = false;
};

// A new GameObject with a RectTransform, under `parent` if given.
GameObject* CreateUiObject(std::string name, Transform* parent = nullptr);

namespace ui_detail {
// The rect a node lays its children out in (its own rect; a root canvas's screen rect; a
// node without RectTransform: its parent's). With `sync` the Transforms on the way are updated.
Rect LayoutRect(const Transform& node, bool sync);
}  // namespace ui_detail

}  // namespace engine
