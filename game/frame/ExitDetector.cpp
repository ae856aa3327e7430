/*
 * On Escape, saves the preferences first, since the exit dialog can end in quitting, then shows
 * the publisher SDK's dialog if it offers one, otherwise the game's own popup together with an
 * interstitial.
 */
#include "game/frame/ExitDetector.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace game {

void ExitDetector::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        engine::PlayerPrefs::Save();
        if (SdkPay::CanShowExitDialog()) {
            SdkPay::ShowExitDialog();
        } else {
            // The popup is optional: without one the interstitial is still requested.
            if (exitPopup) {
                exitPopup->gameObject().SetActive(true);
                exitPopup->Show();
            }
            QZAdsManager::showInterstitial(QZAdsManager::exit_game);
        }
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::M)) QZAdsManager::isInternetReady = !QZAdsManager::isInternetReady;
}

}  // namespace game
