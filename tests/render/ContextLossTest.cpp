// A lost GL context in the middle of a run, as a browser drops its WebGL context or a phone its
// EGL one: the renderer lets go of every GL object, the window's context is destroyed and a new
// one made (so a GL name kept anywhere from before points at nothing, or at something else),
// and the renderer comes back on it. The level is the real first level, running, with its sky,
// height fog (render targets and the fog program), meshes, sprites and text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlWindow.h"
#include "engine/input/InputBackend.h"
#include "engine/runtime/Engine.h"
#include "game/frame/AppState.h"
#include "game/frame/EngineModules.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/services/PublisherSdk.h"

namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kWidth = 360, kHeight = 640;

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
};

// Pixels whose channels differ by more than `tolerance` somewhere.
int DifferingPixels(const Picture& a, const Picture& b, int tolerance) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > tolerance) {
                ++n;
                break;
            }
    return n;
}

// What the player has in the run at one moment.
struct RunState {
    engine::Vec3 position{0};
    float distance = 0;
    int fraction = 0;
    int doors = 0;
    int angelCoins = 0, devilCoins = 0;
    std::int64_t frame = 0;
    double time = 0;
    bool operator==(const RunState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RunState& s) {
    return out << "{at " << s.position.x << "," << s.position.y << "," << s.position.z << ", distance " << s.distance
               << ", fraction " << s.fraction << ", doors " << s.doors << ", coins " << s.angelCoins << "/"
               << s.devilCoins << ", frame " << s.frame << ", time " << s.time << "}";
}

// Every GL object name from 1 to `upTo` that the current context knows, of any kind we make.
int LiveGlObjects(GLuint upTo) {
    int n = 0;
    for (GLuint name = 1; name <= upTo; ++name)
        n += (glIsTexture(name) == GL_TRUE) + (glIsBuffer(name) == GL_TRUE) + (glIsVertexArray(name) == GL_TRUE) +
             (glIsFramebuffer(name) == GL_TRUE) + (glIsRenderbuffer(name) == GL_TRUE) +
             (glIsProgram(name) == GL_TRUE) + (glIsShader(name) == GL_TRUE);
    return n;
}

class ContextLossTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        engine::Log::SetConsoleMinLevel(engine::LogLevel::Error);
        game::ResetAppState();
        dataDir_ = (std::filesystem::temp_directory_path() / ("destiny-context-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        log_ = std::make_unique<engine::LogCapture>();
        engine::gl::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        options.gles = GetParam();
        std::string error;
        window_ = engine::gl::GlWindow::Open(options, error);
        ASSERT_TRUE(window_) << "no offscreen GL context: " << error;
        engine::Screen::SetResolution(kWidth, kHeight);
        game::Services::ConfigureDesktop({});
        engine::EngineConfig config;
        config.dataDir = dataDir_;
        config.resourcesDir = DESTINY_RESOURCES_DIR;
        engine_ = std::make_unique<engine::Engine>(config);
        game::InstallEngineModules(*engine_);
        content::RegisterContent(*engine_);
        renderer_ = &engine_->AddModule<engine::gl::GlRenderer>();
        renderer_->SetTarget(kWidth, kHeight, {0, 0, kWidth, kHeight});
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

    // The first level, its run started by a tap and going for a few seconds (before its first door).
    void StartRun() {
        game::GameDataModel::SetSceneIndex(0);
        engine_->LoadScene(content::kFirstScene);
        RunTo(3.0);
        engine::InputInjector::Press(kWidth * 0.5f, kHeight * 0.75f);
        engine_->Tick(kDt);
        engine::InputInjector::Release(kWidth * 0.5f, kHeight * 0.75f);
        RunTo(5.0);
    }
    void RunTo(double seconds) {
        while (engine_->clock().unscaledTime + kDt / 2 < seconds) engine_->Tick(kDt);
    }
    Picture Draw() {
        renderer_->RenderFrame();
        Picture p;
        renderer_->ReadPixels(p.rgba, p.width, p.height);
        return p;
    }
    RunState State() const {
        RunState s;
        s.frame = engine_->clock().frameCount;
        s.time = engine_->clock().unscaledTime;
        for (const auto& object : engine_->objects()) {
            auto* runner = object->GetComponent<game::PlayerController>();
            if (!runner || !runner->playerModel || !runner->gameData) continue;
            s.position = runner->transform().position();
            s.distance = runner->runLog().distance;
            s.doors = static_cast<int>(runner->runLog().doors.size());
            s.fraction = runner->playerModel->GetFraction();
            s.angelCoins = runner->gameData->TempAngelCoin();
            s.devilCoins = runner->gameData->TempDevilCoin();
        }
        return s;
    }
    // The app's path for a lost context on the desktop: the renderer first, then the window.
    void LoseContext() {
        renderer_->ContextLost();
        window_->LoseContext();
    }
    void RestoreContext() {
        std::string error;
        ASSERT_TRUE(window_->RestoreContext(error)) << error;
        renderer_->ContextRestored();
    }

    std::string dataDir_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::gl::GlWindow> window_;
    std::unique_ptr<engine::Engine> engine_;
    engine::gl::GlRenderer* renderer_ = nullptr;
};

TEST_P(ContextLossTest, ARunDrawsTheSamePictureOnANewContextAndGoesOn) {
    StartRun();
    const RunState before = State();
    ASSERT_GT(before.distance, 1.0f) << "the run should be under way";
    const Picture picture = Draw();
    const engine::gl::RenderStats drawn = renderer_->stats();
    const std::int64_t frames = renderer_->framesRendered();

    LoseContext();
    EXPECT_TRUE(renderer_->contextLost());
    // While there is no context nothing is drawn, nothing is read and nothing breaks.
    const Picture none = Draw();
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
    std::string error;
    EXPECT_FALSE(renderer_->SaveScreenshot(dataDir_ + "/lost.png", error));
    EXPECT_NE(error.find("lost"), std::string::npos) << error;

    RestoreContext();
    ASSERT_FALSE(renderer_->contextLost());
    EXPECT_EQ(renderer_->viewport().width, kWidth) << "the target outlives the context";
    const Picture again = Draw();
    const engine::gl::RenderStats redrawn = renderer_->stats();
    EXPECT_EQ(renderer_->framesRendered(), frames + 1) << "the frame count goes on";
    EXPECT_GT(redrawn.meshUploads, 0) << "the meshes were uploaded again";
    EXPECT_EQ(redrawn.drawCalls, drawn.drawCalls);
    EXPECT_EQ(redrawn.triangles, drawn.triangles);
    ASSERT_EQ(again.width, picture.width);
    ASSERT_EQ(again.height, picture.height);
    // Glyphs and sprites may pack into the atlas in another order, which moves a few filtered
    // texels by a step; a texture, target or program from before would change whole areas.
    const int moved = DifferingPixels(picture, again, 2);
    EXPECT_LT(moved, kWidth * kHeight / 1000) << moved << " pixels changed after the restore";
    EXPECT_EQ(State(), before) << "losing the context touches no game state";

    // The run goes on, drawing every frame.
    RunTo(7.5);
    const RunState after = State();
    EXPECT_GT(after.distance, before.distance + 5.0f);
    EXPECT_GE(after.doors, 1) << "the run reached its first door";
    const Picture later = Draw();
    EXPECT_GT(DifferingPixels(picture, later, 24), kWidth * kHeight / 50) << "the road moved on screen";
}

TEST_P(ContextLossTest, TheRendererLetsGoOfEveryGlObjectItMade) {
    StartRun();
    Draw();
    // On the context we drew with, before anything is let go of: names are small integers, so
    // a scan to a few thousand sees them all.
    constexpr GLuint kScan = 4096;
    const int live = LiveGlObjects(kScan);
    ASSERT_GT(live, 10) << "the scan should see the renderer's objects";
    renderer_->ContextLost();  // with the context still current, as on a phone about to drop it
    EXPECT_EQ(LiveGlObjects(kScan), 0) << "of " << live << " GL objects some outlived the renderer's GPU state: a leak, "
                                       << "or a name kept elsewhere that a lost context would leave stale";
    renderer_->ContextRestored();
    Draw();
    EXPECT_GT(LiveGlObjects(kScan), 10);
}

INSTANTIATE_TEST_SUITE_P(Contexts, ContextLossTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "GLES3" : "GL33"; });

}  // namespace
