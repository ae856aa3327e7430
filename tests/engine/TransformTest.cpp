// Placement maths in the engine's left-handed, y-up, degrees convention.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "support/EngineFixture.h"
#include "support/Expect.h"

using namespace engine;

namespace {

// These checks allow a little more than the shared default.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) { testing_support::ExpectNear(a, b, eps); }

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenYAndReadBackIn0To360) {
    // A positive turn about y takes forward (+z) toward right (+x).
    ExpectNear(math::Euler(0, 90, 0) * math::Forward(), {1, 0, 0});
    // A positive turn about x tips forward downward.
    ExpectNear(math::Euler(90, 0, 0) * math::Forward(), {0, -1, 0});
    // Order: z first, then x, then y; over whole and negative turns too.
    for (Vec3 e : {Vec3{20, 30, 10}, Vec3{-75, 140, 200}, Vec3{359, -400, 90}, Vec3{0, 0, -30}, Vec3{89.9f, 0, 45}}) {
        // Quaternion products act from right to left, so this turns about z first, then x, then y.
        Quat composed = math::AngleAxis(e.y, math::Up()) * math::AngleAxis(e.x, math::Right()) *
                        math::AngleAxis(e.z, math::Forward());
        // Compared by the angle between them, since q and -q are the same rotation but differ in
        // every non-zero component.
        EXPECT_LT(math::Angle(math::Euler(e), composed), 1e-3f) << e.x << " " << e.y << " " << e.z;
        // Rotating with a quaternion that is not of unit length could also scale the vector.
        EXPECT_NEAR(glm::length(math::Euler(e)), 1.0f, 1e-5f);
    }

    struct Case { Vec3 in, out; };
    // Angles read back in the range from 0 up to but not including 360, so -90 becomes 270 and a
    // full turn becomes 0. The comparison is by component: a rounding error just below zero that
    // wrapped to almost 360 would fail that row.
    for (Case c : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, 180, 0}, {0, 180, 0}},
                   Case{{30, 45, 60}, {30, 45, 60}}, Case{{0, 360, 0}, {0, 0, 0}}, Case{{0, 0, -45}, {0, 0, 315}}}) {
        Vec3 back = math::EulerAngles(math::Euler(c.in));
        ExpectNear(back, c.out);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Straight up or down still gives back the same rotation.
    for (Vec3 e : {Vec3{90, 30, 0}, Vec3{270, 10, 0}}) EXPECT_LT(math::Angle(math::Euler(math::EulerAngles(math::Euler(e))), math::Euler(e)), 1e-2f);
}

TEST_F(TransformTest, ParentingKeepsOrReplacesTheWorldPlacement) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("child");
    child->transform().SetPosition({10, 0, 5});

    // True keeps the world placement, so the local values have to be worked out from the parent's.
    child->transform().SetParent(&parent->transform(), true);
    ExpectNear(child->transform().position(), {10, 0, 5});
    // The child is 5 along world +z from the parent. The parent's turn of 90 about y takes its own
    // -x to world +z, and its scale of 2 halves the distance: x is -5 / 2 = -2.5.
    ExpectNear(child->transform().localPosition(), {-2.5f, 0, 0});
    ExpectNear(child->transform().eulerAngles(), {0, 0, 0});

    auto* other = GameObject::Create("other");
    other->transform().SetLocalPosition({0, 0, 1});
    // False keeps the local numbers instead, so the object jumps in the world.
    other->transform().SetParent(&parent->transform(), false);
    ExpectNear(other->transform().localPosition(), {0, 0, 1});
    ExpectNear(other->transform().position(), {12, 0, 0});  // scaled 2, turned to +x

    parent->transform().Translate({0, 1, 0}, Space::World);
    ExpectNear(child->transform().position(), {10, 1, 5});
    // The child already hangs below this parent, and a cycle would leave the world matrices
    // without a root to start from.
    EXPECT_THROW(parent->transform().SetParent(&child->transform()), std::invalid_argument);
}

// Mirrors (the physics world, an idle character's last move) skip their work while a world
// matrix is neither dirtied nor recomputed since they read it: every real change, its own or an
// ancestor's, must show, and setting what a transform already holds must not.
TEST_F(TransformTest, AWorldMatrixCountsAsUnchangedExactlyUntilItOrAnAncestorReallyMoves) {
    auto* top = GameObject::Create("top");
    auto* middle = GameObject::Create("middle", &top->transform());
    auto* leaf = GameObject::Create("leaf", &middle->transform());
    auto* below = GameObject::Create("below", &leaf->transform());
    top->transform().SetPosition({1, 2, 3});
    middle->transform().SetLocalScale({2, 2, 2});
    leaf->transform().SetLocalPosition({0, 0, 4});
    Transform& t = leaf->transform();
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool moves;
    };
    // The rows build on each other, as the transforms are not reset between them. Those that set a
    // value again must come before those that change it: the parent's scale is still 2 in the
    // fifth row and becomes 1 later.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"its position set to the one it has", [&] { t.SetLocalPosition(t.localPosition()); }, false},
        {"its identity rotation set again", [&] { t.SetLocalRotation(Quat(1, 0, 0, 0)); }, false},
        {"its scale set to the one it has", [&] { t.SetLocalScale(t.localScale()); }, false},
        {"its parent's scale set to the one it has", [&] { middle->transform().SetLocalScale({2, 2, 2}); }, false},
        {"a child moved", [&] { below->transform().SetLocalPosition({5, 5, 5}); }, false},
        {"its matrix read again", [&] { (void)t.localToWorldMatrix(); }, false},
        {"its position moved", [&] { t.SetLocalPosition({0, 1, 4}); }, true},
        {"turned", [&] { t.SetLocalEulerAngles({0, 30, 0}); }, true},
        {"scaled", [&] { t.SetLocalScale({1, 3, 1}); }, true},
        {"its parent scaled", [&] { middle->transform().SetLocalScale({1, 1, 1}); }, true},
        {"the top moved", [&] { top->transform().Translate({0, 0, 1}); }, true},
        {"the top turned after the parent moved", [&] {
             // Two changes with no read in between: the leaf is already out of date when the top
             // turns, and the one read afterwards must include both.
             middle->transform().SetLocalPosition({0, 1, 0});
             top->transform().Rotate({0, 90, 0});
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Read first, so the matrix is up to date when the revision is taken; otherwise bringing
        // it up to date later would count as a change.
        const Mat4 before = t.localToWorldMatrix();
        const std::uint32_t revision = t.worldRevision();
        ASSERT_TRUE(t.worldUnchangedSince(revision)) << "the premise: just read";
        c.apply();
        EXPECT_EQ(t.worldUnchangedSince(revision), !c.moves);
        // Checks the table itself: a row marked as moving must alter the matrix, and the others
        // must leave it equal.
        EXPECT_EQ(t.localToWorldMatrix() != before, c.moves) << "the case's own premise";
    }
}

