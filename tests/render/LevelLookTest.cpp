// The level screen as a player sees it, rendered offscreen at 540×960 for a few levels before
// and after the first tap. Not exact pixels: the properties that make the look, measured on the
// picture itself.
// - The runner shows: the pixels it changes (drawn against not drawn) are most of its own
//   silhouette (drawn against not drawn with no UI at all), so no UI hides it before the tap,
//   and its head stays clear of the UI while it runs.
// - The heart meter's title reads against its plate: contrast of at least 4.5 between the
//   plate's colour and the title's ink, as drawn.
// - The sky is a real colour: the top of the scene (no UI drawn) is neither washed out nor neon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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
#include "game/panels/HearSlider.h"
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
    void RunTo(double seconds) {
        while (engine_->clock().unscaledTime + kDt / 2 < seconds) engine_->Tick(kDt);
    }
    void Tap(float x, float y) {  // fractions from the top left, as --tap takes them
        const float px = x * width_, py = y * height_;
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

    int width_ = 540, height_ = 960;  // the window, in pixels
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

        Tap(0.5f, 0.75f);
        RunTo(4.5);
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

}  // namespace
