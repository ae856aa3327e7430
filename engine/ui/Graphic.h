#pragma once
// Something the UI draws: an Image or a Text. The renderer reads graphics through
// UiSystem::CollectGraphics, which gives them in draw order with their final colour and corners.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether pointers can hit it. Hits do not care about alpha: a fully faded element still
    // catches pointers unless a CanvasGroup stops blocking raycasts.
    bool raycastTarget = true;
    // Set by a Button/Toggle/... colour transition; the renderer multiplies it in.
    Color tint = Color::White();

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) this object, or null.
    Canvas* canvas() const;
    // color × tint, with alpha also multiplied by the CanvasGroups above.
    Color finalColor() const;
};

}  // namespace engine
