/*
 * Plays a publisher SDK from scripted answers and records what the game asked of it. Shown ads
 * queue up in order until FinishNextAd ends them one by one, which lets a test decide when and how
 * a callback runs. InstallFakeServices gives the fakes to Services and returns plain pointers for
 * scripting them.
 */
#include "game/services/FakeServices.h"

namespace game {

std::string FakePublisherSdk::QuerySwitch(const std::string& name) {
    ++switchQueries;
    // An unknown name gets an empty queue here, and its "" reads as no answer yet.
    auto& answers = switchAnswers[name];
    if (answers.empty()) return "";
    std::string a = answers.front();
    answers.pop_front();
    return a;
}

std::string FakePublisherSdk::QueryConfigValue(const std::string& key) {
    auto it = configValues.find(key);
    return it == configValues.end() ? "" : it->second;
}

void FakePublisherSdk::ShowAdAt(const std::string& position, AdCallback callback) {
    shownAds.push_back({position, std::move(callback)});
}

bool FakePublisherSdk::IsAdReadyAt(const std::string& position) {
    auto it = ready.find(position);
    return it == ready.end() ? readyByDefault : it->second;
}

bool FakePublisherSdk::FinishNextAd(AdResult result) {
    while (nextToFinish_ < shownAds.size()) {
        PendingAd& ad = shownAds[nextToFinish_++];
        // Ads shown without a callback, such as banners, are passed over and do not count as
        // finished.
        if (!ad.callback) continue;
        // The copy and the already advanced index let the callback show or finish further ads
        // without disturbing this call.
        AdCallback callback = ad.callback;
        callback(result, AdInfo{ad.position, "fake"});
        return true;
    }
    return false;
}

InstalledFakes InstallFakeServices() {
    auto sdk = std::make_unique<FakePublisherSdk>();
    auto analytics = std::make_unique<FakeAnalytics>();
    // The pointers are taken before the moves below empty both owners.
    InstalledFakes fakes{sdk.get(), analytics.get()};
    Services::InstallSdk(std::move(sdk));
    Services::InstallAnalytics(std::move(analytics));
    return fakes;
}

}  // namespace game
