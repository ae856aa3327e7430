// Scenes, instancing and objects that survive scene loads.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Marker : public Component {
public:
    COMPONENT_CLONE(Marker)
    int value = 0;
    Ref<GameObject> partner;   // inside the copied hierarchy: follows the copy
    Ref<GameObject> outsider;  // outside it: stays
    bool awoken = false;
    int destroyed = 0;
    void RemapReferences(const CloneMap& map) override {
        map.Remap(partner);
        map.Remap(outsider);
    }

protected:
    void Awake() override { awoken = true; }
    void OnDestroy() override { ++destroyed; }
};

class SceneTest : public testing_support::EngineTest {};

TEST_F(SceneTest, InstantiateCopiesTheWholeHierarchyAndRemapsInnerReferences) {
    auto* outside = GameObject::Create("outside");
    auto* door = GameObject::Create("Door");
    door->SetTag("Door");
    door->transform().SetPosition({1, 2, 3});
    auto* left = GameObject::Create("left", &door->transform());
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
    EXPECT_EQ(flag->transform().position(), Vec3(0, 0, 100));
}

TEST_F(SceneTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrameButKeepsPersistentObjects) {
    eng().RegisterScene("A", [] { GameObject::Create("in A")->AddComponent<Marker>(); });
    eng().RegisterScene("B", [] { GameObject::Create("in B"); });
    eng().LoadScene("A");
    Frames(1);
    EXPECT_EQ(eng().activeScene().name(), "A");
    auto* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<Marker> inA(GameObject::Find("in A")->GetComponent<Marker>());
    eng().LoadScene("B");
    EXPECT_NE(GameObject::Find("in A"), nullptr) << "nothing changes before the frame ends";
    Frames(1);
    EXPECT_FALSE(inA);
    EXPECT_EQ(GameObject::Find("in A"), nullptr);
    EXPECT_NE(GameObject::Find("in B"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(eng().sceneHistory(), (std::vector<std::string>{"A", "B"}));
    EXPECT_THROW(eng().LoadScene("Nowhere"), std::runtime_error);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    int built = 0;
    std::vector<SceneStage> stages;
    for (int i = 0; i < 3; ++i) stages.push_back([&built] {
        ++built;
        GameObject::Create("part")->AddComponent<Marker>();
    });
    eng().RegisterScene("Level", std::move(stages));
    auto op = eng().LoadSceneAsync("Level");
    op->allowSceneActivation = false;
    int completions = 0;
    op->OnCompleted([&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.isDone());
        EXPECT_EQ(eng().activeScene().name(), "Level");
    });
    std::vector<float> progress;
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
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    ASSERT_NE(GameObject::Find("part"), nullptr);
    EXPECT_TRUE(GameObject::Find("part")->GetComponent<Marker>()->awoken);
}

TEST_F(SceneTest, PreferencesReachTheDiskAtEverySceneChangeAndAtQuit) {
    eng().RegisterScene("A", [] {});
    PlayerPrefs::SetInt("LEVEL", 4);
    eng().LoadScene("A");
    Frames(1);
    {
        Prefs onDisk(dataDir_);  // what a new run of the app would read
        EXPECT_EQ(onDisk.GetInt("LEVEL", 1), 4);
    }
    PlayerPrefs::SetString("lastTimeEnterGameToday", "2026-12-22");
    eng().Shutdown();
    Prefs onDisk(dataDir_);
    EXPECT_EQ(onDisk.GetString("lastTimeEnterGameToday", "0001-01-01"), "2026-12-22");
}

TEST_F(SceneTest, AnObjectMadePersistentWhileItsSceneIsBuiltWakesWithTheScene) {
    eng().RegisterScene("Boot", [] {
        auto* go = GameObject::Create("services");
        DontDestroyOnLoad(go);
        go->AddComponent<Marker>()->value = 5;  // set before Awake, as in any builder
    });
    eng().RegisterScene("Next", [] {});
    auto op = eng().LoadSceneAsync("Boot");
    op->allowSceneActivation = false;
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
