// The choice doors' signs as a player sees them up the road on a 540×960 phone, from the level
// camera of every shipped level: a pair's title never lies over the deed signs of a pair still
// ahead, however close the runner has come, and the first pair's letters are large enough to
// read from where the run starts. Long deed titles break into even short lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "game/objects/DoorBase.h"
#include "game/objects/DoorScript.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quat;
using engine::Vec3;

constexpr int kWidth = 540, kHeight = 960;

// A rectangle on the screen, in pixels.
struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool OnScreen() const { return x1 > 0 && x0 < kWidth && y1 > 0 && y0 < kHeight; }
};

// Where the level camera stands and looks, relative to the runner.
struct CameraPose {
    Vec3 offset{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

class DoorSignsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(kWidth, kHeight);
        StartShippedGame();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::SetResolution(1080, 1920);
    }

    // Enters level `index` and settles the camera on the shot the level screen opens with.
    void Enter(int index) {
        game::GameDataModel::SetSceneIndex(index);
        eng().LoadScene("Player Game Scene");
        Frames(30);
        player_ = engine::GameObject::Find("Player");
        camera_ = engine::Camera::main();
        ASSERT_TRUE(player_ && camera_);
        pairs_.clear();
        for (const auto& object : eng().objects())
            if (object->alive() && object->activeInHierarchy())
                if (auto* pair = object->GetComponent<game::DoorBase>()) pairs_.push_back(pair);
        ASSERT_FALSE(pairs_.empty());
    }
    CameraPose Pose() const {
        const Quat inverse = glm::inverse(player_->transform().rotation());
        return {inverse * (camera_->transform().position() - player_->transform().position()),
                inverse * camera_->transform().rotation(), camera_->fieldOfView};
    }
    // The shot the run is seen through: what the first touch leaves on, blended in fully, with
    // the runner still at the start.
    CameraPose RunPose() {
        auto* controller = player_->GetComponent<game::PlayerController>();
        if (controller && controller->CM_Vcam3) controller->CM_Vcam3->SetActive(false);
        Frames(120);
        return Pose();
    }
    // The camera as it stands with the runner at `at`, running along `forward`.
    void PlaceCamera(const CameraPose& pose, const Vec3& at, const Vec3& forward) {
        const Quat facing = engine::math::LookRotation(forward, {0, 1, 0});
        camera_->transform().SetPosition(at + facing * pose.offset);
        camera_->transform().SetRotation(facing * pose.rotation);
        camera_->fieldOfView = pose.fieldOfView;
    }
    // The screen rect of a sign's text, or false when any of it is behind the camera.
    bool Project(const engine::TextMesh& text, Rect& out) const {
        const engine::Bounds b = text.bounds();
        const Vec3 lo = b.min(), hi = b.max();
        out = {1e9f, 1e9f, -1e9f, -1e9f};
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
            const Vec3 v = camera_->WorldToViewportPoint(p);
            if (v.z <= camera_->nearClipPlane) return false;
            out.x0 = std::min(out.x0, v.x * kWidth);
            out.x1 = std::max(out.x1, v.x * kWidth);
            out.y0 = std::min(out.y0, v.y * kHeight);
            out.y1 = std::max(out.y1, v.y * kHeight);
        }
        return true;
    }
    // On-screen pixels of one line of `text`.
    float LinePixels(const engine::TextMesh& text) const {
        Rect r;
        if (!Project(text, r)) return 0;
        return (r.y1 - r.y0) / static_cast<float>(std::max(1, text.lineCount()));
    }

    engine::GameObject* player_ = nullptr;
    engine::Camera* camera_ = nullptr;
    std::vector<game::DoorBase*> pairs_;  // in road order, as the level file lists them
};

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "[" << r.x0 << ".." << r.x1 << "] x [" << r.y0 << ".." << r.y1 << "]";
    return out.str();
}

