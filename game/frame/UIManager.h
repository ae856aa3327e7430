#pragma once
// Owner of the one persistent UI canvas, "UI_Canvas", with its panel layers and the cloud
// curtain. Creates each panel the first time it is asked for, keeps it for the life of the
// app and shows or hides it by name.
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/frame/PanelName.h"
#include "game/frame/Singleton.h"

namespace engine { class CanvasScaler; }

namespace game {

class SceneLoadingPanel;
class UIBase;

class UIManager : public Singleton<UIManager> {
public:
    UIManager();

    void OpenUI(PanelName name);
    void CloseUI(PanelName name);
    // The debug hide-all switch over every panel created so far.
    void ShowAndHide(float value);
    engine::CanvasScaler* GetCanvasScaler() const;

    engine::Ref<engine::Transform> _canvas;  // "UIManagerCanvas"
    engine::Ref<engine::Transform> _normal;  // its child "Normal"
    engine::Ref<engine::Transform> _pop;     // its child "Pop"
    engine::Ref<SceneLoadingPanel> _sceneLoadingPanel;
    std::map<PanelName, engine::Ref<UIBase>> dicUI;   // every panel created so far
    std::map<PanelName, engine::Ref<UIBase>> tempUI;  // normal panels open and not closed
    std::vector<engine::Ref<UIBase>> stackUI;         // pop-ups opened (top at the back)

private:
    UIBase* LoadUIBase(PanelName name);
    void Place(PanelName name, UIBase& panel);
    void ShowUI_EX(PanelName name);
};

}  // namespace game
