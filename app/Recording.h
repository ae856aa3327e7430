#pragma once
// `--record FILE` and `--replay FILE`: a run's input written down and played back, so that a
// player's bug can be seen again exactly.
//
// A recording is JSON lines. The first line says what the run was:
//   {"recording":1,"seed":12345,"size":[540,960],"dt":0.0166…,"flags":["--level","3"],
//    "data":{"prefs.json":"…"}}
// then one line per frame that had input or a frame time other than "dt":
//   {"f":42,"dt":0.021,"in":[["b",0,1,270,480],["m",280.5,470]]}
// and, when the run ended in order, {"end":N} with the number of frames it ran. Frame f's
// events are those queued before it ran (by the window, a script or the bot alike), already
// in the input layer's bottom-left pixels, so a replay queues them again at the same point and
// the input snapshot spreads them over frames exactly as it did. Events:
//   ["b",button,down,x,y]  ["m",x,y]  ["k",code,down,repeat]  ["t",finger,"down|move|up|cancel",x,y]
//   ["x",text]  ["c"] (everything let go)
// A position of null is "where the pointer is". A frame's "size" is the screen's new size.
//
// The header keeps the data folder's files as the run found them ("data", left out for a fresh
// install); a replay into an empty data folder starts from them.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "engine/input/InputBackend.h"

namespace app {

constexpr int kRecordingVersion = 1;
// The longest frame time a recording holds, and so the longest a windowed frame may take: a
// stalled window (dragged, paused in a debugger, a loaded machine) gives the game at most this
// much of the stall, so what is recorded is what the game ran and replays as it ran.
constexpr double kLongestFrameSeconds = 1.0;
// The shortest: two frames read from the clock at the same tick still move time on.
constexpr double kShortestFrameSeconds = 1e-6;

// What the first line holds: what the run was started with, besides its input.
struct RecordingHeader {
    std::uint32_t seed = 0;
    int width = 0, height = 0;  // the screen the positions refer to
    double dt = 1.0 / 60.0;     // the frame time of a frame with no line of its own
    std::vector<std::string> flags;  // --level, --dev... as given (Options::playFlags)
    // The data folder's files as the run found them (path inside the folder, content), so
    // that a replay starts from the same progress; none for a fresh install.
    std::vector<std::pair<std::string, std::string>> data;
};

// The files of the data folder `dir` that hold progress (the event log left out).
std::vector<std::pair<std::string, std::string>> ReadDataFolder(const std::string& dir);
// Gives a data folder that holds no progress yet the files the recorded run started with.
// A folder with progress of its own is left as it is (`note` says the replay may part from
// the recorded path); so is a file whose name is not a plain path inside the folder.
void SeedDataFolder(const RecordingHeader& header, const std::string& dir, std::string& note);

// Writes a recording as the run goes; each line is flushed, so a crash keeps what came before.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates the file, writes the header and starts watching the input queue.
    bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
    // Right before frame `frame` runs for `dt` seconds on a screen of width x height.
    void BeforeTick(long frame, double dt, int width, int height);
    // The run is over after `frames` frames.
    void Finish(long frames);

private:
    void WriteLine(const std::string& line);

    std::FILE* file_ = nullptr;
    double dt_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<engine::RawInputEvent> queued_;  // since the last frame
};

struct RecordedFrame {
    long frame = 0;
    std::optional<double> dt;
    std::optional<std::pair<int, int>> size;
    std::vector<engine::RawInputEvent> events;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;  // by frame, each frame once
    std::optional<long> end;            // frames the run had; none when the file was cut short
    std::string problem;                // why reading stopped early ("line 7: ..."); empty if it did not
};

// Reads a recording. Nothing (and `error`, with the line) when not even its header is usable;
// otherwise every frame up to the first damaged line, the damage in `problem`.
std::optional<Recording> ReadRecording(const std::string& path, std::string& error);
// The same, of a recording's text; `path` names it in the messages.
std::optional<Recording> ParseRecording(std::string_view text, const std::string& path, std::string& error);

// Makes `options` those of the recorded run: its seed, screen size, level, scene, channel,
// development build and panels. False (and why) when the header's flags are not ones a
// recording keeps.
bool ApplyRecordingHeader(const RecordingHeader& header, Options& options, std::string& error);

class ReplayPlan;
// Reads `options.replayPath`, makes `options` the recorded run's and gives an empty data
// folder the recorded progress; a damaged recording's problem and such notes go to stderr.
// Nothing (and why) when the recording cannot be replayed at all.
std::optional<ReplayPlan> PrepareReplay(Options& options, std::string& error);

// Plays a recording back, frame by frame, through the input layer.
class ReplayPlan {
public:
    explicit ReplayPlan(Recording recording);
    // Before frame `frame` runs: queues its events, sets the screen size it had and returns
    // its frame time.
    double BeforeTick(long frame, bool setScreenSize);
    // True once the recorded frames are all played: the end line's count, or for a cut file
    // the last frame it has.
    bool Over(long frame) const { return frame >= frames_; }
    const Recording& recording() const { return recording_; }

private:
    Recording recording_;
    size_t next_ = 0;
    long frames_ = 0;
};

}  // namespace app
