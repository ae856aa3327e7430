/*
 * Puts a fixed caption on its own object at Start on the 4399 channel, trying the UI text before
 * the 3D text; without either it changes nothing.
 */
#include "game/services/Channel4399Setting.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/QZAdsManager.h"

namespace game {

void Channel4399Setting::Start() {
    if (!QZAdsManager::Is4399Channel()) return;
    static constexpr const char* kCaption = "放弃";
    if (auto* ui = GetComponent<engine::Text>()) {
        ui->text = kCaption;
    } else if (auto* mesh = GetComponent<engine::TextMesh>()) {
        mesh->text = kCaption;
    }
}

}  // namespace game
