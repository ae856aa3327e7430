#pragma once
// Ad tuning values that a remote configuration could override; the game runs on the defaults
// written here. Each record also gives the JSON text it is stored under as a remote-config
// default, so the table the mediation SDK would take cannot drift from the values the game uses.
#include <string>

namespace game {

// Remote-config key "interTestA".
class RemoteConfigData_AD {
public:
    static RemoteConfigData_AD _this;

    bool InterTestA = false;
    float InterTime = 30;
    int RVFreeTimes = 3;  // free uses of the god panel's offer before it asks for a video

    static constexpr const char* kKey = "interTestA";
    std::string ToJson() const;
};

// Remote-config key "InterFirstShow": the level from which interstitials may come, and the
// stored flag that the level win panel sets once the level reaches it.
class Inter_First_Show {
public:
    static Inter_First_Show _this;

    float InterFirstShow = 1;

    static constexpr const char* kKey = "InterFirstShow";
    static constexpr const char* kPrefKey = "Inter_First_Show";
    // The preference "Inter_First_Show" is 1.
    bool isShowAD() const;
    void setIsShowAD(bool value);

    std::string ToJson() const;
};

// Back to the defaults (a test starting over).
void ResetRemoteConfig();

}  // namespace game
