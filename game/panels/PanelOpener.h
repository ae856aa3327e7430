#pragma once
// Opens a panel by its id the way the game's own opener would, for trying a panel by hand and
// for pictures of it (the app's --panel NAME[:ARG]@SECONDS). The argument is what the opener
// would pass: "angel" or "devil" for the gift box (the box's kind), "forgive" or "punish" for
// the god panel and "heaven" or "hell" for the level win panel (the side the runner is on).
#include <optional>
#include <string>

#include "game/frame/PanelName.h"

namespace game {

struct PanelOpening {
    PanelName name = PanelName::GameOverPanel;
    std::string argument;  // empty: the opener's default
};

// Reads "NAME" or "NAME:ARG"; on a bad name or argument returns nothing and says why in `error`.
std::optional<PanelOpening> ParsePanelOpening(const std::string& text, std::string& error);
std::optional<PanelName> PanelNameFromText(const std::string& text);

// Opens the panel in the running scene, as its opener would:
// - GiftBoxPanel: opens it and publishes the box's kind (angel unless "devil"), which also
//   stops the runner.
// - TriggerGodPanel: puts the runner on the side the question needs (Hell-bound to be
//   forgiven, Heaven-bound to be punished) through the fraction, stops it, opens the panel and
//   lets it run on once the panel answers.
// - GameWinsPanel: puts the runner on the side asked for, stops it, and, if no terminal door
//   has set the run's reward multiple, sets it to 1 as the end of the road would.
// - every other panel: stops the runner and opens it (the slot machine stops it itself).
void OpenPanelAsItsOpenerWould(const PanelOpening& opening);

}  // namespace game
