#pragma once
// The debug console's option sheet: coin balances, the level number, the no-ads switch, the
// steering sensitivity and the fast skin-progress switch. The rest of the game reads the three
// static switches; the console lays the sheet out from the attributes each property carries.
//
// One list, `Properties`, names every property once with its getter, setter and attributes
// (category, display name, increment, number range, slider range, sort). The console's sheet
// and everything else that wants the options as data come from `Describe`, so a property added
// to the list shows up everywhere with no second list to keep.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/ProcessState.h"

namespace game {

class SROptions {
public:
    // Attributes that describe an option to the console.
    struct CategoryAttribute {
        const char* Category;
    };
    struct DisplayNameAttribute {
        const char* Name;
    };
    struct IncrementAttribute {  // the step of a number's stepper
        double Increment;
    };
    struct NumberRangeAttribute {  // what a typed or stepped number is kept within
        double Min, Max;
    };
    struct SliderRangeAttribute {  // the number is edited on a slider over this range
        float Min, Max;
    };
    struct SortAttribute {  // lower comes first, in the sheet and among categories
        int SortPriority;
    };

    static inline bool NoAds_ = false;          // no interstitials, banners or videos; videos succeed at once
    static inline float move_step = 2.5f;       // steering sensitivity
    static inline bool fast_progress = false;   // each skin-progress step fills the bar
    static void ResetStatics() {
        NoAds_ = false;
        move_step = 2.5f;
        fast_progress = false;
        _current.PropertyChanged.clear();
    }
    static inline const engine::ForgetAtReset forgetStatics_{&ResetStatics};

    // The one shared sheet.
    static SROptions& Current() { return _current; }

    // The properties. The coins are the in-memory balances of GameDataModel (saved when the
    // game next saves them); the level is the stored level number.
    int angel_coin() const;
    void set_angel_coin(int value);
    int devil_coin() const;
    void set_devil_coin(int value);
    bool NoAds() const { return NoAds_; }
    void set_NoAds(bool value) { NoAds_ = value; }
    int setLevel() const;
    void set_setLevel(int value);
    float Camera_z() const { return move_step; }
    void set_Camera_z(float value) { move_step = value; }
    bool fast_progress_() const { return fast_progress; }
    void set_fast_progress_(bool value) { fast_progress = value; }

    // Hears (sender, property name). The setters do not raise it; OnPropertyChanged does.
    std::vector<std::function<void(SROptions&, const std::string&)>> PropertyChanged;
    void OnPropertyChanged(const std::string& propertyName);

    template <class V> static void Properties(V&& v) {
        using S = SROptions;
        v("angel_coin", &S::angel_coin, &S::set_angel_coin, CategoryAttribute{"金币"},
          DisplayNameAttribute{"添加天使金币"}, IncrementAttribute{100}, NumberRangeAttribute{0, 99999999},
          SortAttribute{0});
        v("devil_coin", &S::devil_coin, &S::set_devil_coin, CategoryAttribute{"金币"},
          DisplayNameAttribute{"添加恶魔金币"}, IncrementAttribute{100}, NumberRangeAttribute{0, 99999999},
          SortAttribute{1});
        v("setLevel", &S::setLevel, &S::set_setLevel, CategoryAttribute{"关卡"}, DisplayNameAttribute{"设置关卡"},
          IncrementAttribute{1}, NumberRangeAttribute{1, 9999}, SortAttribute{2});
        v("NoAds", &S::NoAds, &S::set_NoAds, CategoryAttribute{"无广告"}, DisplayNameAttribute{"无广告"},
          SortAttribute{3});
        v("Camera_z", &S::Camera_z, &S::set_Camera_z, CategoryAttribute{"左右移动的敏感度"},
          DisplayNameAttribute{"左右移动的敏感度"}, SliderRangeAttribute{1, 3}, IncrementAttribute{0.1},
          SortAttribute{4});
        v("fast_progress_", &S::fast_progress_, &S::set_fast_progress_, CategoryAttribute{"加快解锁套装进度"},
          DisplayNameAttribute{"加快解锁套装进度"}, SortAttribute{5});
    }

    // One property as data: what the console needs to show and edit it.
    using Value = std::variant<int, float, bool>;
    enum class Type { Int, Float, Bool };
    struct OptionInfo {
        std::string name;         // the property's name
        Type type = Type::Int;
        std::string category;     // "" when it has none
        std::string displayName;  // the name when it has none
        std::optional<double> increment;
        std::optional<NumberRangeAttribute> numberRange;
        std::optional<SliderRangeAttribute> sliderRange;
        int sortPriority = 0;
        std::function<Value()> get;
        std::function<void(const Value&)> set;  // takes a value of the property's own type
    };
    // Every property of the shared sheet, in list order.
    static std::vector<OptionInfo> Describe();

private:
    static SROptions _current;

    template <class Getter, class Setter, class... Attributes>
    static OptionInfo Info(const char* name, Getter get, Setter set, const Attributes&... attributes);
};

inline SROptions SROptions::_current;

template <class Getter, class Setter, class... Attributes>
SROptions::OptionInfo SROptions::Info(const char* name, Getter get, Setter set, const Attributes&... attributes) {
    using T = std::invoke_result_t<Getter, const SROptions&>;
    OptionInfo info;
    info.name = name;
    info.displayName = name;
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool>,
                  "an option is an int, a float or a bool");
    info.type = std::is_same_v<T, int> ? Type::Int : std::is_same_v<T, float> ? Type::Float : Type::Bool;
    auto apply = [&info](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, CategoryAttribute>) info.category = a.Category;
        else if constexpr (std::is_same_v<A, DisplayNameAttribute>) info.displayName = a.Name;
        else if constexpr (std::is_same_v<A, IncrementAttribute>) info.increment = a.Increment;
        else if constexpr (std::is_same_v<A, NumberRangeAttribute>) info.numberRange = a;
        else if constexpr (std::is_same_v<A, SliderRangeAttribute>) info.sliderRange = a;
        else if constexpr (std::is_same_v<A, SortAttribute>) info.sortPriority = a.SortPriority;
        else static_assert(sizeof(A) == 0, "not an option attribute");
    };
    (apply(attributes), ...);
    info.get = [get]() -> Value { return (Current().*get)(); };
    info.set = [set](const Value& v) { (Current().*set)(std::get<T>(v)); };
    return info;
}

inline std::vector<SROptions::OptionInfo> SROptions::Describe() {
    std::vector<OptionInfo> out;
    Properties([&](const char* name, auto get, auto set, const auto&... attributes) {
        out.push_back(Info(name, get, set, attributes...));
    });
    return out;
}

}  // namespace game
