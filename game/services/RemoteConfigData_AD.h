#pragma once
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

}  // namespace game
