/*
 * Sends each log line to the console and to the registered sinks, with one mutex-guarded state
 * behind all calls. Write counts errors and prints under the lock, then calls the sinks from a
 * copy after releasing it. LogCapture is such a sink for as long as it lives, keeping its own copy
 * of each line.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    int errors = 0;
    bool console = true;
    LogLevel consoleMin = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warn] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::vector<std::pair<int, Sink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Counted before the console filter, so a muted console still counts errors.
        if (level == LogLevel::Error) ++s.errors;
        if (s.console && level >= s.consoleMin) {
            std::fprintf(level == LogLevel::Info ? stdout : stderr, "%s%.*s\n", Prefix(level),
                         static_cast<int>(text.size()), text.data());
        }
        if (s.sinks.empty()) return;
        sinks = s.sinks;  // a sink may add or remove sinks
    }
    // Called without the lock: std::mutex is not recursive, and a sink that logs would otherwise
    // block on it.
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids only count up, so a removed sink's id does not come back.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& entry) { return entry.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

void Log::SetConsoleMinLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleMin = level;
}

int Log::ErrorCount() {
    std::lock_guard lock(State().mutex);
    return State().errors;
}

LogCapture::LogCapture() {
    // The view is good only during the call, hence the string. The sink holds `this`, so the
    // destructor must remove it.
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (auto& line : lines_)
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const { return CountContaining(fragment) > 0; }

// Counts lines, not occurrences: "fail, fail" adds one for "fail". An empty fragment matches every
// line.
int LogCapture::CountContaining(std::string_view fragment) const {
    int n = 0;
    for (auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
