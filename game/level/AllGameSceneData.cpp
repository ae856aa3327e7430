/*
 * Loads level records and the end-wing table from text resources and keeps them in two
 * process-wide caches. GetData looks in the level cache first and falls back to Read, which always
 * goes to the resources. Records are handed out as shared pointers to const, so clearing a cache
 * does not pull a record from under its holder.
 */
#include "game/level/AllGameSceneData.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/core/ProcessState.h"

namespace game {
namespace {

// Built on the first call, so use does not depend on the order in which files initialise their
// statics.
std::map<std::string, std::shared_ptr<const GameSceneData>>& Cache() {
    static std::map<std::string, std::shared_ptr<const GameSceneData>> cache;
    return cache;
}

std::shared_ptr<const EndGameData>& EndDataCache() {
    static std::shared_ptr<const EndGameData> cache;
    return cache;
}

}  // namespace

GameSceneData AllGameSceneData::Read(const std::string& name) {
    const std::string resource = kFolder + name;
    auto text = engine::Engine::Get().resources().LoadText(resource);
    if (!text) throw DataFileError::Missing(resource, "level");
    return GameSceneData::Parse(*text, resource);
}

std::shared_ptr<const GameSceneData> AllGameSceneData::GetData(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Read throws before anything is stored, which is why a failed level leaves no entry behind.
    auto data = std::make_shared<const GameSceneData>(Read(name));
    cache.emplace(name, data);
    return data;
}

void AllGameSceneData::SetData(const std::string& name, GameSceneData data) {
    Cache()[name] = std::make_shared<const GameSceneData>(std::move(data));
}

bool AllGameSceneData::Contains(const std::string& name) { return Cache().count(name) > 0; }

std::shared_ptr<const EndGameData> AllGameSceneData::GetEndData() {
    auto& cache = EndDataCache();
    if (cache) return cache;
    try {
        cache = std::make_shared<const EndGameData>(EndGameData::Load());
    } catch (const DataFileError& e) {
        engine::Log::Errorf("end wings not loaded: ", e.what(), "; levels are built without end wings");
        // Caching an empty table makes the next call return early, so the load is not repeated and
        // the error is logged once.
        cache = std::make_shared<const EndGameData>();
    }
    return cache;
}

void AllGameSceneData::Clear() {
    Cache().clear();
    EndDataCache().reset();
}
const engine::ForgetAtReset forgetLevelCache{&AllGameSceneData::Clear};

}  // namespace game
