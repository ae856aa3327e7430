#pragma once

namespace game {

// Forgets everything that lives for the whole app (bus, models, panels, services), as a new
// run of the app would. Tests call it between cases.
void ResetAppState();

}  // namespace game
