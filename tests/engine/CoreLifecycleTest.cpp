// The object model the game leans on: callback order, what happens when objects are created,
// disabled or destroyed mid-frame, and the failure rule.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Points at the running test's `calls` between SetUp and TearDown and is null otherwise, which
// turns Note into a no-op.
std::vector<std::string>* journal = nullptr;

// Builds entries such as "a.Awake" from the object's current name, so tests that compare the whole
// journal depend on the names they give their objects.
void Note(const Component& c, const char* what) {
    if (journal) journal->push_back(c.gameObject().name() + "." + what);
}

// Callbacks that have a hook write their journal entry before calling it, so a hook that throws
// still leaves proof that the callback ran. AwakeFailureStillEnablesAndStarts relies on that for
// its "a.Awake" entry.
class Probe : public Component {
public:
    COMPONENT_CLONE(Probe)
    std::function<void(Probe&)> onUpdate, onStart, onAwake;
    // Raised before onUpdate is called, so the hook reads 1 during the first update, and an update
    // that throws is counted too.
    int updates = 0;

protected:
    void Awake() override {
        Note(*this, "Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note(*this, "OnEnable"); }
    void Start() override {
        Note(*this, "Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { Note(*this, "FixedUpdate"); }
    void Update() override {
        ++updates;
        Note(*this, "Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note(*this, "LateUpdate"); }
    void OnDisable() override { Note(*this, "OnDisable"); }
    void OnDestroy() override { Note(*this, "OnDestroy"); }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal = &calls;
    }
    void TearDown() override {
        // Cleared before the base teardown, so callbacks fired while the engine is taken down are
        // not recorded.
        journal = nullptr;
        EngineTest::TearDown();
    }
    std::vector<std::string> calls;
};

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenTheFramePhasesInOrder) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));  // at once
    calls.clear();
    Frames(1, 0.02);  // exactly one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderAndObjectsMadeDuringUpdateWaitForNextFrame) {
    auto* first = GameObject::Create("first")->AddComponent<Probe>();
    GameObject::Create("second")->AddComponent<Probe>();
    // The check on `updates` makes a single "late" object, in the first frame. Its Awake and
    // OnEnable run at once inside that frame, which is why the clear below leaves just its Start
    // and updates to be seen in the second.
    first->onUpdate = [](Probe& p) {
        if (p.updates == 1) GameObject::Create("late")->AddComponent<Probe>();
    };
    Frames(1, 0.001);
    calls.clear();
    Frames(1, 0.001);  // too short for a fixed step
    // A pending Start runs before the frame's updates begin, so late.Start comes ahead of
    // first.Update although "late" was created last.
    std::vector<std::string> expected{"late.Start", "first.Update", "second.Update", "late.Update",
                                      "first.LateUpdate", "second.LateUpdate", "late.LateUpdate"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNullAfter) {
    auto* a = GameObject::Create("a");
    auto* child = GameObject::Create("child", &a->transform());
    child->AddComponent<Probe>();
    auto* probe = a->AddComponent<Probe>();
    // Refs are used here because a raw pointer would dangle once the frame ends, while a Ref can
    // still be asked whether its target lives.
    Ref<GameObject> ref(a);
    Ref<Probe> childProbe(child->GetComponent<Probe>());
    // Only the parent is destroyed; the child and its Probe must go with it.
    probe->onUpdate = [](Probe& p) { Destroy(&p.gameObject()); };
    Frames(1, 0.01);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    // Both got their disable and destroy callbacks, and the destroyed object still finished
    // the frame it was destroyed in.
    for (auto* what : {"a.OnDisable", "a.OnDestroy", "child.OnDisable", "child.OnDestroy", "a.LateUpdate"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), what), calls.end()) << what;
    // Going through a dead Ref throws an exception that can be caught, rather than reading freed
    // memory.
    EXPECT_THROW(ref->name(), std::runtime_error);
}

TEST_F(LifecycleTest, DestroyWithDelayUsesGameTime) {
    auto* a = GameObject::Create("a");
    Ref<GameObject> ref(a);
    Destroy(a, 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, short of the 0.5 s delay; the next frame reaches it
    // and the object is gone when that frame ends.
    Frames(29, 1.0 / 60);
    EXPECT_TRUE(ref);
    Frames(1, 1.0 / 60);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAndCreatingDuringIterationNeverBreaksTheLoop) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 20; ++i) probes.push_back(GameObject::Create("p" + std::to_string(i))->AddComponent<Probe>());
    // Every probe destroys the next one and creates two new ones on its first update.
    for (size_t i = 0; i < probes.size(); ++i) {
        // `next` is captured by value for each probe, and the last one gets null because nothing
        // follows it.
        probes[i]->onUpdate = [next = i + 1 < probes.size() ? probes[i + 1] : nullptr](Probe& p) {
            // Besides limiting the spawning to one round, this return keeps p0 from touching
            // `next` in later frames, when p1 no longer exists.
            if (p.updates != 1) return;
            if (next) Destroy(&next->gameObject());
            GameObject::Create("spawn")->AddComponent<Probe>();
            GameObject::Create("spawn")->AddComponent<Probe>();
        };
    }
    Frames(1, 0.01);
    // Objects destroyed during the frame still finish it, so every probe spawned twice and
    // all but the first were destroyed at the end of the frame.
    EXPECT_EQ(eng().objects().size(), 1u + 40u);
    Frames(2, 0.01);
    // p0 updates in all three frames. The spawned probes were made during the first, so they
    // update in the last two, and having no onUpdate they spawn nothing themselves.
    for (auto& o : eng().objects()) EXPECT_EQ(o->GetComponent<Probe>()->updates, o->name() == "p0" ? 3 : 2);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnlyWhenActivatedAndDeactivationDisables) {
    auto* parent = GameObject::Create("parent");
    // Switched off before the child exists, so the child is inactive through its parent alone and
    // its Probe gets no Awake when added.
    parent->SetActive(false);
    auto* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Probe>();
    Frames(1, 0.01);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    calls.clear();
    // No frame has run since activation, so Start is still pending here; the deactivation must
    // hold it back in the frame below.
    parent->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.OnDisable"}));
    calls.clear();
    Frames(1, 0.01);
    EXPECT_TRUE(calls.empty()) << "a deactivated object gets no Start or Update";
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    // Awake and OnEnable already ran inside AddComponent; what disabling holds back is Start and
    // the updates.
    p->SetEnabled(false);
    Frames(2, 0.01);
    EXPECT_EQ(p->updates, 0);
    p->SetEnabled(true);
    Frames(1, 0.01);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.Start"), 1);
}

