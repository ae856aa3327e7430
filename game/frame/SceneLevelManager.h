#pragma once
// Every scene change goes through here: the cloud curtain closes, "LoadingScene" loads the
// target behind a progress bar, and the curtain opens again.
#include <string>

#include "engine/core/Object.h"

namespace game {

class LevelBase;

class SceneLevelManager {
public:
    static const std::string& SceneName() { return _sceneName; }
    // The one way to change scene: remembers the target and closes the curtain.
    static void Loading(const std::string& sceneName);
    // Straight to the loading screen, without the curtain (`v` is not used).
    static void Loading(const std::string& sceneName, bool v);
    static void ToLoadingScene();
    static void LoadingStartScene();
    static void CleanSceneData();
    static void CleanGC();
    static void AddSceneController(LevelBase* level);
    static LevelBase* CurrentController() { return _levelBase.get(); }
    static void Reset();

private:
    static inline std::string _sceneName;
    static inline engine::Ref<LevelBase> _levelBase;
};

}  // namespace game
