#pragma once
// Plays the desktop SDK's simulated ads: a rewarded video runs a countdown the player can sit
// through (Success) or cancel (Failed); an interstitial shows until closed or its time is up;
// pages (privacy policy, user agreement, more games) stay until closed. Lives on a persistent
// object, so an ad outlasts a scene change like a real one.
#include <deque>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "game/services/PublisherSdk.h"

namespace game {

enum class DesktopAdKind { Rewarded, Interstitial, Page };

class DesktopAdPlayer : public engine::Component {
public:
    COMPONENT_CLONE(DesktopAdPlayer)

    struct Showing {
        std::string position;
        DesktopAdKind kind = DesktopAdKind::Interstitial;
        float remaining = 0;  // seconds of unscaled time; pages never run out
        AdCallback callback;
    };

    // The one player, created (persistent) on first use.
    static DesktopAdPlayer& Get();
    static DesktopAdPlayer* Find();

    void Show(Showing ad);
    // The player closes what is on screen: a rewarded video that has not finished fails.
    void Close();
    bool showing() const { return !queue_.empty(); }
    const Showing* current() const { return queue_.empty() ? nullptr : &queue_.front(); }

    // Banner and native-ad frames are drawn by the overlay while their position is open.
    std::set<std::string> openPlacements;

    static constexpr float kInterstitialSeconds = 2.0f;

protected:
    void Update() override;

private:
    void Finish(AdResult result);
    std::deque<Showing> queue_;
};

}  // namespace game
