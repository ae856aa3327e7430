// The deed pictures on the doors: every deed a shipped level names has one, painted smooth at a
// size that stays crisp on a tall phone, on the badge of the side its score takes, and each deed
// its own picture (a bad deed is not its good twin crossed out).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/art/DeedPictures.h"
#include "engine/resources/Resources.h"
#include "game/level/AllGameSceneData.h"
#include "game/level/GameSceneDataManager.h"
#include "game/player/GameDataModel.h"
#include "support/EngineFixture.h"

namespace {

struct Painted {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

Painted Paint(const engine::Sprite& sprite) {
    Painted p{sprite.width, sprite.height, std::vector<std::uint8_t>(static_cast<size_t>(sprite.width * sprite.height * 4), 0)};
    sprite.generatePixels(p.rgba.data(), p.width, p.height);
    return p;
}

class DeedPicturesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        content::RegisterContent(eng());
        game::AllGameSceneData::Clear();
    }
    void TearDown() override {
        game::AllGameSceneData::Clear();
        EngineTest::TearDown();
    }
};

TEST_F(DeedPicturesTest, EveryDeedALevelNamesHasItsOwnSmoothPictureOnItsSidesBadge) {
    game::GameDataModel model;
    std::vector<std::string> levels(model.sceneNames.begin(), model.sceneNames.end());
    levels.push_back(game::GameSceneDataManager::kVideo3Level);
    std::map<std::string, bool> named;  // picture -> the deed is good
    for (const std::string& level : levels)
        for (const auto& pair : game::AllGameSceneData::GetData(level)->doorBaseDatas)
            for (const auto& deed : pair.doorDatas) {
                auto [it, fresh] = named.emplace(deed.spriteName, deed.score > 0);
                EXPECT_EQ(it->second, deed.score > 0) << level << ": " << deed.spriteName << " names a good and a bad deed";
            }
    ASSERT_GE(named.size(), 16u);

    std::set<std::vector<std::uint8_t>> seen;
    for (const auto& [name, good] : named) {
        SCOPED_TRACE(name);
        auto sprite = eng().resources().sprites.Find("Sprite/" + name);
        ASSERT_NE(sprite, nullptr);
        ASSERT_TRUE(sprite->generatePixels);
        EXPECT_GE(sprite->width, 128);
        EXPECT_LE(sprite->width, 256);
        EXPECT_EQ(sprite->width, sprite->height);
        const Painted p = Paint(*sprite);

        // The badge's disc, just inside its rim at the top, is the side's colour.
        const std::uint8_t* side = p.At(p.width / 2, p.height / 10);
        EXPECT_EQ(side[3], 255);
        if (good) EXPECT_GT(side[2], side[0] + 40) << "not Heaven's blue";
        else EXPECT_GT(side[0], side[2] + 40) << "not Hell's red";

        // Round and smooth: clear corners, a soft rim (partly covered pixels all round the
        // edge), and a real picture of many colours rather than a flat sign.
        EXPECT_EQ(p.At(0, 0)[3], 0);
        EXPECT_EQ(p.At(p.width - 1, p.height - 1)[3], 0);
        int soft = 0;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const std::uint8_t* c = p.At(x, y);
                if (c[3] > 0 && c[3] < 255) ++soft;
                if (c[3] == 255) colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
            }
        EXPECT_GT(soft, p.width * 2) << "a hard, stair-stepped rim";
        EXPECT_GT(colours.size(), 150u);
        EXPECT_TRUE(seen.insert(p.rgba).second) << "the same picture as another deed";
    }
}

TEST(DeedPictures, TheListAndThePaintersAgree) {
    std::set<std::string> names;
    for (const auto& picture : content::DeedPictures()) {
        EXPECT_TRUE(names.insert(picture.name).second) << picture.name << " twice";
        auto sprite = content::MakeDeedPicture(picture.name);
        ASSERT_NE(sprite, nullptr) << picture.name;
        EXPECT_EQ(sprite->width, content::kDeedPictureSize);
    }
    EXPECT_EQ(content::MakeDeedPicture("NoSuchDeed"), nullptr);
}

}  // namespace
