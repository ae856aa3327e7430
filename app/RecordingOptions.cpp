// What a replay takes from its recording's header into the run's options.
#include "app/Recording.h"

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

}  // namespace app
