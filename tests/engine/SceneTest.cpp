// Scenes, instancing and objects that survive scene loads.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks how object hierarchies are copied and what scene loads replace, keep and save. The copy
// tests build a hierarchy, call Instantiate and compare addresses: a reference to something within
// the copied tree must lead to the copy's counterpart, and one that leads out of it must stay. The
// scene tests register builder functions, ask for a load and step frames, since the swap happens
// at the end of a frame and not in the call that asks for it. Small components record whether
// Awake has run and hold the references to follow.
class Marker : public Component {
public:
    COMPONENT_CLONE(Marker)
    int value = 0;
    Ref<GameObject> partner;   // inside the copied hierarchy: follows the copy
    Ref<GameObject> outsider;  // outside it: stays
    bool awoken = false;
    int destroyed = 0;

protected:
    void Awake() override { awoken = true; }
    void OnDestroy() override { ++destroyed; }
};

// A target whose Object part does not start the object, so a reference to it must keep the
// offset between the two when it moves to the copy.
struct Tally {
    virtual ~Tally() = default;
    // A value to read back through a reference: one that lost the offset between the two parts
    // would not find 7 here.
    int count = 7;
};
// The order of the bases matters. With Tally first, the Component part lies further into the
// object; swapped, the two addresses could coincide and the offset would go untested.
class Lamp : public Tally, public Component {
public:
    COMPONENT_CLONE(Lamp)
};

// Holds references of every shape a component holds: fields of several types, a container, a
// struct in a container, and a raw pointer that only the hand-written remap can follow.
class Wiring : public Component {
public:
    COMPONENT_CLONE(Wiring)
    struct Part {
        Ref<Transform> bone;
        int weight = 0;
    };
    // `empty` is left unset and the target of `destroyed` is gone before the copy is made, so both
    // must read null in the copy.
    Ref<GameObject> self, child, outside, destroyed, empty;
    Ref<Transform> grandchild;
    Ref<Lamp> lamp;
    Ref<Component> sibling;
    Ref<Wiring> me;
    std::vector<Ref<GameObject>> chain;
    std::vector<Part> parts;
    GameObject* rawChild = nullptr;
    // The map leads from originals to their copies. Without this override the copy's `rawChild`
    // would still point at the original's child.
    void RemapReferences(const CloneMap& map) override { map.Remap(rawChild); }
};

class SceneTest : public testing_support::EngineTest {};

