/*
 * Answers the game's SDK and review calls from values a test has set, and records each call for
 * later checks. Ads and unfinished review operations are held until the test releases them through
 * FinishNextAd or FinishPending, so the test decides when a callback runs.
 */
#include "support/FakeServices.h"

namespace game {

std::string FakePublisherSdk::QuerySwitch(const std::string& name) {
    ++switchQueries;
    // Indexing adds an empty queue for an unknown name, which then gives "" like a used-up one.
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
        // The cursor moves on before the callback runs, so an ad is answered once even if the
        // callback calls back in here.
        PendingAd& ad = shownAds[nextToFinish_++];
        if (!ad.callback) continue;
        // Copied because the callback may show another ad, and growing shownAds would leave `ad`
        // dangling.
        AdCallback callback = ad.callback;
        callback(result, AdInfo{ad.position, "fake"});
        return true;
    }
    return false;
}

std::shared_ptr<ReviewOperation> FakeReviewManager::RequestReviewFlow() {
    steps.push_back("request");
    return Answer(requestError, ReviewInfo{"fake-review"});
}

std::shared_ptr<ReviewOperation> FakeReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    steps.push_back("launch " + info.token);
    return Answer(launchError, {});
}

std::shared_ptr<ReviewOperation> FakeReviewManager::Answer(ReviewErrorCode error, ReviewInfo info) {
    auto op = std::make_shared<ReviewOperation>();
    if (finishAtOnce)
        op->Finish(error, std::move(info));
    else
        pending_.push_back({op, error, std::move(info)});
    return op;
}

bool FakeReviewManager::FinishPending() {
    if (pending_.empty()) return false;
    // Taken out first, so an operation queued while these finish waits for the next call instead
    // of upsetting the loop.
    std::vector<Pending> waiting = std::move(pending_);
    pending_.clear();
    for (Pending& p : waiting) p.op->Finish(p.error, std::move(p.info));
    return true;
}

void InstallFakeReview(const std::shared_ptr<FakeReviewManager>& manager) {
    Services::InstallReviewManagerFactory([manager] { return manager; });
}

InstalledFakes InstallFakeServices() {
    auto sdk = std::make_unique<FakePublisherSdk>();
    auto analytics = std::make_unique<FakeAnalytics>();
    // The raw pointers must be read before the moves below empty the unique_ptrs.
    InstalledFakes fakes{sdk.get(), analytics.get()};
    Services::InstallSdk(std::move(sdk));
    Services::InstallAnalytics(std::move(analytics));
    return fakes;
}

}  // namespace game
