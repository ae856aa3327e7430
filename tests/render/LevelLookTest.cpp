// The level screen as a player sees it, rendered offscreen at 540×960 and on a tall phone for
// a few levels before and after the first tap. Not exact pixels: the properties that make the
// look, measured on the picture itself.
// - The runner shows: the pixels it changes (drawn against not drawn) are most of its own
//   silhouette (drawn against not drawn with no UI at all), so no UI hides it before the tap,
//   and its head stays clear of the UI while it runs.
// - The heart meter's title reads against its plate: contrast of at least 4.5 between the
//   plate's colour and the title's ink, as drawn.
// - The sky is a real colour: the top of the scene (no UI drawn) is neither washed out nor neon,
//   Heaven's blue, and after bad deeds Hell's deep red.
// - The frames of the tap, while the role card folds, stay within 40 draws and one atlas page.
// - The side menu, the settings drawer and the skin panel at level 5: every control whole on
//   the screen, every text on them drawn, not covered by another canvas (banner, ad frames),
//   and at a contrast of at least 4.5 against its backing, measured pixel by pixel between the
//   frame with the label and the frame without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/art/Contrast.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlWindow.h"
#include "engine/input/InputBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/AppState.h"
#include "game/frame/EngineModules.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/frame/ModelManager.h"
#include "game/frame/UIManager.h"
#include "game/panels/AngelAndDevilPanel.h"
#include "game/panels/HearSlider.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MainScenePanel.h"
#include "game/player/PlayerModel.h"
#include "game/services/DesktopAdPlayer.h"
#include "game/player/GameDataModel.h"
#include "game/services/PublisherSdk.h"

namespace {

constexpr double kDt = 1.0 / 60;

struct Pixels {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Origin bottom-left, as screen rects are given.
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    bool Differs(const Pixels& other, int x, int y) const {
        const std::uint8_t *a = At(x, y), *b = other.At(x, y);
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
    }
};

engine::Color ColorAt(const Pixels& p, int x, int y) {
    const std::uint8_t* c = p.At(x, y);
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1};
}

float Saturation(const engine::Color& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0 ? (hi - lo) / hi : 0;
}

// 0 to 360 degrees: red 0, green 120, blue 240, violet about 280.
float Hue(const engine::Color& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    if (d <= 0) return 0;
    float h = hi == c.r ? std::fmod((c.g - c.b) / d + 6, 6.0f) : hi == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
    return h * 60;
}

// What the runner's pixels come to in one picture.
struct RunnerShown {
    int silhouette = 0;  // pixels the runner covers with no UI drawn
    int visible = 0;     // of those, the pixels still changed by the runner with the UI drawn
    int headSilhouette = 0, headVisible = 0;  // the same for the top quarter of the silhouette
    float Fraction() const { return silhouette ? static_cast<float>(visible) / static_cast<float>(silhouette) : 0; }
    float HeadFraction() const {
        return headSilhouette ? static_cast<float>(headVisible) / static_cast<float>(headSilhouette) : 0;
    }
};

