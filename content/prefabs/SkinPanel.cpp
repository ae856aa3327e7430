#include "content/Content.h"

namespace content {

void RegisterSkinPanel(engine::Engine&) {}

}  // namespace content
