// Trigger enter and exit as the game relies on them: from real shape contact, once per
// contact, to both objects, only where a character or kinematic object takes part, and never
// an exit for something that was switched off or destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;
using physics_test::TriggerRecorder;

namespace {

using Journal = std::vector<std::string>;

// Checks which trigger callbacks arrive, in what order and how often. Recorders attached with
// Record write lines such as "Zone enter Player" to a shared journal while Step moves the world on
// and delivers events; TakeJournal then hands over the lines and empties it, so each comparison
// covers only what happened since the last one. Recorders must be attached before the step whose
// events matter. Table tests restart the engine and clear the journal for each case, and
// touchingPairCount shows whether the world's own record of contacts agrees.
class PhysicsTriggerTest : public physics_test::PhysicsFixture {};

// Moves its object to the next position of a path in every FixedUpdate.
class PathFollower : public Component {
public:
    COMPONENT_CLONE(PathFollower)
    std::vector<Vec3> path;
    // Index of the point that the next FixedUpdate will use, and so also the number of points
    // already visited.
    size_t next = 0;

protected:
    // Uses up one point per fixed step. When the path runs out the object stays at its last point,
    // so extra steps do not move it.
    void FixedUpdate() override {
        if (next < path.size()) transform().SetPosition(path[next++]);
    }
};

// ---- enter, stay, exit --------------------------------------------------------------------

TEST_F(PhysicsTriggerTest, SomethingMovingThroughATriggerEntersOnceStaysAndExitsOnce) {
    // A 2 m trigger cube at the origin; whatever moves has a 0.5 m reach to each side, so it
    // touches while |x| < 1.5.
    const std::vector<float> xs{-3.0f, -1.6f, -1.4f, -0.5f, 0.0f, 0.9f, 1.4f, 1.6f, 3.0f};
    // Entry i belongs to xs[i], so the two lists must keep the same length. At -1.4 the mover
    // reaches to -0.9, past the cube's face at -1, and enters; at 1.6 its near side is at 1.1,
    // beyond the face at 1, and it exits. Staying inside adds no lines.
    const Journal expectedAfter[] = {{},
                                     {},
                                     {"Zone enter Mover", "Mover enter Zone"},
                                     {},
                                     {},
                                     {},
                                     {},
                                     {"Zone exit Mover", "Mover exit Zone"},
                                     {}};

    struct Mover {
        const char* name;
        // Builds the mover at x = -3, the first point of xs and clear of the trigger, so the
        // settling step finds no contact.
        std::function<GameObject*(physics_test::PhysicsFixture&)> make;
        std::function<void(GameObject&, const Vec3&)> moveTo;  // null: moved by a FixedUpdate path
    };
    auto capsule = [](physics_test::PhysicsFixture& f) {
        auto* go = GameObject::Create("Mover");
        go->transform().SetPosition({-3, 0, 0});
        auto* m = go->AddComponent<CharacterMotion>();
        m->SetRadius(0.5f);
        m->SetHeight(1.0f);  // a ball: the same reach in x as the box movers
        (void)f;
        return go;
    };
    auto kinematicBox = [](physics_test::PhysicsFixture&) {
        auto* go = GameObject::Create("Mover");
        go->transform().SetPosition({-3, 0, 0});
        go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        go->AddComponent<Kinematic>();
        return go;
    };
    const Mover movers[] = {
        {"character moved by Move", capsule,
         [](GameObject& go, const Vec3& to) {
             // Move takes an offset, not a target: going from -3 to -1.6 passes 1.4.
             go.GetComponent<CharacterMotion>()->Move(to - go.transform().position());
         }},
        {"character placed by its transform", capsule,
         [](GameObject& go, const Vec3& to) { go.transform().SetPosition(to); }},
        {"kinematic box placed by its transform", kinematicBox,
         [](GameObject& go, const Vec3& to) { go.transform().SetPosition(to); }},
        {"kinematic box moved in FixedUpdate", kinematicBox, nullptr},
    };

    for (const Mover& mover : movers) {
        SCOPED_TRACE(mover.name);
        StartEngine(Config());
        journal.clear();
        auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        Record(zone);
        GameObject* go = mover.make(*this);
        Record(go);
        PathFollower* follower = nullptr;
        if (!mover.moveTo) {
            // The follower gets the same points as the other movers, so one table of expected
            // lines serves them all.
            follower = go->AddComponent<PathFollower>();
            for (float x : xs) follower->path.push_back({x, 0, 0});
        }
        Step();  // lifecycle settles (the follower makes its first move here)
        // Empties the journal before the first comparison, so that entry 0 covers only what
        // follows.
        TakeJournal();
        for (size_t i = 0; i < xs.size(); ++i) {
            if (mover.moveTo) {
                mover.moveTo(*go, {xs[i], 0, 0});
                Step();
            } else if (i > 0) {
                // The settling step has already used path[0], so i = 0 must not step again.
                // Otherwise the follower would be one point ahead of expectedAfter for the rest of
                // the run.
                Step();
            }
            EXPECT_EQ(TakeJournal(), expectedAfter[i]) << "at x = " << xs[i];
        }
    }
}

TEST_F(PhysicsTriggerTest, CallbacksReachEveryComponentOfBothObjectsWithTheOtherCollider) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    // Starts 5 units away, so contact begins only after the recorders are attached and the first
    // step has run.
    auto* player = Character("Player", {5, -1, 0});
    TriggerRecorder* zoneFirst = Record(zone);
    // A second recorder on the same object: a callback goes to each of them, which is why the
    // zone's line appears twice in the journal.
    TriggerRecorder* zoneSecond = Record(zone);
    TriggerRecorder* playerRecorder = Record(player);
    playerRecorder->SetEnabled(false);  // a switched-off behaviour still hears, so it can switch on
    Step();
    player->transform().SetPosition({0, -1, 0});
    Step();