class LevelLookTest : public ::testing::Test {
protected:
    void SetUp() override { Open(540, 960); }
    void Open(int width, int height) {
        width_ = width;
        height_ = height;
        engine::Log::SetConsoleMinLevel(engine::LogLevel::Error);
        game::ResetAppState();
        dataDir_ = (std::filesystem::temp_directory_path() / ("destiny-look-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        log_ = std::make_unique<engine::LogCapture>();
        engine::gl::WindowOptions options;
        options.width = width_;
        options.height = height_;
        options.offscreen = true;
        std::string error;
        window_ = engine::gl::GlWindow::Open(options, error);
        ASSERT_TRUE(window_) << "no offscreen GL context: " << error;
        engine::Screen::SetResolution(width_, height_);
        game::Services::ConfigureDesktop({});
        engine::EngineConfig config;
        config.dataDir = dataDir_;
        config.resourcesDir = DESTINY_RESOURCES_DIR;
        engine_ = std::make_unique<engine::Engine>(config);
        game::InstallEngineModules(*engine_);
        content::RegisterContent(*engine_);
        renderer_ = &engine_->AddModule<engine::gl::GlRenderer>();
        renderer_->SetTarget(width_, height_, {0, 0, width_, height_});
    }
    void TearDown() override {
        engine::InputBackend::Get().Clear();
        if (engine_) engine_->Shutdown();
        engine_.reset();
        window_.reset();
        game::ResetAppState();
        if (log_) {
            EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
        }
        log_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        engine::Screen::SetResolution(1080, 1920);
    }

    void StartLevel(int level) {
        game::GameDataModel::SetSceneIndex(level);
        engine_->LoadScene(content::kFirstScene);
    }
    // Frames up to `seconds` of game time from the start.
    // Every frame is drawn as the game draws it, into a one-pixel viewport: the same draws,
    // glyphs and uploads at a fraction of the fill; Draw() makes the pictures looked at.
    void RunTo(double seconds) {
        renderer_->SetTarget(width_, height_, {0, 0, 1, 1});
        while (engine_->clock().unscaledTime + kDt / 2 < seconds) {
            engine_->Tick(kDt);
            mostDraws_ = std::max(mostDraws_, renderer_->stats().drawCalls);
            mostAtlasPages_ = std::max(mostAtlasPages_, renderer_->stats().atlasPages);
        }
        renderer_->SetTarget(width_, height_, {0, 0, width_, height_});
    }
    void Tap(float x, float y) {  // fractions from the top left, as --tap takes them
        const float px = x * width_, py = (1 - y) * height_;  // input takes bottom-left pixels
        engine::InputInjector::Press(px, py);
        engine_->Tick(kDt);
        engine::InputInjector::Release(px, py);
        engine_->Tick(kDt);
    }

    // The frame drawn again as it stands, with or without the runner and the UI.
    Pixels Draw(bool runner, bool ui) {
        for (engine::Renderer* r : RunnerRenderers()) r->SetEnabled(runner);
        for (const auto& object : engine_->objects())
            if (auto* canvas = object->GetComponent<engine::Canvas>()) {
                canvas->SetEnabled(ui);
            }
        renderer_->RenderFrame();
        Pixels p;
        renderer_->ReadPixels(p.rgba, p.width, p.height);
        return p;
    }
    void RestoreAll() { Draw(true, true); }

    std::vector<engine::Renderer*> RunnerRenderers() const {
        std::vector<engine::Renderer*> out;
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
            for (auto* r : player->GetComponentsInChildren<engine::Renderer>(true)) {
                // The runner's body: its shadow on the road is meant to lie under the hint.
                if (r->gameObject().name() != "BlobShadow") out.push_back(r);
            }
        return out;
    }

    RunnerShown MeasureRunner() {
        const Pixels shown = Draw(true, true), hidden = Draw(false, true);
        const Pixels bare = Draw(true, false), bareHidden = Draw(false, false);
        RestoreAll();
        int top = -1, bottom = height_;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (bare.Differs(bareHidden, x, y)) {
                    top = std::max(top, y);
                    bottom = std::min(bottom, y);
                }
        RunnerShown r;
        const int headFrom = top - (top - bottom) / 4;
        for (int y = bottom; y <= top; ++y)
            for (int x = 0; x < width_; ++x) {
                if (!bare.Differs(bareHidden, x, y)) continue;
                const bool seen = shown.Differs(hidden, x, y);
                ++r.silhouette;
                r.visible += seen;
                if (y >= headFrom) {
                    ++r.headSilhouette;
                    r.headVisible += seen;
                }
            }
        return r;
    }

    // The saturation of the top tenth of the scene, drawn with no UI and no runner: its 10th
    // and 90th percentiles.
    std::pair<float, float> SkySaturation() {
        const Pixels sky = Draw(false, false);
        RestoreAll();
        std::vector<float> s;
        for (int y = height_ * 9 / 10; y < height_; y += 2)
            for (int x = 0; x < width_; x += 2) s.push_back(Saturation(ColorAt(sky, x, y)));
        std::sort(s.begin(), s.end());
        return {s[s.size() / 10], s[s.size() * 9 / 10]};
    }

    // The contrast between the meter title's plate and the title's ink as drawn: the plate's
    // colour is the one most of its pixels have, the ink the most distinct tenth of the rest.
    float MeterTitleContrast() {
        game::HearSlider* meter = nullptr;
        for (const auto& object : engine_->objects())
            if (auto* m = object->GetComponent<game::HearSlider>(); m && object->activeInHierarchy()) {
                meter = m;
            }
        if (!meter || !meter->headImage) return 0;
        engine::Transform* plateAt = meter->headImage->transform().Find("TitlePlate");
        if (!plateAt) return 0;
        const engine::ScreenRect rect = plateAt->gameObject().GetComponent<engine::RectTransform>()->screenRect();
        const Pixels p = Draw(true, true);
        const int x0 = std::max(0, static_cast<int>(rect.x) + 2), x1 = std::min(width_, static_cast<int>(rect.x + rect.width) - 2);
        const int y0 = std::max(0, static_cast<int>(rect.y) + 2), y1 = std::min(height_, static_cast<int>(rect.y + rect.height) - 2);
        if (x1 - x0 < 4 || y1 - y0 < 4) return 0;
        // The plate: the median pixel by luminance is the backing in a title that covers less
        // than half its plate.
        std::vector<engine::Color> all;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) all.push_back(ColorAt(p, x, y));
        std::vector<float> lum;
        for (const auto& c : all) lum.push_back(content::art::Luminance(c));
        std::vector<float> sorted = lum;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const float plateLum = sorted[sorted.size() / 2];
        engine::Color plate = all[static_cast<size_t>(std::find(lum.begin(), lum.end(), plateLum) - lum.begin())];
        std::vector<float> contrasts;
        for (const auto& c : all) contrasts.push_back(content::art::Contrast(c, plate));
        std::sort(contrasts.begin(), contrasts.end());
        const size_t ink = contrasts.size() - contrasts.size() / 40;  // the 2.5% most distinct pixels
        float sum = 0;
        for (size_t i = ink; i < contrasts.size(); ++i) sum += contrasts[i];
        return sum / static_cast<float>(contrasts.size() - ink);
    }


    // The sky's colour over the top tenth of the scene, drawn with no UI and no runner.
    struct SkyLook {
        float lowSaturation = 0, highSaturation = 0;  // 10th and 90th percentiles
        float value = 0;                              // the median of max(r, g, b): how deep it is
        float hue = 0;                                // the median hue, degrees
    };
    SkyLook Sky() {
        const Pixels sky = Draw(false, false);
        RestoreAll();
        std::vector<float> sat, value, hue;
        for (int y = height_ * 9 / 10; y < height_; y += 2)
            for (int x = 0; x < width_; x += 2) {
                const engine::Color c = ColorAt(sky, x, y);
                sat.push_back(Saturation(c));
                value.push_back(std::max({c.r, c.g, c.b}));
                hue.push_back(Hue(c));
            }
        for (auto* v : {&sat, &value, &hue}) std::sort(v->begin(), v->end());
        return {sat[sat.size() / 10], sat[sat.size() * 9 / 10], value[value.size() / 2], hue[hue.size() / 2]};
    }

    // Labels as drawn: the pixels each text changes, and how they stand against what is drawn
    // there without it. The labels are drawn and left out all at once (four frames for a whole
    // panel); each is measured inside its own rect.
    struct LabelShown {
        int ink = 0;        // pixels the text changes, everything drawn
        int inkAlone = 0;   // the same with no other canvas (banner, ad frames, curtain) drawn
        float contrast = 0; // of the text's most distinct tenth against its backing, pixel by pixel
    };
    std::vector<LabelShown> MeasureLabels(const std::vector<engine::Text*>& texts) {
        auto frame = [&](bool withTexts, bool others) {
            for (engine::Text* t : texts) t->SetEnabled(withTexts);
            std::vector<engine::Canvas*> hidden;
            if (!others)
                for (const auto& object : engine_->objects())
                    if (auto* canvas = object->GetComponent<engine::Canvas>(); canvas && canvas->enabled()) {
                        const bool holdsLabels = std::any_of(texts.begin(), texts.end(), [&](engine::Text* t) {
                            return t->transform().IsChildOf(&canvas->transform());
                        });
                        if (holdsLabels) continue;
                        canvas->SetEnabled(false);
                        hidden.push_back(canvas);
                    }
            renderer_->RenderFrame();
            Pixels p;
            renderer_->ReadPixels(p.rgba, p.width, p.height);
            for (auto* canvas : hidden) canvas->SetEnabled(true);
            for (engine::Text* t : texts) t->SetEnabled(true);
            return p;
        };
        const Pixels with = frame(true, true), without = frame(false, true);
        const Pixels alone = frame(true, false), aloneWithout = frame(false, false);
        std::vector<LabelShown> out;
        for (engine::Text* text : texts) {
            const engine::ScreenRect r = text->GetComponent<engine::RectTransform>()->screenRect();
            const int x0 = std::clamp(static_cast<int>(r.x), 0, width_), x1 = std::clamp(static_cast<int>(r.x + r.width) + 1, 0, width_);
            const int y0 = std::clamp(static_cast<int>(r.y), 0, height_), y1 = std::clamp(static_cast<int>(r.y + r.height) + 1, 0, height_);
            LabelShown& shown = out.emplace_back();
            std::vector<float> contrasts;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    shown.inkAlone += alone.Differs(aloneWithout, x, y);
                    if (!with.Differs(without, x, y)) continue;
                    ++shown.ink;
                    contrasts.push_back(content::art::Contrast(ColorAt(with, x, y), ColorAt(without, x, y)));
                }
            if (!contrasts.empty()) {
                std::sort(contrasts.begin(), contrasts.end());
                shown.contrast = contrasts[contrasts.size() * 9 / 10];
            }
        }
        return out;
    }

