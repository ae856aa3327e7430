#pragma once
// The heart meter: a small head-state panel that hangs over the runner during the run. It shows
// the fraction as a split bar (angel part against devil part), the band's title in the band's
// colour, a face for good, neutral or bad, the forgive or punish badge when a figure judges the
// runner, and at a stair ending the distance left as the fill of the two bars.
//
// It stays invisible after it opens until the first touch outside the UI, the touch that starts
// the run. Everything it shows arrives on the bus; it subscribes once in Init and keeps the
// subscriptions for the life of the app, like every panel.
#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Transient.h"
#include "game/frame/UIBase.h"

namespace engine {
class Animator;
class Camera;
class CanvasScaler;
class Image;
class RectTransform;
class Slider;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class PlayerModel;

class HearSlider : public UIBase {
public:
    COMPONENT_CLONE(HearSlider)

    // The split bar is this many units wide; one step of the slider (0..100) is a hundredth of it.
    static constexpr float kBarWidth = 306.5f;
    static constexpr float kUnitsPerStep = 3.065f;
    // How far the slider may move toward its target per second.
    static constexpr float kSliderSpeed = 100;
    // The face entries of `sprites`.
    static constexpr int kGoodFace = 0, kNeutralFace = 1, kBadFace = 2;

    engine::Ref<engine::Camera> _camera;          // the main camera, taken when shown
    engine::Ref<engine::Transform> player;        // the runner's node, found when shown
    engine::Ref<engine::CanvasScaler> scaler;     // of "UIManagerCanvas": the reference resolution
    engine::Ref<engine::RectTransform> headImage; // the meter's root that follows the runner
    engine::Ref<engine::Text> showStateText;      // the band's title
    engine::Ref<engine::Slider> slider;           // 0..100; value = 100 - fraction
    engine::Ref<engine::Image> angelImage, devilImage;  // the bars; their fill is the stair progress
    engine::Ref<engine::RectTransform> angelImage_RT, devilImage_RT;
    float _high = 1;    // world height above the runner, and the meter's UI height / 100
    float _speed = 1;   // of the title's colour change, in colour distance per second
    engine::Ref<engine::Image> spritesImage;  // the face
    std::vector<std::shared_ptr<engine::Sprite>> sprites;  // 0 good, 1 neutral, 2 bad
    PlayerModel* playerModel = nullptr;
    engine::Ref<engine::Animator> animator;  // plays "Show" for the badge
    engine::Ref<engine::GameObject> FORGIVENESS, PUNISHMENT;
    engine::Ref<engine::CanvasGroup> canvasGroup;  // alpha of the whole meter
    float sliderValue = 0;  // where the slider is heading
    bool isKeyDown = false; // the first touch has been seen

    void Init() override;
    void Show() override;
    void Hide() override;

    // Redraws the meter for `value` (a fraction) with the band's colour ("#rrggbb") and title.
    void SetData(int value, std::string_view colorNum, std::string_view textStr);
    // Bus listeners.
    void RefreshHearSlider(const std::any& obj);       // "#rrggbb|title"
    void AngelEndDistance(const std::any& obj);        // float, 1 at the stairs' start .. 0 at the end
    void DevilEndDistance(const std::any& obj);
    void FORGIVENESS_PUNISHMENT(const std::any& obj);  // bool: true forgiven, false punished
    void TextScale(const std::any& obj);
    // The slider's listener: splits the bar at the slider's value.
    void RefreshImage(float v);

protected:
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void EndDistance(engine::Image* bar, const std::any& obj, const char* message);
    engine::Routine CloseAfter(float seconds);
    void FindPlayer();

    engine::Transient<engine::Tween> colorTween_;
    engine::Transient<engine::Sequence> scaleSequence_;
    engine::Transient<bool> closePending_;
};

}  // namespace game