TEST_F(TransformTest, TranslateAndRotateInSelfOrWorldSpace) {
    auto* go = GameObject::Create("runner");
    auto& t = go->transform();
    t.SetEulerAngles({0, 90, 0});
    t.Translate({0, 0, 1});  // self: along its own forward, which is world +x
    ExpectNear(t.position(), {1, 0, 0});
    t.Translate({0, 0, 1}, Space::World);
    ExpectNear(t.position(), {1, 0, 1});
    // With no space given the turn is about the object's own axes: it faced +x, and 90 more about
    // y brings it to -z.
    t.Rotate({0, 90, 0});
    ExpectNear(t.forward(), {0, 0, -1});
    t.SetRotation(math::Euler(0, 0, 0));
    // The pitch takes forward to down and up to +z. The world turn about y then leaves forward
    // alone and swings up from +z to +x.
    t.Rotate({90, 0, 0}, Space::Self);
    t.Rotate({0, 90, 0}, Space::World);
    ExpectNear(t.forward(), {0, -1, 0});
    ExpectNear(t.up(), {1, 0, 0});
    t.SetPosition({0, 0, 0});
    t.LookAt(Vec3{0, 0, -5});
    ExpectNear(t.forward(), {0, 0, -1});
}

TEST_F(TransformTest, FindWalksNamedPathsAndChildrenKeepTheirOrder) {
    auto* root = GameObject::Create("UI_Canvas");
    auto* canvas = GameObject::Create("UIManagerCanvas", &root->transform());
    auto* normal = GameObject::Create("Normal", &canvas->transform());
    auto* pop = GameObject::Create("Pop", &canvas->transform());
    EXPECT_EQ(root->transform().Find("UIManagerCanvas/Pop"), &pop->transform());
    EXPECT_EQ(root->transform().Find("UIManagerCanvas/Nothing"), nullptr);
    EXPECT_EQ(root->transform().Find("Pop"), nullptr) << "only direct paths, not a deep search";
    EXPECT_EQ(canvas->transform().GetChild(0), &normal->transform());
    EXPECT_EQ(canvas->transform().GetChild(1), &pop->transform());
    // An index past the last child throws, unlike a failed Find, which returns null.
    EXPECT_THROW(canvas->transform().GetChild(2), std::out_of_range);
    // Moves Pop from index 1 to the front, ahead of Normal.
    pop->transform().SetAsFirstSibling();
    EXPECT_EQ(canvas->transform().GetChild(0), &pop->transform());
}

TEST(MathTest, HtmlColoursAndMoveTowards) {
    auto c = math::ParseHtmlColor("#51BBFF");
    ASSERT_TRUE(c);
    // Digits are read in pairs as red, green and blue: 0x51 is 81, and 81 / 255 is about 0.318.
    EXPECT_NEAR(c->r, 0x51 / 255.0f, 1e-6);
    EXPECT_NEAR(c->b, 1.0f, 1e-6);
    // With eight digits the last pair is alpha: 0x80 is 128, about 0.502. Checking a red or blue
    // value would not show that order.
    EXPECT_NEAR(math::ParseHtmlColor("#FF515780")->a, 0x80 / 255.0f, 1e-6);
    // Among these are a missing #, a digit too few and letters outside the hex range; the result
    // is empty rather than a guessed colour.
    for (const char* bad : {"51BBFF", "#51BBF", "#GGGGGG", ""}) EXPECT_FALSE(math::ParseHtmlColor(bad)) << bad;
    EXPECT_FLOAT_EQ(math::MoveTowards(0.95f, 1.0f, 0.1f), 1.0f);  // never overshoots
    EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
}

TEST_F(TransformTest, SeededRandomKeepsItsRanges) {
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 3));
    // The same seed again must replay the same 50 draws.
    Random::InitState(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 3), first[static_cast<size_t>(i)]);
    bool sawTwo = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the top of an int range is excluded";
        // Shows that 2, the highest value allowed, really occurs; a range that stopped at 1 would
        // pass the two bounds checks above.
        sawTwo |= v == 2;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // For floats the top of the range may be returned, unlike for ints.
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawTwo);
    // Equal bounds leave an int range with nothing in it, and the bound itself comes back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
