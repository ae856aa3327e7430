#pragma once
// The UI as a whole: which canvases and controls are live, and the ordered list of graphics that
// the renderer draws and the event system hit-tests.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;

// One graphic as it is to be drawn this frame.
struct UiGraphic {
    const Graphic* graphic = nullptr;  // an Image or a Text (its uiRole tells which)
    const Canvas* canvas = nullptr;    // the canvas whose sortingOrder places it
    int sortingOrder = 0;
    Color color;                       // colour × tint, alpha × the CanvasGroups above
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels (origin bottom-left).
    std::array<Vec3, 4> corners{};
    Rect rect;                         // its own rect, in the units its content is laid out in
    float scale = 1;                   // pixels per unit of `rect` along x (fonts, sliced borders)
    bool raycast = false;              // raycastTarget, and no CanvasGroup lets pointers through
    bool interactable = true;          // no CanvasGroup above forbids interaction
    // Ordering; not for the renderer.
    std::uint32_t unit = 0, sequence = 0;
};

class UiSystem {
public:
    // Every graphic of every active canvas, back to front: canvases by sorting order, then
    // hierarchy order. Also brings every UI Transform in line with its layout. Fills `out`
    // without allocating once it has the capacity. The walk through the hierarchy is kept and
    // redone only when the scene's structure or a canvas's sorting changed (UiSystem.cpp lists
    // what invalidates it); layout, matrices and colours are read afresh every call.
    static void CollectGraphics(std::vector<UiGraphic>& out);
    // The same pass, keeping only the graphics a pointer can hit (`raycast` set), still back to
    // front: what hit tests need, without working out the corners and colours of the rest.
    static void CollectRaycastTargets(std::vector<UiGraphic>& out);
    // How many times the list was built by walking the hierarchy (for tests and benchmarks).
    static std::uint64_t rebuilds();
    // The same, only the graphics under `canvas` (nested canvases included).
    static void CollectGraphics(const Canvas& canvas, std::vector<UiGraphic>& out);
    // Lays out every active canvas now.
    static void UpdateLayout();

    // Whether a screen point falls inside corners as UiGraphic gives them.
    static bool Contains(const std::array<Vec3, 4>& corners, Vec2 point);

    // Live (active and enabled) canvases and controls, in the order they became live.
    static const std::vector<Canvas*>& canvases();
    static const std::vector<Selectable*>& selectables();
    static void Register(Canvas* canvas);
    static void Unregister(Canvas* canvas);
    static void Register(Selectable* selectable);
    static void Unregister(Selectable* selectable);
};

}  // namespace engine