    EXPECT_EQ(TakeJournal(), (Journal{"Zone enter Player", "Zone enter Player", "Player enter Zone"}));
    ASSERT_EQ(zoneFirst->entered.size(), 1u);
    // The collider handed over is the one on the other side. For a character that is its
    // CharacterMotion, which is itself a collider; for the zone it is the BoxCollider.
    EXPECT_EQ(zoneFirst->entered[0], player->GetComponent<CharacterMotion>());
    EXPECT_EQ(zoneSecond->entered, zoneFirst->entered);
    ASSERT_EQ(playerRecorder->entered.size(), 1u);
    EXPECT_EQ(playerRecorder->entered[0], zone->GetComponent<BoxCollider>());
}

// ---- real shapes, not bounding boxes ------------------------------------------------------

TEST_F(PhysicsTriggerTest, ARotatedTriggerIsEnteredOnlyWhenTheShapesTouchNotTheirBoxes) {
    // A 1 m trigger turned 45° about y is a diamond whose bounding box reaches 0.707 m out;
    // a 0.5 m capsule off the corner of that bounding box overlaps it while a clear gap
    // remains between the shapes.
    struct Case {
        // Negative values mean that the shapes overlap by that much.
        float gap;  // between the capsule and the nearest face of the diamond
        bool enters;
    };
    // The cases at 0.03 and -0.03 pin the limit down to 3 cm on either side of real contact.
    for (Case c : {Case{0.40f, false}, Case{0.15f, false}, Case{0.03f, false}, Case{-0.03f, true}, Case{-0.2f, true}}) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        StartEngine(Config());
        journal.clear();
        auto* zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true, {0, 45, 0});
        Record(zone);
        // Centre distance to the face x + z = 0.707 (in the plane of the diamond) is 0.5 + gap.
        float along = ((0.5f + c.gap) * std::sqrt(2.0f) + std::sqrt(0.5f)) / 2.0f;
        // For a gap of 0.03, along is (0.53 * 1.414 + 0.707) / 2 = 0.728. The capsule's axis is
        // then 0.728 * 1.414 = 1.03 from the zone's centre along the diagonal. Taking away 0.5 to
        // the face and 0.5 for the radius leaves the 0.03.
        auto* player = Character("Player", {along, -1, along}, 0.5f, 2.0f);
        Record(player);
        Step(2);

        Bounds zoneBox = zone->GetComponent<BoxCollider>()->bounds();
        Bounds capsuleBox = player->GetComponent<CharacterMotion>()->bounds();
        // Even the widest gap passes: at 0.40 the capsule's axis stands at 0.99 and its bounds
        // reach back to 0.49, inside the 0.707 of the zone's box. Without this check, a "no
        // contact" result could come merely from bounds that lie apart.
        ASSERT_TRUE(zoneBox.Intersects(capsuleBox)) << "the case must put the capsule inside the box's bounds";
        EXPECT_EQ(!journal.empty(), c.enters);
        EXPECT_EQ(World().touchingPairCount(), c.enters ? 1u : 0u);
    }
}

// ---- who takes part -----------------------------------------------------------------------

