#pragma once
// Appends one JSON object per line to "events.jsonl" in the data folder: what the desktop
// build's SDKs report, for players to inspect and for tests to read.
#include <nlohmann/json.hpp>
#include <string>

namespace game {

class EventLog {
public:
    // The file in the running engine's data folder; empty when there is none.
    static std::string Path();
    static void Append(const nlohmann::json& event);
};

}  // namespace game
