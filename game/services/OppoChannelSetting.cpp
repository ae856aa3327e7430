/*
 * Decides once, at start, whether the contact line stays: it needs an oppo channel and a number
 * that is not empty.
 */
#include "game/services/OppoChannelSetting.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/VibrateClassScript.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace game {

void OppoChannelSetting::Start() {
    if (QZAdsManager::IsOppoChannel()) {
        // Editor mode takes the number from the settings and does not ask the SDK.
        std::string qq = QZAdsManager::isEditor ? QZAdsManager::settings.editorContactNumber
                                                : SdkCore::QueryConfigValue("QQ");
        if (!qq.empty()) {
            text->text = "客服QQ:" + qq;
            return;
        }
    }
    // Both failed conditions end here; only a filled-in line returns earlier.
    engine::Destroy(&gameObject());
}

}  // namespace game
