/*
 * Draws two ImGui windows over the game: an editable sheet of the SROptions and a live view with
 * frame times, counters, watched values and recent log lines. Install sets up the overlay and then
 * the engine module; the constructor builds the sheet, hooks into the log and registers the
 * drawing callback, and the destructor undoes both registrations. OnFrameStart and the log sink
 * fill two ring buffers that DrawLive reads. Option values are not cached: a row reads its value
 * through the option's getter when drawn and writes it back through the setter upon a change.
 */
#include "game/frame/DebugConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <imgui.h>

#include "engine/core/Screen.h"
#include "engine/debugui/DebugUi.h"
#include "engine/render/FrameStats.h"
#include "game/frame/ModelManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"

namespace game {
namespace {

DebugConsole* currentConsole = nullptr;
constexpr const char* kNoCategory = "默认";

// The order of the tests decides: a bool is a switch whatever else it has, and a slider range wins
// over an increment. An option with just a number range gets a plain field, and ClampToRange
// enforces the range.
OptionWidget WidgetFor(const SROptions::OptionInfo& info) {
    if (info.type == SROptions::Type::Bool) return OptionWidget::Switch;
    if (info.sliderRange) return OptionWidget::Slider;
    if (info.increment) return OptionWidget::Stepper;
    return OptionWidget::Field;
}

// Every character the sheet shows, so the overlay's font holds them.
std::string SheetText() {
    std::string text = "选项实时帧毫秒绘制调用三角形对象组件日志默认错误警告移动状态分数";
    for (const auto& o : SROptions::Describe()) text += o.category + o.displayName;
    return text;
}

}  // namespace

// Sorts by priority and then groups, so a category stands where its first row falls. Rows A/2, B/1
// and A/3 sort to B, A, A and give the categories B, then A. The stable sort keeps options of
// equal priority in the order given.
std::vector<OptionCategory> BuildOptionSheet(std::vector<SROptions::OptionInfo> options) {
    std::stable_sort(options.begin(), options.end(),
                     [](const auto& a, const auto& b) { return a.sortPriority < b.sortPriority; });
    std::vector<OptionCategory> sheet;
    for (auto& info : options) {
        std::string category = info.category.empty() ? kNoCategory : info.category;
        auto it = std::find_if(sheet.begin(), sheet.end(), [&](const auto& c) { return c.name == category; });
        if (it == sheet.end()) it = sheet.insert(sheet.end(), OptionCategory{category, {}});
        OptionRow row;
        row.widget = WidgetFor(info);
        // ImGui hides what follows "##" but still uses it as the widget's id; DrawRow prints the
        // visible name itself. The label has to be built before info is moved from on the next
        // line.
        row.label = "##" + info.name;
        row.info = std::move(info);
        it->rows.push_back(std::move(row));
    }
    return sheet;
}

// A slider's own range takes precedence over the number range; with neither, the value passes
// unchanged. Int bounds are rounded inwards: with 0.5 to 3.7, a 0 becomes 1 and a 9 becomes 3. An
// int range therefore has to contain a whole number, since std::clamp requires that the low bound
// is not above the high one.
SROptions::Value ClampToRange(const OptionRow& row, const SROptions::Value& value) {
    double lo = 0, hi = 0;
    if (row.widget == OptionWidget::Slider && row.info.sliderRange) {
        lo = row.info.sliderRange->Min;
        hi = row.info.sliderRange->Max;
    } else if (row.info.numberRange) {
        lo = row.info.numberRange->Min;
        hi = row.info.numberRange->Max;
    } else {
        return value;
    }
    if (const int* i = std::get_if<int>(&value))
        return static_cast<int>(std::clamp(static_cast<double>(*i), std::ceil(lo), std::floor(hi)));
    if (const float* f = std::get_if<float>(&value))
        return static_cast<float>(std::clamp(static_cast<double>(*f), lo, hi));
    return value;
}

// The overlay comes first because the console's constructor adds its window to the current one. A
// repeated call returns the module that is already there, so there is one sink and one window.
DebugConsole& DebugConsole::Install(engine::Engine& engine) {
    DebugTools::enabled = true;
    engine::DebugUi::Install(engine, SheetText());
    if (auto* existing = engine.GetModule<DebugConsole>()) return *existing;
    return engine.AddModule<DebugConsole>();
}

DebugConsole* DebugConsole::current() { return currentConsole; }

DebugConsole::DebugConsole() : sheet_(BuildOptionSheet(SROptions::Describe())) {
    log_.reserve(kLogLines);
    // The sink and the window callback capture this, so the console must stay at its address until
    // the destructor has removed them. Without an overlay the log is still collected.
    logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) { AddLogLine(level, text); });
    if (auto* overlay = engine::DebugUi::current()) window_ = overlay->AddWindow([this] {
        DrawOptions();
        DrawLive();
    });
    // The runner's movement state, from the scene's player controller while there is one (a
    // scene without one is searched again only now and then).
    Watch("移动状态", [player = engine::Ref<PlayerController>(), wait = 0]() mutable -> std::string {
        // The countdown starts at 0, so the first evaluation searches at once; after a miss the
        // next search comes 30 evaluations later. It stands still while a player is held.
        if (!player && --wait <= 0) {
            wait = 30;
            player = engine::Engine::Get().FindLive<PlayerController>();
        }
        return player ? std::string(PlayerMoveStateName(player->playerMoveState)) : std::string();
    });
    Watch("分数", [] {
        auto* player = ModelManager::GetModel<PlayerModel>();
        return player ? std::to_string(player->GetFraction()) : std::string();
    });
    currentConsole = this;
}

