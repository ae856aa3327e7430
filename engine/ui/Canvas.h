#pragma once
// The root of a UI: everything under a Canvas is laid out in its rect and drawn over the scene.
//
// A root canvas covers the screen. Its CanvasScaler turns reference units (the 1080×1920
// portrait layout the prefabs are built in) into pixels: the canvas is screen-size ÷ scaleFactor
// units large, and its Transform is placed and scaled so that world space under it is screen
// pixels, origin bottom-left.
//
// Draw and hit order: canvases by sortingOrder (lowest first, ties in creation order), then
// hierarchy order inside a canvas (later siblings on top). A nested canvas sorts with its parent
// canvas unless it sets overrideSorting, in which case it sorts by its own sortingOrder among all
// canvases. Disabling a Canvas component hides what is under it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay };

class Canvas : public Component {
public:
    COMPONENT_CLONE(Canvas)
    Canvas() { SetUiRole(UiRole::Canvas); }
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sortingOrder places this one (itself when root or overriding).
    const Canvas& sortingCanvas() const;
    int renderOrder() const { return sortingCanvas().sortingOrder; }
    // Pixels per reference unit, from the root canvas's CanvasScaler (1 without one).
    float scaleFactor() const;
    // The root canvas's rect in its own units, centred on the screen's middle.
    Rect rootRect() const;
    // Used by the layout pass: places a root canvas's Transform over the screen.
    void ApplyRootLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Rect RootRect(float scaleFactor);
};

class CanvasScaler : public Component {
public:
    COMPONENT_CLONE(CanvasScaler)
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height; in between blends the two on a log scale, so that
    // halving one and doubling the other cancel out at 0.5.
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize

    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
    float currentScaleFactor() const { return ComputeScaleFactor(Screen::width(), Screen::height()); }
};

}  // namespace engine
