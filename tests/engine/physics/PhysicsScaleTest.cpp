// A level's worth of colliders: standing scenery costs nothing per step, and a character
// running through it settles into steps that make no allocations inside the collision world.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <LinearMath/btAlignedAllocator.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "PhysicsFixture.h"

using namespace engine;

namespace {

std::atomic<long> bulletAllocations{0};
void* CountingAlloc(size_t size) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

class PhysicsScaleTest : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        btAlignedAllocSetCustom(CountingAlloc, CountingFree);
    }
    void TearDown() override {
        PhysicsFixture::TearDown();
        btAlignedAllocSetCustom(nullptr, nullptr);
    }

    // A strip of floor tiles that overlap their neighbours, walls along both sides, and a
    // trigger every few metres: about 700 colliders, none of them moving.
    void BuildLevel() {
        for (int i = 0; i < 200; ++i) {
            float z = static_cast<float>(i);
            Box("Floor", {0, -0.5f, z}, {6, 1, 1.2f});
            Box("WallL", {-3.5f, 1, z}, {1, 3, 1.2f});
            Box("WallR", {3.5f, 1, z}, {1, 3, 1.2f});
            if (i % 4 == 0) Box("Coin", {0, 1, z}, {1, 1, 1}, true);
            if (i % 10 == 0) Box("Decor", {2.5f, 1, z}, {1, 1, 1}, true, {0, 30, 0});
        }
    }
};

TEST_F(PhysicsScaleTest, StandingSceneryNeverPairsUpEvenWhereItOverlaps) {
    BuildLevel();
    Step(5);
    EXPECT_GT(World().colliderCount(), 600u);
    EXPECT_EQ(World().candidatePairCount(), 0u);

    // A character pairs only with the triggers around it, not with the floor it stands on.
    auto* runner = Character("Runner", {0, 0, 12});  // on a coin
    Step();
    EXPECT_GE(World().candidatePairCount(), 1u);
    EXPECT_LE(World().candidatePairCount(), 3u);
    EXPECT_EQ(World().touchingPairCount(), 1u);
    runner->transform().SetPosition({0, 0, 14});  // between coins
    Step();
    EXPECT_LE(World().candidatePairCount(), 3u);
    EXPECT_EQ(World().touchingPairCount(), 0u);
}

TEST_F(PhysicsScaleTest, RunningBackAndForthSettlesIntoStepsWithoutAllocations) {
    BuildLevel();
    auto* runner = Character("Runner", {0, 0, 2});
    auto* motion = runner->GetComponent<CharacterMotion>();
    auto lap = [&] {
        for (int i = 0; i < 240; ++i) {  // out along the strip, picking up the coins' triggers
            motion->Move({0.3f * std::sin(i * 0.2f), -0.1f, 0.25f});
            Step();
        }
        for (int i = 0; i < 240; ++i) {
            motion->Move({0.3f * std::sin(i * 0.2f), -0.1f, -0.25f});
            Step();
        }
    };
    lap();  // warm-up: the world's pools and arrays reach their working size
    EXPECT_TRUE(motion->isGrounded());
    EXPECT_NEAR(runner->transform().position().z, 2.0f, 0.05f);

    bulletAllocations = 0;
    lap();
    EXPECT_EQ(bulletAllocations.load(), 0);
    EXPECT_TRUE(motion->isGrounded());
}

}  // namespace

namespace {

// A level's volumes are enabled where their models are built, at the origin, and placed right
// after; each joins the collision world where it was placed, at the next step or query, and
// never stands in the broadphase at the origin.
TEST_F(PhysicsScaleTest, ACollidersPlacedAfterItIsEnabledJoinsWhereItWasPlaced) {
    ASSERT_FALSE(Physics::autoSyncTransforms()) << "the premise: moves reach the world only at a step";
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 50; ++i) boxes.push_back(Box("Tile", {0, 0, 0}, {1, 1, 1}));
    for (int i = 0; i < 50; ++i) boxes[static_cast<size_t>(i)]->transform().SetPosition({0, 0, 10.0f + 2 * i});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10)) << "nothing stands at the origin";
    ASSERT_TRUE(Physics::Raycast({0, 5, 30}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(&hit.collider->gameObject(), boxes[10]);
    EXPECT_EQ(World().colliderCount(), 50u);
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 5, 108}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(&hit.collider->gameObject(), boxes[49]);
}

}  // namespace