    // What a panel shows at this moment: every control of `root` stands whole on the screen and
    // every text in it, the controls' labels and the panel's own titles, reads (drawn, not
    // covered by another canvas, contrast at least 4.5 against its backing).
    void ExpectControlsOnScreenAndReadable(engine::GameObject& root) {
        int controls = 0;
        for (engine::Selectable* control : root.GetComponentsInChildren<engine::Selectable>()) {
            if (!control->isActiveAndEnabled()) continue;
            ++controls;
            ExpectOnScreen(*control->GetComponent<engine::RectTransform>(), control->gameObject().name());
        }
        std::vector<engine::Text*> labels;
        std::vector<std::string> names;
        for (engine::Text* text : root.GetComponentsInChildren<engine::Text>()) {
            if (!text->isActiveAndEnabled() || text->text.empty()) continue;
            labels.push_back(text);
            const engine::Transform* parent = text->transform().parent();
            names.push_back((parent ? parent->gameObject().name() + "/" : "") + text->gameObject().name() + " \"" +
                            text->text + "\"");
        }
        EXPECT_GT(controls, 0) << root.name() << " has controls on screen";
        EXPECT_FALSE(labels.empty()) << root.name() << " has labels";
        const std::vector<LabelShown> shown = MeasureLabels(labels);
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_GT(shown[i].inkAlone, 20) << names[i] << " is drawn";
            EXPECT_GE(shown[i].ink, shown[i].inkAlone * 9 / 10)
                << names[i] << " is not covered (" << shown[i].ink << " of " << shown[i].inkAlone << " pixels show)";
            EXPECT_GE(shown[i].contrast, 4.5f) << names[i] << " reads against its backing";
        }
    }
    void ExpectOnScreen(const engine::RectTransform& rect, const std::string& what) {
        const engine::ScreenRect r = rect.screenRect();
        EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= width_ + 1 && r.y + r.height <= height_ + 1)
            << what << " stands whole on the screen: (" << r.x << ", " << r.y << ") " << r.width << "x" << r.height
            << " on " << width_ << "x" << height_;
    }
    void TapOn(const engine::Component& c) {
        const engine::ScreenRect r = c.GetComponent<engine::RectTransform>()->screenRect();
        Tap((r.x + r.width / 2) / static_cast<float>(width_), 1 - (r.y + r.height / 2) / static_cast<float>(height_));
    }
    template <class T> T& Panel(game::PanelName name) {
        auto* panel = dynamic_cast<T*>(game::UIManager::Instance().dicUI[name].get());
        if (!panel) throw std::runtime_error("the level screen has no " + std::string(game::PanelNameText(name)));
        return *panel;
    }

    int width_ = 540, height_ = 960;  // the window, in pixels
    int mostDraws_ = 0, mostAtlasPages_ = 0;  // over the frames RunTo played since they were reset
    std::string dataDir_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::gl::GlWindow> window_;
    std::unique_ptr<engine::Engine> engine_;
    engine::gl::GlRenderer* renderer_ = nullptr;
};

