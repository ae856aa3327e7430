#pragma once
#include "game/frame/ModelBase.h"

namespace game {

// Heaven and Hell build progress, kept in its own file in the data folder.
// (Its data and file arrive with the build scenes.)
class BuildDataModel : public ModelBase {};

}  // namespace game
