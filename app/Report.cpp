/*
 * Gathers figures while a run plays and turns them into one JSON document. Error texts arrive
 * through a log sink registered for the report's lifetime, and the caller adds timing and drawing
 * figures frame by frame. The player block is frozen at its first successful capture, while the
 * level and run blocks are read from the live scene when the JSON is built. The engine's objects
 * must therefore still exist at that point.
 */
#include "app/Report.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/JsonText.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/build/BuildDataModel.h"
#include "game/frame/ModelManager.h"
#include "game/level/MainGameSceneScript.h"
#include "game/frame/ModelManager.h"
#include "game/player/GameDataModel.h"
#include "game/player/RunLog.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"

namespace app {
namespace {

// Picks an actual sample by rounding to the nearest position, without averaging neighbours. Four
// values at p 0.5 give 0.5 * 3 + 0.5 = 2, the upper of the two middle ones; a hundred at 0.99 give
// 98.51, so index 98, the second largest. The vector is taken by value so that sorting leaves the
// caller's frame order alone.
double Percentile(std::vector<double> values, double p) {
    // Without this, size() - 1 would wrap around to a huge unsigned number.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

RunReport::RunReport() {
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Error) return;
        ++errors_;
        // The count goes on past 50 but the texts stop there, so a run that logs the same error
        // every frame cannot swell the report.
        if (errorTexts_.size() < 50) errorTexts_.emplace_back(text);
    });
}

// The sink's lambda holds this object's address, so it must not outlive the object.
RunReport::~RunReport() { engine::Log::RemoveSink(sink_); }

namespace {
// The level standing in the scene when the report is taken: its file and what was built.
nlohmann::json LevelSummary(engine::Engine& engine) {
    for (const auto& object : engine.objects()) {
        auto* script = object->GetComponent<game::MainGameSceneScript>();
        // A script whose level is not set up yet is passed over; the first one with a level loaded
        // supplies the whole block.
        if (!script || !script->gsdManager || !script->gsdManager->sdBase) continue;
        nlohmann::json built = nlohmann::json::object();
        for (const auto& [group, count] : script->gsdManager->BuiltCounts()) built[group] = count;
        return {{"file", script->gsdManager->fileName()}, {"built", built}};
    }
    // Null tells Json to leave the key out altogether.
    return nullptr;
}

// The run of the level being played: where the runner is in its movement, its score, how far
// it has run, the doors it passed in order, the coins of this level and whether it fell.
nlohmann::json RunSummary(engine::Engine& engine) {
    for (const auto& object : engine.objects()) {
        auto* runner = object->GetComponent<game::PlayerController>();
        // The model and the game data are both read below, so a runner lacking either does not
        // count as a run.
        if (!runner || !runner->playerModel || !runner->gameData) continue;
        const game::RunLog& log = runner->runLog();
        nlohmann::json doors = nlohmann::json::array();
        for (const auto& door : log.doors)
            doors.push_back({{"name", door.name}, {"side", door.good ? "good" : "bad"}, {"time", door.time}});
        const engine::Vec3 at = runner->transform().position();
        return {{"state", std::string(game::PlayerMoveStateName(runner->playerMoveState))},
                {"position", {at.x, at.y, at.z}},
                {"fraction", runner->playerModel->GetFraction()},
                {"start_fraction", log.startFraction},
                {"distance", log.distance},
                {"doors", doors},
                {"angel_coins", runner->gameData->TempAngelCoin()},
                {"devil_coins", runner->gameData->TempDevilCoin()},
                {"failed", log.failed}};
    }
    return nullptr;
}
}  // namespace

