// The scene's idle life: clouds that drift while nobody touches the screen, never over the road,
// always somewhere between just behind the runner and the far haze however far it runs, and
// smoke once the sky has turned hellish; sparkles twinkling all the while.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/art/Sky.h"
#include "content/art/SkyLife.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

namespace {

using content::SkyLife;
using engine::Vec3;

class SkyLifeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RenderSettings::Reset();
        runner_ = engine::GameObject::Create("Runner");
        life_ = content::BuildSkyLife(&runner_->transform(), false)->GetComponent<SkyLife>();
        Frames(1);
    }
    void TearDown() override {
        engine::RenderSettings::Reset();
        EngineTest::TearDown();
    }
    std::vector<engine::MeshRenderer*> Clouds() const {
        std::vector<engine::MeshRenderer*> out;
        for (auto* r : life_->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) out.push_back(r);
        return out;
    }

    engine::GameObject* runner_ = nullptr;
    SkyLife* life_ = nullptr;
};

TEST_F(SkyLifeTest, CloudsDriftBesideTheRoadAndKeepUpWithTheRunner) {
    const auto clouds = Clouds();
    ASSERT_EQ(clouds.size(), static_cast<size_t>(content::kSkyLifeClouds));
    std::vector<Vec3> start;
    for (auto* c : clouds) start.push_back(c->transform().position());

    // Standing at the start, waiting for the first touch: the sky moves.
    Frames(120);
    int moved = 0;
    for (size_t i = 0; i < clouds.size(); ++i) moved += glm::length(clouds[i]->transform().position() - start[i]) > 0.1f;
    EXPECT_EQ(moved, content::kSkyLifeClouds) << "every cloud drifts while nothing is touched";
    auto* sparkles = life_->gameObject().GetComponentInChildren<engine::ParticleEffect>();
    ASSERT_NE(sparkles, nullptr);
    EXPECT_GT(sparkles->particleCount(), 10) << "sparkles twinkle";

    // A run of 600 units along +z, far past where any cloud started: each frame every cloud is
    // off the road and between just behind the runner and the haze ahead.
    int outOfPlace = 0, crossedTheRoad = 0;
    for (int frame = 0; frame < 1800; ++frame) {
        runner_->transform().SetPosition({0, 0, static_cast<float>(frame) / 3});
        Frames(1);
        const float z = runner_->transform().position().z;
        for (auto* c : clouds) {
            const Vec3 p = c->transform().position();
            crossedTheRoad += std::abs(p.x) < SkyLife::kClearOfRoad;
            outOfPlace += p.z - z < -SkyLife::kBehind - 1 || p.z - z > SkyLife::kAhead + 1;
        }
    }
    EXPECT_EQ(crossedTheRoad, 0) << "cloud-frames over the road";
    EXPECT_EQ(outOfPlace, 0) << "cloud-frames left behind or beyond the haze";
    EXPECT_EQ(Clouds().size(), clouds.size()) << "the same clouds, moved ahead, none made or lost";
}

TEST_F(SkyLifeTest, CloudsTurnToSmokeAsTheSkyTurnsHellishAndBack) {
    auto smoky = [&] {
        int n = 0;
        for (auto* c : Clouds())
            for (int v = 0; v < content::kSmokeCloudVariants; ++v) n += c->mesh == content::SmokeCloudMesh(v);
        return n;
    };
    ASSERT_EQ(smoky(), 0);
    const struct {
        float blend;
        bool smoke;
    } steps[] = {{0.3f, false}, {0.6f, true}, {1.0f, true}, {0.2f, false}};
    for (const auto& [blend, smoke] : steps) {
        engine::RenderSettings::skyBlend = blend;
        Frames(1);
        EXPECT_EQ(smoky(), smoke ? content::kSkyLifeClouds : 0) << "sky blend " << blend;
        for (auto* c : Clouds()) EXPECT_NE(c->mesh, nullptr);
    }
}

}  // namespace
