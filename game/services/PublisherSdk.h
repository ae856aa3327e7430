#pragma once
// The publisher's SDK as the game reaches it. The desktop build has a local implementation;
// tests install a scripted fake.
#include <map>
#include <memory>
#include <string>

namespace game {

class IPublisherSdk {
public:
    virtual ~IPublisherSdk() = default;
    // Statistics: fire and forget.
    virtual void ReportEvent(const std::string& name, const std::map<std::string, std::string>& attributes = {}) = 0;
    virtual void ReportLevelStart(const std::string& level) = 0;
    virtual void ReportLevelFinish(const std::string& level, const std::string& score) = 0;
    virtual void ReportLevelFail(const std::string& level, const std::string& score) = 0;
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

// The services the game talks to. Until something is installed, the desktop implementations
// are used, writing their events into the data folder.
class Services {
public:
    static IPublisherSdk& Sdk();
    static IAnalytics& Analytics();
    static void InstallSdk(std::unique_ptr<IPublisherSdk> sdk);
    static void InstallAnalytics(std::unique_ptr<IAnalytics> analytics);
    // Back to the desktop implementations (a new app run, or a test starting over).
    static void Reset();
};

// "00000": the level number as the analytics SDK's progression id.
std::string AnalyticsLevelId(int level);

}  // namespace game