TEST_F(SceneTest, InstantiatePointsEveryReferenceInsideTheCopyAtTheCopies) {
    auto* outside = GameObject::Create("outside");
    auto* gone = GameObject::Create("gone");
    auto* root = GameObject::Create("Rig");
    auto* child = GameObject::Create("child", &root->transform());
    auto* grandchild = GameObject::Create("grandchild", &child->transform());
    auto* lamp = child->AddComponent<Lamp>();
    auto* marker = root->AddComponent<Marker>();
    auto* w = root->AddComponent<Wiring>();
    w->self = root;
    w->child = child;
    w->outside = outside;
    w->destroyed = gone;
    w->grandchild = &grandchild->transform();
    w->lamp = lamp;
    w->sibling = marker;
    w->me = w;
    // Three targets inside the copied tree and one outside it, so elements of one container must
    // be treated one by one.
    w->chain = {child, outside, grandchild, root};
    // The weights 1 to 3 show that the rest of the struct is carried over while its reference is
    // moved.
    w->parts = {{&grandchild->transform(), 1}, {&outside->transform(), 2}, {&child->transform(), 3}};
    w->rawChild = child;
    // Destroyed at once instead of at the end of the frame, so the reference is already dead when
    // Instantiate runs.
    eng().DestroyImmediate(gone);

    GameObject* copy = Instantiate(*root);
    auto* cw = copy->GetComponent<Wiring>();
    ASSERT_NE(cw, nullptr);
    // The expected objects are reached by walking the new tree, not through the references under
    // test.
    GameObject* copyChild = &copy->transform().GetChild(0)->gameObject();
    GameObject* copyGrand = &copyChild->transform().GetChild(0)->gameObject();
    // If the copy shared its children with the original, the rows below would compare the
    // originals with themselves and pass.
    ASSERT_NE(copyChild, child);
    ASSERT_NE(copyGrand, grandchild);

    // Addresses are compared as void pointers, so both sides must name the same part of an object.
    // A Lamp pointer and a pointer to its Component part can differ, which is why the lamp row
    // asks for a Lamp on both sides.
    struct Case {
        const char* field;
        const void* got;
        const void* want;
    };
    const Case cases[] = {
        {"self", cw->self.get(), copy},
        {"child", cw->child.get(), copyChild},
        {"outside (not copied)", cw->outside.get(), outside},
        {"destroyed target", cw->destroyed.get(), nullptr},
        {"never set", cw->empty.get(), nullptr},
        {"grandchild transform", cw->grandchild.get(), &copyGrand->transform()},
        {"lamp (Object part not first)", cw->lamp.get(), copyChild->GetComponent<Lamp>()},
        {"sibling component", cw->sibling.get(), copy->GetComponent<Marker>()},
        {"itself", cw->me.get(), cw},
        {"chain[0]", cw->chain[0].get(), copyChild},
        {"chain[1] (not copied)", cw->chain[1].get(), outside},
        {"chain[2]", cw->chain[2].get(), copyGrand},
        {"chain[3]", cw->chain[3].get(), copy},
        {"parts[0].bone", cw->parts[0].bone.get(), &copyGrand->transform()},
        {"parts[1].bone (not copied)", cw->parts[1].bone.get(), &outside->transform()},
        {"parts[2].bone", cw->parts[2].bone.get(), &copyChild->transform()},
        {"raw pointer (hand remap)", cw->rawChild, copyChild},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.field;
    // The premise: every reference but the empty ones pointed into or out of the original.
    EXPECT_EQ(w->child.get(), child);
    // Copying must not rewrite the source: its own references still lead to the original objects.
    EXPECT_EQ(w->chain[3].get(), root);
    EXPECT_EQ(w->lamp->count, 7);
    EXPECT_EQ(cw->lamp->count, 7) << "the copied lamp reads through the moved reference";
    ASSERT_EQ(cw->parts.size(), 3u);
    EXPECT_EQ(cw->parts[2].weight, 3);

    // A copy of the copy follows the copy, not the original.
    GameObject* second = Instantiate(*copy);
    auto* sw = second->GetComponent<Wiring>();
    EXPECT_EQ(sw->child.get(), &second->transform().GetChild(0)->gameObject());
    // The outside object belongs to neither tree, so even a second copy shares the same one.
    EXPECT_EQ(sw->outside.get(), outside);
}

// Only references held by the copied components move. One in a local variable or a local vector
// keeps naming the original, whether it was made before or after the copy.
TEST_F(SceneTest, ReferencesHeldOutsideACopyAreLeftAlone) {
    auto* root = GameObject::Create("Rig");
    auto* child = GameObject::Create("child", &root->transform());
    Ref<GameObject> held = child;                    // made before the copy
    std::vector<Ref<GameObject>> list{child, root};  // ditto
    GameObject* copy = Instantiate(*root);
    Ref<GameObject> after = child;  // made after the copy
    EXPECT_NE(copy, root);
    EXPECT_EQ(held.get(), child);
    EXPECT_EQ(list[0].get(), child);
    EXPECT_EQ(list[1].get(), root);
    EXPECT_EQ(after.get(), child);
}

TEST_F(SceneTest, AnEmptyReferenceNamesItsTypeWhenUsed) {
    Ref<Lamp> lamp;
    try {
        (void)lamp->count;
        FAIL() << "an empty reference must throw";
    } catch (const std::runtime_error& e) {
        // The message has to carry the type's name, so that a log tells which kind of reference
        // was empty.
        EXPECT_NE(std::string(e.what()).find("Lamp"), std::string::npos) << e.what();
    }
}

TEST_F(SceneTest, InstantiateCopiesTheWholeHierarchyAndRemapsInnerReferences) {
    auto* outside = GameObject::Create("outside");
    auto* door = GameObject::Create("Door");
    door->SetTag("Door");
    door->transform().SetPosition({1, 2, 3});
    auto* left = GameObject::Create("left", &door->transform());
    // Inactive before the copy, which checks two things below: the copy keeps the flag, and Find
    // still reaches an inactive child.
    left->SetActive(false);
    auto* m = door->AddComponent<Marker>();
    m->value = 42;
    m->partner = left;
    m->outsider = outside;

    GameObject* copy = Instantiate(*door);
    EXPECT_EQ(copy->name(), "Door(Clone)");
    EXPECT_EQ(copy->tag(), "Door");
    auto* cm = copy->GetComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    EXPECT_NE(cm, m);
    EXPECT_EQ(cm->value, 42);
    EXPECT_TRUE(cm->awoken) << "Awake runs inside Instantiate";
    Transform* copiedLeft = copy->transform().Find("left");
    ASSERT_NE(copiedLeft, nullptr);
    EXPECT_FALSE(copiedLeft->gameObject().activeSelf());
    EXPECT_EQ(cm->partner.get(), &copiedLeft->gameObject());
    EXPECT_EQ(cm->outsider.get(), outside);
    EXPECT_EQ(copy->transform().position(), door->transform().position());
}

TEST_F(SceneTest, PrefabsBuildUnderAParentAndWakeOnceBuilt) {
    // Set by the builder itself, so it proves that the builder ran during Instantiate; the waking
    // is checked through `awoken`.
    bool valueSeenInAwake = false;
    Prefab prefab{"ElseFolder/Flag", [&] {
                      auto* go = GameObject::Create("Flag");
                      auto* m = go->AddComponent<Marker>();
                      EXPECT_FALSE(m->awoken) << "the builder sets fields before Awake";
                      m->value = 7;
                      valueSeenInAwake = true;
                      return go;
                  }};
    auto* parent = GameObject::Create("Roads");
    parent->transform().SetPosition({0, 0, 100});
    GameObject* flag = Instantiate(prefab, &parent->transform());
    EXPECT_TRUE(valueSeenInAwake);
    EXPECT_TRUE(flag->GetComponent<Marker>()->awoken);
    EXPECT_EQ(flag->transform().parent(), &parent->transform());
    // The builder leaves the flag at its default place, and that local placement is kept under the
    // new parent, so the parent's z of 100 becomes the flag's world position.
    EXPECT_EQ(flag->transform().position(), Vec3(0, 0, 100));
}

TEST_F(SceneTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrameButKeepsPersistentObjects) {
    eng().RegisterScene("A", [] { GameObject::Create("in A")->AddComponent<Marker>(); });
    eng().RegisterScene("B", [] { GameObject::Create("in B"); });
    eng().LoadScene("A");
    Frames(1);
    EXPECT_EQ(eng().activeScene().name(), "A");
    auto* keeper = GameObject::Create("keeper");
    // Has to come before the next load is carried out, or the keeper would go with scene A.
    DontDestroyOnLoad(keeper);
    // Held as a Ref because it can be tested after its target is gone, where a raw pointer would
    // dangle.
    Ref<Marker> inA(GameObject::Find("in A")->GetComponent<Marker>());
    eng().LoadScene("B");
    EXPECT_NE(GameObject::Find("in A"), nullptr) << "nothing changes before the frame ends";
    Frames(1);
    EXPECT_FALSE(inA);
    EXPECT_EQ(GameObject::Find("in A"), nullptr);
    EXPECT_NE(GameObject::Find("in B"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(eng().sceneHistory(), (std::vector<std::string>{"A", "B"}));
    // An unregistered name throws in the call itself, not later when the frame ends.
    EXPECT_THROW(eng().LoadScene("Nowhere"), std::runtime_error);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    int built = 0;
    std::vector<SceneStage> stages;
    // Three stages share the first 0.9 of the progress, so each one adds 0.3.
    for (int i = 0; i < 3; ++i) stages.push_back([&built] {
        ++built;
        GameObject::Create("part")->AddComponent<Marker>();
    });
    eng().RegisterScene("Level", std::move(stages));
    auto op = eng().LoadSceneAsync("Level");
    // Set before the first frame runs, so the load cannot activate the scene as soon as its last
    // stage is built.
    op->allowSceneActivation = false;
    int completions = 0;
    op->OnCompleted([&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.isDone());
        // By the time the completion callback runs the new scene is already the active one, so a
        // callback may look up its objects.
        EXPECT_EQ(eng().activeScene().name(), "Level");
    });
    std::vector<float> progress;
    // Three frames build the stages and three more pass while activation is held, where progress
    // must stand still at 0.9.
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        progress.push_back(op->progress());
    }
    EXPECT_EQ(built, 3) << "one stage a frame";
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    EXPECT_FLOAT_EQ(progress[5], 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("part"), nullptr) << "a held scene's objects are not live yet";
    EXPECT_EQ(eng().FindLive<Marker>(), nullptr) << "nor found by a component search";
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    ASSERT_NE(GameObject::Find("part"), nullptr);
    EXPECT_TRUE(GameObject::Find("part")->GetComponent<Marker>()->awoken);
    EXPECT_EQ(eng().FindLive<Marker>(), GameObject::Find("part")->GetComponent<Marker>());
}

TEST_F(SceneTest, AComponentSearchPassesOverInactiveAndDestroyedObjects) {
    GameObject::Create("off")->AddComponent<Marker>()->gameObject().SetActive(false);
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Marker>();
    // Destroy waits for the end of the frame, so the object still exists during the search below
    // and has to be skipped by its mark.
    eng().Destroy(doomed);
    EXPECT_EQ(eng().FindLive<Marker>(), nullptr) << "inactive, and destroyed at the end of the frame";
    auto* live = GameObject::Create("live")->AddComponent<Marker>();
    EXPECT_EQ(eng().FindLive<Marker>(), live);
}

TEST_F(SceneTest, PreferencesReachTheDiskAtEverySceneChangeAndAtQuit) {
    // An empty builder is enough, as the scene change is what writes the preferences.
    eng().RegisterScene("A", [] {});
    PlayerPrefs::SetInt("LEVEL", 4);
    eng().LoadScene("A");
    Frames(1);
    {
        Prefs onDisk(dataDir_);  // what a new run of the app would read
        // The fallback 1 differs from the stored 4, so a value that did not reach the disk fails
        // here.
        EXPECT_EQ(onDisk.GetInt("LEVEL", 1), 4);
    }
    PlayerPrefs::SetString("lastTimeEnterGameToday", "2026-12-22");
    // No scene change follows the second value, so the shutdown alone must save it.
    eng().Shutdown();
    Prefs onDisk(dataDir_);
    EXPECT_EQ(onDisk.GetString("lastTimeEnterGameToday", "0001-01-01"), "2026-12-22");
}

TEST_F(SceneTest, AnObjectMadePersistentWhileItsSceneIsBuiltWakesWithTheScene) {
    eng().RegisterScene("Boot", [] {
        auto* go = GameObject::Create("services");
        // Called while the scene is still being built: the object leaves the scene's fate but must
        // not go live ahead of it.
        DontDestroyOnLoad(go);
        go->AddComponent<Marker>()->value = 5;  // set before Awake, as in any builder
    });
    eng().RegisterScene("Next", [] {});
    auto op = eng().LoadSceneAsync("Boot");
    op->allowSceneActivation = false;
    // At one stage a frame, three frames are more than this single builder needs, so only the hold
    // keeps the object hidden.
    Frames(3);
    EXPECT_EQ(GameObject::Find("services"), nullptr) << "held with its scene";
    op->allowSceneActivation = true;
    Frames(1);
    auto* services = GameObject::Find("services");
    ASSERT_NE(services, nullptr);
    EXPECT_TRUE(services->GetComponent<Marker>()->awoken);
    eng().LoadScene("Next");
    Frames(1);
    EXPECT_NE(GameObject::Find("services"), nullptr) << "and it survives the next load";
}

}  // namespace