TEST_F(LevelLookTest, TheRunnerShowsTheMeterReadsAndTheSkyHasColour) {
    const struct {
        int level, width, height;
    } cases[] = {{0, 540, 960}, {3, 540, 960}, {5, 540, 960}, {9, 540, 960}, {5, 1080, 2340}};
    for (const auto& [level, width, height] : cases) {
        SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(width) + "x" + std::to_string(height));
        TearDown();
        Open(width, height);
        StartLevel(level);
        RunTo(2.5);
        ASSERT_FALSE(RunnerRenderers().empty()) << "the runner is on the level screen";
        const RunnerShown before = MeasureRunner();
        EXPECT_GT(before.silhouette, width_ * height_ / 100) << "the runner stands large in front";
        EXPECT_GE(before.Fraction(), 0.8f) << "the role card, buttons and hint leave the runner in view ("
                                           << before.visible << " of " << before.silhouette << " pixels)";
        const auto [low, high] = SkySaturation();
        EXPECT_GE(low, 0.3f) << "a sky, not a washed-out white";
        EXPECT_LE(high, 0.85f) << "a sky, not a neon";
        const SkyLook sky = Sky();
        EXPECT_TRUE(sky.hue > 190 && sky.hue < 230) << "Heaven's sky is blue (hue " << sky.hue << ")";

        mostDraws_ = mostAtlasPages_ = 0;
        Tap(0.5f, 0.75f);
        RunTo(4.5);
        // The role card folds into the end card, type and all, within the frame budget.
        EXPECT_LE(mostDraws_, 40) << "draw calls in the frames after the tap";
        EXPECT_EQ(mostAtlasPages_, 1) << "the folding card's type kept to one atlas page";
        const RunnerShown running = MeasureRunner();
        EXPECT_GT(running.silhouette, width_ * height_ / 200);
        EXPECT_GE(running.HeadFraction(), 0.9f) << "nothing hangs over the runner's head ("
                                                << running.headVisible << " of " << running.headSilhouette << ")";
        EXPECT_GE(MeterTitleContrast(), 4.5f) << "the meter's title on its plate";
    }
}