TEST_F(PhysicsTriggerTest, OnlyPairsWithACharacterOrKinematicObjectAndATriggerGetCallbacks) {
    struct Case {
        const char* name;
        // Builds "A" and "B", overlapping at the origin.
        std::function<void(physics_test::PhysicsFixture&)> build;
        // An empty journal means the pair must stay silent on both sides.
        Journal expected;
    };
    const Journal both{"A enter B", "B enter A"};
    const Case cases[] = {
        {"static trigger and a plain collider",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             f.Box("B", {0.5f, 0, 0}, {1, 1, 1});
         },
         {}},
        {"two static triggers",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             f.Box("B", {0.5f, 0, 0}, {1, 1, 1}, true);
         },
         {}},
        {"kinematic plain collider and a static trigger",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             // The lambda takes f as auto&, so the type of what Box returns depends on it, and the
             // template keyword is needed before AddComponent can be called with a type argument.
             f.Box("B", {0.5f, 0, 0}, {1, 1, 1})->template AddComponent<Kinematic>();
         },
         both},
        {"kinematic trigger and a static plain collider",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true)->template AddComponent<Kinematic>();
             f.Box("B", {0.5f, 0, 0}, {1, 1, 1});
         },
         both},
        {"two kinematic triggers count once",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true)->template AddComponent<Kinematic>();
             // Either side alone would be enough for this pair to count. It still has to be
             // reported once to each object, not once for each trigger.
             f.Box("B", {0.5f, 0, 0}, {1, 1, 1}, true)->template AddComponent<Kinematic>();
         },
         both},
        {"a switched-off kinematic marker does not count",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             // With its marker disabled the box counts as standing scenery, so this becomes the
             // first case again and stays silent.
             f.Box("B", {0.5f, 0, 0}, {1, 1, 1})->template AddComponent<Kinematic>()->SetEnabled(false);
         },
         {}},
        {"a box on a character's object takes part",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             auto* b = f.Box("B", {0.5f, 20, 0}, {1, 1, 1});
             b->template AddComponent<CharacterMotion>();  // its capsule is far above at y 20
             // Moves the box 20 down from its object, to (0.5, 0, 0) inside A, while the capsule
             // stays up near y = 20. The contact can then come only from the box, which shows that
             // a character makes the other colliders on its object take part.
             b->template GetComponent<BoxCollider>()->SetCenter({0, -20, 0});
         },
         both},
        {"a box on a disabled character's object does not",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             auto* b = f.Box("B", {0.5f, 20, 0}, {1, 1, 1});
             // Same layout as the case above, but a disabled CharacterMotion no longer makes the
             // box beside it take part.
             b->template AddComponent<CharacterMotion>()->SetEnabled(false);
             b->template GetComponent<BoxCollider>()->SetCenter({0, -20, 0});
         },
         {}},
        {"two characters without a trigger",
         [](auto& f) {
             f.Character("A", {0, 0, 0});
             f.Character("B", {0.5f, 0, 0});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(Config());
        journal.clear();
        c.build(*this);
        // The objects exist only after build has run, and the recorders have to be in place before
        // the first step of the test or the enter lines would be lost.
        for (const char* name : {"A", "B"}) Record(GameObject::Find(name));
        // Three steps, so that an enter repeated while the contact lasts would show up as extra
        // lines.
        Step(3);
        EXPECT_EQ(TakeJournal(), c.expected);
    }
}

TEST_F(PhysicsTriggerTest, CollidersCreatedOrMarkedInAnyOrderTakePart) {
    struct Case {
        const char* name;
        std::function<void(physics_test::PhysicsFixture&)> build;
    };
    const Case cases[] = {
        {"character before the trigger",
         [](auto& f) {
             // B is created first, yet A's line is still expected first: the trigger's side is
             // told before the other side, whatever the order of creation.
             f.Character("B", {0, -1, 0});
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
         }},
        {"trigger before the character",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             f.Character("B", {0, -1, 0});
         }},
        {"kinematic marker added after the collider",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             f.Box("B", {0, 0, 0}, {1, 1, 1})->template AddComponent<Kinematic>();
         }},
        {"collider added after the kinematic marker",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             auto* b = GameObject::Create("B");
             b->AddComponent<Kinematic>();
             b->AddComponent<BoxCollider>();
         }},
        {"character motion added after the box on the same object",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             auto* b = f.Box("B", {0, 50, 0}, {1, 1, 1});
             // The capsule stays near y = 50 and only the box reaches the trigger, so the pair
             // counts only if adding the motion also changes how the box that was already there is
             // treated.
             b->template GetComponent<BoxCollider>()->SetCenter({0, -50, 0});
             b->template AddComponent<CharacterMotion>();
         }},
        {"trigger made a trigger after it was placed",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, false);
             f.Character("B", {0, -1, 0});
             // Changes the kind of a collider that already exists. The later steps have to treat
             // it as a trigger although it was built as a solid box.
             GameObject::Find("A")->GetComponent<BoxCollider>()->SetTrigger(true);
         }},
        {"objects built inactive, then activated",
         [](auto& f) {
             auto* a = f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             auto* b = f.Character("B", {0, -1, 0});
             a->SetActive(false);
             b->SetActive(false);
             // One step passes with both objects inactive, so they have to join the world through
             // activation and not through creation. No recorder is attached yet at this point.
             f.Step();
             a->SetActive(true);
             b->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(Config());
        journal.clear();
        c.build(*this);
        Record(GameObject::Find("A"));
        Record(GameObject::Find("B"));
        Step(2);
        EXPECT_EQ(TakeJournal(), (Journal{"A enter B", "B enter A"}));
    }
}

