#pragma once
// The JSON summary `--report` writes at exit.
#include <string>
#include <vector>

#include "app/CoinBook.h"
#include "app/LevelLog.h"

namespace engine { class Engine; }

namespace app {

class RunReport {
public:
    RunReport();
    ~RunReport();
    void AddFrameTime(double cpuMs) { frameMs_.push_back(cpuMs); }
    // Of a frame that was drawn (headless runs without screenshots draw none).
    void AddRenderStats(int drawCalls, long long triangles) {
        drawCalls_.push_back(drawCalls);
        triangles_.push_back(static_cast<double>(triangles));
    }
    // The player's progress as the models read it at start-up; taken once, after the first
    // frame that has the models registered, so that a report shows what a damaged save kept.
    void CapturePlayerOnce();
    // After each frame: notes the end of every level played (the report's "levels").
    void TrackLevels(engine::Engine& engine) { levels_.Track(engine, books_); }
    // The summary as it stands now, as JSON text.
    std::string Json(engine::Engine& engine, double wallSeconds) const;
    // Writes atomically; returns false (and logs) when it cannot.
    bool Write(const std::string& path, engine::Engine& engine, double wallSeconds) const;

private:
    int sink_;
    int errors_ = 0;
    std::vector<std::string> errorTexts_;
    std::vector<double> frameMs_;
    std::vector<double> drawCalls_, triangles_;
    CoinBook books_;  // before levels_, which reads it
    LevelLog levels_;
    std::string player_;  // the "player" block as JSON text; empty until captured
};

}  // namespace app
