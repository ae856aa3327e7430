// What a replay takes from its recording's header into the run's options.
#include "app/Recording.h"

#include <cstdio>

namespace app {

bool ApplyRecordingHeader(const RecordingHeader& header, Options& options, std::string& error) {
    static const char* const kKept[] = {"--level", "--dev", "--channel", "--scene", "--panel"};
    for (const std::string& flag : header.flags) {
        if (flag.rfind("--", 0) != 0) continue;  // a value
        bool known = false;
        for (const char* k : kKept) known = known || flag == k;
        if (!known) {
            error = "the header's flag " + flag + " is not one a recording keeps";
            return false;
        }
    }
    auto recorded = ParseOptions(header.flags, error);
    if (!recorded) {
        error = "the header's flags: " + error;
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
