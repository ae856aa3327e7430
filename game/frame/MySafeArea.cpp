/*
 * Insets a UI rectangle's lower and upper edges by the strips outside the safe area, converted
 * from pixels to the canvas scaler's reference units.
 */
#include "game/frame/MySafeArea.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void MySafeArea::ApplyVerticalSafeArea() {
    engine::CanvasScaler* scaler = canvasScaler.get();
    if (!scaler) throw std::runtime_error("MySafeArea needs the UI's canvas scaler");
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) throw std::runtime_error("MySafeArea sits on a UI rectangle");
    float H = static_cast<float>(engine::Screen::height());
    engine::ScreenRect S = engine::Screen::safeArea();
    float R = scaler->referenceResolution.y;
    // With H 2400, R 1920 and a safe area from y 60 with height 2220, bottomUnits is 60 / 2400 *
    // 1920 = 48 and topUnits is 120 / 2400 * 1920 = 96.
    bottomUnits = S.y / H * R;
    topUnits = (H - (S.y + S.height)) / H * R;
    rect->SetOffsetMin({rect->offsetMin().x, bottomUnits});
    // Negated, since a negative offset moves the upper edge down.
    rect->SetOffsetMax({rect->offsetMax().x, -topUnits});
}

}  // namespace game
