#pragma once
#include <string_view>

namespace game {

// Panel ids; each name is also the name of the panel's model under "Panel/".
enum class PanelName {
    HeadStatePanel = 0,
    GameOverPanel = 1,
    GameWinsPanel = 2,
    SlotMachinePanel = 3,
    GiftBoxPanel = 4,
    MainPanel = 5,
    AngelAndDevilPanel = 6,
    PlayerCoinPanel = 7,
    MainScenePanel = 8,
    RoleDescriptionPanel = 9,
    BuildScenePanel = 10,
    TriggerGodPanel = 11,
    BuildCoinNotPanel = 12,
};
inline constexpr int kPanelNameCount = 13;  // one past the last id

constexpr std::string_view PanelNameText(PanelName name) {
    switch (name) {
        case PanelName::HeadStatePanel: return "HeadStatePanel";
        case PanelName::GameOverPanel: return "GameOverPanel";
        case PanelName::GameWinsPanel: return "GameWinsPanel";
        case PanelName::SlotMachinePanel: return "SlotMachinePanel";
        case PanelName::GiftBoxPanel: return "GiftBoxPanel";
        case PanelName::MainPanel: return "MainPanel";
        case PanelName::AngelAndDevilPanel: return "AngelAndDevilPanel";
        case PanelName::PlayerCoinPanel: return "PlayerCoinPanel";
        case PanelName::MainScenePanel: return "MainScenePanel";
        case PanelName::RoleDescriptionPanel: return "RoleDescriptionPanel";
        case PanelName::BuildScenePanel: return "BuildScenePanel";
        case PanelName::TriggerGodPanel: return "TriggerGodPanel";
        case PanelName::BuildCoinNotPanel: return "BuildCoinNotPanel";
    }
    return "";
}

// The layer a panel goes to: pop-ups sit above the ordinary panels.
enum class PanelType { Normal = 0, Pop = 1 };

}  // namespace game
