#include "engine/debugui/DebugUi.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/FontFile.h"
#include "engine/core/FontPath.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"

namespace engine {
namespace {

DebugUi* currentOverlay = nullptr;

// ImGui keys are read from KeysDown[], indexed by our own key codes (all below 512).
void MapKeys(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = static_cast<int>(KeyCode::Tab);
    io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(KeyCode::LeftArrow);
    io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(KeyCode::RightArrow);
    io.KeyMap[ImGuiKey_UpArrow] = static_cast<int>(KeyCode::UpArrow);
    io.KeyMap[ImGuiKey_DownArrow] = static_cast<int>(KeyCode::DownArrow);
    io.KeyMap[ImGuiKey_PageUp] = static_cast<int>(KeyCode::PageUp);
    io.KeyMap[ImGuiKey_PageDown] = static_cast<int>(KeyCode::PageDown);
    io.KeyMap[ImGuiKey_Home] = static_cast<int>(KeyCode::Home);
    io.KeyMap[ImGuiKey_End] = static_cast<int>(KeyCode::End);
    io.KeyMap[ImGuiKey_Insert] = static_cast<int>(KeyCode::Insert);
    io.KeyMap[ImGuiKey_Delete] = static_cast<int>(KeyCode::Delete);
    io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(KeyCode::Backspace);
    io.KeyMap[ImGuiKey_Space] = static_cast<int>(KeyCode::Space);
    io.KeyMap[ImGuiKey_Enter] = static_cast<int>(KeyCode::Return);
    io.KeyMap[ImGuiKey_Escape] = static_cast<int>(KeyCode::Escape);
    io.KeyMap[ImGuiKey_KeyPadEnter] = static_cast<int>(KeyCode::KeypadEnter);
    io.KeyMap[ImGuiKey_A] = static_cast<int>(KeyCode::A);
    io.KeyMap[ImGuiKey_C] = static_cast<int>(KeyCode::C);
    io.KeyMap[ImGuiKey_V] = static_cast<int>(KeyCode::V);
    io.KeyMap[ImGuiKey_X] = static_cast<int>(KeyCode::X);
    io.KeyMap[ImGuiKey_Y] = static_cast<int>(KeyCode::Y);
    io.KeyMap[ImGuiKey_Z] = static_cast<int>(KeyCode::Z);
}

// Glyphs: ASCII and Latin-1, the common simplified Chinese set, and whatever `extra` holds.
const ImWchar* GlyphRanges(ImFontAtlas& atlas, const std::string& extra) {
    static ImVector<ImWchar> ranges;  // ImGui keeps a pointer to them while the atlas lives
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas.GetGlyphRangesDefault());
    builder.AddRanges(atlas.GetGlyphRangesChineseSimplifiedCommon());
    builder.AddText(extra.c_str());
    ranges.clear();
    builder.BuildRanges(&ranges);
    return ranges.Data;
}

void LogRecovery(void*, const char* fmt, ...) {
    char line[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    Log::Warningf("debug overlay: ", line);
}

}  // namespace

DebugUi& DebugUi::Install(Engine& engine, const std::string& glyphText) {
    InputModule::Install(engine);
    if (auto* existing = engine.GetModule<DebugUi>()) return *existing;
    return engine.AddModule<DebugUi>(glyphText);
}

DebugUi* DebugUi::current() { return currentOverlay; }

DebugUi::DebugUi(const std::string& glyphText) {
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    MapKeys(io);
    // Text readable on a phone at arm's length: about a thirtieth of the screen's width.
    fontSize_ = std::clamp(std::round(static_cast<float>(Screen::width()) / 30.0f), 14.0f, 40.0f);
    glyphText_ = glyphText;
    BuildFont();
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.ScaleAllSizes(fontSize_ / 13.0f);
    style.WindowRounding = style.FrameRounding = fontSize_ * 0.3f;
    style.Colors[ImGuiCol_WindowBg].w = 0.96f;
    ImGui::SetCurrentContext(previous ? previous : context_);
    currentOverlay = this;
    if (auto* input = InputModule::current())
        input->SetCaptureHook([this](const InputModule::State& s) { return BeginFrame(s); });
}

DebugUi::~DebugUi() {
    if (auto* input = InputModule::current()) input->SetCaptureHook(nullptr);
    if (currentOverlay == this) currentOverlay = nullptr;
    if (ImGui::GetCurrentContext() == context_) {
        ImGui::DestroyContext(context_);
    } else {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(previous);
    }
}

void DebugUi::BuildFont() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();  // forgets the texture id too: the renderer uploads the new atlas
    std::string path = DefaultFontPath();
    ImFontConfig config;
    config.OversampleH = 1;  // CJK glyphs are many; keep the atlas small
    config.PixelSnapH = true;
    // ImGui's reader trusts the file's offsets as the renderer's does: a damaged font is not handed to it.
    std::string problem = FontFileProblemAt(path);
    if (!problem.empty() || !io.Fonts->AddFontFromFileTTF(path.c_str(), fontSize_, &config, GlyphRanges(*io.Fonts, glyphText_))) {
        Log::Warningf("debug overlay: cannot read the font ", path, problem.empty() ? "" : " (" + problem + ")", "; ASCII only");
        ImFontConfig fallback;
        fallback.SizePixels = fontSize_;
        io.Fonts->AddFontDefault(&fallback);
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas now, not in a frame
    fontRebuild_ = false;
}

void DebugUi::NeedGlyphs(std::string_view utf8) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (font && p < end) {
        unsigned int c = 0;
        int n = ImTextCharFromUtf8(&c, p, end);
        if (n <= 0) break;
        // Only what the font file has: a character it lacks would ask for a rebuild forever.
        if (c >= 0x80 && c < 0x10000 && !font->FindGlyphNoFallback(static_cast<ImWchar>(c)) &&
            missing_.find(std::string(p, static_cast<size_t>(n))) == std::string::npos) {
            glyphText_.append(p, static_cast<size_t>(n));
            missing_.append(p, static_cast<size_t>(n));
            fontRebuild_ = true;
        }
        p += n;
    }
    ImGui::SetCurrentContext(previous);
}

