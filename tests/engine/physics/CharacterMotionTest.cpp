// Character motion as a runner plays it: standing, walking over and off ledges, jumping,
// sliding along walls, and the flags and ground state that the game reads after each move.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "PhysicsFixture.h"

using namespace engine;
using physics_test::ExpectNear;

namespace {

constexpr float kSkin = 0.08f;  // the default skin width

class CharacterMotionTest : public physics_test::PhysicsFixture {
public:
    // A floor whose top is at y = `top`, spanning x from x0 to x1.
    GameObject* Floor(float x0, float x1, float top = 0, const char* name = "Floor") {
        return Box(name, {(x0 + x1) / 2, top - 0.5f, 0}, {x1 - x0, 1, 40});
    }

    CharacterMotion* Player(const Vec3& feet) { return Character("Player", feet)->GetComponent<CharacterMotion>(); }

    // Falls under a simple gravity until it has stood still for a while.
    void Settle(CharacterMotion& m) {
        float vy = 0;
        for (int i = 0; i < 150; ++i) {
            vy = m.isGrounded() ? -1.0f : vy - 20.0f * 0.02f;
            m.Move({0, vy * 0.02f, 0});
        }
    }

    Vec3 Feet(const CharacterMotion& m) const { return m.transform().position(); }
};

TEST_F(CharacterMotionTest, ComesToRestGroundedOnTheFloorFromAnyStart) {
    struct Case {
        const char* name;
        float startY;
        float restY;  // a fall ends one skin above the floor; what starts closer stays there
    };
    for (Case c : {Case{"dropped from 2 m", 2.0f, kSkin}, Case{"dropped from just above", 0.3f, kSkin},
                   Case{"placed within the skin", 0.03f, 0.03f}, Case{"placed touching", 0.0f, 0.0f},
                   Case{"placed sunk into the floor", -0.25f, 0.0f}}) {
        SCOPED_TRACE(c.name);
        StartEngine(Config());
        Floor(-20, 20);
        CharacterMotion* m = Player({0, c.startY, 0});
        Settle(*m);
        EXPECT_TRUE(m->isGrounded());
        EXPECT_EQ(m->collisionFlags(), CollisionFlags::Below);
        EXPECT_NEAR(Feet(*m).y, c.restY, 0.005f);
        // Standing still, with or without gravity, keeps it there and grounded.
        for (Vec3 motion : {Vec3{0, 0, 0}, Vec3{0, -0.02f, 0}, Vec3{0, -0.5f, 0}}) {
            m->Move(motion);
            EXPECT_TRUE(m->isGrounded());
            EXPECT_NEAR(Feet(*m).y, c.restY, 0.005f);
        }
    }
}

TEST_F(CharacterMotionTest, WalkingOffALedgeStaysGroundedOnlyWhenTheDropIsWithinTheStepOffset) {
    struct Case {
        float drop;
        float fallPerMove;  // what the game adds downward each move
        bool groundedThroughout;
    };
    for (Case c : {Case{0.1f, 0, true}, Case{0.2f, 0, true}, Case{0.28f, 0, true}, Case{0.2f, 0.05f, true},
                   Case{0.28f, 0.05f, true}, Case{0.8f, 0.05f, false}, Case{1.0f, 0.05f, false}}) {
        SCOPED_TRACE("drop " + std::to_string(c.drop) + " fall " + std::to_string(c.fallPerMove));
        StartEngine(Config());
        Floor(-10, 0, 0, "High");
        Floor(0, 10, -c.drop, "Low");
        CharacterMotion* m = Player({-2, 0, 0});
        Settle(*m);
        ASSERT_TRUE(m->isGrounded());
        bool alwaysGrounded = true;
        for (int i = 0; i < 60; ++i) {  // 6 m, well onto the lower floor
            m->Move({0.1f, -c.fallPerMove, 0});
            alwaysGrounded = alwaysGrounded && m->isGrounded();
        }
        EXPECT_EQ(alwaysGrounded, c.groundedThroughout);
        EXPECT_TRUE(m->isGrounded());  // it lands in the end either way
        EXPECT_NEAR(Feet(*m).x, 4.0f, 0.01f);
        EXPECT_NEAR(Feet(*m).y, -c.drop + kSkin, 0.01f);
    }
}

TEST_F(CharacterMotionTest, ClimbsLedgesUpToTheStepOffsetAndIsStoppedByHigherOnes) {
    struct Case {
        float height;
        bool climbs;
    };
    for (Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}, Case{1.5f, false}}) {
        SCOPED_TRACE("ledge " + std::to_string(c.height));
        StartEngine(Config());
        Floor(-10, 10);
        Box("Ledge", {3, c.height / 2, 0}, {4, c.height, 40});  // from x 1 to 5
        CharacterMotion* m = Player({-1, 0, 0});
        Settle(*m);
        bool hitSide = false;
        for (int i = 0; i < 40; ++i) {
            m->Move({0.1f, -0.05f, 0});
            hitSide = hitSide || HasFlag(m->collisionFlags(), CollisionFlags::Sides);
            EXPECT_TRUE(m->isGrounded()) << "move " << i;
        }
        if (c.climbs) {
            EXPECT_NEAR(Feet(*m).x, 3.0f, 0.01f);
            EXPECT_NEAR(Feet(*m).y, c.height + kSkin, 0.01f);
        } else {
            // Kept off the ledge (the rounded bottom may tuck under a low edge a little).
            EXPECT_TRUE(hitSide);
            EXPECT_LT(Feet(*m).x, 0.6f);
            EXPECT_GT(Feet(*m).x, 1.0f - 0.5f - kSkin - 0.01f);
            EXPECT_NEAR(Feet(*m).y, kSkin, 0.01f);
        }
    }
}

