// "Art Showcase": the runner in every animator state (one instance each, labelled with the
// state's name, in the looks of the roles by turns), six dressed for Heaven and Hell, and the
// wing pickups in every skin with the big ones, on shelves of cloud under the heavenly sky.
// Framed for a portrait phone screen. "Art Closeup" shows two dressed runners from behind.
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/art/Palette.h"
#include "content/art/Runner.h"
#include "content/art/RunnerAnimation.h"
#include "content/art/Sky.h"
#include "content/art/Wings.h"
#include "engine/runtime/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr int kColumns = 5;
constexpr float kColumnStep = 1.08f;
constexpr float kTopRow = 8.0f, kRowStep = 1.5f;  // runners' feet
constexpr float kWingRowTop = 0.75f, kWingRowStep = 1.15f;

float ColumnX(int column, int columns) {
    return (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * kColumnStep;
}

void Label(const std::string& text, const Vec3& at) {
    auto* go = GameObject::Create("Label " + text);
    go->transform().SetPosition(at);
    auto* t = go->AddComponent<engine::TextMesh>();
    t->text = text;
    t->characterSize = 0.19f;
    t->fontSize = 96;
    t->color = art::kInk;
    t->anchor = engine::TextMesh::Anchor::UpperCenter;
}

// A strip of low cloud for a row to stand on.
void Shelf(float y, float z, int seed) {
    for (int i = 0; i < 4; ++i) {
        GameObject* c = BuildCloud(i % 2 == 0 ? 0 : 3);
        c->transform().SetPosition({-2.2f + 1.45f * static_cast<float>(i) + 0.15f * static_cast<float>(seed % 3), y - 0.14f,
                                    z + 0.35f});
        c->transform().SetLocalScale({0.55f, 0.3f, 0.4f});
        c->transform().SetLocalEulerAngles({0, 20.0f * static_cast<float>((i + seed) % 4), 0});
    }
}

// When a clip that plays once is shown frozen, the moment that says the most about it.
float ShowTime(const RunnerClip& clip) {
    struct Moment {
        const char* state;
        float t;
    };
    static const Moment moments[] = {{"A跳起", 0.5f}, {"A落地", 0.3f}, {"A旋转", 0.35f}, {"hit", 0.22f},
                                     {"A转身90", 0.35f}, {"A女人接吻", 1.0f}, {"A男人接吻", 1.0f}};
    for (const Moment& m : moments)
        if (std::string(clip.name) == m.state) return m.t;
    return 1;
}

GameObject* PlaceRunner(const RunnerLook& look, const std::string& state, float phase, bool loop, const Vec3& at,
                        float facing = 162) {
    GameObject* runner = BuildRunner(look);
    runner->transform().SetPosition(at);
    runner->transform().SetEulerAngles({0, facing, 0});
    auto* animator = runner->GetComponent<engine::Animator>();
    animator->Play(state, phase);
    if (!loop) animator->speed = 0;  // held at its telling moment
    return runner;
}

void BuildShowcase() {
    ApplySkyLook(0);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 30;
    camera->clearFlags = engine::Camera::ClearFlags::Skybox;
    camera->farClipPlane = 200;
    cam->transform().SetPosition({0, 4.05f, -20.5f});

    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->color = art::Rgb(0xFFF6E8);
    light->intensity = 0.85f;
    sun->transform().SetRotation(engine::math::LookRotation(glm::normalize(Vec3(0.45f, -0.62f, 0.65f))));

    // Every state, in the looks of the roles by turns.
    const auto& clips = RunnerClips();
    const auto& looks = RoleLooks();
    int slot = 0;
    auto next = [&] {
        int row = slot / kColumns, column = slot % kColumns;
        ++slot;
        return Vec3(ColumnX(column, kColumns), kTopRow - kRowStep * static_cast<float>(row), 0.3f * static_cast<float>(row));
    };
    for (size_t i = 0; i < clips.size(); ++i) {
        const RunnerClip& clip = clips[i];
        Vec3 at = next();
        // Lying down reads from the side, everything else from the front.
        std::string name = clip.name;
        float facing = name == "A躺平" ? 105.0f : 162.0f;
        // The two kisses are a woman's and a man's.
        size_t look = i % looks.size();
        bool wantWoman = name.find("女人") != std::string::npos, wantMan = name.find("男人") != std::string::npos;
        while ((wantWoman && looks[look].sex != Sex::Female) || (wantMan && looks[look].sex != Sex::Male))
            look = (look + 1) % looks.size();
        PlaceRunner(looks[look], clip.name, clip.loop ? 0.13f * static_cast<float>(i) : ShowTime(clip),
                    clip.loop, at + Vec3(facing < 120 ? 0.3f : 0.0f, 0, 0), facing);
        Label(clip.name, at + Vec3(0, -0.1f, -0.3f));
    }
    // Dressed for the two ends of the road, with every item worn.
    struct Dressed {
        const char* label;
        int look;
        const char* state;
        bool angel;
        int skin;
    };
    const Dressed dressed[] = {{"天使", 7, "A跑", true, 0},
                               {"恶魔", 3, "B跑", false, 0},
                               {"天使·飞升", 0, "A飞升", true, 3},
                               {"恶魔·害怕", 5, "A害怕", false, 2},
                               {"天使·欢呼", 2, "A欢呼", true, 1},
                               {"恶魔·走", 8, "A走", false, 3}};
    for (const Dressed& d : dressed) {
        if (slot >= 5 * kColumns) break;
        Vec3 at = next();
        // Turned three-quarters away, so the wings on the back show.
        GameObject* runner = PlaceRunner(looks[static_cast<size_t>(d.look)], d.state, 0.3f, true, at, 35);
        SetRunnerWingSkins(*runner, d.skin, d.skin);
        for (size_t k = 0; k < 3; ++k)
            runner->transform().Find(kRunnerItemNames[d.angel ? k : k + 3])->gameObject().SetActive(true);
        runner->GetComponent<engine::Animator>()->SetBool(d.angel ? "Angel" : "Devil", true);
        Label(d.label, at + Vec3(0, -0.1f, -0.3f));
    }
    int rows = (slot + kColumns - 1) / kColumns;
    for (int r = 0; r < rows; ++r) Shelf(kTopRow - kRowStep * static_cast<float>(r), 0.3f * static_cast<float>(r), r);

    // The wings in every skin and the big ones, as the road shows them.
    auto& prefabs = engine::Engine::Get().resources().prefabs;
    for (int k = 0; k < 2; ++k) {
        float y = kWingRowTop - kWingRowStep * static_cast<float>(k);
        for (int s = 0; s <= kWingSkinCount; ++s) {
            bool big = s == kWingSkinCount;
            std::string name = big ? (k == 0 ? "BigAngelWings" : "BigDevilWings")
                                   : std::string(k == 0 ? "Angel_" : "Devil_") + std::to_string(s);
            auto prefab = prefabs.Find("Wings/" + name);
            if (!prefab) continue;
            GameObject* w = engine::Instantiate(*prefab);
            float x = ColumnX(s, kWingSkinCount + 1);
            w->transform().SetPosition({x, y - (big ? 0.7f : 0.62f), 1.8f});
            w->transform().SetLocalScale(Vec3(big ? 0.34f : 0.44f));
            Label(big ? (k == 0 ? "大天使翼" : "大恶魔翼") : name, {x, y - 0.38f, 1.5f});
        }
    }

    // The sea of cloud below.
    for (int i = 0; i < 7; ++i) {
        GameObject* c = BuildCloud(i % 3);
        c->transform().SetPosition({-7.5f + 2.5f * static_cast<float>(i), -2.6f - 0.2f * static_cast<float>(i % 2), 4.0f + static_cast<float>(i % 3)});
        c->transform().SetLocalScale(Vec3(1.6f));
    }
}

}  // namespace

