#pragma once
#include "game/frame/ModelBase.h"

namespace game {

// The fraction of the current run. Not persisted: a run's score lives only in memory.
// (The fraction, its bands and its messages arrive with the run state.)
class PlayerModel : public ModelBase {};

}  // namespace game