TEST_F(CharacterMotionTest, IsNotGroundedWhileRisingOrAtTheTopOfAJump) {
    Floor(-20, 20);
    CharacterMotion* m = Player({0, 0, 0});
    Settle(*m);
    ASSERT_TRUE(m->isGrounded());

    // A whole jump: airborne from the first rising move to the landing, apex included.
    float vy = 6;
    int moves = 0, airborne = 0;
    bool apexSeen = false;
    while (moves < 200) {
        float before = vy;
        m->Move({0.05f, vy * 0.02f, 0});
        vy -= 20 * 0.02f;
        ++moves;
        if (before > 0 && vy <= 0) {
            apexSeen = true;
            EXPECT_FALSE(m->isGrounded()) << "at the apex";
            EXPECT_GT(Feet(*m).y, 0.8f);
        }
        if (m->isGrounded()) break;
        ++airborne;
    }
    EXPECT_TRUE(apexSeen);
    EXPECT_EQ(airborne, moves - 1);
    EXPECT_GT(airborne, 20);
    EXPECT_NEAR(Feet(*m).y, kSkin, 0.05f);

    // Hovering at the top of a jump, however it moves there, is not standing.
    struct Case {
        const char* name;
        Vec3 motion;
    };
    for (Case c : {Case{"still", {0, 0, 0}}, Case{"drifting forward", {0.1f, 0, 0}},
                   Case{"starting to fall", {0, -1e-4f, 0}}, Case{"still rising", {0, 1e-4f, 0}}}) {
        SCOPED_TRACE(c.name);
        m->transform().SetPosition({0, 1.2f, 0});
        m->Move({0, 0.01f, 0});  // it got there rising
        m->Move(c.motion);
        EXPECT_FALSE(m->isGrounded());
        EXPECT_EQ(m->collisionFlags(), CollisionFlags::None);
    }
    // The first rising move off the floor already leaves the ground.
    Settle(*m);
    m->Move({0, 0.01f, 0});
    EXPECT_FALSE(m->isGrounded());
}

TEST_F(CharacterMotionTest, SlidesAlongAWallInsteadOfStopping) {
    struct Case {
        float degreesFromHeadOn;
    };
    for (Case c : {Case{0}, Case{30}, Case{45}, Case{80}}) {
        SCOPED_TRACE("angle " + std::to_string(c.degreesFromHeadOn));
        StartEngine(Config());
        Floor(-20, 20);
        Box("Wall", {2.5f, 2, 0}, {1, 4, 40});  // face at x = 2
        CharacterMotion* m = Player({0, 0, 0});
        Settle(*m);
        float a = glm::radians(c.degreesFromHeadOn);
        bool hitSide = false;
        for (int i = 0; i < 100; ++i) {
            m->Move(Vec3(std::cos(a), 0, std::sin(a)) * 0.1f);
            hitSide = hitSide || HasFlag(m->collisionFlags(), CollisionFlags::Sides);
        }
        EXPECT_TRUE(hitSide);
        EXPECT_TRUE(m->isGrounded());
        EXPECT_NEAR(Feet(*m).x, 2.0f - 0.5f - kSkin, 0.01f);
        EXPECT_NEAR(Feet(*m).z, 10.0f * std::sin(a), 0.01f);  // all of the motion along the wall
        EXPECT_NEAR(Feet(*m).y, kSkin, 0.01f);
    }
}

