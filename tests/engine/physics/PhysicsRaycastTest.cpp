// Ray and box probes, layer names and masks, and where a box collider really is once its
// object is moved, turned, scaled or parented.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;
using physics_test::ExpectNear;

namespace {

// Runs the static Physics queries and layer lookups against tables of cases. The pattern is: place
// box colliders, call Step so that the collision world takes in their transforms, query, then
// compare names, distances and normals with values worked out from centre and size. Tests that
// need a clean scene for each case call StartEngine inside their loop. Masks are built from layer
// names, so the names have to be registered before GetMask is called.
constexpr int kGround = 8;
constexpr int kPool = 9;
constexpr int kZone = 10;

class PhysicsRaycastTest : public physics_test::PhysicsFixture {
protected:
    // A name that is not registered adds no bit to a mask. GetMask called before these lines would
    // therefore return 0 for "Ground", and a probe with mask 0 hits nothing. Once registered,
    // "Ground" becomes 1u << 8.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Physics::SetLayerName(kGround, "Ground");
        Physics::SetLayerName(kPool, "Pool");
        Physics::SetLayerName(kZone, "Zone");
    }
};

TEST_F(PhysicsRaycastTest, TheNearestColliderInTheMaskIsHitWithinTheDistance) {
    // Unit cubes along +x: their near faces at 1.5, 2.5, 4.5, 6.5 and 9.5.
    Box("Hidden", {2, 0, 0}, {1, 1, 1}, false, {}, Physics::kIgnoreRaycastLayer);
    // The one trigger in the row, so it separates the trigger settings: a probe that ignores
    // triggers passes through it and goes on to Near at 4.5.
    Box("Zone", {3, 0, 0}, {1, 1, 1}, true, {}, kZone);
    Box("Near", {5, 0, 0}, {1, 1, 1}, false, {}, 0);
    Box("Pool", {7, 0, 0}, {1, 1, 1}, false, {}, kPool);
    Box("Ground", {10, 0, 0}, {1, 1, 1}, false, {}, kGround);
    Step();

    const std::uint32_t ground = LayerMask::GetMask({"Ground"});
    // Bits 8 and 9 together. Near sits on layer 0, so this probe passes through it at 4.5 and
    // stops at Pool at 6.5.
    const std::uint32_t probe = LayerMask::GetMask({"Ground", "Pool"});
    struct Case {
        const char* name;
        Vec3 origin, direction;
        // A length in world units, not a multiple of direction: the case with direction {7, 0, 0}
        // and a limit of 9.6 still reaches the face at 9.5.
        float maxDistance;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // null: no hit
        // Measured from the origin to the face that is met: Ground at x = 10 with half size 0.5
        // gives 10 - 0.5 = 9.5 from x = 0, 9.5 - 5 = 4.5 from inside Near, and 20 - 10.5 = 9.5
        // from the far side. Not read when no hit is expected.
        float distance;
    };
    const auto kAll = Physics::AllLayers;
    const auto kDefault = Physics::DefaultRaycastLayers;
    const auto kGlobal = QueryTriggerInteraction::UseGlobal;
    // Limits of 9.4 and 9.6 lie on either side of the face at 9.5, and the ray at y = 0.6 clears
    // boxes that reach only 0.5. In the case that starts inside Near, 1u puts layer 0 into the
    // mask; without it Near would be left out by its layer and the case would prove nothing about
    // the start point.
    const Case cases[] = {
        {"default mask skips Ignore Raycast, hits the trigger", {0, 0, 0}, {1, 0, 0}, Physics::kInfinity, kDefault,
         kGlobal, "Zone", 2.5f},
        {"every layer", {0, 0, 0}, {1, 0, 0}, Physics::kInfinity, kAll, kGlobal, "Hidden", 1.5f},
        {"triggers ignored", {0, 0, 0}, {1, 0, 0}, Physics::kInfinity, kDefault, QueryTriggerInteraction::Ignore,
         "Near", 4.5f},
        {"ground and pool probe", {0, 0, 0}, {1, 0, 0}, Physics::kInfinity, probe, kGlobal, "Pool", 6.5f},
        {"ground only", {0, 0, 0}, {1, 0, 0}, Physics::kInfinity, ground, kGlobal, "Ground", 9.5f},
        {"ground just out of reach", {0, 0, 0}, {1, 0, 0}, 9.4f, ground, kGlobal, nullptr, 0},
        {"ground just in reach", {0, 0, 0}, {1, 0, 0}, 9.6f, ground, kGlobal, "Ground", 9.5f},
        {"direction need not be unit length", {0, 0, 0}, {7, 0, 0}, 9.6f, ground, kGlobal, "Ground", 9.5f},
        {"starting inside a box does not hit it", {5, 0, 0}, {1, 0, 0}, Physics::kInfinity, 1u | ground, kGlobal,
         "Ground", 4.5f},
        {"pointing away", {0, 0, 0}, {-1, 0, 0}, Physics::kInfinity, kAll, kGlobal, nullptr, 0},
        {"passing beside", {0, 0.6f, 0}, {1, 0, 0}, Physics::kInfinity, kAll, kGlobal, nullptr, 0},
        {"empty mask", {0, 0, 0}, {1, 0, 0}, Physics::kInfinity, 0u, kGlobal, nullptr, 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, Physics::kInfinity, kAll, kGlobal, nullptr, 0},
        {"from the far side", {20, 0.2f, 0.3f}, {-1, 0, 0}, Physics::kInfinity, kDefault, kGlobal, "Ground", 9.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // The overload without a hit result and the optional form below have to agree with the
        // first call, on misses as well as hits.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers), got);
        std::optional<RaycastHit> nearest = Physics::RaycastNearest(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(nearest.has_value(), got);
        if (!c.expected) {
            EXPECT_FALSE(got);
            // The checks below read a collider out of hit, which a miss does not supply. Leaving
            // here also keeps the zero direction away from normalize, which would divide by zero.
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // Distance counts along the unit direction. With {7, 0, 0} the point is 1 * 9.5 = 9.5;
        // using the raw vector would put it at 66.5.
        Vec3 dir = glm::normalize(c.direction);
        ExpectNear(hit.point, c.origin + dir * c.distance, 1e-3f);
        // Holds because the rays that hit here run along an axis and meet an unrotated face head
        // on. A slanted ray would need its own expected normal in the table.
        ExpectNear(hit.normal, -dir, 1e-3f);
    }
}

// The global switch decides for calls that leave the trigger setting at its default: the zone's
// face at 2.5 is skipped and the wall's at 5.5 is hit.
TEST_F(PhysicsRaycastTest, QueriesHitTriggersCanBeSwitchedOffForTheWholeGame) {
    Box("Zone", {3, 0, 0}, {1, 1, 1}, true, {}, kZone);
    Box("Wall", {6, 0, 0}, {1, 1, 1});
    Step();
    RaycastHit hit;
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    // Collide passed with the call outranks the global switch, which is still off, so the zone in
    // front of the wall is hit again.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "Zone");
}

TEST_F(PhysicsRaycastTest, ProbesSeeAMovedColliderAfterTheNextStepOrASync) {
    struct Case {
        const char* name;
        // Runs between the move and the probes, and is the only thing that differs from case to
        // case.
        std::function<void(physics_test::PhysicsFixture&)> afterMove;
        bool seesNewPlace;
    };
    // The last case sets the size the box already has. Even so, touching the collider's shape
    // brings the pending move into the world without a step.
    const Case cases[] = {
        {"nothing yet", [](auto&) {}, false},
        {"a fixed step", [](auto& f) { f.Step(); }, true},
        {"a fixed step after another mirror cleared hasChanged",
         [](auto& f) {
             // hasChanged is shared with other readers, any of which may reset it. The step still
             // has to notice the move, so it cannot depend on this flag alone.
             GameObject::Find("Block")->transform().hasChanged = false;
             f.Step();
         },
         true},
        {"an explicit sync", [](auto&) { Physics::SyncTransforms(); }, true},
        {"auto sync", [](auto&) { Physics::SetAutoSyncTransforms(true); }, true},
        {"a reshaped collider is seen at once",
         [](auto&) { GameObject::Find("Block")->GetComponent<BoxCollider>()->SetSize({1, 1, 1}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(Config());
        auto* block = Box("Block", {0, 0, 0}, {1, 1, 1});
        // Puts the block into the world at z = 0 before it moves. A collider that has not joined
        // yet is placed by the first query at its current position, so without this step "nothing
        // yet" would find it at z = 10.
        Step();
        block->transform().SetPosition({0, 0, 10});
        c.afterMove(*this);
        // Straight down from y = 5 onto a top face at y = 0.5. Exactly one of the two probes may
        // hit: the block must be neither in both places nor in none.
        bool hitsNew = Physics::Raycast({0, 5, 10}, {0, -1, 0});
        bool hitsOld = Physics::Raycast({0, 5, 0}, {0, -1, 0});
        EXPECT_EQ(hitsNew, c.seesNewPlace);
        EXPECT_EQ(hitsOld, !c.seesNewPlace);
    }
}

TEST_F(PhysicsRaycastTest, BoxProbesFindWhatTheyTouchInTheirLayers) {
    // Centre -0.5 and height 1 put the top at y = 0. A probe at 0.05 with half height 0.1 reaches
    // down to -0.05 and touches; one at 0.2 stops at 0.1 and does not.
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, false, {}, kGround);
    Box("Water", {0, -0.5f, 20}, {10, 1, 10}, false, {}, kPool);
    Box("Zone", {3, 1, 0}, {1, 1, 1}, true, {}, kZone);
    // Turned 45 degrees, its corners reach 0.707 from the centre but its faces only 0.5. The probe
    // near the corner starts 0.65 out in both x and z, so it overlaps the bounding box but not the
    // shape. The turned probe is 0.707 away along the diagonal and reaches back 0.25 to 0.457,
    // which is inside the face.
    Box("Diamond", {-3, 1, 0}, {1, 1, 1}, false, {0, 45, 0});
    Step();
    struct Case {
        const char* name;
        Vec3 center, halfExtents;
        Quat orientation;
        std::uint32_t mask;
        std::vector<std::string> expected;
    };
    const Quat id(1, 0, 0, 0);
    const Case cases[] = {
        {"feet on the floor", {0, 0.05f, 0}, {0.3f, 0.1f, 0.3f}, id, Physics::DefaultRaycastLayers, {"Floor"}},
        {"hovering above it", {0, 0.2f, 0}, {0.3f, 0.1f, 0.3f}, id, Physics::DefaultRaycastLayers, {}},
        {"floor masked out", {0, 0.05f, 0}, {0.3f, 0.1f, 0.3f}, id, LayerMask::GetMask({"Pool"}), {}},
        {"standing in water", {0, 0.05f, 20}, {0.3f, 0.1f, 0.3f}, id, LayerMask::GetMask({"Ground", "Pool"}), {"Water"}},
        {"in the zone and on the floor", {3, 0.5f, 0}, {0.2f, 0.6f, 0.2f}, id, Physics::DefaultRaycastLayers,
         {"Floor", "Zone"}},
        {"near the diamond's corner, not in it", {-2.15f, 1, 0.85f}, {0.2f, 0.2f, 0.2f}, id, Physics::AllLayers, {}},
        {"turned to meet the diamond's face", {-2.5f, 1, 0.5f}, {0.3f, 0.2f, 0.25f}, math::Euler(0, 45, 0),
         Physics::AllLayers, {"Diamond"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (Collider* col : Physics::OverlapBox(c.center, c.halfExtents, c.orientation, c.mask))
            names.push_back(col->gameObject().name());
        // The order in which colliders are returned is not part of the check. Expected lists must
        // therefore be written alphabetically, as in {"Floor", "Zone"}.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected);
        // CheckBox has to give the same answer as whether OverlapBox found something.
        EXPECT_EQ(Physics::CheckBox(c.center, c.halfExtents, c.orientation, c.mask), !c.expected.empty());
    }
}

// ---- where a box is -----------------------------------------------------------------------

class BoxColliderTest : public physics_test::PhysicsFixture {};

TEST_F(BoxColliderTest, FollowsItsObjectsPlacementScaleAndParentWithTheCentreInLocalSpace) {
    struct Case {
        const char* name;
        Vec3 position, euler, scale;
        // The parent's values are set first, and position, euler and scale are then local to it.
        // The case with a parent at x = 10 and scale 2 puts a child at local x = 1 at 10 + 2 * 1 =
        // 12.
        Vec3 parentPosition, parentEuler, parentScale;
        Vec3 center, size;
        // Expected world box (for an axis-aligned result): centre and half extents.
        Vec3 worldCenter, worldHalf;
    };
    const Vec3 zero{0, 0, 0}, one{1, 1, 1};
    // The scaled case multiplies centre and size by axis: (1, 1, 0) by (2, 3, 1) gives centre (2,
    // 3, 0) and half extents (1, 1.5, 0.5). Mirroring turns the centre's x from 1 to -1, while the
    // half extents stay positive.
    const Case cases[] = {
        {"plain", {1, 2, 3}, zero, one, zero, zero, one, zero, {2, 1, 4}, {1, 2, 3}, {1, 0.5f, 2}},
        {"centre offset", {1, 2, 3}, zero, one, zero, zero, one, {0, 1, 0}, one, {1, 3, 3}, {0.5f, 0.5f, 0.5f}},
        {"scaled, centre scales too", zero, zero, {2, 3, 1}, zero, zero, one, {1, 1, 0}, one, {2, 3, 0}, {1, 1.5f, 0.5f}},
        {"turned 90 about z: long side up", zero, {0, 0, 90}, one, zero, zero, one, zero, {4, 1, 1}, zero,
         {0.5f, 2, 0.5f}},
        {"turned 90 about y: centre turns with it", zero, {0, 90, 0}, one, zero, zero, one, {0, 0, 2}, {1, 1, 3},
         {2, 0, 0}, {1.5f, 0.5f, 0.5f}},
        {"under a scaled, moved parent", {1, 0, 0}, zero, one, {10, 0, 0}, zero, {2, 2, 2}, zero, one, {12, 0, 0},
         one},
        {"under a turned parent", {0, 0, 2}, zero, one, zero, {0, 90, 0}, one, zero, {1, 1, 3}, {2, 0, 0},
         {1.5f, 0.5f, 0.5f}},
        {"mirrored", zero, zero, {-1, 1, 1}, zero, zero, one, {1, 0, 0}, {2, 1, 1}, {-1, 0, 0}, {1, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(Config());
        auto* parent = GameObject::Create("Parent");
        parent->transform().SetPosition(c.parentPosition);
        parent->transform().SetEulerAngles(c.parentEuler);
        parent->transform().SetLocalScale(c.parentScale);
        auto* go = GameObject::Create("Box", &parent->transform());
        go->transform().SetLocalPosition(c.position);
        go->transform().SetLocalEulerAngles(c.euler);
        go->transform().SetLocalScale(c.scale);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetCenter(c.center);
        box->SetSize(c.size);
        Step();

        Bounds b = box->bounds();
        ExpectNear(b.center, c.worldCenter, 1e-3f, "bounds centre");
        ExpectNear(b.extents, c.worldHalf, 1e-3f, "bounds extents");
        // The collision world agrees: rays from six sides stop on the faces.
        const Vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const Vec3& axis : axes) {
            // The dot product picks the half extent along this axis. For "plain" and axis (0, -1,
            // 0) it is 0.5, so the face lies at y = 2 - 0.5 = 1.5.
            Vec3 face = c.worldCenter + axis * glm::dot(glm::abs(axis), c.worldHalf);
            // The small shift is zeroed along the axis itself: for x it is (0, 0.02, 0.03). The
            // ray runs slightly off centre, and its distance to the face stays the same.
            Vec3 origin = c.worldCenter + axis * 50.0f + Vec3(0.01f, 0.02f, 0.03f) * (1.0f - glm::abs(axis));
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(origin, -axis, hit)) << "from " << axis.x << "," << axis.y << "," << axis.z;
            EXPECT_EQ(hit.collider, box);
            // Compares only along the axis, because the hit point keeps the sideways shift of the
            // ray.
            EXPECT_NEAR(glm::dot(hit.point - face, axis), 0.0f, 2e-3f);
            ExpectNear(hit.normal, axis, 1e-3f, "normal");
        }
    }
}

TEST_F(BoxColliderTest, FollowsAParentThatMovesAfterwards) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<BoxCollider>();
    child->AddComponent<BoxCollider>()->SetCenter({0, 0, 5});  // two colliders on one transform
    Step();
    // Only the parent moves; the child's local position is untouched. Both of its boxes still have
    // to follow, from z = 0 and 5 to 20 and 25.
    parent->transform().SetPosition({0, 0, 20});
    Step();
    EXPECT_TRUE(child->transform().hasChanged) << "left set for the other mirrors";
    RaycastHit hit;
    for (float z : {20.0f, 25.0f}) {
        ASSERT_TRUE(Physics::Raycast({0, 10, z}, {0, -1, 0}, hit)) << z;
        EXPECT_EQ(hit.gameObject(), child);
    }
    // The old places must be empty too, which shows that the boxes were moved and no copy stayed
    // behind.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 10, 5}, {0, -1, 0}));
}

// ---- layer names --------------------------------------------------------------------------

class PhysicsLayerTest : public physics_test::PhysicsFixture {};

TEST_F(PhysicsLayerTest, NamesMapToLayersAndMasks) {
    EXPECT_EQ(Physics::NameToLayer("Default"), 0);  // before anything started the module
    EXPECT_EQ(Physics::NameToLayer("Ignore Raycast"), 2);
    Physics::SetLayerName(kGround, "Ground");
    Physics::SetLayerName(kPool, "Pool");
    Physics::SetLayerName(31, "Last");

    struct NameCase { const char* name; int layer; };
    // Lookup is case sensitive, and an unknown or empty name gives -1 instead of an error.
    for (NameCase c : {NameCase{"Default", 0}, NameCase{"Ignore Raycast", 2}, NameCase{"Ground", 8},
                       NameCase{"Pool", 9}, NameCase{"Last", 31}, NameCase{"ground", -1}, NameCase{"", -1},
                       NameCase{"Nowhere", -1}}) {
        EXPECT_EQ(Physics::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        // The way back exists only for real layers: LayerToName(-1) returns an empty string, which
        // would not match "ground".
        if (c.layer >= 0) {
            EXPECT_EQ(Physics::LayerToName(c.layer), c.name);
        }
    }
    for (int unnamed : {1, 3, 30}) EXPECT_EQ(LayerMask::LayerToName(unnamed), "");
    for (int outside : {-1, 32}) EXPECT_EQ(Physics::LayerToName(outside), "");

    // Bits are combined with OR, so order and repeats make no difference: Pool named twice still
    // gives 512, not 1024. An unknown name is skipped without spoiling the rest.
    struct MaskCase { std::initializer_list<std::string_view> names; std::uint32_t mask; };
    const MaskCase masks[] = {
        {{"Ground", "Pool"}, (1u << 8) | (1u << 9)},
        {{"Pool", "Ground", "Pool"}, (1u << 8) | (1u << 9)},
        {{"Default"}, 1u},
        {{"Last"}, 1u << 31},
        {{"Ground", "Nowhere"}, 1u << 8},
        {{}, 0u},
    };
    for (const MaskCase& m : masks) EXPECT_EQ(LayerMask::GetMask(m.names), m.mask);

    // Reading a layer outside 0 to 31 quietly gives an empty name, but naming one throws.
    EXPECT_THROW(Physics::SetLayerName(32, "Beyond"), std::out_of_range);
    EXPECT_THROW(Physics::SetLayerName(-1, "Before"), std::out_of_range);
}

}  // namespace