DebugConsole::~DebugConsole() {
    engine::Log::RemoveSink(logSink_);
    if (auto* overlay = engine::DebugUi::current()) overlay->RemoveWindow(window_);
    // Another console may have become the current one since; that one is left in place.
    if (currentConsole == this) currentConsole = nullptr;
}

// Labels are unique: watching a known label replaces its function and keeps its place in the list.
void DebugConsole::Watch(std::string label, std::function<std::string()> value) {
    for (auto& w : watches_)
        if (w.label == label) {
            w.value = std::move(value);
            return;
        }
    watches_.push_back({std::move(label), std::move(value)});
}

// Evaluates the watch at the time of the call. An unknown label and a watch without a function
// both give an empty string.
std::string DebugConsole::WatchValue(const std::string& label) const {
    for (auto& w : watches_)
        if (w.label == label && w.value) return w.value();
    return {};
}

void DebugConsole::OnFrameStart() {
    // Wall time between frames: what the frame really cost, in a window or headless.
    auto now = std::chrono::steady_clock::now();
    // The first call has no earlier frame to measure from, so it just stores the time; otherwise
    // the history would begin with a meaningless span.
    if (lastFrame_ != std::chrono::steady_clock::time_point{}) {
        frameMs_[frameNext_] = std::chrono::duration<float, std::milli>(now - lastFrame_).count();
        frameNext_ = (frameNext_ + 1) % kFrameHistory;
    }
    lastFrame_ = now;
}

// Appends until kLogLines lines are held, then overwrites the oldest. logNext_ also advances while
// the buffer fills, so it is back at 0, the oldest line, just when overwriting starts.
void DebugConsole::AddLogLine(engine::LogLevel level, std::string_view text) {
    if (auto* overlay = engine::DebugUi::current()) overlay->NeedGlyphs(text);
    if (log_.size() < kLogLines) {
        log_.push_back({level, std::string(text)});
    } else {
        log_[logNext_] = {level, std::string(text)};
    }
    logNext_ = (logNext_ + 1) % kLogLines;
}

// Maps age to slot, k = 0 being the oldest; k must be below log_.size(). With room for 3 lines,
// after a, b, c, d the buffer holds d, b, c and logNext_ is 1, so LogAt(0) is b.
const DebugConsole::LogLine& DebugConsole::LogAt(size_t k) const {
    return log_[log_.size() < kLogLines ? k : (logNext_ + k) % kLogLines];
}

std::vector<std::string> DebugConsole::LogText() const {
    std::vector<std::string> out;
    for (size_t k = 0; k < log_.size(); ++k) out.push_back(LogAt(k).text);
    return out;
}

