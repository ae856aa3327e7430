/*
 * Wires a debug panel's widgets to the game's data and acts on what is picked there. Start fetches
 * the models, fills the two dropdowns and adds the listeners; a widget that is not bound is
 * skipped. The dropdown handlers only remember an index, which GoSceneButton later turns into the
 * stored scene and role before it starts loading. The speed fields are filled from the shared
 * PlayerSpeed record when the control panel opens and are written back by ApplySpeeds.
 */
#include "game/frame/DEBUG_PANEL.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/frame/ModelManager.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/UIManager.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerSpeed.h"
#include "game/services/MediationAdManager.h"

namespace game {
namespace {

// The npos test covers text that is empty or all blanks; past it, b is valid too. For "  4.5 " a
// is 2 and b is 4, which gives the three characters "4.5".
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

void DEBUG_PANEL::Start() {
    gameData = ModelManager::GetModel<GameDataModel>();
    playerModel = ModelManager::GetModel<PlayerModel>();
    if (显示或隐藏UI) 显示或隐藏UI->AddListener([this] { ToggleGamePanels(); });
    if (打开控制面板) 打开控制面板->AddListener([this] { OpenControlPanel(); });
    if (关闭控制面板) 关闭控制面板->AddListener([this] { CloseControlPanel(); });
    if (dropdown_Select_Scene) {
        dropdown_Select_Scene->ClearOptions();
        // The option's position is later used directly as the scene index, so the options must
        // keep the order of sceneNames. The same holds for the roles below and playerRoleDatas.
        dropdown_Select_Scene->AddOptions({gameData->sceneNames.begin(), gameData->sceneNames.end()});
        dropdown_Select_Scene->onValueChanged.push_back([this](int i) { Dropdown_Select_Scene(i); });
    }
    if (dropdown_Select_Player) {
        std::vector<std::string> names;
        for (const PlayerRoleData& role : gameData->playerRoleModel.playerRoleDatas) names.push_back(role.roleName);
        dropdown_Select_Player->ClearOptions();
        dropdown_Select_Player->AddOptions(names);
        dropdown_Select_Player->onValueChanged.push_back([this](int i) { Dropdown_Select_Player(i); });
    }
    if (goSceneButton) goSceneButton->AddListener([this] { GoSceneButton(); });
    if (是否开启广告) {
        // Sets the toggle without notifying, so that showing the current state does not itself
        // switch the banner.
        if (auto* mediation = MediationAdManager::GetInstantiate()) 是否开启广告->SetIsOnWithoutNotify(mediation->isShowAD);
        是否开启广告->onValueChanged.push_back([](bool on) {
            if (auto* mediation = MediationAdManager::GetInstantiate()) mediation->isShowAD = on;
            if (on) MediationAdManager::ShowBanner();
            else MediationAdManager::HideBanner();
        });
    }
    if (角色速度按钮) 角色速度按钮->AddListener([this] { ApplySpeeds(); });
}

void DEBUG_PANEL::ToggleGamePanels() {
    IsShoweUI = !IsShoweUI;
    UIManager::Instance().ShowAndHide(IsShoweUI ? 1.0f : 0.0f);
}

// Selects the current scene but the first role, whatever role is being played. ShowRole(0) throws
// when the role table is empty, and the speed fields are then left unfilled.
void DEBUG_PANEL::OpenControlPanel() {
    if (控制面板) 控制面板->SetActive(true);
    sceneIndex = GameDataModel::sceneIndex();
    roleDatasIndex = 0;
    if (dropdown_Select_Scene) dropdown_Select_Scene->SetValue(sceneIndex);
    if (dropdown_Select_Player) dropdown_Select_Player->SetValue(roleDatasIndex);
    ShowRole(0);
    const PlayerSpeed& s = PlayerSpeed::_this;
    auto show = [](engine::Ref<engine::InputField>& field, float value) {
        if (!field) return;
        char text[32];
        // to_chars writes the shortest text that reads back as the same float, so applying an
        // unedited field does not change its value.
        auto [end, ec] = std::to_chars(text, text + sizeof text, value);
        field->SetText(ec == std::errc() ? std::string(text, end) : std::string());
    };
    show(角色移动速度, s.speed);
    show(角色拖拽速度, s.mSpeed);
    show(角色拖拽范围, s.mSpeed_Min);
    show(角色拖拽延迟, s.mSpeed_Max);
}

void DEBUG_PANEL::CloseControlPanel() {
    if (控制面板) 控制面板->SetActive(false);
}

void DEBUG_PANEL::Dropdown_Select_Scene(int index) { sceneIndex = index; }

void DEBUG_PANEL::Dropdown_Select_Player(int index) {
    roleDatasIndex = index;
    ShowRole(index);
}

void DEBUG_PANEL::ShowRole(int index) {
    const auto& roles = gameData->playerRoleModel.playerRoleDatas;
    // The sign is tested before the cast, as a negative index would turn into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= roles.size())
        throw std::out_of_range("the role table has no role " + std::to_string(index));
    if (Select_Player_Text) Select_Player_Text->text = roles[static_cast<size_t>(index)].Dump();
}

void DEBUG_PANEL::GoSceneButton() {
    const auto& roles = gameData->playerRoleModel.playerRoleDatas;
    // Checked before the scene index is stored, so a bad role leaves the stored scene and role as
    // they were.
    if (roleDatasIndex < 0 || static_cast<size_t>(roleDatasIndex) >= roles.size())
        throw std::out_of_range("the role table has no role " + std::to_string(roleDatasIndex));
    GameDataModel::SetSceneIndex(sceneIndex);
    // The role is stored by its record's _ID, not by its row in the dropdown.
    PlayerRoleModel::SetRoleDatasIndex(roles[static_cast<size_t>(roleDatasIndex)]._ID);
    CloseControlPanel();
    SceneLevelManager::Loading(GameDataModel::LoadSceneName());
}

float DEBUG_PANEL::ParseSpeed(const std::string& field, const std::string& text) {
    std::string t = Trim(text);
    float value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole trimmed text has to be consumed, so "1.5x" fails though from_chars reads 1.5 from
    // it. from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        throw std::invalid_argument(field + ": \"" + text + "\" is not a number");
    return value;
}

void DEBUG_PANEL::ApplySpeeds() {
    PlayerSpeed& s = PlayerSpeed::_this;
    // A field that is not bound gives empty text, which ParseSpeed rejects with that field's name.
    auto text = [](const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); };
    s.speed = ParseSpeed("角色移动速度", text(角色移动速度));
    s.mSpeed = ParseSpeed("角色拖拽速度", text(角色拖拽速度));
    s.mSpeed_Min = ParseSpeed("角色拖拽范围", text(角色拖拽范围));
    s.mSpeed_Max = ParseSpeed("角色拖拽延迟", text(角色拖拽延迟));
    // Looked up after the four writes: if there is no controller this throws, but the shared
    // record already holds the new speeds.
    PlayerController* controller = engine::Engine::Get().FindLive<PlayerController>();
    if (!controller) throw std::runtime_error("no player controller in the scene to give the speeds to");
    // The controller gets a pointer to the shared record, not a copy, so later edits of the record
    // reach it as well.
    controller->playerSpeed = &s;
}

}  // namespace game
