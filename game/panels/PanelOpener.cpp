/*
 * Turns a text such as "GiftBoxPanel:devil" into a panel id and argument, then opens that panel
 * with the game state and messages it expects. ParsePanelOpening checks the text against the same
 * argument table that OpenPanelAsItsOpenerWould later reads, so the two agree on what is valid.
 * The opener adjusts the runner's side and movement through the player model and messages before
 * the panel comes up; the gift box's kind is instead published after it.
 */
#include "game/panels/PanelOpener.h"

#include <any>

#include "engine/core/Log.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"

namespace game {
namespace {

// The two arguments a panel takes, the first one being the default; none for other panels.
struct Arguments {
    const char* first = nullptr;
    const char* second = nullptr;
};

// A panel added here with arguments also needs its own case in OpenPanelAsItsOpenerWould; the
// default case there ignores the argument.
Arguments ArgumentsOf(PanelName name) {
    switch (name) {
        case PanelName::GiftBoxPanel: return {"angel", "devil"};
        case PanelName::TriggerGodPanel: return {"forgive", "punish"};
        case PanelName::GameWinsPanel: return {"heaven", "hell"};
        default: return {};
    }
}

// Moves the fraction to the side asked for, through the one way it changes (the god's kind
// of change, which pays no coins), unless it is on that side already.
void PutRunnerOnSide(bool heaven) {
    PlayerModel& player = *ModelManager::GetModel<PlayerModel>();
    const int fraction = player.GetFraction();
    if (PlayerModel::IsHeaven(fraction) == heaven) return;
    constexpr int kHeavenSide = 70, kHellSide = 30;
    // SetFraction is handed a difference, not the new value: from 80 to the Hell side it gets 30 -
    // 80 = -50, from 20 to the Heaven side 70 - 20 = 50.
    player.SetFraction(PlayerModel::FractionType::TriggerGod, (heaven ? kHeavenSide : kHellSide) - fraction);
}

// Once the god panel answers, the runner runs on (the god would let it go after his answer).
void RunOnAfterAnswer(const std::any&) {
    // Unsubscribes before letting the runner go, so one opening reacts to one answer and later god
    // messages do not start the runner again.
    MsgManager::Remove(MsgManagerType::TriggerGod, MsgListener::Bind(&RunOnAfterAnswer));
    MsgManager::Invoke(MsgManagerType::SetPlayerMove, true);
}

}  // namespace

std::optional<PanelName> PanelNameFromText(const std::string& text) {
    // Counts on the ids running from 0 to kPanelNameCount - 1 without gaps. The match is exact,
    // including case.
    for (int id = 0; id < kPanelNameCount; ++id)
        if (PanelNameText(static_cast<PanelName>(id)) == text) return static_cast<PanelName>(id);
    return std::nullopt;
}

std::optional<PanelOpening> ParsePanelOpening(const std::string& text, std::string& error) {
    const size_t colon = text.find(':');
    // Without a colon, substr takes the whole text. With several, the first one splits and the
    // rest stay in the argument.
    const std::string name = text.substr(0, colon);
    PanelOpening opening;
    if (colon != std::string::npos) opening.argument = text.substr(colon + 1);
    auto id = PanelNameFromText(name);
    if (!id) {
        error = "no panel named '" + name + "'; panels:";
        for (int i = 0; i < kPanelNameCount; ++i) error += " " + std::string(PanelNameText(static_cast<PanelName>(i)));
        return std::nullopt;
    }
    opening.name = *id;
    const Arguments args = ArgumentsOf(*id);
    // No colon means the default and is accepted, while "GiftBoxPanel:" goes on with an empty
    // argument and is refused below.
    if (colon == std::string::npos) return opening;
    if (!args.first) {
        error = name + " takes no argument, not '" + opening.argument + "'";
        return std::nullopt;
    }
    if (opening.argument != args.first && opening.argument != args.second) {
        error = name + " takes " + args.first + " or " + args.second + ", not '" + opening.argument + "'";
        return std::nullopt;
    }
    return opening;
}

void OpenPanelAsItsOpenerWould(const PanelOpening& opening) {
    UIManager& ui = UIManager::Instance();
    const Arguments args = ArgumentsOf(opening.name);
    // An empty argument counts as the first one, so the gift box is an angel box unless "devil" is
    // given.
    const bool second = args.second && opening.argument == args.second;
    engine::Log::Info("opening " + std::string(PanelNameText(opening.name)) +
                      (opening.argument.empty() ? "" : " with " + opening.argument));
    switch (opening.name) {
        case PanelName::GiftBoxPanel:
            ui.OpenUI(PanelName::GiftBoxPanel);
            MsgManager::Invoke(MsgManagerType::ShowGiftBoxPanelType, !second);
            return;
        case PanelName::TriggerGodPanel:
            // "punish" is the second argument and needs Heaven, whereas for the win panel below
            // the second argument is "hell", hence the opposite sign there. With no argument the
            // runner stays on its present side.
            if (!opening.argument.empty()) PutRunnerOnSide(second);  // punishing needs a Heaven-bound runner
            MsgManager::Invoke(MsgManagerType::SetPlayerMove, false);
            // Subscribed before the panel opens so that no answer can come too early to be heard.
            MsgManager::Add(MsgManagerType::TriggerGod, MsgListener::Bind(&RunOnAfterAnswer));
            ui.OpenUI(PanelName::TriggerGodPanel);
            return;
        case PanelName::GameWinsPanel: {
            if (!opening.argument.empty()) PutRunnerOnSide(!second);
            MsgManager::Invoke(MsgManagerType::SetPlayerMove, false);
            GameDataModel& data = *ModelManager::GetModel<GameDataModel>();
            // 0 stands for a multiple not yet set; one already set, say 3, is kept. This is done
            // before OpenUI so the panel finds the value from the start.
            if (data.CoinCountMultiple == 0) data.CoinCountMultiple = 1;
            ui.OpenUI(PanelName::GameWinsPanel);
            return;
        }
        case PanelName::SlotMachinePanel:
            ui.OpenUI(PanelName::SlotMachinePanel);
            return;
        default:
            MsgManager::Invoke(MsgManagerType::SetPlayerMove, false);
            ui.OpenUI(opening.name);
            return;
    }
}

}  // namespace game
