/*
 * Runs the game's own loaders over its data and gathers what goes wrong as text. Each section goes
 * through Check, which turns an exception into one line, so a broken table does not hide faults in
 * those after it; faults that need not stop a section are pushed directly. The build places and
 * the levels are really built in the active scene and then destroyed, so the engine needs its
 * content registered and a scene open first.
 */
#include "content/ContentCheck.h"

#include <exception>

#include "content/art/BuildPlaces.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/build/BuildDataModel.h"
#include "game/build/BuildSceneData.h"
#include "game/level/AllGameSceneData.h"
#include "game/level/GameSceneDataManager.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerRoleModel.h"

namespace content {
namespace {

// Catches what derives from std::exception and goes on; anything else thrown still leaves
// CheckContent. Lines that `body` pushed before it threw stay in the list.
template <class F> void Check(std::vector<std::string>& faults, const std::string& what, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        faults.push_back(what + ": " + e.what());
    }
}

// Builds one level into the active scene and takes it down again.
void BuildLevel(engine::Engine& engine, const std::string& name) {
    // The object count before the build marks where the level's own objects begin, so the scene's
    // earlier ones survive the clean-up.
    size_t before = engine.objects().size();
    game::GameSceneDataManager manager;
    std::exception_ptr failure;
    try {
        manager.Read(name, 0);
    } catch (...) {
        // The error is held back so that a level that failed halfway is still taken down; thrown
        // on at once, its remains would stay for the next level.
        failure = std::current_exception();
    }
    for (size_t i = before; i < engine.objects().size(); ++i)
        if (!engine.objects()[i]->transform().parent()) engine.Destroy(engine.objects()[i].get());
    engine.Tick(0);  // the destroys take effect at the end of a frame
    if (failure) std::rethrow_exception(failure);
}

// Every part the build data names stands under its group in the place: the group is the root's
// child at the group key, with an anchor for its button first, and each name is found under it.
void CheckPlace(engine::Engine& engine, std::vector<std::string>& faults, const char* place,
                engine::GameObject* (*build)(), const game::BuildUpgradeGroups& groups) {
    engine::GameObject* root = build();
    engine::Transform& r = root->transform();
    for (const auto& [key, items] : groups) {
        const std::string where = std::string(place) + " group " + std::to_string(key);
        // The key is used as a child index, so it is tested before GetChild; a bad group is
        // reported and the rest are still checked.
        if (key < 0 || key >= r.childCount()) {
            faults.push_back(where + ": the scene has no such group");
            continue;
        }
        engine::Transform& group = *r.GetChild(key);
        if (group.childCount() == 0) faults.push_back(where + " (" + group.gameObject().name() + "): no button anchor");
        for (const auto& item : items)
            for (const std::string& name : item.upgradeName)
                if (!group.Find(name))
                    faults.push_back(where + " (" + group.gameObject().name() + "): no part \"" + name + "\"");
    }
    engine.Destroy(root);
    engine.Tick(0);  // the destroys take effect at the end of a frame
}

}  // namespace

std::vector<std::string> CheckContent(engine::Engine& engine) {
    std::vector<std::string> faults;
    auto& resources = engine.resources();

    Check(faults, "role table", [&] {
        auto text = resources.LoadText(game::PlayerRoleModel::kRoleTable);
        if (!text) throw std::runtime_error(std::string(game::PlayerRoleModel::kRoleTable) + " is missing");
        auto roles = game::PlayerRoleModel::ParseRoleTable(*text);
        if (roles.empty()) throw std::runtime_error("it holds no role");
        // A missing model is pushed, not thrown, so one pass lists all the roles that lack one.
        for (auto& role : roles)
            if (!resources.prefabs.Contains("Roles/player" + std::to_string(role._ID)))
                faults.push_back("role " + role.roleName + ": model Roles/player" + std::to_string(role._ID) +
                                 " is missing");
    });

    for (const char* side : {"Angel_", "Devil_"})
        for (int skin = 0; skin < 4; ++skin) {
            std::string path = std::string("Wings/") + side + std::to_string(skin);
            if (!resources.prefabs.Contains(path)) faults.push_back("wing model " + path + " is missing");
        }

    Check(faults, "end-wing table", [&] {
        if (!resources.LoadText("ConfigFolder/EndData")) throw std::runtime_error("ConfigFolder/EndData is missing");
        game::EndGameData::Load();
    });

    Check(faults, "build data", [&] {
        auto text = resources.LoadText(game::BuildDataModel::kResourcePath);
        if (!text) throw std::runtime_error(std::string(game::BuildDataModel::kResourcePath) + " is missing");
        auto build = game::BuildSceneData::Parse(*text, game::BuildDataModel::kResourcePath);
        // An empty side throws, so neither place is built and the section ends with that one line.
        if (build.heavenUpgrades.empty()) throw std::runtime_error("Heaven has nothing to build");
        if (build.hellUpgrades.empty()) throw std::runtime_error("Hell has nothing to build");
        CheckPlace(engine, faults, "Heaven", BuildHeavenPlace, build.heavenUpgrades);
        CheckPlace(engine, faults, "Hell", BuildHellPlace, build.hellUpgrades);
    });

    game::GameDataModel data;
    std::vector<std::string> levels(data.sceneNames.begin(), data.sceneNames.end());
    levels.push_back(game::GameSceneDataManager::kVideo3Level);
    for (const std::string& level : levels)
        Check(faults, "level " + level, [&] {
            // Parsing first means a malformed file is reported before any of its objects enter the
            // scene.
            game::AllGameSceneData::Read(level);
            BuildLevel(engine, level);
        });
    return faults;
}

}  // namespace content
