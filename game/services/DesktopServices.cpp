// The desktop build's stand-ins for the phone's SDKs. Ads and pages play on screen through
// DesktopAdPlayer; every call also becomes one line in the event file, so a run can be
// audited afterwards.
#include <cstdio>

#include "engine/runtime/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Log.h"
#include "game/services/DesktopAdPlayer.h"
#include "game/services/EventLog.h"
#include "game/services/PublisherSdk.h"
#include "engine/core/ProcessState.h"

namespace game {
namespace {

// Decides what closing an ad early means: DesktopAdPlayer::Close reports Failed for a rewarded ad
// and Success for other kinds. A position missing here plays as an interstitial, so a new rewarded
// position has to be added to the list.
bool IsRewardedPosition(const std::string& p) {
    return p == "level_win_mfzs" || p == "skin_mfzs" || p == "box_mfzs" || p == "add_energy_mfzs" || p == "GiftBox";
}

// Keeps no state of its own. Settings are read from Services at each call, so a later
// ConfigureDesktop takes effect at once, and what is on screen belongs to DesktopAdPlayer.
class DesktopSdk final : public IPublisherSdk {
public:
    std::string QueryChannel() override { return Services::desktopSettings().channel; }
    std::string QueryProjectId() override { return Services::desktopSettings().projectId; }
    // An unknown name gives an empty string, which the caller cannot tell from a switch set to
    // empty.
    std::string QuerySwitch(const std::string& name) override {
        auto& s = Services::desktopSettings().switches;
        auto it = s.find(name);
        return it == s.end() ? "" : it->second;
    }
    std::string QueryConfigValue(const std::string& key) override {
        auto& c = Services::desktopSettings().configValues;
        auto it = c.find(key);
        return it == c.end() ? "" : it->second;
    }
    void ShowPrivacyPolicy() override { ShowPage("privacy_policy"); }
    void ShowUserAgreement() override { ShowPage("user_agreement"); }

    // The callback runs inside this call for a banner or a position that is not ready; for a
    // queued ad it runs later, when the player finishes it.
    void ShowAdAt(const std::string& position, AdCallback callback) override {
        // The banner is a placement, not a queued ad: it has no countdown and stays until
        // CloseAdAt, so success is reported as soon as it opens.
        if (position == "banner") {
            DesktopAdPlayer::Get().OpenPlacement(position, nullptr);
            if (callback) callback(AdResult::Success, AdInfo{position, "desktop"});
            return;
        }
        if (!IsAdReadyAt(position)) {
            if (callback) callback(AdResult::NotReady, AdInfo{position, "desktop"});
            return;
        }
        DesktopAdPlayer::Showing ad;
        ad.position = position;
        ad.kind = IsRewardedPosition(position) ? DesktopAdKind::Rewarded : DesktopAdKind::Interstitial;
        // The 0 for an interstitial is a request for the default: Show replaces it with
        // kInterstitialSeconds. A rewarded ad keeps the configured time as it is.
        ad.remaining = ad.kind == DesktopAdKind::Rewarded ? Services::desktopSettings().rewardedSeconds : 0;
        ad.callback = std::move(callback);
        DesktopAdPlayer::Get().Show(std::move(ad));
    }
    bool IsAdReadyAt(const std::string& position) override { return !position.empty(); }
    void ShowNativeAdIn(engine::RectTransform* rect, const std::string& position) override {
        DesktopAdPlayer::Get().OpenPlacement(position, rect);
    }
    void ShowNativeAdInWhenReady(engine::RectTransform* rect, const std::string& position) override {
        DesktopAdPlayer::Get().OpenPlacement(position, rect);  // a desktop "ad" is always loaded
    }
    void CloseAdAt(const std::string& position) override {
        // Find is used instead of Get so that closing does not build an overlay just to close
        // nothing. ClosePlacement writes the closing event itself; the other branch writes the
        // same line, so the event file records the call either way.
        if (auto* player = DesktopAdPlayer::Find())
            player->ClosePlacement(position);
        else
            EventLog::Append({{"kind", "sdk_ad_closed"}, {"position", position}});
    }

    // The desktop store front has no exit dialog of its own: the game shows its own.
    bool CanShowExitDialog() override { return false; }
    void ShowExitDialog() override { engine::Log::Warning("the desktop SDK has no exit dialog"); }
    void ShowMoreGames() override { ShowPage("more_games"); }

    void ReportEvent(const std::string& name, const std::map<std::string, std::string>& attributes) override {
        nlohmann::json e{{"kind", "sdk_event"}, {"name", name}};
        // The key is left out when there are no attributes, so readers of the event file must not
        // rely on it.
        if (!attributes.empty()) e["attributes"] = attributes;
        EventLog::Append(e);
    }
    void ReportLevelStart(const std::string& level) override {
        EventLog::Append({{"kind", "sdk_level_start"}, {"level", level}});
    }
    void ReportLevelFinish(const std::string& level, const std::string& score) override {
        EventLog::Append({{"kind", "sdk_level_finish"}, {"level", level}, {"score", score}});
    }
    void ReportLevelFail(const std::string& level, const std::string& score) override {
        EventLog::Append({{"kind", "sdk_level_fail"}, {"level", level}, {"score", score}});
    }

