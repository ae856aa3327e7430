#pragma once
// Builds one level into the level scene from its record: a frame "SceneDataBase" with one
// group child per kind of object, every object placed from its record (world position and
// rotation, local scale, then filed under its group keeping that placement) and its script
// handed its data. Places the wings along the road and a set drawn at random around the end,
// and rebuilds them all when the player picks another wing skin.
//
// The end of the level is "ElseFolder/End Game Object", whose child "end" carries a terminal
// point: either form (the staircase TerminalPoint or the fork TerminalPointScript) is found
// through their base. A level chooses its own end model by registering one under
// "ElseFolder/End Game Object <level name>" (EndObjectModel); levels without one share the
// common model. The copy is named "End Game Object" either way.
//
// Every model a level names must exist, and the frame must carry every group: a missing one
// stops the build with a LevelBuildError naming the resource; what was built stays in the scene.
//
// One table of steps, in build order, drives both directions: Read builds each step from its
// part of the record, Capture reads each step back into that part, and Steps describes them.
// A step added to the table is built and captured alike.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/frame/ResourcesManager.h"
#include "game/level/GameSceneData.h"
#include "game/level/LevelBuildError.h"
#include "game/level/LevelPiece.h"

namespace engine {
class GameObject;
class Transform;
class ParticleEffect;
}  // namespace engine

namespace game {

class TerminalPointBase;

class GameSceneDataManager {
public:
    static constexpr const char* kFrameModel = "SceneDataBase";
    static constexpr const char* kEndModel = "End Game Object";
    static constexpr const char* kEndHolderName = "终点翅膀放这里";
    static constexpr const char* kVideo3Level = "Scene Data video3";

    // Folder of the level files inside the authoring project; Save writes under the app's
    // data folder followed by this path.
    std::string configPath = "/Tovik Project Folder/Resources/ConfigFolder/";
    engine::Ref<engine::Transform> sdBase;          // the level's frame "SceneDataBase"
    std::shared_ptr<const GameSceneData> gsData;    // the record being built
    std::vector<engine::Ref<engine::ParticleEffect>> MoveClouds;  // drifting clouds, file order
    std::vector<engine::Ref<engine::GameObject>> wings;           // road wings, then end wings
    engine::Ref<engine::Transform> end_wingBase;    // holder of the end wings
    engine::Ref<engine::Transform> end_GameObject;  // "End Game Object"
    EndGameData endGameData;

    // Builds the level `fileName` with wing skin `wingID`. Throws LevelBuildError (a missing
    // model or group) or DataFileError (a missing or damaged level file).
    void Read(const std::string& fileName, int wingID);
    // Replaces every wing: the road wings in the skin `wingID` and a freshly drawn end set.
    void CreateWings(int wingID);

    // An asset from the resource loader's cache (`isInstantiate` false), or a new copy of a
    // model in the scene (InstantiateObject). A missing one fails naming "<Folder>/<name>".
    template <class T> static std::shared_ptr<T> LoadObject(ResourcesType type, const std::string& name) {
        auto asset = ResourcesManager::Load<T>(type, name);
        if (!asset) throw Missing(type, name);
        return asset;
    }
    static engine::GameObject* InstantiateObject(ResourcesType type, const std::string& name);

    // The end model of level `fileName`: its own "End Game Object <fileName>" when the content
    // has one, else "End Game Object".
    static std::string EndObjectModel(const std::string& fileName);

    // Reads the built scene back into a record (authoring): every object still standing, with
    // its current placement and its script's data. Parts the game keeps but does not build
    // (columns) come from the record that was read.
    GameSceneData Capture() const;
    // Writes `gameSceneData` as indented JSON to <data folder><configPath><fileName>, replacing
    // an earlier file of that name in one step (a failed write leaves the old file whole).
    // Never writes into the resources. Returns the path written. A file name that could leave
    // the folder, or an engine without a data folder, fails.
    std::string Save(const std::string& fileName, const GameSceneData& gameSceneData) const;

    // The level file last read.
    const std::string& fileName() const { return fileName_; }
    // How many objects the build placed in each of the frame's groups, in the frame's order,
    // then the end wings on their own ("EndWings"). Empty before a build.
    std::vector<std::pair<std::string, int>> BuiltCounts() const;

    // The terminal point of the built level (on the end object's child "end").
    TerminalPointBase* terminalPoint() const;

    // One step of the build, as Read and Capture both run it.
    struct Step {
        std::string group;   // the frame's child it fills; empty for the frame itself
        std::string folder;  // the folder its models come from; empty when it copies none
        std::string model;   // the model: a name, "<key>" when a record field names it, choices joined by " | "
        std::string script;  // what the model must carry; empty for nothing
        std::string record;  // the level record's key that it builds from and captures into
    };
    // Every step in build order.
    static std::vector<Step> Steps();

private:
    static LevelBuildError Missing(ResourcesType type, const std::string& name);
    engine::Transform& Group(const char* name) const;
    engine::GameObject* PlaceWing(const WingData& data, int wingID, engine::Transform& parent, bool endWing);

    std::string fileName_;
};

}  // namespace game
