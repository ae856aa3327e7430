/*
 * Joins the icon switch's listeners on waking and leaves them on destruction, because the listener
 * holds a bare pointer to this icon and must not outlive it.
 */
#include "game/services/RefreshADIcon.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/QZAdsManager.h"

namespace game {

void RefreshADIcon::Awake() { subscription_ = QZAdsManager::OnGetADIconSwitch.Add([this] { Refresh(); }); }

void RefreshADIcon::OnDestroy() {
    QZAdsManager::OnGetADIconSwitch.Remove(subscription_);
    subscription_ = 0;
}

void RefreshADIcon::Refresh() { gameObject().SetActive(QZAdsManager::showADIcon); }

}  // namespace game