// ---- leaving without an exit --------------------------------------------------------------

TEST_F(PhysicsTriggerTest, SwitchingOffOrDestroyingEitherSideSendsNoExitAndForgetsThePair) {
    struct Case {
        const char* name;
        std::function<void(GameObject& zone, GameObject& player)> end;
        // Where end destroys something this must stay null, because the test would otherwise use
        // an object or component that is gone.
        std::function<void(GameObject& zone, GameObject& player)> restore;  // null: nothing comes back
    };
    const Case cases[] = {
        {"player destroyed", [](GameObject&, GameObject& p) { Destroy(&p); }, nullptr},
        {"zone destroyed", [](GameObject& z, GameObject&) { Destroy(&z); }, nullptr},
        {"zone's collider destroyed", [](GameObject& z, GameObject&) { Destroy(z.GetComponent<BoxCollider>()); },
         nullptr},
        {"zone deactivated", [](GameObject& z, GameObject&) { z.SetActive(false); },
         [](GameObject& z, GameObject&) { z.SetActive(true); }},
        {"player deactivated", [](GameObject&, GameObject& p) { p.SetActive(false); },
         [](GameObject&, GameObject& p) { p.SetActive(true); }},
        {"zone's collider disabled", [](GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"player's motion disabled",
         [](GameObject&, GameObject& p) { p.GetComponent<CharacterMotion>()->SetEnabled(false); },
         [](GameObject&, GameObject& p) { p.GetComponent<CharacterMotion>()->SetEnabled(true); }},
        {"zone's parent deactivated", [](GameObject& z, GameObject&) { z.transform().parent()->gameObject().SetActive(false); },
         [](GameObject& z, GameObject&) { z.transform().parent()->gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(Config());
        journal.clear();
        auto* holder = GameObject::Create("Holder");
        auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        // Gives the zone a parent for the last case, which switches the zone off through the
        // parent and leaves the zone's own active setting alone.
        zone->transform().SetParent(&holder->transform());
        auto* player = Character("Player", {0, -1, 0});
        Record(zone);
        Record(player);
        Step();
        // The contact must exist first. Without it, the missing exit further down would prove
        // nothing.
        ASSERT_EQ(TakeJournal(), (Journal{"Zone enter Player", "Player enter Zone"}));

        c.end(*zone, *player);
        // Several steps, so that an exit sent late would be caught as well.
        Step(3);
        EXPECT_EQ(TakeJournal(), Journal{});
        // The pair has to be dropped from the world's record too, not just kept quiet; a leftover
        // pair would hold back the new enter after restore.
        EXPECT_EQ(World().touchingPairCount(), 0u);

        if (c.restore) {
            // Still overlapping when it comes back: a fresh contact.
            c.restore(*zone, *player);
            Step(2);
            EXPECT_EQ(TakeJournal(), (Journal{"Zone enter Player", "Player enter Zone"}));
        }
    }
}

TEST_F(PhysicsTriggerTest, LosingTheKinematicMarkerWhileInsideIsAnExit) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
    auto* marker = crate->AddComponent<Kinematic>();
    Record(zone);
    Step();
    // Both colliders stay enabled and overlapping; the pair merely stops qualifying. That is the
    // difference from a collider that is switched off, and here an exit is sent.
    marker->SetEnabled(false);
    Step();
    // Qualifying again counts as a new contact, so a second enter follows although nothing has
    // moved. Only the zone has a recorder, hence one line per event.
    marker->SetEnabled(true);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"Zone enter Crate", "Zone exit Crate", "Zone enter Crate"}));
}

// ---- callbacks that fail or change the world ----------------------------------------------