TEST_F(CharacterMotionTest, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{20, true}, Case{35, true}, Case{55, false}, Case{70, false}}) {
        SCOPED_TRACE("slope " + std::to_string(c.degrees));
        StartEngine(Config());
        Floor(-20, 20);
        // A ramp rising toward +x from x = 1 on the floor.
        float t = glm::radians(c.degrees);
        Vec3 along(std::cos(t), std::sin(t), 0), up(-std::sin(t), std::cos(t), 0);
        Box("Ramp", Vec3(1, 0, 0) + along * 5.0f - up * 0.5f, {10, 1, 40}, false, {0, 0, c.degrees});
        CharacterMotion* m = Player({-1, 0, 0});
        Settle(*m);
        for (int i = 0; i < 50; ++i) m->Move({0.1f, -0.05f, 0});
        if (c.climbs) {
            EXPECT_GT(Feet(*m).x, 3.0f);
            EXPECT_GT(Feet(*m).y, (Feet(*m).x - 1.5f) * std::tan(t));
            EXPECT_TRUE(m->isGrounded());
        } else {
            EXPECT_LT(Feet(*m).y, 0.4f);
            EXPECT_LT(Feet(*m).x, 1.0f);
        }
    }
}

TEST_F(CharacterMotionTest, FlagsTellWhatWasTouchedAndOnlySolidOthersBlock) {
    struct Case {
        const char* name;
        std::function<void(CharacterMotionTest&)> build;  // around a player standing at the origin
        Vec3 motion;
        CollisionFlags flags;
        Vec3 feetAfter;
    };
    const float wallStop = 1.0f - 0.5f - kSkin;
    const Case cases[] = {
        {"open floor", [](auto&) {}, {0.5f, 0, 0}, CollisionFlags::Below, {0.5f, kSkin, 0}},
        {"into a wall", [](auto& f) { f.Box("Wall", {1.5f, 2, 0}, {1, 4, 4}); }, {1, 0, 0},
         CollisionFlags::Below | CollisionFlags::Sides, {wallStop, kSkin, 0}},
        {"up into a ceiling", [](auto& f) { f.Box("Ceiling", {0, 3.5f, 0}, {4, 1, 4}); }, {0, 2, 0},
         CollisionFlags::Above, {0, 1 - kSkin, 0}},
        {"through a trigger", [](auto& f) { f.Box("Zone", {1.5f, 2, 0}, {1, 4, 4}, true); }, {3, 0, 0},
         CollisionFlags::Below, {3, kSkin, 0}},
        {"against another character", [](auto& f) { f.Character("Other", {1.5f, kSkin, 0}); }, {1, 0, 0},
         CollisionFlags::Below | CollisionFlags::Sides, {0.5f - kSkin, kSkin, 0}},
        {"its own boxes move with it",
         [](auto& f) {
             auto* player = GameObject::Find("Player");
             player->AddComponent<BoxCollider>()->SetCenter({0.8f, 1, 0});
             auto* hand = GameObject::Create("Hand", &player->transform());
             hand->AddComponent<BoxCollider>()->SetCenter({-0.8f, 1, 0});
             (void)f;
         },
         {2, 0, 0}, CollisionFlags::Below, {2, kSkin, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(Config());
        Floor(-20, 20);
        CharacterMotion* m = Player({0, 0, 0});
        Settle(*m);
        c.build(*this);
        Step();
        EXPECT_EQ(m->Move(c.motion), c.flags);
        EXPECT_EQ(m->collisionFlags(), c.flags);
        ExpectNear(Feet(*m), c.feetAfter, 0.01f);
    }
}

// A character standing still repeats the same Move every frame, and a Move that would repeat
// the last one is not swept again; anything that changes what holds it up must end that.
TEST_F(CharacterMotionTest, StandingStillItSeesEveryChangeToWhatHoldsItUp) {
    struct Case {
        const char* change;
        std::function<void(GameObject& floor, CharacterMotion& m)> apply;
        bool grounded;
        std::function<bool(const Vec3& feet, const Vec3& settled)> feetRight;
    };
    auto stays = [](const Vec3& feet, const Vec3& settled) { return feet == settled; };
    const Case cases[] = {
        {"nothing", [](auto&, auto&) {}, true, stays},
        {"the floor switched off", [](GameObject& floor, auto&) { floor.SetActive(false); }, false, stays},
        {"the floor made a trigger", [](GameObject& floor, auto&) { floor.GetComponent<BoxCollider>()->SetTrigger(true); },
         false, stays},
        {"the floor moved away (seen from the next step on)",
         [this](GameObject& floor, auto&) {
             floor.transform().Translate({0, -5, 0});
             Step();
         },
         false, stays},
        {"the floor's box lowered within its object",
         [](GameObject& floor, auto&) { floor.GetComponent<BoxCollider>()->SetCenter({0, -5, 0}); }, false, stays},
        {"a crate appears where it stands",
         [](auto&, auto&) {
             auto* crate = GameObject::Create("Crate");
             crate->transform().SetPosition({0.6f, 1, 0});
             crate->AddComponent<BoxCollider>();
         },
         true, [](const Vec3& feet, const Vec3&) { return feet.x < -0.3f; }},
        {"the floor made part of it",
         [](GameObject& floor, CharacterMotion& m) { floor.transform().SetParent(&m.transform(), true); }, false, stays},
        {"it was lifted", [](auto&, CharacterMotion& m) { m.transform().SetPosition({0, 1, 0}); }, false,
         [](const Vec3& feet, const Vec3&) { return feet == Vec3(0, 1, 0); }},
        {"its capsule sunk into the floor", [](auto&, CharacterMotion& m) { m.SetCenter({0, 0.5f, 0}); }, true,
         [](const Vec3& feet, const Vec3& settled) { return feet.y > settled.y + 0.4f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        StartEngine(Config());
        GameObject* floor = Floor(-20, 20);
        CharacterMotion* m = Player({0, 0, 0});
        Settle(*m);
        const Vec3 settled = Feet(*m);
        for (int i = 0; i < 3; ++i) m->Move({0, 0, 0});
        ASSERT_TRUE(m->isGrounded()) << "the premise: standing";
        ASSERT_EQ(Feet(*m), settled) << "the premise: standing still";
        c.apply(*floor, *m);
        m->Move({0, 0, 0});
        EXPECT_EQ(m->isGrounded(), c.grounded);
        EXPECT_TRUE(c.feetRight(Feet(*m), settled)) << Feet(*m).x << " " << Feet(*m).y;
    }
}

TEST_F(CharacterMotionTest, WhenDisabledMoveOnlyTranslates) {
    Floor(-20, 20);
    Box("Wall", {1.5f, 2, 0}, {1, 4, 4});
    CharacterMotion* m = Player({0, 1, 0});
    Settle(*m);
    m->SetEnabled(false);
    EXPECT_EQ(m->Move({3, -1, 0}), CollisionFlags::None);
    EXPECT_FALSE(m->isGrounded());
    ExpectNear(Feet(*m), {3, kSkin - 1, 0}, 1e-4f);
    // Out of the world: probes pass through where it stands.
    EXPECT_EQ(Physics::RaycastNearest({3, 10, 0}, {0, -1, 0})->gameObject()->name(), "Floor");

    m->SetEnabled(true);  // back in the world where it stands now: pushed out of the floor
    m->Move({0, 0, 0});
    EXPECT_NEAR(Feet(*m).y, 0, 0.01f);
}

TEST_F(CharacterMotionTest, ScaleAndCentreShapeTheCapsule) {
    Floor(-20, 20);
    auto* go = Character("Big", {0, 3, 0}, 0.5f, 2.0f);
    go->transform().SetLocalScale({2, 2, 2});  // radius 1, height 4, centre 2 up
    auto* m = go->GetComponent<CharacterMotion>();
    Settle(*m);
    EXPECT_NEAR(Feet(*m).y, kSkin, 0.01f);
    Bounds b = m->bounds();
    ExpectNear(b.center, Feet(*m) + Vec3(0, 2, 0), 1e-3f);
    ExpectNear(b.extents, {1, 2, 1}, 1e-3f);
    Box("Wall", {3.5f, 2, 0}, {1, 4, 4});  // face at x = 3
    Step();
    m->Move({5, 0, 0});
    EXPECT_NEAR(Feet(*m).x, 3 - 1 - kSkin, 0.01f);
}

}  // namespace
