#pragma once
// The coin display at the top of the screen: the angel and the devil coin balances, and a
// label that rises from a balance when coins arrive. It is open in the level scene and in both
// build scenes.
//
// It is also where a run's coins are added to the balances in memory: every fraction change
// pays its display amount here (ShowDamageNumber), and the level reward is added here when the
// level-win panel asks (ShowAngelCoin). Gifts and build costs change the balances elsewhere and
// only come here to be shown (ShowDevilCoin).
#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Transient.h"
#include "game/frame/UIBase.h"

namespace engine { class Text; }

namespace game {

class GameDataModel;
class PlayerModel;

class PlayerCoinPanel : public UIBase {
public:
    COMPONENT_CLONE(PlayerCoinPanel)

    // How far the label rises over its half second, in reference units of the canvas.
    static constexpr float kLabelRise = 70;
    static constexpr float kLabelSeconds = 0.5f;

    engine::Ref<engine::Text> txText;  // angel balance
    engine::Ref<engine::Text> emText;  // devil balance
    engine::Ref<engine::Text> upText;  // the rising label
    engine::Ref<engine::GameObject> angelCoinFX, devilCoinFX;  // shown when the level reward is paid
    GameDataModel* gameData = nullptr;
    PlayerModel* playerModel = nullptr;

    void Init() override;
    void Show() override;
    void Hide() override;

    // Bus listeners.
    void ShowDamageNumber(const std::any& obj);  // int: the display amount of a fraction change
    void ShowAngelCoin(const std::any& obj);     // int: the ad multiple of the level reward
    void ShowDevilCoin(const std::any& obj);     // "flag|label": true floats over the angel balance
    void CoinCountPlus(const std::any& obj);     // none: the coin effect and sound of the destiny's side

private:
    void RefreshBalances();
    // Puts the label on `anchor` (world placement) and returns where that is.
    engine::Vec3 PlaceLabelAt(engine::Text& anchor);
    // Shows `label` at `anchor` and lets it rise, then hides it.
    void FloatLabel(engine::Text& anchor, const std::string& label);

    engine::Transient<engine::Sequence> labelSequence_;
};

}  // namespace game
