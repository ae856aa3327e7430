#pragma once
// An immediate-mode overlay for developers (Dear ImGui) drawn over the game and its UI. It is an
// engine module: while it is open it begins an ImGui frame right after each input snapshot,
// lets its windows build themselves at the end of the frame, and hands the GL renderer the
// result to draw last. Closed, it costs nothing.
//
//   auto& overlay = engine::DebugUi::Install(engine);
//   overlay.AddWindow([] { ImGui::Begin("Stats"); ImGui::Text("..."); ImGui::End(); });
//
// The backquote key and a three-finger tap open and close it. While it has the pointer (the
// pointer is over one of its windows, or a press began on one), the game sees no touch and no
// mouse button; while one of its text boxes is being typed into, the game sees no key.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"

struct ImGuiContext;
struct ImDrawData;

namespace engine {

class DebugUi : public EngineModule {
public:
    engine::ModuleSlot slot() const override { return engine::ModuleSlot::Overlays; }  // frame end: drawn over the game
    // Installs the input module first. `glyphText`: UTF-8 text whose characters the font must
    // hold beyond ASCII and the common Chinese set (option names, say).
    static DebugUi& Install(Engine& engine, const std::string& glyphText = "");
    static DebugUi* current();

    explicit DebugUi(const std::string& glyphText = "");
    ~DebugUi() override;
    DebugUi(const DebugUi&) = delete;
    DebugUi& operator=(const DebugUi&) = delete;

    // A window builder, called every frame while the overlay is open, between ImGui's
    // NewFrame and Render (so: ImGui::Begin ... ImGui::End). Returns an id for RemoveWindow.
    int AddWindow(std::function<void()> build);
    void RemoveWindow(int id);

    bool isOpen() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    void Toggle() { open_ = !open_; }
    // What the overlay has captured this frame.
    const InputModule::Capture& captured() const { return captured_; }

    // The frame's drawing, for the renderer: null unless the overlay drew this frame.
    ImDrawData* drawData() const;
    // The font atlas (RGBA, rows from the top) and the id the renderer gave its texture.
    void FontPixels(unsigned char*& rgba, int& width, int& height) const;
    void SetFontTexture(std::uintptr_t id);
    std::uintptr_t fontTexture() const;
    float fontSize() const { return fontSize_; }
    // Text the overlay is about to show (log lines, say): characters the font lacks are added
    // to it before the next frame.
    void NeedGlyphs(std::string_view utf8);

    void OnFrameEnd() override;

private:
    InputModule::Capture BeginFrame(const InputModule::State& input);
    bool ToggleAsked(const InputModule::State& input);
    void BuildFont();

    ImGuiContext* context_ = nullptr;
    std::vector<std::pair<int, std::function<void()>>> windows_;
    int nextId_ = 1;
    bool open_ = false;
    bool frameBegun_ = false;
    bool drawn_ = false;
    int lastTouchCount_ = 0;
    float fontSize_ = 18;
    std::string glyphText_;  // characters wanted beyond ASCII and the common Chinese set
    std::string missing_;    // those found missing since start, so each asks once
    bool fontRebuild_ = false;
    InputModule::Capture captured_;
};

}  // namespace engine
