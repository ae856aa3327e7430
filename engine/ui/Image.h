#pragma once
// A sprite (or a plain colour when there is none) filling its RectTransform.
#include <algorithm>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    COMPONENT_CLONE(Image)
    Image() { SetUiRole(UiRole::Image); }
    enum class Type { Simple, Sliced, Tiled, Filled };
    // fillOrigin by method — Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;  // read it through fillFraction(): tweens may overshoot
    bool fillClockwise = true;
    bool fillCenter = true;  // Sliced: draw the middle part
    bool preserveAspect = false;

    float fillFraction() const { return std::clamp(fillAmount, 0.0f, 1.0f); }
    void SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }
    // Sizes the RectTransform to the sprite's pixel size.
    void SetNativeSize();
};

}  // namespace engine