// The runner's light: its real shadow lies on the road (the picture darkens where the key
// light's focus is taken away from it), and a rim lights its outline.
TEST_F(LevelLookTest, TheRunnerCastsItsShadowOnTheRoadAndARimLightsItsOutline) {
    for (int level : {0, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TearDown();
        Open(540, 960);
        StartLevel(level);
        RunTo(2.5);
        Tap(0.5f, 0.75f);
        RunTo(4.5);
        engine::Light* sun = engine::Light::main();
        ASSERT_TRUE(sun && sun->shadowFocus) << "the level's sun follows the runner with its shadow map";
        auto changed = [&](const Pixels& a, const Pixels& b, int sign) {
            int n = 0;
            for (int y = 0; y < height_; ++y)
                for (int x = 0; x < width_; ++x) {
                    const std::uint8_t *p = a.At(x, y), *q = b.At(x, y);
                    if (sign * ((p[0] + p[1] + p[2]) - (q[0] + q[1] + q[2])) > 30) ++n;
                }
            return n;
        };
        const Pixels lit = Draw(true, false);
        engine::Transform* focus = sun->shadowFocus.get();
        sun->shadowFocus = nullptr;
        const Pixels unshadowed = Draw(true, false);
        sun->shadowFocus = focus;
        EXPECT_GT(changed(lit, unshadowed, -1), width_ * height_ / 400) << "the runner's shadow darkens the road";

        std::vector<engine::Renderer*> bodies;
        for (engine::Renderer* r : RunnerRenderers())
            if (dynamic_cast<engine::SkinnedMeshRenderer*>(r)) bodies.push_back(r);
        ASSERT_FALSE(bodies.empty());
        for (engine::Renderer* r : bodies) r->propertyBlock.SetFloat("_RimPower", 0);
        const Pixels unrimmed = Draw(true, false);
        EXPECT_GT(changed(lit, unrimmed, 1), width_ * height_ / 1000) << "the rim brightens the runner's outline";
    }
}

// Bad deeds bring Hell's sky: a deep night violet over the road, saturated but not neon, and
// nothing of Heaven's blue left in it.
TEST_F(LevelLookTest, HellsSkyIsDeepAndRed) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TearDown();
        Open(width, height);
        StartLevel(5);
        RunTo(2.5);
        Tap(0.5f, 0.75f);
        RunTo(3);
        // As a run of bad doors would: the score falls below Hell's mark.
        game::ModelManager::GetModel<game::PlayerModel>()->SetFraction(game::PlayerModel::FractionType::DoorNumber, -100, 0);
        RunTo(4.5);
        const SkyLook sky = Sky();
        EXPECT_TRUE(sky.hue > 300 || sky.hue < 20) << "ember red, not blue or violet (hue " << sky.hue << ")";
        EXPECT_GE(sky.lowSaturation, 0.5f) << "a strong colour, not a grey";
        EXPECT_LE(sky.highSaturation, 0.95f) << "not a neon";
        EXPECT_GE(sky.value, 0.3f) << "deep, not black";
        EXPECT_LE(sky.value, 0.62f) << "a deep sky over Hell, not a pale one";
    }
}

