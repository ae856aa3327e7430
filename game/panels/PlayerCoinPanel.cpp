/*
 * Keeps the two coin balances on screen and pays into them in response to messages. Init
 * subscribes the handlers: ShowDamageNumber pays a signed amount without a label, ShowAngelCoin
 * pays the run's coins times a multiple, ShowDevilCoin shows a ready-made label without paying,
 * and CoinCountPlus turns on an effect and plays a sound. The balances live in GameDataModel, and
 * txText shows the angel one, emText the devil one. Both label handlers share the single upText
 * and its one sequence through FloatLabel, so a new label replaces the one still rising.
 */
#include "game/panels/PlayerCoinPanel.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"

namespace game {
namespace {

// Balances stop at the ends of their range instead of wrapping round into nonsense.
std::int32_t Saturate(std::int64_t value) {
    // Callers add or multiply in 64 bits first and narrow here: 2147483000 + 1000 would overflow
    // an int, but ends as 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The pointer form of any_cast gives null instead of throwing, and it wants exactly int: a long, a
// float or an empty payload is refused.
const int* IntOf(const std::any& obj) { return std::any_cast<int>(&obj); }

// Accepts both a std::string and a plain literal, which std::any stores as const char*. The view
// points into the payload and must not outlive it. Other types give an empty view, which
// ShowDevilCoin then rejects for having no bar.
std::string_view TextOf(const std::any& obj) {
    if (const auto* s = std::any_cast<std::string>(&obj)) return *s;
    if (const auto* c = std::any_cast<const char*>(&obj); c && *c) return *c;
    return {};
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void PlayerCoinPanel::Init() {
    UIBase::Init();
    MsgManager::Add(MsgManagerType::ShowAngelCoin, this, &PlayerCoinPanel::ShowAngelCoin);
    MsgManager::Add(MsgManagerType::ShowDevilCoin, this, &PlayerCoinPanel::ShowDevilCoin);
    MsgManager::Add(MsgManagerType::ShowDamageNumber, this, &PlayerCoinPanel::ShowDamageNumber);
    MsgManager::Add(MsgManagerType::CoinCountPlus, this, &PlayerCoinPanel::CoinCountPlus);
    gameData = ModelManager::GetModel<GameDataModel>();
    playerModel = ModelManager::GetModel<PlayerModel>();
}

void PlayerCoinPanel::Show() {
    UIBase::Show();
    // Stops a rise left from an earlier showing, whose end callback could otherwise hide a label
    // of this one.
    labelSequence_.value.Kill();
    upText->gameObject().SetActive(false);
    angelCoinFX->SetActive(false);
    devilCoinFX->SetActive(false);
    PlaceLabelAt(*txText);
    RefreshBalances();
}

void PlayerCoinPanel::Hide() { UIBase::Hide(); }

void PlayerCoinPanel::RefreshBalances() {
    txText->text = std::to_string(gameData->_angelCoin);
    emText->text = std::to_string(gameData->_devilCoin);
}

void PlayerCoinPanel::ShowDamageNumber(const std::any& obj) {
    const int* amount = IntOf(obj);
    if (!amount) {
        engine::Log::Error("coin display: ShowDamageNumber expects an int amount; no coins paid");
        return;
    }
    // Widened first, because negating the lowest int does not fit in an int.
    const std::int64_t a = *amount;
    // The sign picks the side: -5 adds 5 devil coins, 5 adds 5 angel coins. Zero takes the angel
    // branch and changes no balance.
    if (a < 0) {
        gameData->_devilCoin = Saturate(gameData->_devilCoin - a);
        emText->text = std::to_string(gameData->_devilCoin);
    } else {
        gameData->_angelCoin = Saturate(gameData->_angelCoin + a);
        txText->text = std::to_string(gameData->_angelCoin);
    }
}

void PlayerCoinPanel::ShowAngelCoin(const std::any& obj) {
    const int* multiple = IntOf(obj);
    if (!multiple) {
        engine::Log::Error("coin display: ShowAngelCoin expects an int multiple; no reward paid");
        return;
    }
    const std::int32_t amount = Saturate(static_cast<std::int64_t>(*multiple) * gameData->GetCoinCount());
    // Despite the message's name, the side comes from the runner's fraction, so a Hell-bound
    // runner is paid in devil coins. With a multiple of 3 and 120 coins, 360 go to that balance
    // and the label reads "+ 360".
    const bool angel = PlayerModel::IsHeaven(playerModel->GetFraction());
    std::int32_t& balance = angel ? gameData->_angelCoin : gameData->_devilCoin;
    balance = Saturate(static_cast<std::int64_t>(balance) + amount);
    FloatLabel(angel ? *txText : *emText, "<color=#FFFFFF>+ " + std::to_string(amount) + "</color>");
    RefreshBalances();
}

void PlayerCoinPanel::ShowDevilCoin(const std::any& obj) {
    const std::string_view payload = TextOf(obj);
    const size_t bar = payload.find('|');
    // If there is no bar, substr yields the whole payload and the check below refuses it. Spaces
    // and case in the flag do not matter: " TRUE |+ 50" reads as true.
    const std::string_view flag = Trim(payload.substr(0, bar));
    const bool isTrue = EqualsIgnoreCase(flag, "true");
    if (bar == std::string_view::npos || (!isTrue && !EqualsIgnoreCase(flag, "false"))) {
        engine::Log::Errorf("coin display: ShowDevilCoin expects \"true|label\" or \"false|label\", not \"", payload,
                            "\"");
        return;
    }
    std::string_view label = payload.substr(bar + 1);
    // Text after a second bar is dropped, so "true|+ 50|x" shows "+ 50".
    label = label.substr(0, label.find('|'));
    FloatLabel(isTrue ? *txText : *emText, "<color=#FFFFFF>" + std::string(label) + "</color>");
    // Nothing is paid here; the numbers are read again in case the balances were changed
    // elsewhere.
    RefreshBalances();
}

void PlayerCoinPanel::CoinCountPlus(const std::any&) {
    const bool devil = !PlayerModel::IsHeaven(playerModel->GetFraction());
    (devil ? devilCoinFX : angelCoinFX)->SetActive(true);
    if (AudioMrg* audio = AudioMrg::instance.get())
        audio->PlaySound(devil ? AudioClipPath::coin_devil : AudioClipPath::coin_angle);
}

engine::Vec3 PlayerCoinPanel::PlaceLabelAt(engine::Text& anchor) {
    // Both laid out first: the label may never have been laid out while hidden, and a layout
    // that has not run yet would put it back at its designed place over our move.
    if (auto* rect = anchor.rectTransform()) rect->ForceUpdateRectTransforms();
    if (auto* rect = upText->rectTransform()) rect->ForceUpdateRectTransforms();
    const engine::Vec3 at = anchor.transform().position();
    upText->transform().SetPosition(at);
    return at;
}

void PlayerCoinPanel::FloatLabel(engine::Text& anchor, const std::string& label) {
    engine::Text& label_ = *upText;
    label_.text = label;
    // The label is moved before it is activated, so it does not appear for a moment where the last
    // one ended.
    const engine::Vec3 from = PlaceLabelAt(anchor);
    engine::Transform& t = label_.transform();
    label_.gameObject().SetActive(true);
    // World space under the canvas is screen pixels; the rise is given in the layout's units.
    const engine::Canvas* canvas = anchor.canvas();
    // With a scale factor of 2 the label rises twice kLabelRise in pixels, which keeps the rise in
    // proportion to the layout; without a canvas the factor is 1.
    const float rise = kLabelRise * (canvas ? canvas->scaleFactor() : 1.0f);
    // A label still rising from the last payment gives way to this one, so its end cannot
    // hide the new label early.
    labelSequence_.value.Kill();
    engine::GameObject* labelObject = &label_.gameObject();
    labelSequence_.value = engine::tween::Sequence();
    // The target is worked out from the anchor's position, not from the label's current one, so
    // labels that interrupt each other do not climb higher and higher.
    labelSequence_.value.Append(engine::tween::DOMove(t, from + engine::Vec3(0, rise, 0), kLabelSeconds))
        .AppendCallback([labelObject] { labelObject->SetActive(false); });
}

}  // namespace game
