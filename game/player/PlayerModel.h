#pragma once
// The fraction of the current run: the role's moral score, 0..100. Every good or bad deed on
// the road changes it through SetFraction and nothing else; each change publishes the amount
// that is shown and paid as coins, the refresh of the character's look, the sky switch and the
// new score. At the end of the road it decides the destiny: 50 or more is Heaven.
//
// Not persisted: a run's score lives only in memory.
#include <cstdint>
#include <string_view>

#include "game/frame/ModelBase.h"
#include "game/player/PlayerRoleModel.h"

namespace game {

class PlayerModel : public ModelBase {
public:
    // The source of a change; it decides the amount shown and paid, not the change itself.
    enum class FractionType : std::int32_t {
        LittleAngelWings = 0,    // +1
        BigAngelWings = 1,       // +3
        LittleDevilWings = 2,    // -1
        BigDevilWings = 3,       // -3
        DevilRoleNumber = 4,     // -5
        AngelRoleNumber = 5,     // +5
        QuestionRoleNumber = 6,  // the coinCount given
        PoolNumber = 7,          // -1 or +1 by the sign of the change
        DoorNumber = 8,          // -10 or +10 by the sign of the change
        TriggerGod = 9,          // 0: the god's verdict pays nothing
    };

    // A band of the fraction: how many angel or devil items the character wears (level n shows
    // the first n + 1 of three, -1 none), and the colour and title of the heart meter.
    struct FractionBand {
        int angelLevel;
        int devilLevel;
        std::string_view color;
        std::string_view title;
    };

    static constexpr int kHeavenThreshold = 50;  // 50 or more is Heaven, everywhere
    static constexpr int kHellSkyBelow = 30;     // the sky turns dark below this...
    static constexpr int kHeavenSkyAbove = 70;   // ...and light again only above this

    bool isSky = true;  // the sky is in its light (angel) state
    std::int32_t _fraction = 0;
    std::int32_t LittleAngelWings = 1;
    std::int32_t BigAngelWings = 3;
    std::int32_t LittleDevilWings = -1;
    std::int32_t BigDevilWings = -3;
    std::int32_t DevilRoleNumber = -5;
    std::int32_t AngelRoleNumber = 5;
    std::int32_t PoolNumber = 1;
    bool isPulsNumber = false;  // the last change was zero or positive

    // Level start: the role's starting score, as it stands (no clamping), with the light sky.
    // Publishes nothing.
    void InitFraction(int value) {
        _fraction = value;
        isSky = true;
    }
    int GetFraction() const { return _fraction; }

    // The one way the fraction changes during a run. Publishes ShowDamageNumber (the display
    // amount), then clamps the fraction to 0..100 and publishes RefreshFraction, ChangeSky
    // when the sky flips (below 30 / above 70) and RefreshScore, in that order.
    void SetFraction(FractionType fractionType, int number, int coinCount = 0);

    // The amount shown and paid for a change of `number` from `fractionType`.
    static int DisplayAmount(FractionType fractionType, int number, int coinCount);

    // The destiny rule: 50 or more is Heaven (angel side, angel coins), below 50 Hell.
    static bool IsHeaven(int fraction) { return fraction >= kHeavenThreshold; }
    static LevelTargetType Destiny(int fraction) {
        return IsHeaven(fraction) ? LevelTargetType::Heaven : LevelTargetType::Hell;
    }
    bool IsHeaven() const { return IsHeaven(_fraction); }

    // The band of `fraction`; values outside 0..100 (a starting score before its first change)
    // take the nearest end's band.
    static FractionBand GetBand(int fraction);
};

}  // namespace game
