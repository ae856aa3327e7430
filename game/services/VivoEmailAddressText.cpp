/*
 * On start, writes the configured address into the label on a vivo channel and returns early; a
 * different channel or an empty address falls through to destroying the whole object.
 */
#include "game/services/VivoEmailAddressText.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/VibrateClassScript.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace game {

void VivoEmailAddressText::Start() {
    if (QZAdsManager::IsVivoChannel()) {
        std::string email = SdkCore::QueryConfigValue("Email");
        engine::Log::Info("邮箱：" + email);
        if (!email.empty()) {
            text->text = "反馈邮箱:\n" + email;
            return;
        }
    }
    engine::Destroy(&gameObject());
}

}  // namespace game