int DebugUi::AddWindow(std::function<void()> build) {
    windows_.emplace_back(nextId_, std::move(build));
    return nextId_++;
}

void DebugUi::RemoveWindow(int id) {
    std::erase_if(windows_, [id](const auto& w) { return w.first == id; });
}

bool DebugUi::ToggleAsked(const InputModule::State& input) {
    bool key = input.keyDown[static_cast<size_t>(KeyCode::BackQuote)];
    // A third finger landing while two are down (or three at once) is the phone's toggle.
    bool began = false;
    for (int i = 0; i < input.touchCount; ++i)
        if (input.touches[static_cast<size_t>(i)].phase == TouchPhase::Began) began = true;
    bool threeFingers = began && input.touchCount >= 3 && lastTouchCount_ < 3;
    lastTouchCount_ = input.touchCount;
    return key || threeFingers;
}

InputModule::Capture DebugUi::BeginFrame(const InputModule::State& input) {
    drawn_ = false;
    bool toggled = ToggleAsked(input);
    if (toggled) Toggle();
    captured_ = {};
    // The fingers that toggle the overlay are the overlay's, whichever way it went.
    if (toggled && input.touchCount >= 3) captured_.pointer = true;
    if (!open_) return captured_;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    if (frameBegun_) ImGui::EndFrame();  // last frame was never finished (no frame end ran)
    if (fontRebuild_) BuildFont();  // between frames: text seen since wants glyphs
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height())));
    float dt = Engine::Exists() ? Engine::Get().clock().unscaledDeltaTime : 0;
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    // ImGui counts y from the top.
    io.MousePos = ImVec2(input.mousePosition.x, io.DisplaySize.y - input.mousePosition.y);
    for (int b = 0; b < 5; ++b) io.MouseDown[b] = input.mouseHeld[static_cast<size_t>(b)];
    for (int k = 0; k < 512 && k < kKeyCodeCount; ++k) io.KeysDown[k] = input.keyHeld[static_cast<size_t>(k)];
    io.KeyCtrl = input.keyHeld[static_cast<size_t>(KeyCode::LeftControl)] || input.keyHeld[static_cast<size_t>(KeyCode::RightControl)];
    io.KeyShift = input.keyHeld[static_cast<size_t>(KeyCode::LeftShift)] || input.keyHeld[static_cast<size_t>(KeyCode::RightShift)];
    io.KeyAlt = input.keyHeld[static_cast<size_t>(KeyCode::LeftAlt)] || input.keyHeld[static_cast<size_t>(KeyCode::RightAlt)];
    // Typed text, without the control characters Input adds for Backspace and Return (ImGui
    // reads those keys itself) and without the toggle's own backquote.
    for (unsigned char c : input.inputString) {
        if (c < 0x20 || (toggled && c == '`')) continue;
        char one[2] = {static_cast<char>(c), 0};
        io.AddInputCharactersUTF8(one);
    }
    ImGui::NewFrame();
    frameBegun_ = true;
    captured_.pointer = captured_.pointer || io.WantCaptureMouse;
    captured_.keyboard = io.WantTextInput;
    return captured_;
}

void DebugUi::OnFrameEnd() {
    if (!frameBegun_) return;
    ImGui::SetCurrentContext(context_);
    for (size_t i = 0; i < windows_.size(); ++i) {
        bool failed = false;
        Engine::Get().Invoke(nullptr, "debug overlay", [&] {
            try {
                windows_[i].second();
            } catch (...) {
                failed = true;
                throw;
            }
        });
        // A window that failed half way leaves ImGui's stacks open: close them.
        if (failed) ImGui::ErrorCheckEndFrameRecover(LogRecovery);
    }
    ImGui::Render();
    frameBegun_ = false;
    drawn_ = true;
    // A number box being typed into wants the keyboard (the event system set the flag for the
    // game's own fields at the start of the frame).
    if (ImGui::GetIO().WantTextInput) InputBackend::Get().SetTextInputWanted(true);
}

ImDrawData* DebugUi::drawData() const {
    if (!drawn_) return nullptr;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImDrawData* data = ImGui::GetDrawData();
    ImGui::SetCurrentContext(previous);
    return data && data->Valid ? data : nullptr;
}

void DebugUi::FontPixels(unsigned char*& rgba, int& width, int& height) const {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&rgba, &width, &height);
    ImGui::SetCurrentContext(previous);
}

void DebugUi::SetFontTexture(std::uintptr_t id) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(id));
    ImGui::SetCurrentContext(previous);
}

std::uintptr_t DebugUi::fontTexture() const {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    auto id = reinterpret_cast<std::uintptr_t>(ImGui::GetIO().Fonts->TexID);
    ImGui::SetCurrentContext(previous);
    return id;
}

}  // namespace engine
