#include "content/Content.h"

namespace content {

void RegisterMenuPanels(engine::Engine&) {}

}  // namespace content