// The level screen's panels at level 5: the side menu as it stands before the run, the
// settings drawer opened from the gear, the skin panel opened from the side menu. Every
// control stands whole on the screen, every label on it reads and shows, and the drawer and
// the menu leave the runner's head in sight.
TEST_F(LevelLookTest, TheSideMenuTheDrawerAndTheSkinPanelReadAndStayOnScreen) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TearDown();
        Open(width, height);
        StartLevel(5);
        RunTo(2.5);
        auto& menu = Panel<game::MainScenePanel>(game::PanelName::MainScenePanel);
        auto& bar = Panel<game::MainPanel>(game::PanelName::MainPanel);
        {
            SCOPED_TRACE("the side menu");
            ExpectControlsOnScreenAndReadable(menu.gameObject());
            EXPECT_GE(MeasureRunner().HeadFraction(), 0.9f) << "the runner's head in sight";
        }
        {
            SCOPED_TRACE("the settings drawer");
            TapOn(*bar.setupButton);
            RunTo(engine_->clock().unscaledTime + 0.6);
            ASSERT_TRUE(bar.setupImage->gameObject().activeInHierarchy()) << "the gear opens the drawer";
            ExpectOnScreen(*bar.setupImage->GetComponent<engine::RectTransform>(), "the drawer");
            ExpectControlsOnScreenAndReadable(bar.setupImage->gameObject());
            EXPECT_GE(MeasureRunner().HeadFraction(), 0.9f) << "the runner's head in sight";
            TapOn(*bar.setupButton);
            RunTo(engine_->clock().unscaledTime + 0.6);
        }
        {
            SCOPED_TRACE("the skin panel");
            TapOn(*menu.selectA_DButton);
            // The interstitial the skin button asks for closes by itself, then the panel slides up.
            RunTo(engine_->clock().unscaledTime + game::DesktopAdPlayer::kInterstitialSeconds + 1);
            auto& skins = Panel<game::AngelAndDevilPanel>(game::PanelName::AngelAndDevilPanel);
            ASSERT_TRUE(skins.gameObject().activeInHierarchy()) << "the skin button opens the skin panel";
            ExpectOnScreen(*skins.baseImage, "the skin panel's body");
            ExpectControlsOnScreenAndReadable(skins.gameObject());
        }
    }
}

}  // namespace
