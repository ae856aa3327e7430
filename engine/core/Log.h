#pragma once
// One log for the whole game. Sinks (the console, tests, the report) see every line.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Log::Errorf("level ", n, " failed") — joins the parts with operator<<.
    template <class... Parts> static void Infof(const Parts&... parts) { Info(Join(parts...)); }
    template <class... Parts> static void Warningf(const Parts&... parts) { Warning(Join(parts...)); }
    template <class... Parts> static void Errorf(const Parts&... parts) { Error(Join(parts...)); }

    static void Write(LogLevel level, std::string_view text);

    // Adds a sink; returns an id for RemoveSink. The console sink is on unless muted.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetConsoleEnabled(bool enabled);
    static void SetConsoleMinLevel(LogLevel level);

    static int ErrorCount();

    template <class... Parts> static std::string Join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

// Collects log lines while it lives; tests use it to assert on what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line { LogLevel level; std::string text; };
    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view fragment) const;
    int CountContaining(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    int sinkId_;
    std::vector<Line> lines_;
};

}  // namespace engine
