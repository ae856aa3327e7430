#pragma once
// The development build's debug panel: a button that hides every game panel (they turn
// transparent and keep taking taps), and a control panel that starts any level file with any
// role, shows that role's record, switches the banner, and edits the runner's speed values
// live. Field names are the panel's bindings.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Dropdown;
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class GameDataModel;
class PlayerModel;

class DEBUG_PANEL : public engine::Component {
public:
    COMPONENT_CLONE(DEBUG_PANEL)

    engine::Ref<engine::Button> 显示或隐藏UI;   // hide or show all game panels
    engine::Ref<engine::Button> 打开控制面板;
    engine::Ref<engine::Button> 关闭控制面板;
    engine::Ref<engine::GameObject> 控制面板;
    engine::Ref<engine::Toggle> 是否开启广告;   // the mediation banner switch
    engine::Ref<engine::Dropdown> dropdown_Select_Scene;   // level file
    engine::Ref<engine::Dropdown> dropdown_Select_Player;  // role
    engine::Ref<engine::Text> Select_Player_Text;          // the chosen role's record, indented JSON
    engine::Ref<engine::Button> goSceneButton;
    GameDataModel* gameData = nullptr;
    bool IsShoweUI = true;
    PlayerModel* playerModel = nullptr;
    engine::Ref<engine::InputField> 角色移动速度;  // speed
    engine::Ref<engine::InputField> 角色拖拽速度;  // mSpeed
    engine::Ref<engine::InputField> 角色拖拽范围;  // mSpeed_Min
    engine::Ref<engine::InputField> 角色拖拽延迟;  // mSpeed_Max
    engine::Ref<engine::InputField> MLSpeed, 角色拖拽速度2, 拖拽分界线;  // bound, not used
    engine::Ref<engine::Button> 角色速度按钮;  // apply the four speed values
    int sceneIndex = 0;
    int roleDatasIndex = 0;

    // What the buttons do.
    void OpenControlPanel();
    void CloseControlPanel();
    void ToggleGamePanels();
    // Parses the four fields in order into the shared speed record and hands it to the player
    // controller. A field that holds no number fails here; the fields before it are written.
    void ApplySpeeds();
    void GoSceneButton();

    // A speed field's text as a number; fails naming the field for anything else.
    static float ParseSpeed(const std::string& field, const std::string& text);

protected:
    void Start() override;

private:
    void Dropdown_Select_Scene(int index);
    void Dropdown_Select_Player(int index);
    void ShowRole(int index);
};

}  // namespace game
