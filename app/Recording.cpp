/*
 * Writes a run's input as lines of JSON, reads such a text back and feeds it to another run tick
 * by tick. InputRecorder gathers events through the input layer's observer and, before a tick,
 * writes a line if that tick has anything the header does not already tell. ParseRecording turns
 * the text into a Recording, and ReplayPlan queues its events again before the tick of the same
 * number. The two data folder functions carry saved files along: one reads them for a header, the
 * other lays a header's files into an empty folder. EncodeEvent and DecodeEvent must change
 * together, since one reads what the other wrote.
 */
#include "app/Recording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "engine/core/AtomicFile.h"
#include "engine/core/JsonText.h"
#include "engine/core/Screen.h"

namespace app {
namespace {

using engine::RawInputEvent;
using Json = nlohmann::ordered_json;
using Kind = RawInputEvent::Kind;

// Indexed by a touch event's code when writing and searched for that index when reading, so the
// order here has to follow the input layer's codes.
constexpr const char* kTouchActions[] = {"down", "move", "up", "cancel"};

// A position: null stands for NaN ("where the pointer is"), which JSON cannot hold.
Json Position(float v) { return std::isnan(v) ? Json(nullptr) : Json(v); }

Json EncodeEvent(const RawInputEvent& e) {
    switch (e.kind) {
        case Kind::MouseButton: return Json::array({"b", e.code, e.down ? 1 : 0, Position(e.x), Position(e.y)});
        case Kind::MouseMove: return Json::array({"m", Position(e.x), Position(e.y)});
        case Kind::Key: return Json::array({"k", e.code, e.down ? 1 : 0, e.repeat ? 1 : 0});
        case Kind::Touch: {
            const char* action = e.code >= 0 && e.code < 4 ? kTouchActions[e.code] : "cancel";
            return Json::array({"t", e.id, action, Position(e.x), Position(e.y)});
        }
        case Kind::Text: return Json::array({"x", std::string(e.text)});
        case Kind::CancelAll: return Json::array({"c"});
    }
    // Reached only by a kind the switch does not list. It is written as a cancel, which
    // DecodeEvent can still read.
    return Json::array({"c"});
}

// The reading side throws std::invalid_argument with what is wrong; the caller adds the line.
[[noreturn]] void Bad(const std::string& why) { throw std::invalid_argument(why); }

// The const operator[] of a JSON array does not check its bounds, so fields after the kind are
// fetched through here: a short event becomes a readable error instead of undefined behaviour.
const Json& At(const Json& a, size_t i) {
    if (i >= a.size()) Bad("event " + engine::DumpJson(a) + " is too short");
    return a[i];
}
float ReadPosition(const Json& a, size_t i) {
    const Json& v = At(a, i);
    if (v.is_null()) return std::numeric_limits<float>::quiet_NaN();
    if (!v.is_number() || !std::isfinite(v.get<double>())) Bad("event " + engine::DumpJson(a) + " has a bad position");
    return v.get<float>();
}
// Both bounds are included: ReadWhole(a, 2, 0, 1) takes 0 and 1 and refuses 2, 1.0 and true, since
// the type is tested before the value.
long ReadWhole(const Json& a, size_t i, long lo, long hi) {
    const Json& v = At(a, i);
    if (!v.is_number_integer() || v.get<long>() < lo || v.get<long>() > hi)
        Bad("event " + engine::DumpJson(a) + " has a bad number at " + std::to_string(i));
    return v.get<long>();
}

// Builds the event field by field in the order EncodeEvent wrote them. Extra fields at the end are
// ignored; a missing or bad one throws, and no event is returned.
RawInputEvent DecodeEvent(const Json& a) {
    if (!a.is_array() || a.empty() || !a[0].is_string()) Bad("an event must be a list that starts with its kind");
    const std::string kind = a[0].get<std::string>();
    RawInputEvent e;
    if (kind == "b") {
        e.kind = Kind::MouseButton;
        e.code = static_cast<int>(ReadWhole(a, 1, 0, 4));
        e.down = ReadWhole(a, 2, 0, 1) != 0;
        e.x = ReadPosition(a, 3);
        e.y = ReadPosition(a, 4);
    } else if (kind == "m") {
        e.kind = Kind::MouseMove;
        e.x = ReadPosition(a, 1);
        e.y = ReadPosition(a, 2);
    } else if (kind == "k") {
        e.kind = Kind::Key;
        e.code = static_cast<int>(ReadWhole(a, 1, 0, engine::kKeyCodeCount - 1));
        e.down = ReadWhole(a, 2, 0, 1) != 0;
        e.repeat = ReadWhole(a, 3, 0, 1) != 0;
    } else if (kind == "t") {
        e.kind = Kind::Touch;
        const Json& id = At(a, 1);
        if (!id.is_number_integer()) Bad("event " + engine::DumpJson(a) + " has a bad finger id");
        e.id = id.get<std::int64_t>();
        const Json& action = At(a, 2);
        // -1 means no name matched. It must be set before the search, or an unknown action would
        // pass as whatever code the event started with.
        e.code = -1;
        for (int i = 0; i < 4; ++i)
            if (action.is_string() && action.get<std::string>() == kTouchActions[i]) e.code = i;
        if (e.code < 0) Bad("event " + engine::DumpJson(a) + " has no touch action down, move, up or cancel");
        e.x = ReadPosition(a, 3);
        e.y = ReadPosition(a, 4);
    } else if (kind == "x") {
        e.kind = Kind::Text;
        const Json& text = At(a, 1);
        // The >= keeps one byte free for the terminating zero, which the copy below takes along
        // with its size() + 1.
        if (!text.is_string() || text.get<std::string>().size() >= sizeof(e.text))
            Bad("event " + engine::DumpJson(a) + " has no text that fits an event");
        std::string t = text.get<std::string>();
        std::memcpy(e.text, t.c_str(), t.size() + 1);
    } else if (kind == "c") {
        e.kind = Kind::CancelAll;
    } else {
        Bad("unknown event kind '" + kind + "'");
    }
    return e;
}

// `utf8` as text events that each fit, never splitting a character.
void TypedPieces(std::string_view utf8, std::vector<RawInputEvent>& out) {
    constexpr size_t kRoom = sizeof(RawInputEvent::text) - 1;
    while (!utf8.empty()) {
        // Takes as much as fits, then steps back while the first byte left out is a UTF-8
        // continuation byte (10xxxxxx). With room for 4 bytes, "abcé" is 5 bytes long and byte 4
        // is the second half of "é", so n drops to 3: "abc" goes first and "é" follows in the next
        // piece.
        size_t n = std::min(kRoom, utf8.size());
        while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
        // Only a run of continuation bytes with no character start brings n to 0. It is cut at
        // full length then, because a piece of no bytes would keep the loop going forever.
        if (n == 0) n = std::min(kRoom, utf8.size());
        RawInputEvent e;
        e.kind = Kind::Text;
        std::memcpy(e.text, utf8.data(), n);
        e.text[n] = '\0';
        out.push_back(e);
        utf8.remove_prefix(n);
    }
}

double ReadFrameTime(const Json& v) {
    if (!v.is_number() || !(v.get<double>() > 0) || v.get<double>() > kLongestFrameSeconds)
        Bad("a frame time must be a number in (0, 1]");
    static_assert(kLongestFrameSeconds == 1.0, "the message above says the longest");
    return v.get<double>();
}

std::pair<int, int> ReadSize(const Json& v) {
    // The tests run left to right: the shape is settled before the elements are touched, and their
    // types before their values. Each side must be from 1 to 100000.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer() || v[0].get<long>() < 1 ||
        v[1].get<long>() < 1 || v[0].get<long>() > 100000 || v[1].get<long>() > 100000)
        Bad("a size must be [width, height] in pixels");
    return {v[0].get<int>(), v[1].get<int>()};
}

// The version is checked before the other fields, so a recording of another format is refused for
// its format and not for some field it lacks. Seed, size and frame time are required; data and
// flags may be absent and then stay empty.
RecordingHeader ReadHeader(const Json& j) {
    if (!j.is_object() || !j.contains("recording")) Bad("the first line is not a recording's header");
    if (j["recording"] != kRecordingVersion)
        Bad("recording format " + engine::DumpJson(j["recording"]) + " is not the " + std::to_string(kRecordingVersion) +
            " this game reads");
    RecordingHeader h;
    // The seed is held to 32 bits here because the narrowing below would otherwise drop the high
    // bits silently and replay with a different seed.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned() || j["seed"].get<std::uint64_t>() > 0xFFFFFFFFu)
        Bad("the header has no seed");
    h.seed = j["seed"].get<std::uint32_t>();
    if (!j.contains("size")) Bad("the header has no size");
    std::tie(h.width, h.height) = ReadSize(j["size"]);
    if (!j.contains("dt")) Bad("the header has no frame time");
    h.dt = ReadFrameTime(j["dt"]);
    if (j.contains("data")) {
        if (!j["data"].is_object()) Bad("the header's data must be an object of file texts");
        for (const auto& [name, text] : j["data"].items()) {
            if (!text.is_string()) Bad("the header's data file " + name + " is not a text");
            h.data.emplace_back(name, text.get<std::string>());
        }
    }
    if (j.contains("flags")) {
        if (!j["flags"].is_array()) Bad("the header's flags must be a list");
        for (const Json& f : j["flags"]) {
            if (!f.is_string()) Bad("the header's flags must be strings");
            h.flags.push_back(f.get<std::string>());
        }
    }
    return h;
}

// Frame numbers must rise strictly: after frame 7, 8 or 12 is fine and 7 is an error. ReplayPlan
// walks the frames once, forward, and depends on this. A frame time or size left out stays unset,
// which means the header's frame time and no change of size.
RecordedFrame ReadFrame(const Json& j, long after) {
    if (!j.is_object() || !j.contains("f") || !j["f"].is_number_integer()) Bad("a frame line needs its frame number \"f\"");
    RecordedFrame f;
    f.frame = j["f"].get<long>();
    if (f.frame <= after) Bad("frame " + std::to_string(f.frame) + " comes after frame " + std::to_string(after));
    if (j.contains("dt")) f.dt = ReadFrameTime(j["dt"]);
    if (j.contains("size")) f.size = ReadSize(j["size"]);
    if (j.contains("in")) {
        if (!j["in"].is_array()) Bad("a frame's \"in\" must be a list of events");
        for (const Json& e : j["in"]) {
            // Stray bytes in typed text were written as U+FFFD, which can outgrow one event:
            // such text is typed again in pieces, as the input layer cuts typing.
            if (e.is_array() && e.size() == 2 && e[0] == "x" && e[1].is_string() &&
                e[1].get<std::string>().size() >= sizeof(RawInputEvent::text)) {
                TypedPieces(e[1].get<std::string>(), f.events);
                continue;
            }
            f.events.push_back(DecodeEvent(e));
        }
    }
    return f;
}

}  // namespace

