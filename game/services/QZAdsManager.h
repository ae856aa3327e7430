#pragma once
// The game's front to the publisher SDK: it lives on a persistent object created at start-up.
// It names the ad positions, decides per channel whether an ad is really asked for, turns the
// SDK's result codes into a plain success flag for rewarded videos, runs delayed actions that
// outlive a scene change, and reports game events to the SDK's statistics. Every event report
// also logs a line that starts with "--" and the report's name.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/services/ActionList.h"
#include "game/services/LocalClock.h"

namespace game {

class OriginAdsRect;
class QZPushItem;

// What the game is configured with rather than told by the SDK.
struct AdsSettings {
    // The contact line on oppo channels shows this number in the development build, where the
    // SDK has no configuration to give.
    std::string editorContactNumber = "123456789";
    // Projects the publisher uses for testing: on them the game counts as a test build.
    std::vector<std::string> testProjectIds{"destiny-test"};
};

class QZAdsManager : public engine::Component {
public:
    COMPONENT_CLONE(QZAdsManager)
    engine::Ref<QZPushItem> qzPushItem;        // the mini-video ad holder of the manager's layout
    engine::Ref<OriginAdsRect> originAdsRect;  // the native ad frame of the manager's layout

    // The live manager; using it before one exists is a failure of the caller.
    static QZAdsManager& Instance();
    static bool HasInstance() { return static_cast<bool>(instance); }
    // True when the preference "HadNoAds" is 1 (the removal of ads; nothing in the game sets it).
    static bool HadNoAds();

    // Ad positions.
    static constexpr const char* level_win_mfzs = "level_win_mfzs";
    static constexpr const char* skin_mfzs = "skin_mfzs";
    static constexpr const char* box_mfzs = "box_mfzs";
    static constexpr const char* add_energy_mfzs = "add_energy_mfzs";
    static constexpr const char* level_win = "level_win";
    static constexpr const char* game_win = "game_win";
    static constexpr const char* game_in = "game_in";
    static constexpr const char* activity_win = "activity_win";
    static constexpr const char* exit_game = "exit_game";

    // The development build (the app's --dev flag): answers a few questions without the SDK.
    static inline bool isEditor = false;
    // In the development build, the answer to whether a video is ready (the M key flips it).
    static inline bool isInternetReady = false;
    static inline AdsSettings settings;

    // Whether video icons are shown: the SDK's switch "vlogo", asked for at start. The icon
    // objects join OnGetADIconSwitch and hear once the answer is in (or the asking gave up).
    static inline bool showADIcon = true;
    static inline ActionList OnGetADIconSwitch;
    static inline int RequestTimes = 3;     // the asking gives up after RequestTimes + 1 queries
    static inline int CurRequsetTimes = 0;  // queries made

    // The daily check of this start.
    static inline LocalDateTime TimeEnterGameToday;
    static inline bool IsFirstTimeEnterGameToday = false;

    // Channel tests on the SDK's channel id.
    static bool IsOppoChannel();
    static bool IsVivoChannel();
    static bool IsSucaiChannel();
    static bool IsCommonChannel();
    static bool Is4399Channel();
    static bool IsHuaweiChannel();
    static bool IsMeizuChannel();
    static bool IsXiaoMiChannel();
    static bool IsZTGChannel();
    // A test build: the development build, the "sucai" channel or one of the test projects.
    static bool IsTest();

    // Rewarded videos. The callback gets true only for a video the SDK reports as watched; a
    // video that is not ready gives no callback at all.
    static bool isRewardedAvailable(const std::string& place);
    // The same, and reports the offer when a video can be shown (panels ask this before they
    // show a video button).
    static bool isRewardedAvailableAndSendOnShow(const std::string& place);
    static void showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback);

    // Asks for an interstitial; false when none is asked for (its close action then runs at once).
    static bool showInterstitial(const std::string& place, std::function<void()> onCloseCallback = {});

    static void showBanner();
    static void hideBanner();

    // Runs `action` after `time` seconds of game time on the manager's own timer, so an action
    // asked for just before a scene change still runs in the next scene.
    void ExcuteAfter(float time, std::function<void()> action);

    void showOriginAds();
    static void hideOriginAds();
    void showQzPushItem();
    void hideQzPushItem();

    static inline int levelNum = 0;
    static inline int use_god = 0;   // god panel this run: 0 none, 1 declined, 2 accepted
    static inline int use_spin = 0;  // slot machine this run: 0 none, 1 declined, 2 taken
    static inline bool use_multi_reward = false;

    static void OnHome();
    static void OnLoading();
    static void OnShowRewardedVideoBtn(const std::string& tag);
    static void OnLevelStart(int level);
    static void OnLevelWin(int level);
    static void OnLevelFail(int level);
    static void OnSelfInGame();
    static void OnUniversalSkinClick(int id, int unlock_way);
    static void OnBuidHeaven(int id, int num);
    static void OnBuidHell(int id, int num);

    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;

private:
    static void CheckFirstTimeEnterGameToday();
    engine::Routine GetADIconSwitch();
    static inline engine::Ref<QZAdsManager> instance;
};

// The ads manager's persistent object with its layout: a canvas over the panels holding the
// native ad frame and the mini-video ad holder, in which the SDK draws.
QZAdsManager* CreateAdsManager();

}  // namespace game
