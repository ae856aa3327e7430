#pragma once
// The game's front to the publisher SDK. This holds its event reports; each also logs a line
// that starts with "--" and the report's name.
#include <string>

namespace game {

class QZAdsManager {
public:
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
};

}  // namespace game
