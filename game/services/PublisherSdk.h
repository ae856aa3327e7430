#pragma once
// The publisher's SDK as the game reaches it: one interface behind the five single instances
// the game calls (SdkCore, SdkAds, SdkPay, SdkStats, SdkTools). The desktop build has a local
// implementation; tests install a scripted fake.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/services/InAppReview.h"
#include "game/services/LocalClock.h"

namespace engine { class RectTransform; }

namespace game {

// Result codes of a shown ad; only Success counts as a watched video.
enum class AdResult { NotReady = -1, Success = 0, Failed = 1 };

// Whatever the SDK says about the ad it showed; the game ignores it.
struct AdInfo {
    std::string position;
    std::string network;
};

using AdCallback = std::function<void(AdResult, const AdInfo&)>;

class IPublisherSdk {
public:
    virtual ~IPublisherSdk() = default;

    // Core.
    virtual std::string QueryChannel() = 0;
    virtual std::string QueryProjectId() = 0;
    // "0" off, "1" on; any other text means no answer yet.
    virtual std::string QuerySwitch(const std::string& name) = 0;
    virtual std::string QueryConfigValue(const std::string& key) = 0;
    virtual void ShowPrivacyPolicy() = 0;
    virtual void ShowUserAgreement() = 0;

    // Ads. The callback runs once, on the main thread, when the ad is over.
    virtual void ShowAdAt(const std::string& position, AdCallback callback = {}) = 0;
    virtual bool IsAdReadyAt(const std::string& position) = 0;
    virtual void ShowNativeAdIn(engine::RectTransform* rect, const std::string& position) = 0;
    virtual void ShowNativeAdInWhenReady(engine::RectTransform* rect, const std::string& position) = 0;
    virtual void CloseAdAt(const std::string& position) = 0;

    // Pay (the store front's own dialogs).
    virtual bool CanShowExitDialog() = 0;
    virtual void ShowExitDialog() = 0;
    virtual void ShowMoreGames() = 0;

    // Statistics: fire and forget.
    virtual void ReportEvent(const std::string& name, const std::map<std::string, std::string>& attributes = {}) = 0;
    virtual void ReportLevelStart(const std::string& level) = 0;
    virtual void ReportLevelFinish(const std::string& level, const std::string& score) = 0;
    virtual void ReportLevelFail(const std::string& level, const std::string& score) = 0;

    // Tools.
    virtual void VibrateOnce() = 0;
    virtual void QuitApp() = 0;
};

enum class ProgressionStatus { Start, Complete, Fail };

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Initialize() = 0;
    virtual bool initialized() const = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& levelId) = 0;
    virtual void DesignEvent(const std::string& name, float value) = 0;
};

// What the desktop SDK answers with; the app fills it from its flags.
struct DesktopSdkSettings {
    std::string channel = "desktop";  // none of the channels the game knows
    std::string projectId = "destiny-desktop";
    std::map<std::string, std::string> switches{{"vlogo", "1"}};
    std::map<std::string, std::string> configValues{{"QQ", "123456789"}, {"Email", "support@destiny-run.example"}};
    float rewardedSeconds = 3.0f;  // how long a simulated video plays
};

// The services the game talks to. Until something is installed, the desktop implementations
// are used, writing their events into the data folder.
class Services {
public:
    static IPublisherSdk& Sdk();
    static IAnalytics& Analytics();
    static void InstallSdk(std::unique_ptr<IPublisherSdk> sdk);
    static void InstallAnalytics(std::unique_ptr<IAnalytics> analytics);
    static void ConfigureDesktop(DesktopSdkSettings settings);
    static const DesktopSdkSettings& desktopSettings();
    // The device's local date and time (the system clock unless one is installed).
    static LocalDateTime LocalNow();
    static void InstallClock(std::function<LocalDateTime()> clock);
    // A new manager of the store's in-app review (the desktop one unless a factory is installed).
    static std::shared_ptr<IReviewManager> CreateReviewManager();
    static void InstallReviewManagerFactory(ReviewManagerFactory factory);
    // Back to the desktop implementations (a new app run, or a test starting over).
    static void Reset();
};

// The five single instances of the SDK as the game spells them; each forwards to Services::Sdk().
struct SdkCore {
    static std::string QueryChannel() { return Services::Sdk().QueryChannel(); }
    static std::string QueryProjectId() { return Services::Sdk().QueryProjectId(); }
    static std::string QuerySwitch(const std::string& name) { return Services::Sdk().QuerySwitch(name); }
    static std::string QueryConfigValue(const std::string& key) { return Services::Sdk().QueryConfigValue(key); }
    static void ShowPrivacyPolicy() { Services::Sdk().ShowPrivacyPolicy(); }
    static void ShowUserAgreement() { Services::Sdk().ShowUserAgreement(); }
};
struct SdkAds {
    static void ShowAdAt(const std::string& position, AdCallback callback = {}) {
        Services::Sdk().ShowAdAt(position, std::move(callback));
    }
    static bool IsAdReadyAt(const std::string& position) { return Services::Sdk().IsAdReadyAt(position); }
    static void ShowNativeAdIn(engine::RectTransform* rect, const std::string& position) {
        Services::Sdk().ShowNativeAdIn(rect, position);
    }
    static void ShowNativeAdInWhenReady(engine::RectTransform* rect, const std::string& position) {
        Services::Sdk().ShowNativeAdInWhenReady(rect, position);
    }
    static void CloseAdAt(const std::string& position) { Services::Sdk().CloseAdAt(position); }
};
struct SdkPay {
    static bool CanShowExitDialog() { return Services::Sdk().CanShowExitDialog(); }
    static void ShowExitDialog() { Services::Sdk().ShowExitDialog(); }
    static void ShowMoreGames() { Services::Sdk().ShowMoreGames(); }
};
struct SdkStats {
    static void ReportEvent(const std::string& name, const std::map<std::string, std::string>& attributes = {}) {
        Services::Sdk().ReportEvent(name, attributes);
    }
    static void ReportLevelStart(const std::string& level) { Services::Sdk().ReportLevelStart(level); }
    static void ReportLevelFinish(const std::string& level, const std::string& score) {
        Services::Sdk().ReportLevelFinish(level, score);
    }
    static void ReportLevelFail(const std::string& level, const std::string& score) {
        Services::Sdk().ReportLevelFail(level, score);
    }
};
struct SdkTools {
    static void VibrateOnce() { Services::Sdk().VibrateOnce(); }
    static void QuitApp() { Services::Sdk().QuitApp(); }
};

// "00000": the level number as the analytics SDK's progression id.
std::string AnalyticsLevelId(int level);

}  // namespace game