// ---- recording ------------------------------------------------------------------------------

InputRecorder::~InputRecorder() {
    // The file is still open here only if Finish was not called. It is closed without an end line,
    // so a reader reports the recording as cut short. The observer holds a pointer to this
    // recorder and has to go first.
    if (!file_) return;
    engine::InputBackend::Get().SetObserver({});
    std::fclose(file_);
}

bool InputRecorder::Open(const std::string& path, const RecordingHeader& header, std::string& error) {
    engine::MakeParentFolders(path);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    // These are what BeforeTick compares against. They must equal what the header says, since a
    // tick that matches them leaves no trace in the file.
    dt_ = header.dt;
    width_ = header.width;
    height_ = header.height;
    Json h = {{"recording", kRecordingVersion}, {"seed", header.seed}, {"size", {header.width, header.height}},
              {"dt", header.dt}, {"flags", header.flags}};
    if (!header.data.empty()) {
        Json data = Json::object();
        for (const auto& [name, text] : header.data) data[name] = text;
        h["data"] = std::move(data);
    }
    WriteLine(engine::DumpJson(h));
    queued_.reserve(64);
    // Events are collected from here on, after the header is written. The callback captures this,
    // so the recorder must stay at its address until the observer is removed.
    engine::InputBackend::Get().SetObserver([this](const RawInputEvent& e) { queued_.push_back(e); });
    return true;
}

