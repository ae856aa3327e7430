/*
 * Finds or builds the persistent canvas, then opens panels by name. OpenUI gets the panel from
 * LoadUIBase, which creates it on first request and records it in dicUI; Place then hangs it under
 * its layer and notes it as open, and Show comes last. A panel that was destroyed, or whose Show
 * throws, goes through ShowUI_EX, which builds a new one.
 */
#include "game/frame/UIManager.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/SceneLoadingPanel.h"
#include "game/frame/UIBase.h"

namespace game {

UIManager::UIManager() {
    // A canvas already present is reused as it stands; only one made here from the model is turned
    // 180 degrees about y.
    engine::GameObject* canvas = engine::GameObject::Find("UI_Canvas");
    if (!canvas) {
        auto prefab = ResourcesManager::Load<engine::Prefab>(ResourcesType::UI, "UI_Canvas");
        if (!prefab) throw std::runtime_error("the UI canvas model UI/UI_Canvas is missing");
        canvas = engine::Instantiate(*prefab);
        canvas->transform().SetEulerAngles({0, 180, 0});
    }
    engine::DontDestroyOnLoad(canvas);
    engine::Transform* root = canvas->transform().Find("UIManagerCanvas");
    if (!root) throw std::runtime_error("UI_Canvas has no UIManagerCanvas");
    _canvas = root;
    _normal = root->Find("Normal");
    _pop = root->Find("Pop");
    engine::Transform* curtain = root->Find("SceneLoadingPanel/CloudAnimationPanel");
    _sceneLoadingPanel = curtain ? curtain->gameObject().GetComponent<SceneLoadingPanel>() : nullptr;
}

engine::CanvasScaler* UIManager::GetCanvasScaler() const {
    return _canvas->gameObject().GetComponent<engine::CanvasScaler>();
}

UIBase* UIManager::LoadUIBase(PanelName name) {
    auto it = dicUI.find(name);
    // The returned pointer may be dead, so a caller must test the dicUI reference before using it,
    // as OpenUI does.
    if (it != dicUI.end()) return it->second.address();  // even when its object is gone
    std::string path = "Panel/" + std::string(PanelNameText(name));
    auto prefab = ResourcesManager::Load<engine::Prefab>(ResourcesType::UI, path);
    if (!prefab) throw std::runtime_error("no panel model UI/" + path);
    engine::GameObject* go = engine::Instantiate(*prefab, _normal.get(), false);
    UIBase* panel = go->GetComponent<UIBase>();
    if (panel) {
        // Recorded before Init runs, so an Init that asks for this same panel finds it instead of
        // creating a second one.
        dicUI[name] = panel;
        panel->Init();
    }
    return panel;
}

void UIManager::Place(PanelName name, UIBase& panel) {
    if (panel.panelType == PanelType::Pop) {
        panel.transform().SetParent(_pop.get(), false);
        stackUI.emplace_back(&panel);
    } else {
        panel.transform().SetParent(_normal.get(), false);
        if (!tempUI.count(name)) tempUI[name] = &panel;
    }
}

void UIManager::OpenUI(PanelName name) {
    UIBase* panel = LoadUIBase(name);
    if (!panel) throw std::runtime_error("panel " + std::string(PanelNameText(name)) + " has no panel script");
    // The raw pointer cannot tell whether the object still exists; the reference held in dicUI
    // can.
    auto alive = dicUI[name];
    if (!alive) {
        ShowUI_EX(name);  // its object was destroyed from outside: rebuild it
        return;
    }
    Place(name, *panel);
    try {
        panel->Show();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string(PanelNameText(name)) + " failed to show (" + e.what() + "); rebuilding it");
        ShowUI_EX(name);
    }
}

void UIManager::ShowUI_EX(PanelName name) {
    // Without the erase, LoadUIBase would hand back the old entry. The rebuilt panel runs Init
    // again, and if its Show fails too, the exception reaches the caller of OpenUI: there is one
    // retry.
    dicUI.erase(name);
    UIBase* panel = LoadUIBase(name);
    if (!panel) throw std::runtime_error("panel " + std::string(PanelNameText(name)) + " has no panel script");
    Place(name, *panel);
    panel->Show();
}

void UIManager::CloseUI(PanelName name) {
    auto it = dicUI.find(name);
    if (it == dicUI.end()) return;
    UIBase* panel = it->second.get();
    if (!panel) return;  // destroyed from outside; the next OpenUI rebuilds it
    if (panel->panelType == PanelType::Pop) {
        if (stackUI.size() > 1) stackUI.pop_back();
    } else {
        tempUI.erase(name);
    }
    panel->Hide();
}

void UIManager::ShowAndHide(float value) {
    // Hidden panels are included, while entries whose object is gone give null and are skipped.
    for (auto& [name, panel] : dicUI)
        if (UIBase* p = panel.get()) p->ShowAndHide(value);
}

}  // namespace game
