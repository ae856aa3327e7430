/*
 * Removes the button's object at start outside oppo channels, and otherwise wires its click to a
 * haptic tick followed by the SDK's page.
 */
#include "game/services/MoreGameBtn.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/VibrateClassScript.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace game {

void MoreGameBtn::Start() {
    // IsOppoChannel is also true in editor mode, so the button stays there.
    if (!QZAdsManager::IsOppoChannel()) {
        engine::Destroy(&gameObject());
        return;
    }
    auto* button = GetComponent<engine::Button>();
    if (!button) throw std::runtime_error("MoreGameBtn sits on a button");
    button->AddListener([this] { OpebMoreGame(); });
}

void MoreGameBtn::OpebMoreGame() {
    // Haptics are optional: without an instance the page still opens.
    if (auto* haptics = VibrateClassScript::GetInstancee()) haptics->Haptic(engine::HapticType::Selection);
    SdkPay::ShowMoreGames();
}

}  // namespace game
