#pragma once
// The parsed levels, by level name, for the whole run of the app: a level file is read and
// parsed at most once, and every later load of that level shares the same record.
//
// A level that fails to load (missing resource, not JSON, a key of the wrong type) is not
// cached: GetData throws a DataFileError naming the file, and the next GetData of that name
// tries again. The caller's callback fails, the engine logs it, and the level is not built.
#include <memory>
#include <string>

#include "game/level/GameSceneData.h"

namespace game {

class AllGameSceneData {
public:
    static constexpr const char* kFolder = "ConfigFolder/";

    // The cached record, or the level "ConfigFolder/<name>" from the running engine's
    // resources, parsed, cached and returned.
    static std::shared_ptr<const GameSceneData> GetData(const std::string& name);
    // Stores `data` under `name`, replacing an earlier entry (records already handed out stay
    // valid and unchanged).
    static void SetData(const std::string& name, GameSceneData data);
    static bool Contains(const std::string& name);
    // The end-wing sets of the running engine's resources, parsed on first use and shared by
    // every level built after. A missing table has no sets; a damaged one is logged once,
    // naming the file, and has no sets either, so the levels still build.
    static std::shared_ptr<const EndGameData> GetEndData();

    // Forgets every level and the end wings (a new run of the app; tests).
    static void Clear();

    // Reads and parses one level without touching the cache (content checks, tools).
    static GameSceneData Read(const std::string& name);
};

}  // namespace game