TEST_F(LifecycleTest, FixedStepsFollowTheFrameTime) {
    auto* p = GameObject::Create("a")->AddComponent<Probe>();
    (void)p;
    Frames(1, 0.05);  // two whole fixed steps of 0.02, 0.01 carried over
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.FixedUpdate"), 2);
    calls.clear();
    Frames(1, 0.01);  // the carried 0.01 completes a third
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.FixedUpdate"), 1);
    calls.clear();
    // At scale 0 the frames add no time to the fixed-step clock. At normal speed these five would
    // add 0.25 s, enough for 12 steps.
    Time::SetTimeScale(0);
    Frames(5, 0.05);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.FixedUpdate"), 0);
}

TEST_F(LifecycleTest, AFailingCallbackIsLoggedWithItsObjectAndTheFrameGoesOn) {
    auto* bad = GameObject::Create("Broken Door")->AddComponent<Probe>();
    auto* good = GameObject::Create("good")->AddComponent<Probe>();
    bad->onUpdate = [](Probe&) { throw std::runtime_error("door record missing"); };
    bad->onStart = [](Probe&) { throw std::runtime_error("no model"); };
    Frames(2, 0.01);
    EXPECT_EQ(good->updates, 2);
    EXPECT_EQ(bad->updates, 2) << "a failure ends that callback, not the component";
    auto errors = log_->Errors();
    // One failure from Start and one from each of the two updates. Start runs first, so its
    // message is errors[0], and its failure does not stop Update in the same frame.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Broken Door"), std::string::npos);
    EXPECT_NE(errors[0].find("Start"), std::string::npos);
    EXPECT_NE(errors[0].find("no model"), std::string::npos);
    EXPECT_NE(errors[1].find("door record missing"), std::string::npos);
}

