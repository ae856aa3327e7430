/*
 * Parses the role table into a list and picks the current role from it by an id kept in the player
 * preferences. Load must have filled the list before GetRoleDtat can return a role, and that
 * lookup may itself write the id.
 */
#include "game/player/PlayerRoleModel.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"

namespace game {

int PlayerRoleModel::roleDatasIndex() { return engine::PlayerPrefs::GetInt(kRoleDatasIndexKey, 0); }

void PlayerRoleModel::SetRoleDatasIndex(int value) { engine::PlayerPrefs::SetInt(kRoleDatasIndexKey, value); }

PlayerRoleData PlayerRoleModel::GetRoleDtat() {
    // Checked before the id is touched, since front() below needs an entry.
    if (playerRoleDatas.empty())
        throw std::runtime_error(std::string("the role table \"") + kRoleTable + "\" holds no role");
    const int id = roleDatasIndex();
    for (size_t i = 0; i < playerRoleDatas.size(); ++i) {
        if (playerRoleDatas[i].roleModelID != id) continue;
        // With ids 0, 1, 2, a stored 2 returns here and stays stored; a stored 3 falls through to
        // the reset.
        if (i != 0) return playerRoleDatas[i];
        break;
    }
    SetRoleDatasIndex(0);
    return playerRoleDatas.front();
}

std::vector<PlayerRoleData> PlayerRoleModel::ParseRoleTable(std::string_view text, const std::string& file) {
    return ReadJsonText<std::vector<PlayerRoleData>>(text, file, "the role table");
}

void PlayerRoleModel::Load() {
    auto text = engine::Engine::Get().resources().LoadText(kRoleTable);
    if (!text) {
        // Resource roots without content (tools, most tests) have no table; a level that
        // needs a role then fails in GetRoleDtat with a clear message.
        engine::Log::Warningf("role table \"", kRoleTable, "\" is missing; ", playerRoleDatas.size(),
                              " roles kept");
        return;
    }
    try {
        // The assignment happens only once parsing has succeeded, so a throw leaves the old list
        // whole.
        playerRoleDatas = ParseRoleTable(*text);
    } catch (const DataFileError& e) {
        engine::Log::Errorf("role table not loaded: ", e.what());
    }
}

}  // namespace game
