/*
 * Draws a meter from bus messages and keeps it above the runner. A refresh message is parsed and
 * handed to SetData, which stores a target in sliderValue; Update walks the slider toward it, and
 * the slider's listener RefreshImage turns each new value into the edges of the two bars.
 * FixedUpdate separately projects the runner's position into canvas units. The end-distance
 * messages change the bars' fill instead of their edges, and an emptied bar closes the panel after
 * a short wait. Init has to run before Show, which relies on the model and the bar transforms
 * fetched there.
 */
#include "game/panels/HearSlider.h"

#include <cmath>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMotion.h"  // PlayerController.h names it only
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/ManagementTool.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"

namespace game {
namespace {

// The text of a text message, whether it was sent as a string or a literal; null otherwise.
const std::string* TextOf(const std::any& obj, std::string& scratch) {
    // The result points either into obj or into scratch, so the caller must keep both alive while
    // it uses the text.
    if (const auto* s = std::any_cast<std::string>(&obj)) return s;
    if (const auto* c = std::any_cast<const char*>(&obj); c && *c) {
        scratch = *c;
        return &scratch;
    }
    return nullptr;
}

// Accepts a float or a double, because an unsuffixed literal such as 0.5 arrives as a double. An
// int is refused, and out is left untouched on failure.
bool FloatOf(const std::any& obj, float& out) {
    if (const auto* f = std::any_cast<float>(&obj)) {
        out = *f;
        return true;
    }
    if (const auto* d = std::any_cast<double>(&obj)) {
        out = static_cast<float>(*d);
        return true;
    }
    return false;
}

}  // namespace

void HearSlider::Init() {
    playerModel = ModelManager::GetModel<PlayerModel>();
    angelImage_RT = angelImage->rectTransform();
    devilImage_RT = devilImage->rectTransform();
    // Later slider changes reach the bars through this listener, so code that moves the slider
    // need not redraw them.
    slider->onValueChanged.push_back([this](float v) { RefreshImage(v); });
    scaler = UIManager::Instance().GetCanvasScaler();
    MsgManager::Add(MsgManagerType::RefreshHearSlider, this, &HearSlider::RefreshHearSlider);
    MsgManager::Add(MsgManagerType::AngelEndDistance, this, &HearSlider::AngelEndDistance);
    MsgManager::Add(MsgManagerType::DevilEndDistance, this, &HearSlider::DevilEndDistance);
    MsgManager::Add(MsgManagerType::FORGIVENESS_PUNISHMENT, this, &HearSlider::FORGIVENESS_PUNISHMENT);
    MsgManager::Add(MsgManagerType::TextScale, this, &HearSlider::TextScale);
}

void HearSlider::Show() {
    _camera = engine::Camera::main();
    FindPlayer();
    canvasGroup->alpha = 0;  // hidden until the touch that starts the run
    const int fraction = playerModel->GetFraction();
    // The slider runs opposite to the fraction: a fraction of 70 puts it at 30. It is set directly
    // here, so the meter opens at its value instead of sliding there.
    slider->SetValue(static_cast<float>(100 - fraction));
    // A value equal to the last one notifies nobody, so split the bar here as well.
    RefreshImage(slider->value());
    // This title stands until the first refresh message. SetData also sets sliderValue to the
    // value just given to the slider, so Update has no old target to chase.
    SetData(fraction, "#ff7800", "HUMAN");
    isKeyDown = false;
    closePending_.value = false;
    // A stair ending can leave a bar at fill 0, so both are filled again for the next run.
    angelImage->SetFillAmount(1);
    devilImage->SetFillAmount(1);
    UIBase::Show();
}

void HearSlider::Hide() { UIBase::Hide(); }

void HearSlider::OnDisable() {
    // Hiding ends the pending close with the panel's routines; the next showing starts clean.
    closePending_.value = false;
}

void HearSlider::FindPlayer() {
    // A runner already held is kept. When none is live, player stays empty and FixedUpdate leaves
    // the meter where it is.
    if (player) return;
    if (auto* controller = engine::Engine::Get().FindLive<PlayerController>()) player = &controller->transform();
}

void HearSlider::SetData(int value, std::string_view colorNum, std::string_view textStr) {
    sliderValue = static_cast<float>(100 - value);
    // Only exactly 50 is neutral: 51 and up is good, 49 and down is bad. A sprite list too short
    // for the face keeps the old picture.
    const int face = value >= 51 ? kGoodFace : value <= 49 ? kBadFace : kNeutralFace;
    if (static_cast<size_t>(face) < sprites.size()) spritesImage->sprite = sprites[static_cast<size_t>(face)];
    engine::Text* text = showStateText.get();
    if (!text) return;
    // The title is set before the colour is parsed, so a bad colour still gets the new words.
    text->text.assign(textStr);
    std::optional<engine::Color> color = engine::math::ParseHtmlColor(colorNum);
    if (!color) {
        engine::Log::Errorf("heart meter: \"", colorNum, "\" is not a colour; the title keeps its colour");
        return;
    }
    // The old tween writes the same colour, and left running it would compete with the new one.
    colorTween_.value.Kill();
    // Being speed based, the tween takes longer for a bigger change: at _speed 1 a colour distance
    // of 0.5 takes half a second. The lambdas hold the raw text pointer, so the title must outlive
    // the tween.
    colorTween_.value = engine::tween::DOColor(
                            text, [text] { return text->color; }, [text](engine::Color c) { text->color = c; }, *color,
                            _speed)
                            .SetSpeedBased();
}

void HearSlider::RefreshHearSlider(const std::any& obj) {
    std::string scratch;
    const std::string* payload = TextOf(obj, scratch);
    const size_t bar = payload ? payload->find('|') : std::string::npos;
    if (bar == std::string::npos) {
        // Other listeners of this message still get it: the meter only refuses to redraw.
        engine::Log::Error("heart meter: RefreshHearSlider expects the text \"#rrggbb|title\"");
        return;
    }
    // For "#ff7800|HUMAN" the bar is at index 7, giving the colour "#ff7800" and the title
    // "HUMAN"; a second bar and what follows it are dropped. The views borrow from the payload or
    // scratch, which both last until SetData returns. The fraction comes from the model, not from
    // the message.
    std::string_view text(*payload);
    std::string_view title = text.substr(bar + 1);
    title = title.substr(0, title.find('|'));
    SetData(playerModel->GetFraction(), text.substr(0, bar), title);
}

void HearSlider::Update() {
    if (!isKeyDown && ManagementTool::IsScreenTouched()) {
        canvasGroup->alpha = 1;
        isKeyDown = true;
        // The level's objects are all in place by the first touch, even if the runner was not
        // yet when the meter opened.
        FindPlayer();
    }
    // Scaling by the frame time keeps the speed independent of the frame rate: a 0.02 s frame
    // moves at most 2 steps, so going from 30 to 70 takes 0.4 s.
    const float step = kSliderSpeed * engine::Time::deltaTime();
    slider->SetValue(engine::math::MoveTowards(slider->value(), sliderValue, step));
}

void HearSlider::RefreshImage(float v) {
    // At v = 30, 91.95 is cut to 91; the angel bar gets a left offset of 91 and the devil bar a
    // right offset of -215.5. Both edges must come from the same x, or the bars would overlap or
    // part.
    const float x = std::trunc(v * kUnitsPerStep);
    angelImage_RT->SetOffsetMin({x, 0});
    devilImage_RT->SetOffsetMax({-(kBarWidth - x), 0});
}

void HearSlider::FixedUpdate() {
    if (!_camera) _camera = engine::Camera::main();  // a scene whose camera woke after the meter opened
    engine::Camera* camera = _camera.get();
    engine::Transform* target = player.get();
    engine::CanvasScaler* canvasScaler = scaler.get();
    if (!camera || !target || !canvasScaler || !headImage) return;  // nothing to follow: stay put
    const engine::Vec3 world = target->position() + engine::Vec3(0, _high, 0);
    const engine::Vec3 v = camera->WorldToViewportPoint(world);
    const engine::Vec2 r = canvasScaler->referenceResolution;
    // Viewport coordinates run from 0 to 1, while these count from the middle of the canvas: with
    // a reference width of 1080, a viewport x of 0.75 gives 810 - 540 = 270.
    const engine::Vec3 ui(r.x * v.x - r.x * 0.5f, r.y * v.y - r.y * 0.5f, 0);
    // Only the sideways position follows the projection; the height stays at _high * 100, which is
    // 100 for the default.
    headImage->SetAnchoredPosition3D({ui.x, _high * 100, ui.z});
}

void HearSlider::FORGIVENESS_PUNISHMENT(const std::any& obj) {
    const bool* forgiven = std::any_cast<bool>(&obj);
    if (!forgiven) {
        engine::Log::Error("heart meter: FORGIVENESS_PUNISHMENT expects a bool");
        return;
    }
    // Without an active animator the animation is skipped, but the two badges are still switched,
    // exactly one of them on.
    if (engine::Animator* a = animator.get(); a && a->gameObject().activeInHierarchy()) a->Play("Show");
    FORGIVENESS->SetActive(*forgiven);
    PUNISHMENT->SetActive(!*forgiven);
}

void HearSlider::TextScale(const std::any&) {
    engine::Transform& t = showStateText->transform();
    // Repeated messages restart the pulse instead of stacking: up to 1.5 in half a second, then
    // back to 1 in another half.
    scaleSequence_.value.Kill();
    scaleSequence_.value = engine::tween::Sequence();
    scaleSequence_.value.Append(engine::tween::DOScale(t, 1.5f, 0.5f)).Append(engine::tween::DOScale(t, 1.0f, 0.5f));
}

void HearSlider::AngelEndDistance(const std::any& obj) { EndDistance(angelImage.get(), obj, "AngelEndDistance"); }
void HearSlider::DevilEndDistance(const std::any& obj) { EndDistance(devilImage.get(), obj, "DevilEndDistance"); }

void HearSlider::EndDistance(engine::Image* bar, const std::any& obj, const char* message) {
    float value = 0;
    // NaN and infinity are refused along with wrong types, so neither can reach the fill.
    if (!FloatOf(obj, value) || !std::isfinite(value)) {
        engine::Log::Errorf("heart meter: ", message, " expects a float between 0 and 1");
        return;
    }
    if (!bar) return;
    bar->SetFillAmount(value);
    // Only a showing meter has anything to close; one close is enough however often 0 arrives.
    if (bar->fillAmount != 0 || closePending_.value || !gameObject().activeInHierarchy()) return;
    // Both bars share this flag, so the angel bar and the devil bar emptying within the same half
    // second start a single routine.
    closePending_.value = true;
    StartCoroutine(CloseAfter(0.5f));
}

engine::Routine HearSlider::CloseAfter(float seconds) {
    co_await engine::Wait(seconds);
    // Cleared before the close, since hiding the panel ends its routines and nothing after that
    // call should be relied on.
    closePending_.value = false;
    UIManager::Instance().CloseUI(PanelName::HeadStatePanel);
}

}  // namespace game
