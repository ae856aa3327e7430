/*
 * Keeps a set of floating buttons in step with the build data and lays the current tutorial step
 * over them. On BuildLoadButton the panel drops its old buttons, asks buildData its three
 * questions, makes a button for each answer that names a group, then reads the stored step to
 * decide what to highlight. Show has to set isHeavenScene before that message arrives, since the
 * step checks depend on it. For the switch to Hell and the home button, the press handler ends the
 * highlight and advances the step before it starts loading the next scene.
 */
#include "game/build/BuildScenePanel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/build/BuildButtonItem.h"
#include "game/build/BuildDataModel.h"
#include "game/build/BuildSceneCameraScript.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/player/GameDataModel.h"

namespace game {
namespace {

engine::GameObject* FindChild(engine::GameObject& go, const char* name) {
    engine::Transform* child = go.transform().Find(name);
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

// With nothing stored the step reads as 1, so a new player starts at the beginning of the
// tutorial.
int BuildScenePanel::XSYD_Index() { return engine::PlayerPrefs::GetInt(kXSYDIndexKey, 1); }
void BuildScenePanel::SetXSYD_Index(int value) {
    engine::PlayerPrefs::SetInt(kXSYDIndexKey, std::min(value, kLastTutorialStep));
}

void BuildScenePanel::Init() {
    UIBase::Init();
    gameData = ModelManager::GetModel<GameDataModel>();
    buildData = ModelManager::GetModel<BuildDataModel>();
    homeButton->AddListener([this] { HomeButton(); });
    To_HELL_Button->AddListener([this] { ToHELL_Button(); });
    To_HEAVEN_Button->AddListener([this] { ToHEAVEN_Button(); });
    // Hide leaves this listener in place; OnDestroy takes it off.
    MsgManager::Add(MsgManagerType::BuildLoadButton, this, &BuildScenePanel::BuildLoadButton);
    // These two are only models for MakeButton to copy, so they are kept out of sight themselves.
    if (coinBuildButton) coinBuildButton->SetActive(false);
    if (lockBuildButton) lockBuildButton->SetActive(false);
}

void BuildScenePanel::OnDestroy() { MsgManager::Remove(MsgManagerType::BuildLoadButton, this, &BuildScenePanel::BuildLoadButton); }

void BuildScenePanel::Show() {
    UIBase::Show();
    isHeavenScene = engine::Engine::Get().activeScene().name() == kHeavenScene;
    To_HELL_Button->gameObject().SetActive(isHeavenScene);
    To_HEAVEN_Button->gameObject().SetActive(!isHeavenScene);
    CoinNotEnough->text = isHeavenScene ? "天使币不足" : "恶魔币不足";
    // The veil comes back only with a step of the tutorial that wants it.
    XSYD->SetActive(false);
    XSYD_Text->gameObject().SetActive(false);
}

void BuildScenePanel::Hide() {
    UIBase::Hide();
    ClearButtons();
    engine::Engine::Get().CollectGarbage();
}

void BuildScenePanel::ClearButtons() {
    for (auto& item : buildButtonItems)
        if (item) engine::Engine::Get().Destroy(&item->gameObject());
    buildButtonItems.clear();
}

void BuildScenePanel::BuildLoadButton(const std::any& obj) {
    // A payload of another type leaves the previous root in place; with no root at all, MakeButton
    // throws.
    if (const auto* root = std::any_cast<engine::Transform*>(&obj)) trans = *root;
    ClearButtons();
    int level = GameDataModel::LevelNnmber();
    int key = -1, index = -1;

    // The three questions are asked on every rebuild, even after an answer of -1, because the
    // model remembers each choice so that the next question can skip it. Each call overwrites key
    // and index.
    buildData->GetOneKey(key, index, level);
    if (key != -1) {
        BuildButtonItem* first = MakeButton(key, index, BuildButtonItem::kCoinButton);
        const int step = XSYD_Index();
        if (first && step == 1 && isHeavenScene) HintOnButton(*first, kHeavenHint);
        if (first && step == 3 && !isHeavenScene) HintOnButton(*first, kHellHint);
    }
    // The returned bool is not used: an item priced -1 gets a coin button here as well.
    buildData->GetTowKey(key, index, level);
    if (key != -1) MakeButton(key, index, BuildButtonItem::kCoinButton);
    buildData->GetLockKey(key, index, level);
    if (key != -1) MakeButton(key, index, BuildButtonItem::kLockButton);

    // Read separately from the first button's hint, because these two steps point at fixed
    // controls and apply even when no item can be built.
    const int step = XSYD_Index();
    if (step == 2 && isHeavenScene) HighlightControl(*To_HELL_Button, To_HELL_Button_xsyd);
    if (step == 4 && !isHeavenScene) HighlightControl(*homeButton, To_HOME_Button_xsyd);
}

BuildButtonItem* BuildScenePanel::MakeButton(int key, int index, int buttonType) {
    if (!trans) throw std::runtime_error("build panel: no build scene root to place buttons over");
    BuildUpgradeGroups* groups = buildData->LoadBuildSceneData();
    // The empty iterator only fills the variable when there are no groups; the test below checks
    // groups first and so never compares it.
    auto group = groups ? groups->find(key) : BuildUpgradeGroups::iterator{};
    if (!groups || group == groups->end() || index < 0 || static_cast<size_t>(index) >= group->second.size())
        throw std::out_of_range("build panel: no item " + std::to_string(index) + " in group " + std::to_string(key));
    if (key < 0 || key >= trans->childCount() || trans->GetChild(key)->childCount() == 0) {
        // A group the player's copy has and the scene does not: no button to float over it.
        engine::Log::Warningf("build panel: the build scene has no anchor for group ", key, "; no button for it");
        return nullptr;
    }
    // The button floats over the first child of the group, whichever item of the group it stands
    // for.
    const engine::Vec3 anchor = trans->GetChild(key)->GetChild(0)->position();

    engine::GameObject& model = buttonType == BuildButtonItem::kLockButton ? *lockBuildButton : *coinBuildButton;
    engine::Transform* parent = buttonParent ? buttonParent.get() : &transform();
    engine::GameObject* copy = engine::Instantiate(model, parent);
    auto* item = copy->GetComponent<BuildButtonItem>();
    if (!item) item = copy->AddComponent<BuildButtonItem>();
    // Recorded before Init, so that ClearButtons can still destroy the copy if Init throws.
    buildButtonItems.emplace_back(item);
    item->Init(key, index, group->second[static_cast<size_t>(index)], anchor, buildData->GetLoadBuildSceneType(),
               buttonType);
    return item;
}

void BuildScenePanel::HintOnButton(BuildButtonItem& button, const char* hint) {
    // The veil takes every drag, so the button the hint points at is brought on screen.
    BuildSceneCameraScript::ShowPoint(button.position);
    Highlight(button.gameObject());
    XSYD->SetActive(true);
    if (engine::GameObject* pointer = FindChild(button.gameObject(), "XSYD Image")) pointer->SetActive(true);
    XSYD_Text->gameObject().SetActive(true);
    XSYD_Text->text = hint;
}

void BuildScenePanel::HighlightControl(engine::Button& control, engine::Ref<engine::GameObject>& pointer) {
    Highlight(control.gameObject());
    // A rebuild during the same step comes through here again. Stopping the old pulse and
    // resetting the scale keeps two pulses from running on one control and starts the new one from
    // full size.
    controlPulse_.value.Kill();
    control.transform().SetLocalScale(engine::Vec3(1));
    controlPulse_.value = engine::tween::Sequence();
    // One loop takes a second up to kPulseScale and a second back to 1, so five loops last ten
    // seconds.
    controlPulse_.value.Append(engine::tween::DOScale(control.transform(), BuildButtonItem::kPulseScale, 1))
        .Append(engine::tween::DOScale(control.transform(), 1.0f, 1))
        .SetLoops(kHighlightPulses)
        .SetTarget(&control.transform());
    XSYD->SetActive(true);
    // The pointer leaves the button for its parent, so that it does not pulse with it. It is
    // taken once: the panel lives on, and a later showing finds it where it was left.
    if (!pointer) {
        engine::GameObject* image = FindChild(control.gameObject(), "XSYD Image");
        if (!image) throw std::runtime_error("build panel: " + control.gameObject().name() + " has no \"XSYD Image\"");
        image->transform().SetParent(control.transform().parent(), true);
        pointer = image;
    }
    pointer->SetActive(true);
    // Outside the button the pointer is no longer covered by the button's canvas, so it needs one
    // of its own to show above the veil.
    Highlight(*pointer);
    XSYD_Text->gameObject().SetActive(false);
}

void BuildScenePanel::EndHighlight(engine::Button& control, engine::Ref<engine::GameObject>& pointer) {
    Unhighlight(control.gameObject());
    controlPulse_.value.Kill();
    // The pulse may have been stopped halfway, so the scale is put back by hand.
    control.transform().SetLocalScale(engine::Vec3(1));
    XSYD->SetActive(false);
    if (pointer) pointer->SetActive(false);
}

void BuildScenePanel::Highlight(engine::GameObject& go) {
    auto* canvas = go.GetComponent<engine::Canvas>();
    // An existing canvas is reused, which makes repeated calls on the same object harmless.
    if (!canvas) canvas = go.AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    const engine::Canvas* root = canvas->rootCanvas();
    // The order is relative to the root canvas: a root at 10 gives 12. When the canvas has no
    // other root above it, the base is 0 and the result is 2.
    canvas->sortingOrder = (root && root != canvas ? root->sortingOrder : 0) + kHighlightOrder;
}

void BuildScenePanel::Unhighlight(engine::GameObject& go) {
    if (auto* canvas = go.GetComponent<engine::Canvas>()) {
        canvas->overrideSorting = false;  // sorts with the panel again until it is gone
        engine::Engine::Get().Destroy(canvas);
    }
}

void BuildScenePanel::ToHELL_Button() {
    // Only a press during step 2 in Heaven counts for the tutorial. The step becomes 3 before
    // loading starts, so the panel reads 3 when it is next shown in Hell.
    if (XSYD_Index() == 2 && isHeavenScene) {
        EndHighlight(*To_HELL_Button, To_HELL_Button_xsyd);
        SetXSYD_Index(XSYD_Index() + 1);
    }
    SceneLevelManager::Loading(kHellScene);
    VibrateClassScript::Selection();
}

void BuildScenePanel::HomeButton() {
    // Moves the step from 4 to 5, which no check in BuildLoadButton matches, so the tutorial ends
    // here. At other steps the button only goes back to the levels.
    if (XSYD_Index() == 4 && !isHeavenScene) {
        EndHighlight(*homeButton, To_HOME_Button_xsyd);
        SetXSYD_Index(XSYD_Index() + 1);
    }
    SceneLevelManager::Loading(GameDataModel::LoadSceneName());
    VibrateClassScript::Selection();
}

// No tutorial step highlights this button, so there is nothing to end or advance.
void BuildScenePanel::ToHEAVEN_Button() {
    SceneLevelManager::Loading(kHeavenScene);
    VibrateClassScript::Selection();
}

}  // namespace game
