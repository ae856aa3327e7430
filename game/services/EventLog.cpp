/*
 * Adds each reported event to a text file as one line of JSON stamped with the engine's unscaled
 * time. Append asks Path for the target first; an empty answer ends the call before the engine's
 * clock is touched, so Path also guards against a missing engine.
 */
#include "game/services/EventLog.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/JsonText.h"
#include "engine/runtime/Engine.h"

namespace game {

std::string EventLog::Path() {
    if (!engine::Engine::Exists()) return {};
    const std::string& dir = engine::Engine::Get().config().dataDir;
    if (dir.empty()) return {};
    return (std::filesystem::path(dir) / "events.jsonl").string();
}

void EventLog::Append(const nlohmann::json& event) {
    std::string path = Path();
    if (path.empty()) return;  // an app without a data folder keeps no event file
    nlohmann::json line = event;
    // Any "t" in the caller's event is replaced. The event must be a JSON object or null, since
    // indexing another kind by key throws.
    line["t"] = engine::Engine::Get().clock().unscaledTime;
    std::error_code ec;
    // The error_code overload keeps a failure from throwing; it surfaces as a failed stream below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << engine::DumpJson(line) << '\n';
    // Flushing pushes buffered text out now, so the check below also sees write errors.
    out.flush();
    if (!out) engine::Log::Warning("could not append to " + path);
}

}  // namespace game