// Walks every shipped level's pairs: with the runner anywhere on the way to a pair (from where
// it came onto that stretch to the pair itself), under the start shot and the run shot, the
// pair's title stays off the deed signs (title and score) of itself and of every pair after it.
TEST_F(DoorSignsTest, APairsTitleNeverLiesOverTheDeedSignsOfAPairAhead) {
    const int levels = static_cast<int>(game::GameDataModel().sceneNames.size());
    int looked = 0;
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Enter(level);
        const Vec3 start = player_->transform().position();
        const CameraPose poses[] = {Pose(), RunPose()};
        for (size_t k = 0; k < pairs_.size(); ++k) {
            const engine::Transform& door = pairs_[k]->transform();
            const Vec3 forward = door.forward();
            const Vec3 from = k == 0 ? start : pairs_[k - 1]->transform().position();
            const float stretch = std::min(60.0f, glm::length(door.position() - from));
            for (const CameraPose& pose : poses)
                for (float before = 2; before <= stretch; before += 2) {
                    PlaceCamera(pose, door.position() - before * forward, forward);
                    Rect title;
                    if (!Project(*pairs_[k]->titleText, title) || !title.OnScreen()) continue;
                    for (size_t j = k; j < pairs_.size(); ++j)
                        for (const auto& deed : pairs_[j]->doorScripts)
                            for (const engine::TextMesh* sign : {deed->titleText.get(), deed->scoreText.get()}) {
                                Rect r;
                                if (!sign || !Project(*sign, r) || !r.OnScreen()) continue;
                                ++looked;
                                EXPECT_FALSE(title.Overlaps(r))
                                    << "pair " << k << " \"" << pairs_[k]->titleText->text << "\" " << Describe(title)
                                    << " over pair " << j << " \"" << sign->text << "\" " << Describe(r) << ", runner "
                                    << before << " before pair " << k;
                            }
                }
        }
    }
    EXPECT_GT(looked, 1000);  // the walk saw the signs it is about
}

// The letters of the first pair, the one a player reads first, measured on the screen from the
// start of the run, under the shot the level screen opens with and the one the run is seen
// through. A Chinese character of the game's font is about 0.77 of its line tall: an 18-pixel
// line is a 14-pixel character.
TEST_F(DoorSignsTest, TheFirstPairReadsFromTheStartOfTheRun) {
    constexpr float kDeedLinePixels = 18, kTitleLinePixels = 16;
    const int levels = static_cast<int>(game::GameDataModel().sceneNames.size());
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Enter(level);
        const Vec3 start = player_->transform().position();
        const CameraPose poses[] = {Pose(), RunPose()};
        const game::DoorBase* first = pairs_.front();
        for (const CameraPose& pose : poses) {
            PlaceCamera(pose, start, first->transform().forward());
            EXPECT_GE(LinePixels(*first->titleText), kTitleLinePixels) << first->titleText->text;
            for (const auto& deed : first->doorScripts) {
                EXPECT_GE(LinePixels(*deed->titleText), kDeedLinePixels) << deed->titleText->text;
            }
        }
    }
}

// The sign shows the broken title; saving the level from the scene gives back the file's own,
// and a title edited on the sign is the one saved.
TEST_F(DoorSignsTest, ASavedPairKeepsItsTitlesWithoutTheSignsLineBreaks) {
    auto prefab = eng().resources().prefabs.Find("ElseFolder/Door");
    ASSERT_NE(prefab, nullptr);
    auto* pair = engine::Instantiate(*prefab)->GetComponent<game::DoorBase>();
    ASSERT_NE(pair, nullptr);
    game::DoorBaseData record;
    record.titleText = "公园里";
    record.doorDatas.resize(2);
    record.doorDatas[0].titleText = "植树造林";
    record.doorDatas[0].score = 10;
    record.doorDatas[1].titleText = "乱扔垃圾";
    record.doorDatas[1].score = -10;
    pair->SetDoorBaseData(record);
    EXPECT_EQ(pair->doorScripts[0]->titleText->text, "植树\n造林");

    game::DoorBaseData saved = pair->GetDoorBaseData();
    EXPECT_EQ(saved.doorDatas[0].titleText, "植树造林");
    EXPECT_EQ(saved.doorDatas[1].titleText, "乱扔垃圾");

    pair->doorScripts[1]->titleText->text = "随地吐痰";
    EXPECT_EQ(pair->GetDoorBaseData().doorDatas[1].titleText, "随地吐痰");
}

TEST(DoorSignLines, LongTitlesBreakIntoEvenLinesTheShorterFirst) {
    struct Case {
        const char* title;
        int perLine;
        const char* shown;
    };
    const Case cases[] = {
        {"吸烟", 3, "吸烟"},                       // short enough: as it is
        {"偷钱包", 3, "偷钱包"},                   // exactly one line
        {"植树造林", 3, "植树\n造林"},             // even halves, not three and one
        {"躺平不干活", 3, "躺平\n不干活"},         // the longer line last
        {"扶老人过马路", 3, "扶老人\n过马路"},
        {"一二三四五六七", 3, "一二\n三四\n五六七"},
        {"Ab+15", 2, "A\nb+\n15"},                 // any UTF-8, a byte a character
        {"扶老人过马路", 0, "扶老人过马路"},       // no limit: one line
        {"", 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(game::DoorScript::SignLines(c.title, c.perLine), c.shown) << c.title;
}

}  // namespace
