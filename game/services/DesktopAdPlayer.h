#pragma once
// Plays the desktop SDK's simulated ads: a rewarded video runs a countdown the player can sit
// through (Success) or cancel (Failed); an interstitial shows until closed or its time is up;
// pages (privacy policy, user agreement, more games) stay until closed. Lives on a persistent
// object, so an ad outlasts a scene change like a real one.
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/PublisherSdk.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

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
    void OpenPlacement(const std::string& position, engine::RectTransform* rect);
    void ClosePlacement(const std::string& position);

    static constexpr float kInterstitialSeconds = 2.0f;

protected:
    void Update() override;

private:
    void Finish(AdResult result);
    void BuildOverlay();
    void RefreshOverlay();
    std::deque<Showing> queue_;
    // What the player sees: a full-screen card for videos, interstitials and pages, a strip
    // for the banner, and placeholder frames inside the rectangles of native ads.
    engine::Ref<engine::GameObject> card_, video_, page_, banner_;
    engine::Ref<engine::Text> title_, detail_, pageTitle_, pageText_;
    engine::Ref<engine::Button> closeButton_;
    std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> nativeFrames_;
    int shownSeconds_ = -1;  // what the card's countdown says now
};

}  // namespace game