void RegisterArtShowcase(engine::Engine& engine) {
    engine.RegisterScene("Art Showcase", BuildShowcase);
    // The dressed runners seen from behind, as the game's camera sees them, beside a pair of
    // pickups: for looking at the items and the wings up close.
    engine.RegisterScene("Art Closeup", [] {
        ApplySkyLook(0);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>()->fieldOfView = 30;
        cam->transform().SetPosition({0, 1.6f, -6.0f});
        cam->transform().SetEulerAngles({6, 0, 0});
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<engine::Light>()->intensity = 0.85f;
        sun->transform().SetRotation(engine::math::LookRotation(glm::normalize(Vec3(0.45f, -0.62f, 0.65f))));
        auto& prefabs = engine::Engine::Get().resources().prefabs;
        const char* pickups[] = {"Wings/Angel_1", "Wings/Devil_0"};
        for (int i = 0; i < 2; ++i) {
            GameObject* w = engine::Instantiate(*prefabs.Find(pickups[i]));
            w->transform().SetPosition({i == 0 ? -0.9f : 0.9f, 0.9f, 2.0f});
            w->transform().SetLocalScale(Vec3(0.6f));
        }
        for (int i = 0; i < 2; ++i) {
            GameObject* r = PlaceRunner(RunnerPresets()[static_cast<size_t>(i)], i == 0 ? "A跑" : "B跑", 0.2f, true,
                                        {i == 0 ? -0.6f : 0.6f, 0, 0}, 20);
            r->transform().SetLocalScale(Vec3(1.4f));
            for (size_t k = 0; k < 3; ++k) r->transform().Find(kRunnerItemNames[i == 0 ? k : k + 3])->gameObject().SetActive(true);
            r->GetComponent<engine::Animator>()->SetBool(i == 0 ? "Angel" : "Devil", true);
        }
        BuildCloud(0)->transform().SetPosition({0, -0.25f, 0.4f});
    });
}

}  // namespace content