void RunReport::CapturePlayerOnce() {
    // The stored text doubles as the "done" mark: until the models are registered each call
    // returns here and the next frame tries again, and after a capture nothing is read twice.
    if (!player_.empty() || !game::ModelManager::isRegister()) return;
    auto* data = game::ModelManager::GetModel<game::GameDataModel>();
    auto* build = game::ModelManager::GetModel<game::BuildDataModel>();
    if (!data || !build) return;
    // Reached once per report, at the same moment as the snapshot below.
    books_.Open();
    const game::AngelAndDevilData& skins = data->angelAndDevilData;
    nlohmann::json owned = nlohmann::json::array();
    // Turns flags into a list of indexes: unlocked, locked, unlocked becomes [0, 2].
    for (size_t i = 0; i < skins.unlockItems.size(); ++i)
        if (skins.unlockItems[i]) owned.push_back(i);
    nlohmann::json built = nlohmann::json::object();
    // Flattens the groups into one list of unlocked items. The index is the position within the
    // item's group, counting locked ones, so gaps stay visible.
    auto place = [](const game::BuildUpgradeGroups& groups) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& [key, items] : groups)
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].isUnlock) out.push_back({{"group", key}, {"index", i}, {"upgradeID", items[i].upgradeID}});
        return out;
    };
    nlohmann::json p = {
        {"level", game::GameDataModel::LevelNnmber()},
        {"scene_index", game::GameDataModel::sceneIndex()},
        {"role_index", game::PlayerRoleModel::roleDatasIndex()},
        {"angel_coins", data->AngelCoin()},
        {"devil_coins", data->DevilCoin()},
        {"skins", {{"selected", skins.selectItemIndex}, {"owned", owned}}},
        {"built", {{"heaven", place(build->buildSceneData.heavenUpgrades)}, {"hell", place(build->buildSceneData.hellUpgrades)}}},
    };
    // Kept as text, so later changes to the models cannot reach it.
    player_ = engine::DumpJson(p);
}

std::string RunReport::Json(engine::Engine& engine, double wallSeconds) const {
    nlohmann::json r;
    r["frames"] = engine.clock().frameCount;
    r["game_seconds"] = engine.clock().time;
    r["scenes"] = engine.sceneHistory();
    r["errors"] = errors_;
    r["log_errors"] = errorTexts_;
    r["timings"] = {{"wall_seconds", wallSeconds}};
    r["cpu_frame_ms"] = {{"median", Percentile(frameMs_, 0.5)}, {"p99", Percentile(frameMs_, 0.99)}};
    r["objects"] = engine.objects().size();
    if (auto level = LevelSummary(engine); !level.is_null()) r["level"] = level;
    if (auto run = RunSummary(engine); !run.is_null()) r["run"] = run;
    // The logs hand over JSON text; parsing it first nests it as objects instead of one long
    // quoted string.
    r["levels"] = nlohmann::json::parse(levels_.Json(books_));
    const nlohmann::json books = nlohmann::json::parse(books_.Json());
    for (const char* key : {"offers", "builds", "coins"}) r[key] = books.at(key);
    // Null, not a missing key, when the models never became available.
    r["player"] = player_.empty() ? nlohmann::json() : nlohmann::json::parse(player_);
    // max_element of an empty vector returns end(), which must not be dereferenced; a run that
    // drew nothing reports 0.
    auto maximum = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    r["rendered_frames"] = drawCalls_.size();
    r["draw_calls"] = {{"median", Percentile(drawCalls_, 0.5)}, {"max", maximum(drawCalls_)}};
    r["triangles"] = {{"median", Percentile(triangles_, 0.5)}, {"max", maximum(triangles_)}};
    return engine::DumpJson(r, 2);
}

bool RunReport::Write(const std::string& path, engine::Engine& engine, double wallSeconds) const {
    const std::string text = Json(engine, wallSeconds);
    namespace fs = std::filesystem;
    fs::path target(path);
    engine::MakeParentFolders(path);
    std::error_code ec;
    // The temporary file sits beside the target, so the rename stays within one folder and a
    // reader finds either the old report or the whole new one.
    fs::path temp = target;
    // Appends to the name: run.json becomes run.json.tmp.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        // Flushing here brings out a full disk or an unopened file before the old report is
        // replaced; the enclosing block then closes the stream ahead of the rename.
        if (!out.flush()) {
            engine::Log::Error("could not write the report " + path);
            return false;
        }
    }
    // The error_code form reports a failure through ec instead of throwing.
    fs::rename(temp, target, ec);
    if (ec) {
        engine::Log::Error("could not write the report " + path + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace app