// Also records in drawn_ where the rows ended up on screen. The list is rebuilt at each draw, and
// rows of a collapsed category or window are missing from it.
void DebugConsole::DrawOptions() {
    drawn_.clear();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const float margin = std::round(w * 0.03f);
    ImGui::SetNextWindowPos(ImVec2(margin, h * 0.08f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(w - 2 * margin, h * 0.5f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(kOptionsWindow, nullptr, ImGuiWindowFlags_NoCollapse)) {
        for (OptionCategory& category : sheet_) {
            if (!ImGui::CollapsingHeader(category.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (OptionRow& row : category.rows) {
                DrawRow(row);
                // The rectangle is that of the last item DrawRow submitted: the input widget
                // without the name printed above it, or the whole checkbox for a switch.
                ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
                drawn_.push_back({category.name, row.info.name, lo.x, lo.y, hi.x, hi.y});
            }
        }
    }
    // ImGui wants End for each Begin, even when Begin returned false, so this stays outside the
    // if.
    ImGui::End();
}

void DebugConsole::DrawRow(OptionRow& row) {
    const SROptions::OptionInfo& info = row.info;
    SROptions::Value value = info.get();
    // Keeps the ids of different rows apart. Both ways out of this method have to pop it again.
    ImGui::PushID(info.name.c_str());
    if (row.widget == OptionWidget::Switch) {
        bool on = std::get<bool>(value);
        if (ImGui::Checkbox(info.displayName.c_str(), &on)) info.set(on);
        ImGui::PopID();
        return;
    }
    ImGui::TextUnformatted(info.displayName.c_str());
    ImGui::SetNextItemWidth(-1);
    bool changed = false;
    if (int* i = std::get_if<int>(&value)) {
        if (row.widget == OptionWidget::Slider) {
            changed = ImGui::SliderInt(row.label.c_str(), i, static_cast<int>(info.sliderRange->Min),
                                       static_cast<int>(info.sliderRange->Max));
        } else {
            // The cast would turn an increment of 0.5 into 0, and ImGui shows no plus and minus
            // buttons for a step of 0, so a stepper gets at least 1. A plain field passes 0 on
            // purpose.
            int step = row.widget == OptionWidget::Stepper ? std::max(1, static_cast<int>(*info.increment)) : 0;
            changed = ImGui::InputInt(row.label.c_str(), i, step, step * 10);
        }
    } else if (float* f = std::get_if<float>(&value)) {
        if (row.widget == OptionWidget::Slider) {
            changed = ImGui::SliderFloat(row.label.c_str(), f, info.sliderRange->Min, info.sliderRange->Max, "%.2f");
        } else {
            float step = row.widget == OptionWidget::Stepper ? static_cast<float>(*info.increment) : 0.0f;
            changed = ImGui::InputFloat(row.label.c_str(), f, step, step * 10, "%.2f");
        }
    }
    // ImGui lets a user type a number into a slider, beyond its ends, so the result is clamped
    // before it reaches the setter.
    if (changed) info.set(ClampToRange(row, value));
    ImGui::PopID();
}

void DebugConsole::DrawLive() {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const float margin = std::round(w * 0.03f);
    ImGui::SetNextWindowPos(ImVec2(margin, h * 0.6f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(w - 2 * margin, h * 0.36f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(kLiveWindow, nullptr, ImGuiWindowFlags_NoCollapse)) {
        // The newest frame last; the graph's ceiling is the worst frame kept, at least 33 ms.
        float worst = 33.3f;
        for (float ms : frameMs_) worst = std::max(worst, ms);
        // frameNext_ is the slot to be written next, so the newest time is one before it. Adding
        // kFrameHistory first keeps the unsigned subtraction from wrapping at 0. The plot below
        // starts at frameNext_, which puts the oldest frame on the left.
        size_t last = (frameNext_ + kFrameHistory - 1) % kFrameHistory;
        char caption[64];
        std::snprintf(caption, sizeof caption, "帧 %.1f 毫秒", static_cast<double>(frameMs_[last]));
        ImGui::PlotLines("##frames", frameMs_.data(), static_cast<int>(kFrameHistory), static_cast<int>(frameNext_),
                         caption, 0, worst, ImVec2(ImGui::GetContentRegionAvail().x, ImGui::GetFontSize() * 3));
        const engine::Engine& e = engine::Engine::Get();
        ImGui::Text("绘制调用 %d   三角形 %lld", engine::FrameStats::drawCalls,
                    static_cast<long long>(engine::FrameStats::triangles));
        ImGui::Text("对象 %zu   组件 %zu", e.objects().size(), e.componentCount());
        for (const WatchLine& watch : watches_) {
            std::string value = watch.value ? watch.value() : std::string();
            // Watched text is not known in advance, unlike the option names, so its characters are
            // requested when the value is read.
            if (auto* overlay = engine::DebugUi::current()) overlay->NeedGlyphs(value);
            if (!value.empty()) ImGui::Text("%s  %s", watch.label.c_str(), value.c_str());
        }
        ImGui::Separator();
        ImGui::TextUnformatted("日志");
        ImGui::BeginChild("##log", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
        for (size_t k = 0; k < log_.size(); ++k) {
            const LogLine& line = LogAt(k);
            ImVec4 colour = line.level == engine::LogLevel::Error     ? ImVec4(1.0f, 0.35f, 0.35f, 1)
                            : line.level == engine::LogLevel::Warning ? ImVec4(1.0f, 0.85f, 0.3f, 1)
                                                                      : ImVec4(0.85f, 0.85f, 0.85f, 1);
            ImGui::PushStyleColor(ImGuiCol_Text, colour);
            // Log text goes out unformatted, as a percent sign in it would otherwise be taken for
            // a format.
            ImGui::TextUnformatted(line.text.c_str());
            ImGui::PopStyleColor();
        }
        // Scrolls on only if the view is already within a pixel of the end, so a reader who has
        // scrolled up keeps their place. It must run before EndChild, while the log region is the
        // current window.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1) ImGui::SetScrollHereY(1.0f);  // follow the newest
        ImGui::EndChild();
    }
    ImGui::End();
}

}  // namespace game
