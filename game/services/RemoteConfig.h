#pragma once
// Ad tuning values that a remote configuration could override; the game runs on the defaults
// written here. Each record also gives the JSON text it is stored under as a remote-config
// default, so the table the mediation SDK would take cannot drift from the values the game uses.
#include <string>

#include "game/services/Inter_First_Show.h"
#include "game/services/RemoteConfigData_AD.h"

namespace game {

// A number as the remote configuration writes it: the shortest text that reads back as the
// same value, 30 and not 30.0.
std::string RemoteConfigNumber(float value);

// Back to the defaults (a test starting over).
void ResetRemoteConfig();

}  // namespace game
