#include "content/Content.h"

namespace content {

void RegisterHudPanels(engine::Engine&) {}

}  // namespace content
