#pragma once
// A fresh engine (and a fresh app state) for every test, with a private data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

std::string MakeTempDir(const std::string& tag);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    engine::EngineConfig Config();
    void StartEngine(engine::EngineConfig config);
    // Starts over with the game's own content folder as the resource root.
    void StartWithShippedResources();
    // The shipped game as the app starts it: the content folder, the engine modules and every
    // prefab and scene. (The level cache is forgotten with the rest of the process state.)
    void StartShippedGame();
    void Frames(int n, double dt = 1.0 / 60);
    engine::Engine& eng() { return *engine_; }

    std::string dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::LogCapture> log_;
};

}  // namespace testing_support