// Call it once per tick, before the tick, with rising frame numbers; the events gathered since the
// last call are written under this frame. A frame time counts for its own line only, so dt_ stays
// the header's, while a size holds until the next change. With a header dt of 0.02, a frame 3 that
// took 0.05 gives {"f":3,"dt":0.05}, and a quiet frame 4 back at 0.02 gives no line.
void InputRecorder::BeforeTick(long frame, double dt, int width, int height) {
    if (!file_) return;
    const bool resized = width != width_ || height != height_;
    if (queued_.empty() && dt == dt_ && !resized) return;  // the common headless frame has no line
    Json line = {{"f", frame}};
    if (dt != dt_) line["dt"] = dt;
    if (resized) {
        line["size"] = {width, height};
        width_ = width;
        height_ = height;
    }
    if (!queued_.empty()) {
        Json events = Json::array();
        for (const RawInputEvent& e : queued_) events.push_back(EncodeEvent(e));
        line["in"] = std::move(events);
        queued_.clear();
    }
    WriteLine(engine::DumpJson(line));
}

// The end line holds a count of frames, not the last frame's number. Clearing file_ makes later
// calls to BeforeTick and Finish, and the destructor, do nothing.
void InputRecorder::Finish(long frames) {
    if (!file_) return;
    WriteLine(engine::DumpJson(Json{{"end", frames}}));
    engine::InputBackend::Get().SetObserver({});
    std::fclose(file_);
    file_ = nullptr;
}

