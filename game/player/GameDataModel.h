#pragma once
#include "game/frame/ModelBase.h"

namespace game {

// Coins, level counter and level file index, stored in the preferences.
// (Its fields and their keys arrive with the run state.)
class GameDataModel : public ModelBase {};

}  // namespace game
