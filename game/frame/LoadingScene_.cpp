/*
 * Requests the "Development" scene as soon as it starts, then calls QZAdsManager::OnLoading, as
 * GameManager::Start also does.
 */
#include "game/frame/LoadingScene_.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/QZAdsManager.h"

namespace game {

void LoadingScene_::Start() {
    engine::Engine::Get().LoadScene("Development");
    QZAdsManager::OnLoading();
}

}  // namespace game