void InputRecorder::WriteLine(const std::string& line) {
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);  // a crash a frame later keeps this line
}

// ---- reading --------------------------------------------------------------------------------

std::optional<Recording> ReadRecording(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return ParseRecording(std::string(std::istreambuf_iterator<char>(in), {}), path, error);
}

// Has two ways to fail. Before a good header there is nothing to replay, so it returns nullopt and
// sets error. After it, the first bad line stops the reading, and the frames before it are
// returned with the reason in problem.
std::optional<Recording> ParseRecording(std::string_view all, const std::string& path, std::string& error) {
    Recording r;
    long lineNumber = 0;
    bool haveHeader = false;
    for (size_t at = 0; at < all.size();) {
        // The last line may lack its newline: find then gives npos, min turns that into the text's
        // end, and at moves past it, which ends the loop.
        const size_t cut = std::min(all.find('\n', at), all.size());
        std::string text(all.substr(at, cut - at));
        at = cut + 1;
        ++lineNumber;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Blank lines are skipped after being counted, so the line numbers in messages match the
        // file. They are also allowed after the end line.
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        try {
            if (r.end) Bad("nothing may follow the end line");
            Json j = engine::ParseJson(text);
            if (!haveHeader) {
                r.header = ReadHeader(j);
                haveHeader = true;
            } else if (j.is_object() && j.contains("end")) {
                if (!j["end"].is_number_integer() || j["end"].get<long>() < 0) Bad("the end line needs a frame count");
                // The end is a count and frames start at 0, so it must be above the last number:
                // with a last frame 4, an end of 5 passes and 4 does not. Without frames, -1 lets
                // an end of 0 through.
                long last = r.frames.empty() ? -1 : r.frames.back().frame;
                if (j["end"].get<long>() <= last) Bad("the end line says fewer frames than the recording has");
                r.end = j["end"].get<long>();
            } else {
                r.frames.push_back(ReadFrame(j, r.frames.empty() ? -1 : r.frames.back().frame));
            }
        } catch (const std::exception& e) {  // JsonTextError, a bad field, a number out of range
            std::string why = path + " line " + std::to_string(lineNumber) + ": " + e.what();
            if (!haveHeader) {
                error = why;
                return std::nullopt;
            }
            r.problem = why;
            return r;
        }
    }
    if (!haveHeader) {
        error = path + " is empty: it holds no recording";
        return std::nullopt;
    }
    if (!r.end) r.problem = path + " line " + std::to_string(lineNumber + 1) + ": the recording ends without its end line (cut short)";
    return r;
}

