#pragma once
// The development build's in-game console, on the engine's debug overlay: the option sheet of
// SROptions (grouped by category, sorted, each option edited by the widget its attributes ask
// for) and a live panel (frame times, draw calls, objects, watched values such as the runner's
// movement state and the fraction, and the log with its errors in red). The backquote key or a
// three-finger tap opens and closes it; see engine/debugui/DebugUi.h.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/frame/SROptions.h"

namespace game {

// Whether this is the development build (--dev): the console and the debug panel exist.
struct DebugTools {
    static inline bool enabled = false;
    static inline const engine::ForgetAtReset forgetEnabled_{[] { enabled = false; }};
};

// How the console edits an option, from its attributes: a switch for a bool, a slider for a
// number with a slider range, a stepper for a number with an increment, else a number box.
enum class OptionWidget { Switch, Slider, Stepper, Field };

struct OptionRow {
    SROptions::OptionInfo info;
    OptionWidget widget = OptionWidget::Field;
    std::string label;  // ImGui's id for the widget: hidden text and the property's name
};

struct OptionCategory {
    std::string name;
    std::vector<OptionRow> rows;
};

// The sheet: categories in the order of their first option by sort priority (list order among
// equals), options inside each by sort priority, then list order. An option with no category
// goes under "默认".
std::vector<OptionCategory> BuildOptionSheet(std::vector<SROptions::OptionInfo> options);
// A number kept within the option's number range (its slider range for a slider); a bool as is.
SROptions::Value ClampToRange(const OptionRow& row, const SROptions::Value& value);

class DebugConsole : public engine::EngineModule {
public:
    engine::ModuleSlot slot() const override { return engine::ModuleSlot::Input; }  // frame start: it times the frame before anything else runs
    static constexpr const char* kOptionsWindow = "选项###options";
    static constexpr const char* kLiveWindow = "实时###live";
    static constexpr size_t kFrameHistory = 120;
    static constexpr size_t kLogLines = 60;

    // Installs the overlay (with every glyph the sheet needs) and the console.
    static DebugConsole& Install(engine::Engine& engine);
    static DebugConsole* current();

    DebugConsole();
    ~DebugConsole() override;
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // A line of the live panel: `label` and what `value` says each frame (empty: not shown).
    void Watch(std::string label, std::function<std::string()> value);
    // What the watch of that label says now ("" for none).
    std::string WatchValue(const std::string& label) const;

    const std::vector<OptionCategory>& sheet() const { return sheet_; }
    // Where the last frame put each option's widget, in overlay pixels (origin top-left).
    struct DrawnRow {
        std::string category, name;
        float x0, y0, x1, y1;
    };
    const std::vector<DrawnRow>& drawnRows() const { return drawn_; }
    // The log lines kept, oldest first.
    std::vector<std::string> LogText() const;

    void OnFrameStart() override;

private:
    void DrawOptions();
    void DrawRow(OptionRow& row);
    void DrawLive();
    void AddLogLine(engine::LogLevel level, std::string_view text);
    struct LogLine;
    const LogLine& LogAt(size_t k) const;

    std::vector<OptionCategory> sheet_;
    std::vector<DrawnRow> drawn_;
    struct WatchLine {
        std::string label;
        std::function<std::string()> value;
    };
    mutable std::vector<WatchLine> watches_;  // a watch may keep what it found
    std::array<float, kFrameHistory> frameMs_{};
    size_t frameNext_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
    struct LogLine {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<LogLine> log_;  // a ring of kLogLines
    size_t logNext_ = 0;
    int logSink_ = -1;
    int window_ = -1;
};

}  // namespace game
