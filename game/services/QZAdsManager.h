#pragma once
// The game's front to the publisher SDK: it lives on a persistent object created at start-up.
// Every event report also logs a line that starts with "--" and the report's name.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class OriginAdsRect;
class QZPushItem;

class QZAdsManager : public engine::Component {
public:
    COMPONENT_CLONE(QZAdsManager)
    engine::Ref<QZPushItem> qzPushItem;        // the mini-video ad holder of the manager's layout
    engine::Ref<OriginAdsRect> originAdsRect;  // the native ad frame of the manager's layout

    // The live manager; using it before one exists is a failure of the caller.
    static QZAdsManager& Instance();
    static bool HasInstance() { return static_cast<bool>(instance); }
    // True when the player bought the removal of ads (nothing in the game sets it).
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

    // Asks for an interstitial; false when none is asked for (its close action then runs at once).
    static bool showInterstitial(const std::string& place, std::function<void()> onCloseCallback = {});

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
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    static inline engine::Ref<QZAdsManager> instance;
};

}  // namespace game
