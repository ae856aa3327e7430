// What a replay takes from its recording's header into the run's options.
#include "app/Recording.h"

#include <algorithm>
#include <cstdio>

namespace app {

bool ApplyRecordingHeader(const RecordingHeader& header, Options& options, std::string& error) {
    // The header's flags read as a command line: the ones a recording keeps are exactly those
    // the command line keeps for it (Options::playFlags); anything else was not written by us.
    auto recorded = ParseOptions(header.flags, error);
    if (!recorded) {
        error = "the header's flags: " + error;
        return false;
    }
    if (recorded->playFlags != header.flags) {
        std::string stray = "?";
        for (const std::string& flag : header.flags)
            if (flag.rfind("--", 0) == 0 &&
                std::find(recorded->playFlags.begin(), recorded->playFlags.end(), flag) == recorded->playFlags.end()) {
                stray = flag;
                break;
            }
        error = "the header's flag " + stray + " is not one a recording keeps";
        return false;
    }
    options.seed = header.seed;
    options.width = header.width;
    options.height = header.height;
    options.sizeGiven = true;
    options.fixedDt = header.dt;
    options.level = recorded->level;
    options.dev = recorded->dev;
    options.channel = recorded->channel;
    options.scene = recorded->scene;
    options.panels = recorded->panels;
    options.playFlags = recorded->playFlags;
    return true;
}

std::optional<ReplayPlan> PrepareReplay(Options& options, std::string& error) {
    auto recording = ReadRecording(options.replayPath, error);
    if (!recording) return std::nullopt;
    if (!ApplyRecordingHeader(recording->header, options, error)) {
        error = options.replayPath + ": " + error;
        return std::nullopt;
    }
    if (!recording->problem.empty())
        std::fprintf(stderr, "destiny: --replay: %s; replaying the %zu recorded frame line(s) before it\n",
                     recording->problem.c_str(), recording->frames.size());
    std::string note;
    SeedDataFolder(recording->header, options.dataDir, note);
    if (!note.empty()) std::fprintf(stderr, "destiny: --replay: %s\n", note.c_str());
    return ReplayPlan(std::move(*recording));
}

}  // namespace app
