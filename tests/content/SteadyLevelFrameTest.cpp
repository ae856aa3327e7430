// A level standing ready for the first touch, frame after frame, allocates nothing: every list
// the frame walks, every event and every string it needs is kept from the frames before.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/player/GameDataModel.h"
#include "support/EngineFixture.h"
#include "support/probe/AllocationProbe.h"

namespace {

class SteadyLevelFrameTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartShippedGame();
    }
};

TEST_F(SteadyLevelFrameTest, ALevelWaitingForTheFirstTouchAllocatesNothingFrameAfterFrame) {
    for (int level : {0, 5}) {
        SCOPED_TRACE(level);
        game::GameDataModel::SetSceneIndex(level);
        eng().LoadScene("Player Game Scene");
        Frames(120);  // the scene loads, panels animate in, caches fill
        ASSERT_NE(engine::GameObject::Find("Player"), nullptr);

        {  // the probe itself sees an allocation made on this thread
            probe::AllocationScope scope;
            auto* made = new int(1);
            EXPECT_GT(scope.madeByNew(), 0);
            delete made;
        }
        probe::AllocationScope scope;
        Frames(60);
        EXPECT_EQ(scope.made(), 0) << "heap allocations in 60 steady frames of level " << level;
    }
}

}  // namespace