// ---- the data folder ------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

constexpr const char* kEventLog = "events.jsonl";  // what happened, not what was saved
// 8 MiB, or 8388608 bytes, for all files together.
constexpr std::uintmax_t kMostDataBytes = 8u << 20;

// A name from a recording names a file inside the folder, never a way out of it.
bool PlainPathInside(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    fs::path p(name);
    // An absolute path would replace the folder when the two are joined with /, so only relative
    // names get this far. Below, "saves/a.json" passes, while "saves/../a.json" fails on its ".."
    // and "saves/" on the empty part after the slash.
    if (!p.is_relative() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

}  // namespace

// A folder that is missing or cannot be opened sets ec and gives an empty list, the same as an
// empty folder.
std::vector<std::pair<std::string, std::string>> ReadDataFolder(const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    std::uintmax_t total = 0;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Names are relative to the folder and use forward slashes on every platform, so a
        // recording made on one system can be laid out on another.
        std::string name = it->path().lexically_relative(dir).generic_string();
        if (name == kEventLog || name.ends_with(".tmp")) continue;
        total += it->file_size(ec);
        if (ec || total > kMostDataBytes) break;  // not a data folder of this game
        std::ifstream in(it->path(), std::ios::binary);
        files.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // A directory is walked in no fixed order; sorting by name gives the same list for the same
    // files.
    std::sort(files.begin(), files.end());
    return files;
}

// Writes only into a folder where ReadDataFolder finds nothing, so existing progress is not
// overwritten; a lone event log does not count as progress. A file that is refused or fails does
// not stop the others, and note keeps the last such message.
void SeedDataFolder(const RecordingHeader& header, const std::string& dir, std::string& note) {
    if (!ReadDataFolder(dir).empty()) {
        note = "the data folder " + dir + " holds progress of its own, kept as it is: the replay may part from the "
               "recorded run (replay into an empty data folder to start from the recording's)";
        return;
    }
    for (const auto& [name, text] : header.data) {
        if (!PlainPathInside(name)) {
            note = "the recording's data file '" + name + "' is not a plain name inside the data folder: left out";
            continue;
        }
        fs::path path = fs::path(dir) / name;
        engine::MakeParentFolders(path.string());
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out) note = "cannot write " + path.string() + ": the replay starts without it";
    }
}

// ---- replay ---------------------------------------------------------------------------------

ReplayPlan::ReplayPlan(Recording recording) : recording_(std::move(recording)) {
    // A cut recording plays to its last frame: what follows it is not known.
    frames_ = recording_.end ? *recording_.end : (recording_.frames.empty() ? 0 : recording_.frames.back().frame + 1);
}

// Returns the frame time this tick should use and queues its recorded input, so it must run before
// the tick reads input. next_ only moves forward, so frames have to be asked for in rising order.
double ReplayPlan::BeforeTick(long frame, bool setScreenSize) {
    const auto& frames = recording_.frames;
    while (next_ < frames.size() && frames[next_].frame < frame) ++next_;
    // A frame without a line had no input and ran at the header's frame time. With lines for
    // frames 0 and 3, asking for 1 leaves next_ at frame 3's line, ready for when 3 comes.
    if (next_ >= frames.size() || frames[next_].frame != frame) return recording_.header.dt;
    const RecordedFrame& f = frames[next_++];
    if (f.size && setScreenSize) engine::Screen::SetResolution(f.size->first, f.size->second);
    for (const auto& e : f.events) engine::InputBackend::Get().QueueRaw(e);
    return f.dt.value_or(recording_.header.dt);
}

}  // namespace app