TEST_F(LifecycleTest, AwakeFailureStillEnablesAndStarts) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);  // Awake waits for activation, so the failure can be set up first
    auto* p = go->AddComponent<Probe>();
    p->onAwake = [](Probe&) { throw std::runtime_error("no road origin"); };
    go->SetActive(true);
    Frames(1, 0.01);
    auto errors = log_->Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Awake"), std::string::npos);
    EXPECT_NE(errors[0].find("no road origin"), std::string::npos);
    // There is no FixedUpdate entry because a 0.01 s frame is shorter than the 0.02 s fixed step.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// The engine calls the per-frame hooks only of classes that override them; a hook overridden
// by a base class counts for its derived classes.
class OnlyLate : public Component {
public:
    COMPONENT_CLONE(OnlyLate)
    int lates = 0;

protected:
    void LateUpdate() override { ++lates; }
};
class DerivedLate : public OnlyLate {
public:
    COMPONENT_CLONE(DerivedLate)
    int fixeds = 0;

protected:
    void FixedUpdate() override { ++fixeds; }
};
class Quiet : public Component {
public:
    COMPONENT_CLONE(Quiet)
};

TEST_F(LifecycleTest, OnlyTheFrameHooksAClassOverridesAreCalled) {
    struct Case {
        const char* name;
        unsigned hooks, want;
    };
    // These four belong to no game object; they are built just to read their hook masks, and no
    // callback runs on them.
    Probe probe;
    OnlyLate late;
    DerivedLate derived;
    Quiet quiet;
    const Case cases[] = {
        {"all three", probe.frameHooks(), Component::kAllFrameHooks},
        {"late only", late.frameHooks(), Component::kLateUpdate},
        {"inherited late, own fixed", derived.frameHooks(), Component::kLateUpdate | Component::kFixedUpdate},
        {"none", quiet.frameHooks(), 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hooks, c.want) << c.name;

    auto* go = GameObject::Create("a");
    auto* d = go->AddComponent<DerivedLate>();
    go->AddComponent<Quiet>();
    // Each 0.02 s frame holds exactly one fixed step, so both counters must reach 3. This checks
    // that the masks above really drive the calls, including the LateUpdate inherited from
    // OnlyLate.
    Frames(3, 0.02);
    EXPECT_EQ(d->lates, 3);
    EXPECT_EQ(d->fixeds, 3);
}

// Modules run by slot, whatever the order they were added in.
class SlotProbe : public EngineModule {
public:
    SlotProbe(ModuleSlot slot, std::string name, std::vector<std::string>& out) : slot_(slot), name_(std::move(name)), out_(out) {}
    ModuleSlot slot() const override { return slot_; }
    void OnFrameStart() override { out_.push_back(name_ + ".start"); }
    void OnFrameEnd() override { out_.push_back(name_ + ".end"); }

private:
    ModuleSlot slot_;
    std::string name_;
    // Held by reference so that modules share one list and their relative order shows; the list
    // must outlive every frame run with the module.
    std::vector<std::string>& out_;
};

TEST_F(LifecycleTest, ModulesRunInSlotOrderWhateverTheOrderTheyWereAdded) {
    std::vector<std::string> order;
    // Added deliberately out of slot order, so a run in order of adding would fail the comparison
    // below.
    eng().AddModule<SlotProbe>(ModuleSlot::Render, "render", order);
    eng().AddModule<SlotProbe>(ModuleSlot::Audio, "audio", order);
    eng().AddModule<SlotProbe>(ModuleSlot::UiEvents, "ui", order);
    eng().AddModule<SlotProbe>(ModuleSlot::CameraBrain, "camera", order);
    eng().AddModule<SlotProbe>(ModuleSlot::Input, "input", order);
    eng().AddModule<SlotProbe>(ModuleSlot::UiEvents, "ui2", order);  // same slot: after the first
    eng().AddModule<SlotProbe>(ModuleSlot::Overlays, "overlays", order);
    Frames(1);
    // All the start hooks finish before the first end hook, and the end hooks follow the same slot
    // order rather than the reverse. Within UiEvents, "ui" stays ahead of "ui2" in both passes.
    EXPECT_EQ(order, (std::vector<std::string>{"input.start", "ui.start", "ui2.start", "camera.start", "overlays.start",
                                               "audio.start", "render.start", "input.end", "ui.end", "ui2.end",
                                               "camera.end", "overlays.end", "audio.end", "render.end"}));
}

}  // namespace
