#pragma once
// Ad tuning values that a remote configuration could override; the game runs on the defaults
// written here. Each record also gives the JSON text it is stored under as a remote-config
// default, so the table the mediation SDK would take cannot drift from the values the game uses.
#include "game/services/Inter_First_Show.h"
#include "game/services/RemoteConfigData_AD.h"

namespace game {

// Back to the defaults (a test starting over).
void ResetRemoteConfig();

}  // namespace game
