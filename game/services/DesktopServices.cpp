// The desktop build's stand-ins for the phone's SDKs: every call becomes one line in the
// event file and one log line, so a run can be audited afterwards.
#include <cstdio>

#include "engine/core/Log.h"
#include "game/services/EventLog.h"
#include "game/services/PublisherSdk.h"

namespace game {
namespace {

class DesktopSdk final : public IPublisherSdk {
public:
    void ReportEvent(const std::string& name, const std::map<std::string, std::string>& attributes) override {
        nlohmann::json e{{"kind", "sdk_event"}, {"name", name}};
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

struct ServiceState {
    std::unique_ptr<IPublisherSdk> sdk;
    std::unique_ptr<IAnalytics> analytics;
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

}  // namespace

IPublisherSdk& Services::Sdk() {
    auto& s = State();
    if (!s.sdk) s.sdk = std::make_unique<DesktopSdk>();
    return *s.sdk;
}

IAnalytics& Services::Analytics() {
    auto& s = State();
    if (!s.analytics) s.analytics = std::make_unique<DesktopAnalytics>();
    return *s.analytics;
}

void Services::InstallSdk(std::unique_ptr<IPublisherSdk> sdk) { State().sdk = std::move(sdk); }
void Services::InstallAnalytics(std::unique_ptr<IAnalytics> analytics) { State().analytics = std::move(analytics); }
void Services::Reset() {
    State().sdk.reset();
    State().analytics.reset();
}

std::string AnalyticsLevelId(int level) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%05d", level);
    return buffer;
}

}  // namespace game
