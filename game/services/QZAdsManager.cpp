/*
 * Stands between the game and the publisher SDK for ads, channel checks and event reports. At
 * start it schedules the banner, works out whether this is the day's first start and polls the SDK
 * for the ad icon switch. Ad requests first pass the no-ads and channel rules, which may answer
 * the caller without any SDK call. Most state is static, shared by the whole game, and
 * ResetStatics returns it to its starting values.
 */
#include "game/services/QZAdsManager.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Routine.h"
#include "game/frame/SROptions.h"
#include "game/services/AppStoreRatingTool.h"
#include "game/services/MediationAdManager.h"
#include "game/services/QZPushItem.h"
#include "game/services/OriginAdsRect.h"
#include "game/services/RemoteConfig.h"
#include "game/services/PublisherSdk.h"
#include "engine/core/ProcessState.h"

namespace game {

namespace {
constexpr const char* kBanner = "banner";
constexpr const char* kLastEnterKey = "lastTimeEnterGameToday";
// Parses to the same day as a default LocalDateTime, so a player with no stored day counts as
// starting for the first time, without a warning.
constexpr const char* kNoDay = "0001-01-01";
constexpr float kBannerDelaySeconds = 2;
constexpr float kSwitchRetrySeconds = 3;

const char* BoolText(bool value) { return value ? "true" : "false"; }
}  // namespace

// Publishes this object for Instance() and keeps it across scene loads. A later manager's Awake
// would take over the pointer.
void QZAdsManager::Awake() {
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void QZAdsManager::Start() {
    engine::Application::SetTargetFrameRate(60);
    ExcuteAfter(kBannerDelaySeconds, [] { showBanner(); });
    OnHome();
    CheckFirstTimeEnterGameToday();
    engine::Input::SetMultiTouchEnabled(false);
    StartCoroutine(GetADIconSwitch());
}

// Compares now with the stored day's midnight plus 86400 seconds. A start at 23:00 on the stored
// day is 82800 seconds in and does not count; one at 00:00:01 the next day is 86401 seconds in and
// does.
void QZAdsManager::CheckFirstTimeEnterGameToday() {
    TimeEnterGameToday = Services::LocalNow();
    std::string stored = engine::PlayerPrefs::GetString(kLastEnterKey, kNoDay);
    std::optional<LocalDateTime> lastDay = ParseDate(stored);
    if (!lastDay) {
        // A value we cannot read must not stop the start: it counts as never having played.
        engine::Log::Warning("the day of the last start, \"" + stored + "\", is not a date (yyyy-MM-dd); "
                             "this start counts as the first of its day");
        lastDay = LocalDateTime{};
    }
    // The first start of a day is one after the midnight that ends the day of the last start.
    constexpr long long kDay = 24LL * 60 * 60;
    IsFirstTimeEnterGameToday = SecondsSinceYearOne(TimeEnterGameToday) > SecondsSinceYearOne(*lastDay) + kDay;
    // Written after the comparison, which needs the old value. Only the date is kept, so later
    // starts on the same day compare against the same midnight.
    engine::PlayerPrefs::SetString(kLastEnterKey, FormatDate(TimeEnterGameToday));
    engine::PlayerPrefs::Save();
}

// Asks for the "vlogo" switch until it gets "0" or "1", then tells the listeners. If no answer
// comes, showADIcon keeps the value it had.
engine::Routine QZAdsManager::GetADIconSwitch() {
    co_await engine::NextFrame();
    // With the reset values 3 and 0 this allows four queries with three waits between them, about
    // nine seconds in all.
    while (CurRequsetTimes <= RequestTimes) {
        ++CurRequsetTimes;
        std::string answer = SdkCore::QuerySwitch("vlogo");
        if (answer == "0") {
            showADIcon = false;
            break;
        }
        if (answer == "1") {
            showADIcon = true;
            break;
        }
        engine::Log::Info("视频图标 获取失败" + std::to_string(CurRequsetTimes));
        // No point waiting after the last query: the icons hear the outcome sooner.
        if (CurRequsetTimes <= RequestTimes) co_await engine::Wait(kSwitchRetrySeconds);
    }
    // Editor mode overrides whatever the SDK answered, so this must follow the loop.
    if (isEditor) showADIcon = false;
    engine::Log::Info(std::string("视频图标开关:") + BoolText(showADIcon));
    // Runs after the loop whether or not an answer came, so listeners should read showADIcon
    // rather than assume success.
    if (!OnGetADIconSwitch.empty()) OnGetADIconSwitch.Invoke();
}

// Throws instead of returning a null reference, so callers need the manager's Awake to have run.
QZAdsManager& QZAdsManager::Instance() {
    if (!instance) throw std::runtime_error("the ads manager does not exist");
    return *instance;
}

bool QZAdsManager::HadNoAds() { return engine::PlayerPrefs::GetInt("HadNoAds", 0) == 1; }

namespace {
// Asks the SDK for the channel on each call and matches whole names, case included.
bool ChannelIs(std::initializer_list<const char*> names) {
    std::string channel = SdkCore::QueryChannel();
    for (const char* n : names)
        if (channel == n) return true;
    return false;
}
}  // namespace

// Editor mode counts as both oppo and vivo, and the SDK is then not asked.
bool QZAdsManager::IsOppoChannel() { return isEditor || ChannelIs({"oppo", "oppoml", "oppo2"}); }
bool QZAdsManager::IsVivoChannel() { return isEditor || ChannelIs({"vivo"}); }
bool QZAdsManager::IsSucaiChannel() { return ChannelIs({"sucai"}); }
bool QZAdsManager::IsCommonChannel() { return ChannelIs({"common"}); }
bool QZAdsManager::Is4399Channel() { return ChannelIs({"ad4399"}); }
bool QZAdsManager::IsHuaweiChannel() { return ChannelIs({"huawei"}); }
bool QZAdsManager::IsMeizuChannel() { return ChannelIs({"meizu"}); }
bool QZAdsManager::IsXiaoMiChannel() { return ChannelIs({"xiaomily", "xiaomi"}); }
bool QZAdsManager::IsZTGChannel() {
    return !ChannelIs({"xiaomily", "xiaomi", "meizu", "oppo", "vivo", "common", "sucai", "huawei", "ad4399"});
}

// The project id is compared only when neither editor mode nor the sucai channel has settled the
// answer.
bool QZAdsManager::IsTest() {
    if (isEditor || IsSucaiChannel()) return true;
    std::string project = SdkCore::QueryProjectId();
    for (const std::string& id : settings.testProjectIds)
        if (project == id) return true;
    return false;
}

// The checks run from strongest to weakest: no-ads mode says yes outright, the editor answers with
// its simulated connection, sucai and common channels say yes because showRewarded grants there
// without a video, and only then is the SDK asked.
bool QZAdsManager::isRewardedAvailable(const std::string& place) {
    if (SROptions::NoAds_) return true;
    if (isEditor) {
        engine::Log::Info("广告是否准备好：" + place + "," + BoolText(isInternetReady));
        return isInternetReady;
    }
    if (IsSucaiChannel() || IsCommonChannel()) return true;
    bool ready = SdkAds::IsAdReadyAt(place);
    engine::Log::Info("广告是否准备好：" + place + "," + BoolText(ready));
    return ready;
}

// Reports the button as shown only when a video is available, so call it when the button appears
// rather than to poll readiness.
bool QZAdsManager::isRewardedAvailableAndSendOnShow(const std::string& place) {
    if (!isRewardedAvailable(place)) return false;
    OnShowRewardedVideoBtn(place);
    return true;
}

// The callback gets true for a watched video or where ads are skipped, and false for one that
// ended otherwise. If no video is ready, it is not called at all.
void QZAdsManager::showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback) {
    if (SROptions::NoAds_ || IsSucaiChannel() || IsCommonChannel()) {
        // Runs before showRewarded returns, whereas the SDK's answer may come later; callers must
        // cope with both.
        if (onCloseCallback) onCloseCallback(true);
        return;
    }
    if (!isRewardedAvailable(place)) {
        engine::Log::Info("准备打开视频 视频没有准备好" + place);
        return;
    }
    engine::Log::Info("准备打开视频" + place);
    SdkAds::ShowAdAt(place, [onCloseCallback = std::move(onCloseCallback)](AdResult result, const AdInfo&) {
        // NotReady and Failed both count as unwatched.
        bool watched = result == AdResult::Success;
        engine::Log::Info(std::string("打开视频") + (watched ? "成功" : "失败"));
        if (onCloseCallback) onCloseCallback(watched);
    });
}

void QZAdsManager::showBanner() {
    // Checked when the banner is due, so a flag set during the start delay still prevents it.
    if (HadNoAds() || SROptions::NoAds_) return;
    SdkAds::ShowAdAt(kBanner);
}

void QZAdsManager::hideBanner() { SdkAds::CloseAdAt(kBanner); }

// Returns true only if the request went to the SDK. The callback means that the game may go on,
// not that an ad was seen: it also runs when ads are skipped and when the SDK reports failure.
bool QZAdsManager::showInterstitial(const std::string& place, std::function<void()> onCloseCallback) {
    engine::Log::Info("准备打开插屏" + place);
    if (SROptions::NoAds_ || IsSucaiChannel() || IsCommonChannel()) {
        if (onCloseCallback) onCloseCallback();
        return false;
    }
    SdkAds::ShowAdAt(place, [onCloseCallback](AdResult, const AdInfo&) {
        if (onCloseCallback) onCloseCallback();
    });
    return true;
}

namespace {
// Both parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once the wait begins.
engine::Routine RunAfter(float time, std::function<void()> action) {
    co_await engine::Wait(time);
    action();
}
}  // namespace

void QZAdsManager::ExcuteAfter(float time, std::function<void()> action) {
    // Calling an empty std::function throws, so an empty action is dropped before a coroutine
    // starts.
    if (!action) return;
    StartCoroutine(RunAfter(time, std::move(action)));
}

void QZAdsManager::showOriginAds() {
    if (HadNoAds()) return;
    originAdsRect->ShowAds();
}

void QZAdsManager::hideOriginAds() { OriginAdsRect::HideAds(); }

void QZAdsManager::showQzPushItem() { qzPushItem->Show(); }
void QZAdsManager::hideQzPushItem() { qzPushItem->Close(); }

void QZAdsManager::OnHome() {
    engine::Log::Info("--OnHome");
    Services::Sdk().ReportEvent("app_home_show");
}

void QZAdsManager::OnLoading() {
    engine::Log::Info("--OnLoading");
    Services::Sdk().ReportEvent("app_loading_show");
}

void QZAdsManager::OnShowRewardedVideoBtn(const std::string& tag) {
    engine::Log::Info("--OnShowRewardedVideoBtn " + tag);
    Services::Sdk().ReportEvent("ad_video_ready", {{"ad_pos", tag}});
}

void QZAdsManager::OnLevelStart(int level) {
    engine::Log::Info("--OnLevelStart " + std::to_string(level));
    // Remembered for OnSelfInGame, which reports the level without being given it.
    levelNum = level;
    Services::Sdk().ReportLevelStart(std::to_string(level));
}

void QZAdsManager::OnLevelWin(int level) {
    engine::Log::Info("--OnLevelWin " + std::to_string(level));
    // The score is the fixed text "0" for wins and losses alike.
    Services::Sdk().ReportLevelFinish(std::to_string(level), "0");
}

void QZAdsManager::OnLevelFail(int level) {
    engine::Log::Info("--OnLevelFail " + std::to_string(level));
    Services::Sdk().ReportLevelFail(std::to_string(level), "0");
}

// Sends the usage gathered since the last report, then clears it. The clearing must come last
// because the report reads the same fields; levelNum is kept.
void QZAdsManager::OnSelfInGame() {
    engine::Log::Info("--OnSelfInGame");
    Services::Sdk().ReportEvent("self_inGame", {{"level", std::to_string(levelNum)},
                                                {"god", std::to_string(use_god)},
                                                {"machine", std::to_string(use_spin)},
                                                {"double", use_multi_reward ? "1" : "0"}});
    use_god = 0;
    use_spin = 0;
    use_multi_reward = false;
}

void QZAdsManager::OnUniversalSkinClick(int id, int unlock_way) {
    engine::Log::Info("--OnUniversalSkinClick");
    Services::Sdk().ReportEvent("universal_skin_click",
                                {{"skins", std::to_string(id)}, {"unlock_way", std::to_string(unlock_way)}});
}

void QZAdsManager::OnBuidHeaven(int id, int num) {
    engine::Log::Info("--OnBuidHeaven");
    // Land and amount share one attribute: id 2 with num 5 is sent as "2_5".
    Services::Sdk().ReportEvent("self_heaven", {{"land", std::to_string(id) + "_" + std::to_string(num)}});
}

void QZAdsManager::OnBuidHell(int id, int num) {
    engine::Log::Info("--OnBuidHell");
    Services::Sdk().ReportEvent("self_hell", {{"land", std::to_string(id) + "_" + std::to_string(num)}});
}

// Clears what would otherwise leak from one app run or test into the next. A new static field of
// the manager needs a line here too.
void QZAdsManager::ResetStatics() {
    levelNum = use_god = use_spin = 0;
    use_multi_reward = false;
    instance.Reset();
    isEditor = false;
    isInternetReady = false;
    settings = AdsSettings{};
    showADIcon = true;
    // Drops the listeners, so those of the next run have to subscribe again.
    OnGetADIconSwitch.Clear();
    RequestTimes = 3;
    // Without this the next run's GetADIconSwitch would start with its queries partly or wholly
    // used up.
    CurRequsetTimes = 0;
    TimeEnterGameToday = LocalDateTime{};
    IsFirstTimeEnterGameToday = false;
    // The rest of the ads layer's single instances start over with the manager.
    MediationAdManager::ResetStatics();
    AppStoreRatingTool::instance.Reset();
    ResetRemoteConfig();
}
// At namespace scope, this passes ResetStatics over during static initialization, with no call
// from game code.
const engine::ForgetAtReset forgetAdsStatics{&QZAdsManager::ResetStatics};

}  // namespace game
