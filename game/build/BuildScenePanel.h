#pragma once
// The overlay of the two build scenes: the coin buttons that float over the next items that can
// be built (up to two), the locked button that names the level at which the next group opens,
// the switch to the other place, home to the levels, and the first-time tutorial of building.
//
// The buttons are rebuilt from scratch each time the scene has shown its parts (the message
// BuildLoadButton, with the scene's root) and destroyed when the panel hides.
//
// The tutorial runs once over both places, one step a press (the stored "XSYD_Index"):
//   1 Heaven: the first coin button, "点击花费天使币建造天堂"   → a coin button is pressed
//   2 Heaven: the switch to Hell                                 → it is pressed
//   3 Hell:   the first coin button, "点击花费恶魔币建造地狱"   → a coin button is pressed
//   4 Hell:   the home button                                    → it is pressed
//   5 and on: nothing.
// A highlighted control gets a canvas of its own that sorts above the tutorial's veil, which
// takes every other touch.
#include <any>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Transient.h"
#include "game/frame/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class BuildButtonItem;
class BuildDataModel;
class GameDataModel;

class BuildScenePanel : public UIBase {
public:
    COMPONENT_CLONE(BuildScenePanel)

    static constexpr const char* kHeavenScene = "Heaven Game Scene";
    static constexpr const char* kHellScene = "Hell Game Scene";
    static constexpr const char* kXSYDIndexKey = "XSYD_Index";
    static constexpr int kLastTutorialStep = 5;
    static constexpr const char* kHeavenHint = "点击花费天使币建造天堂";
    static constexpr const char* kHellHint = "点击花费恶魔币建造地狱";
    // A highlighted control sorts this far above the panel's own canvas.
    static constexpr int kHighlightOrder = 2;
    static constexpr int kHighlightPulses = 5;

    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> To_HELL_Button;    // shown in Heaven only
    engine::Ref<engine::Button> To_HEAVEN_Button;  // shown in Hell only
    engine::Ref<engine::Text> CoinNotEnough;
    engine::Ref<engine::GameObject> XSYD;  // the tutorial's veil
    engine::Ref<engine::Text> XSYD_Text;
    engine::Ref<engine::GameObject> To_HELL_Button_xsyd, To_HOME_Button_xsyd;  // pointers taken out of the buttons
    engine::Ref<engine::GameObject> coinBuildButton;  // templates
    engine::Ref<engine::GameObject> lockBuildButton;
    // Where the floating buttons are made: under the tutorial's veil, so that only a highlighted
    // one shows through it.
    engine::Ref<engine::Transform> buttonParent;
    GameDataModel* gameData = nullptr;
    BuildDataModel* buildData = nullptr;
    bool isHeavenScene = false;
    std::vector<engine::Ref<BuildButtonItem>> buildButtonItems;
    engine::Ref<engine::Transform> trans;  // the build scene's root

    // The tutorial step; the setter stores at most kLastTutorialStep.
    static int XSYD_Index();
    static void SetXSYD_Index(int value);

    void Init() override;
    void Show() override;
    void Hide() override;
    void HomeButton();
    void ToHELL_Button();
    void ToHEAVEN_Button();
    // Bus listener: the scene has shown its parts; `obj` is its root's transform.
    void BuildLoadButton(const std::any& obj);

protected:
    void OnDestroy() override;

private:
    void ClearButtons();
    // Null when the scene has no anchor for the group.
    BuildButtonItem* MakeButton(int key, int index, int buttonType);
    void HintOnButton(BuildButtonItem& button, const char* hint);
    void HighlightControl(engine::Button& control, engine::Ref<engine::GameObject>& pointer);
    void EndHighlight(engine::Button& control, engine::Ref<engine::GameObject>& pointer);
    static void Highlight(engine::GameObject& go);
    static void Unhighlight(engine::GameObject& go);

    engine::Transient<engine::Sequence> controlPulse_;
};

}  // namespace game
