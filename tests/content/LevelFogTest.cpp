// The level camera's height fog: there in every level, in the colour of the sky's horizon, and
// following the sky when it turns to the other side.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/frame/ScreenSpaceHeightFog.h"
#include "game/player/GameDataModel.h"
#include "support/EngineFixture.h"

namespace {

using engine::RenderSettings;

class LevelFogTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartShippedGame();
    }
};

TEST_F(LevelFogTest, TheLevelCameraFadesTheFarRoadIntoTheHorizonOfTheCurrentSide) {
    game::GameDataModel::SetSceneIndex(1);
    eng().LoadScene("Player Game Scene");
    Frames(2);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* fog = camera->gameObject().GetComponent<game::ScreenSpaceHeightFog>();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(camera->depthTextureMode, engine::Camera::DepthTextureMode::Depth);
    EXPECT_GT(fog->fogEndDistance, fog->fogStartDistance) << "the near road stays clear";
    EXPECT_LT(fog->fogEndDistance, camera->farClipPlane) << "full before the far plane";
    EXPECT_EQ(fog->fogColor, RenderSettings::SkyBottom());
    engine::Color heaven = fog->fogColor;

    RenderSettings::skyBlend = 1;  // the sky has turned hellish
    Frames(1);
    EXPECT_EQ(fog->fogColor, RenderSettings::hellSky.bottom);
    EXPECT_NE(fog->fogColor, heaven);
}

}  // namespace
