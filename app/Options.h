#pragma once
// The command line of `destiny`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/input/KeyCode.h"
#include "game/panels/PanelOpener.h"

namespace app {

// `--screenshot PATH[@SECONDS]`: without a time, at the end of the run (or after 1 s when the
// run has no end).
struct ScreenshotRequest {
    std::string path;
    std::optional<double> seconds;
};

// `--tap X,Y@SECONDS`: a press at X,Y (0..1 across the window from its top left) at that time,
// released two frames later, as a finger would.
struct TapRequest {
    float x = 0.5f, y = 0.5f;
    double seconds = 0;
};

// `--drag X1,Y1>X2,Y2@SECONDS[+DURATION]`: a finger pressed at the first point at that time,
// moved in a straight line to the second over the duration, and lifted.
struct DragRequest {
    float x1 = 0.5f, y1 = 0.5f, x2 = 0.5f, y2 = 0.5f;
    double seconds = 0;
    double duration = 0.3;
};

// `--key NAME@SECONDS`: a key pressed at that time and let go on the next frame, through the
// same input queue the window feeds ("escape" is the phone's back key).
struct KeyRequest {
    engine::KeyCode key = engine::KeyCode::None;
    double seconds = 0;
};

// The key a `--key` name stands for, or None: "escape", "space", "return", "tab", "backspace",
// "backquote" (or "`"), a letter, a digit, "f1".."f12", "up", "down", "left", "right".
engine::KeyCode KeyFromName(const std::string& name);

// `--panel NAME[:ARG]@SECONDS`: opens the panel with that id at that time, with the argument
// its opener would pass (development, and pictures of a panel).
struct PanelRequest {
    game::PanelOpening opening;
    double seconds = 0;
};

// `--lose-context SECONDS[+DURATION]`: at that game time the GL context goes, as a browser or
// a phone may take it, and a fresh one comes after the duration (wall seconds in a window, that
// many fixed frame times headless). Game time waits meanwhile (development: the recovery path).
struct ContextLossRequest {
    double seconds = 0;
    double duration = 0.5;
};

struct Options {
    bool headless = false;
    std::optional<double> seconds;
    std::optional<long> frames;
    double fixedDt = 1.0 / 60.0;
    std::uint32_t seed = 12345;
    std::string dataDir;
    std::string resourcesDir;
    std::string reportPath;
    std::string scene;  // start in this scene instead of the first one (development)
    std::optional<int> level;   // the level file index to play (stored as the current one)
    bool checkContent = false;  // validate every resource and exit
    std::string channel = "desktop";  // the store channel the desktop SDK reports
    int width = 540, height = 960;     // the window (or offscreen surface), --size WxH
    bool sizeGiven = false;
    std::vector<ScreenshotRequest> screenshots;
    std::vector<TapRequest> taps;
    std::vector<DragRequest> drags;
    std::vector<KeyRequest> keys;
    std::vector<PanelRequest> panels;
    std::optional<ContextLossRequest> contextLoss;
    bool dev = false;  // the development build: the ads manager answers a few questions itself
    std::optional<AutoplayPolicy> autoplay;  // --autoplay[=POLICY]: the player bot plays
    std::string recordPath;  // --record FILE: every input event and frame time of the run
    std::string replayPath;  // --replay FILE: plays a recording back instead of live input
    // The flags given that decide what is played apart from the input (--level, --dev,
    // --channel, --scene, --panel), as given: a recording keeps them for its replay.
    std::vector<std::string> playFlags;
};

// Parses argv; on a bad flag returns nullopt and writes why into `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string DefaultDataDir();
const char* UsageText();

}  // namespace app
