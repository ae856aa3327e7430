#include "game/services/QZAdsManager.h"

#include "engine/core/Log.h"
#include "game/services/PublisherSdk.h"

namespace game {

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
    levelNum = level;
    Services::Sdk().ReportLevelStart(std::to_string(level));
}

void QZAdsManager::OnLevelWin(int level) {
    engine::Log::Info("--OnLevelWin " + std::to_string(level));
    Services::Sdk().ReportLevelFinish(std::to_string(level), "0");
}

void QZAdsManager::OnLevelFail(int level) {
    engine::Log::Info("--OnLevelFail " + std::to_string(level));
    Services::Sdk().ReportLevelFail(std::to_string(level), "0");
}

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
    Services::Sdk().ReportEvent("self_heaven", {{"land", std::to_string(id) + "_" + std::to_string(num)}});
}

void QZAdsManager::OnBuidHell(int id, int num) {
    engine::Log::Info("--OnBuidHell");
    Services::Sdk().ReportEvent("self_hell", {{"land", std::to_string(id) + "_" + std::to_string(num)}});
}

void QZAdsManager::ResetStatics() {
    levelNum = use_god = use_spin = 0;
    use_multi_reward = false;
}

}  // namespace game
