#pragma once
// Scripted stand-ins for the SDKs, for tests: they answer what the test says and record what
// the game asked.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/services/PublisherSdk.h"

namespace game {

class FakePublisherSdk final : public IPublisherSdk {
public:
    std::string channel = "test";
    std::string projectId = "test-project";
    // Answers of QuerySwitch per name, consumed in order; once used up, "" (no answer).
    std::map<std::string, std::deque<std::string>> switchAnswers;
    std::map<std::string, std::string> configValues;
    std::map<std::string, bool> ready;  // readiness per position; absent means `readyByDefault`
    bool readyByDefault = true;
    bool hasExitDialog = false;

    struct PendingAd {
        std::string position;
        AdCallback callback;
    };
    std::vector<PendingAd> shownAds;  // every ShowAdAt, in order
    std::vector<std::string> closedAds, nativeAds, pages;
    std::vector<engine::RectTransform*> nativeRects;  // where each native ad was to be drawn
    struct Event {
        std::string name;
        std::map<std::string, std::string> attributes;
    };
    std::vector<Event> events;
    std::vector<std::string> levelStarts, levelFinishes, levelFails;
    int switchQueries = 0, vibrations = 0, exitDialogs = 0, moreGames = 0, quits = 0;

    // Delivers the result of the oldest ad still waiting; false when none waits.
    bool FinishNextAd(AdResult result);
    // Forgets every ad shown so far, answered or not.
    void ForgetAds() {
        shownAds.clear();
        nextToFinish_ = 0;
    }

    std::string QueryChannel() override { return channel; }
    std::string QueryProjectId() override { return projectId; }
    std::string QuerySwitch(const std::string& name) override;
    std::string QueryConfigValue(const std::string& key) override;
    void ShowPrivacyPolicy() override { pages.push_back("privacy_policy"); }
    void ShowUserAgreement() override { pages.push_back("user_agreement"); }
    void ShowAdAt(const std::string& position, AdCallback callback) override;
    bool IsAdReadyAt(const std::string& position) override;
    void ShowNativeAdIn(engine::RectTransform* rect, const std::string& position) override {
        nativeAds.push_back(position);
        nativeRects.push_back(rect);
    }
    void ShowNativeAdInWhenReady(engine::RectTransform* rect, const std::string& position) override {
        nativeAds.push_back(position);
        nativeRects.push_back(rect);
    }
    void CloseAdAt(const std::string& position) override { closedAds.push_back(position); }
    bool CanShowExitDialog() override { return hasExitDialog; }
    void ShowExitDialog() override { ++exitDialogs; }
    void ShowMoreGames() override { ++moreGames; }
    void ReportEvent(const std::string& name, const std::map<std::string, std::string>& attributes) override {
        events.push_back({name, attributes});
    }
    void ReportLevelStart(const std::string& level) override { levelStarts.push_back(level); }
    void ReportLevelFinish(const std::string& level, const std::string& score) override {
        levelFinishes.push_back(level + "|" + score);
    }
    void ReportLevelFail(const std::string& level, const std::string& score) override {
        levelFails.push_back(level + "|" + score);
    }
    void VibrateOnce() override { ++vibrations; }
    void QuitApp() override { ++quits; }

private:
    size_t nextToFinish_ = 0;
};

class FakeAnalytics final : public IAnalytics {
public:
    bool isInitialized = false;
    struct Progression {
        ProgressionStatus status;
        std::string id;
    };
    std::vector<Progression> progressions;
    std::vector<std::pair<std::string, float>> designEvents;
    void Initialize() override { isInitialized = true; }
    bool initialized() const override { return isInitialized; }
    void ProgressionEvent(ProgressionStatus status, const std::string& id) override { progressions.push_back({status, id}); }
    void DesignEvent(const std::string& name, float value) override { designEvents.emplace_back(name, value); }
};

// An in-app review that answers as the test says. With `finishAtOnce` false the operations
// wait until FinishPending, so a test can see the flow wait across frames.
class FakeReviewManager final : public IReviewManager {
public:
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    bool finishAtOnce = true;
    std::vector<std::string> steps;  // "request", then "launch <token>"

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
    // Finishes every operation still waiting; false when none waits.
    bool FinishPending();

private:
    struct Pending {
        std::shared_ptr<ReviewOperation> op;
        ReviewErrorCode error;
        ReviewInfo info;
    };
    std::shared_ptr<ReviewOperation> Answer(ReviewErrorCode error, ReviewInfo info);
    std::vector<Pending> pending_;
};
// Installs `manager` as the one every review request gets.
void InstallFakeReview(const std::shared_ptr<FakeReviewManager>& manager);

// Installs fresh fakes and returns them (owned by Services until the next Reset or install).
struct InstalledFakes {
    FakePublisherSdk* sdk;
    FakeAnalytics* analytics;
};
InstalledFakes InstallFakeServices();

}  // namespace game