TEST_F(PhysicsTriggerTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* other = Box("Other", {0, 0, 0}, {2, 2, 2}, true);
    auto* player = Character("Player", {0, -1, 0});
    // The recorder writes its line before it calls onEnter, so the failing one still appears in
    // the journal. The exception must not stop the zone's second recorder, the player's side or
    // the pair with Other.
    Record(zone)->onEnter = [](TriggerRecorder&, Collider&) { throw std::runtime_error("broken pickup"); };
    Record(zone);
    Record(other);
    Record(player);
    Step();
    auto lines = TakeJournal();
    EXPECT_EQ(lines, (Journal{"Zone enter Player", "Zone enter Player", "Player enter Zone", "Other enter Player",
                              "Player enter Other"}));
    EXPECT_TRUE(log_->Contains("Zone: OnTriggerEnter failed: broken pickup"));
    // A throwing callback does not undo the contact: both zones still count as touched, so neither
    // is entered again on the next step.
    EXPECT_EQ(World().touchingPairCount(), 2u);
}

TEST_F(PhysicsTriggerTest, CallbacksMayAddAndRemoveCollidersWhileTheStepDeliversItsEvents) {
    // Three zones entered in the same step. The first one's callback switches the second
    // off, destroys itself, and drops a new zone on the player.
    auto* player = Character("Player", {0, -1, 0});
    // Pairs are delivered in the order in which the zones are created here, so First has its turn
    // while Second and Third are still waiting.
    auto* first = Box("First", {0, 0, 0}, {2, 2, 2}, true);
    auto* second = Box("Second", {0, 0, 0}, {2, 2, 2}, true);
    auto* third = Box("Third", {0, 0, 0}, {2, 2, 2}, true);
    Record(player);
    Record(second);
    Record(third);
    Record(first)->onEnter = [&](TriggerRecorder& self, Collider&) {
        // Second is switched off before its turn, so its enter is dropped for both sides, although
        // the contact was found in this same step.
        second->SetActive(false);
        // The object asks for its own destruction inside its callback. "Player enter First" is
        // still expected afterwards, so the collider must remain usable until the other side has
        // been told.
        Destroy(&self.gameObject());
        auto* late = Box("Late", {0, 0, 0}, {2, 2, 2}, true);
        Record(late);
        // Together with Late, 21 colliders are added during delivery, enough to upset a loop that
        // holds on to positions in a growing list. They stand at x = 30 to 87, clear of the player
        // at 0 and later at 10.
        for (int i = 0; i < 20; ++i) Box("Filler" + std::to_string(i), {30.0f + 3 * i, 0, 0}, {1, 1, 1}, true);
    };
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"First enter Player", "Player enter First", "Third enter Player",
                                      "Player enter Third"}));
    Step();
    // Late was created during delivery, so its contact is found only by the following step.
    EXPECT_EQ(TakeJournal(), (Journal{"Late enter Player", "Player enter Late"}));
    player->transform().SetPosition({10, -1, 0});
    Step();
    // Only the zones still in contact report an exit. First was destroyed and Second is inactive,
    // so both leave without one.
    EXPECT_EQ(TakeJournal(), (Journal{"Third exit Player", "Player exit Third", "Late exit Player",
                                      "Player exit Late"}));
}

TEST_F(PhysicsTriggerTest, AnExitCallbackMayMoveTheCharacterIntoAnotherZone) {
    // Exits go first, so a callback may relocate the player; the next step reports the new zone.
    auto* player = Character("Player", {0, -1, 0});
    auto* start = Box("Start", {0, 0, 0}, {2, 2, 2}, true);
    Box("Goal", {20, 0, 0}, {2, 2, 2}, true);
    Record(player);
    Record(GameObject::Find("Goal"));
    Record(start)->onExit = [&](TriggerRecorder&, Collider& other) {
        // Works out an offset from where the player is now: with the player at x = 5 it moves 20 -
        // 5 = 15 and lands in Goal.
        other.gameObject().GetComponent<CharacterMotion>()->Move({20 - other.transform().position().x, 0, 0});
    };
    Step();
    // Discards the enter lines for Start, so that the next comparison holds only the exit.
    TakeJournal();
    player->transform().SetPosition({5, -1, 0});
    Step();
    // Goal is missing here although the player is already inside it: the move happened while this
    // step was delivering, so the contact belongs to the next one.
    EXPECT_EQ(TakeJournal(), (Journal{"Start exit Player", "Player exit Start"}));
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"Goal enter Player", "Player enter Goal"}));
}

}  // namespace
