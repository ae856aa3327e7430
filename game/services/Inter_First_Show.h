#pragma once
#include <string>

namespace game {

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

}  // namespace game
