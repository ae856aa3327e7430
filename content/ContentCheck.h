#pragma once
// Validates every resource the game reads, the way the game reads it: the role table, the
// end-wing table and every level file are parsed, every level is built into a scratch scene,
// and every model the data names must exist. Returns one line per fault; empty means sound.
#include <string>
#include <vector>

namespace engine { class Engine; }

namespace content {

std::vector<std::string> CheckContent(engine::Engine& engine);

}  // namespace content