    void VibrateOnce() override {
        EventLog::Append({{"kind", "sdk_vibrate"}});
        engine::Log::Info("vibrate");
    }
    void QuitApp() override {
        EventLog::Append({{"kind", "sdk_quit"}});
        engine::Application::Quit();
    }

private:
    static void ShowPage(const std::string& page) {
        // A page has no callback and no countdown; it ends only when the player closes it.
        DesktopAdPlayer::Showing ad;
        ad.position = page;
        ad.kind = DesktopAdKind::Page;
        DesktopAdPlayer::Get().Show(std::move(ad));
    }
};

class DesktopAnalytics final : public IAnalytics {
public:
    void Initialize() override {
        initialized_ = true;
        EventLog::Append({{"kind", "analytics"}, {"event", "initialize"}});
    }
    bool initialized() const override { return initialized_; }
    void ProgressionEvent(ProgressionStatus status, const std::string& levelId) override {
        if (!Ready("progression")) return;
        // Indexed by the enum's value, so the names must stay in the order of ProgressionStatus,
        // counted from 0.
        static const char* names[] = {"Start", "Complete", "Fail"};
        EventLog::Append({{"kind", "analytics"}, {"event", "progression"},
                          {"status", names[static_cast<int>(status)]}, {"id", levelId}});
    }
    void DesignEvent(const std::string& name, float value) override {
        if (!Ready("design")) return;
        EventLog::Append({{"kind", "analytics"}, {"event", "design"}, {"name", name}, {"value", value}});
    }

private:
    // As on the phone, events sent before initialisation are dropped (and said so).
    bool Ready(const char* what) const {
        if (!initialized_) engine::Log::Warning(std::string("analytics not initialised; ") + what + " event dropped");
        return initialized_;
    }
    bool initialized_ = false;
};

// There is no store to rate the game in on the desktop: the manager says what it would do and
// reports success, so the flow can be followed in the log and the event file.
class DesktopReviewManager final : public IReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
        engine::Log::Info("review: flow requested (desktop)");
        EventLog::Append({{"kind", "review"}, {"step", "request"}});
        auto op = std::make_shared<ReviewOperation>();
        // The operation is finished before it is returned. Its token goes through the caller's
        // info to LaunchReviewFlow, where desktop-review appears in the log and the event.
        op->Finish(ReviewErrorCode::NoError, ReviewInfo{"desktop-review"});
        return op;
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override {
        engine::Log::Info("review: flow launched with " + info.token + " (desktop: nothing to rate)");
        EventLog::Append({{"kind", "review"}, {"step", "launch"}, {"token", info.token}});
        auto op = std::make_shared<ReviewOperation>();
        op->Finish(ReviewErrorCode::NoError);
        return op;
    }
};

// An empty member means the desktop default. The SDK and the analytics are then created on first
// use and kept, while the clock and the review factory stay empty and their default is chosen at
// each call.
struct ServiceState {
    std::unique_ptr<IPublisherSdk> sdk;
    std::unique_ptr<IAnalytics> analytics;
    DesktopSdkSettings settings;
    std::function<LocalDateTime()> clock;
    ReviewManagerFactory reviewFactory;
};

// A local static is built at the first call, so other static objects may use the services during
// start-up whatever the order of initialisation.
ServiceState& State() {
    static ServiceState state;
    return state;
}

}  // namespace

// The reference holds until InstallSdk or Reset replaces the object, so callers should ask again
// and not store it.
IPublisherSdk& Services::Sdk() {
    auto& s = State();
    if (!s.sdk) s.sdk = std::make_unique<DesktopSdk>();
    return *s.sdk;
}

IAnalytics& Services::Analytics() {
    auto& s = State();
    // A newly created DesktopAnalytics starts uninitialised, so after a Reset events are dropped
    // until Initialize is called again.
    if (!s.analytics) s.analytics = std::make_unique<DesktopAnalytics>();
    return *s.analytics;
}

// Destroys the previous SDK. Installing null brings the desktop one back at the next Sdk call.
void Services::InstallSdk(std::unique_ptr<IPublisherSdk> sdk) { State().sdk = std::move(sdk); }
void Services::InstallAnalytics(std::unique_ptr<IAnalytics> analytics) { State().analytics = std::move(analytics); }
void Services::ConfigureDesktop(DesktopSdkSettings settings) { State().settings = std::move(settings); }
const DesktopSdkSettings& Services::desktopSettings() { return State().settings; }
LocalDateTime Services::LocalNow() {
    auto& clock = State().clock;
    return clock ? clock() : SystemLocalNow();
}
void Services::InstallClock(std::function<LocalDateTime()> clock) { State().clock = std::move(clock); }

// The default is a new manager for each call. An installed factory's answer is returned unchanged,
// so a null reaches the rating flow, which throws on it.
std::shared_ptr<IReviewManager> Services::CreateReviewManager() {
    auto& factory = State().reviewFactory;
    if (factory) return factory();
    return std::make_shared<DesktopReviewManager>();
}
void Services::InstallReviewManagerFactory(ReviewManagerFactory factory) {
    State().reviewFactory = std::move(factory);
}

// Returns every service to its default state. References obtained earlier from Sdk or Analytics
// dangle afterwards.
void Services::Reset() {
    State().sdk.reset();
    State().analytics.reset();
    State().settings = DesktopSdkSettings{};
    State().clock = nullptr;
    State().reviewFactory = nullptr;
}
// Works by being constructed: it hands the address of Reset to the engine, so no code here has to
// call it.
const engine::ForgetAtReset forgetServices{&Services::Reset};

// Pads to five digits, so level 7 becomes 00007 and the ids sort as text in level order up to
// 99999. A longer number is not cut: 123456 stays 123456, and the buffer has room for any int.
std::string AnalyticsLevelId(int level) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%05d", level);
    return buffer;
}

}  // namespace game
