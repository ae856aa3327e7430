#include "game/frame/AppState.h"

#include "engine/core/ProcessState.h"

namespace game {

// Each static registers its own reset beside its definition (engine::ForgetAtReset).
void ResetAppState() { engine::ResetProcessState(); }

}  // namespace game
