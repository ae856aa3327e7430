// Materials and how renderers share them: writing through material() gives that renderer its
// own copy and leaves every other user of the shared one untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Follows materials from their property tables to the renderers that share them. A renderer reads
// through its shared material until material() or materials() is called, which swaps in a copy of
// its own; the tests write through one renderer and then look at the shared material and the other
// users. The same holds for an instantiated object, which starts out sharing whatever its original
// was using. The last two tests turn to the renderer itself: when it is in the global list, and
// how its bounds follow transform, mesh and pivot.
class MaterialTest : public testing_support::EngineTest {};

const Color kRed{1, 0, 0, 1};
const Color kGold{1, 0.84f, 0, 1};

TEST_F(MaterialTest, PropertiesDefaultsAndQueues) {
    Material m("Halo", "Unlit");
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_EQ(m.GetColor("_Color"), Color::White());
    EXPECT_FALSE(m.HasProperty("_Yellow"));
    EXPECT_EQ(m.GetColor("_Yellow", kRed), kRed);  // missing reads the fallback
    // A missing float with no fallback given reads as 0.
    EXPECT_EQ(m.GetFloat("_Invert"), 0);

    m.SetColor("_Yellow", kGold);
    m.SetFloat("_Invert", 1);
    m.SetFloat("_Invert", 0.5f);  // overwrites, never duplicates
    EXPECT_EQ(m.GetColor("_Yellow"), kGold);
    EXPECT_EQ(m.GetFloat("_Invert"), 0.5f);
    // Two writes to "_Invert" leave a single float entry, and the colours are not counted among
    // the floats.
    EXPECT_EQ(m.properties().floats().size(), 1u);
    m.SetTexture("_MainTex", std::string("Sprite/cloud"));
    ASSERT_NE(m.mainTexture(), nullptr);
    EXPECT_EQ(m.mainTexture()->resource, "Sprite/cloud");
    // A slot names its texture either by resource path or by object, so setting the object has to
    // clear "Sprite/cloud".
    m.SetTexture("_MainTex", std::make_shared<Texture>("noise", 4, 4));
    EXPECT_TRUE(m.mainTexture()->resource.empty());  // one source per slot
    EXPECT_EQ(m.mainTexture()->texture->width(), 4);

    struct Case { BlendMode blend; int queue; int expected; bool transparent; };
    // A renderQueue of -1 lets the blend mode choose the queue. Any other value in the table is
    // used as it stands: Alpha with 3100 sorts at 3100 and still counts as transparent.
    for (Case c : {Case{BlendMode::Opaque, -1, render_queue::kGeometry, false},
                   Case{BlendMode::Alpha, -1, render_queue::kTransparent, true},
                   Case{BlendMode::Additive, -1, render_queue::kTransparent, true},
                   Case{BlendMode::Alpha, 3100, 3100, true}}) {
        m.blend = c.blend;
        m.renderQueue = c.queue;
        EXPECT_EQ(m.renderQueueValue(), c.expected);
        EXPECT_EQ(m.transparent(), c.transparent);
    }
}

TEST_F(MaterialTest, WritingARenderersMaterialCopiesItOnceAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Gate");
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call to material() makes the copy, so the red goes into a's own material while b
    // and the shared one stay white.
    a->material().SetColor("_Color", kRed);
    EXPECT_EQ(shared->GetColor("_Color"), Color::White());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(a->sharedMaterial()->GetColor("_Color"), kRed);
    EXPECT_EQ(a->sharedMaterial()->name, "Gate (Instance)");

    // Asking again gives the same copy, not a fresh one that forgets the write.
    Material* first = &a->material();
    // Addresses are compared because a second copy with equal values would still break code that
    // holds on to the reference.
    EXPECT_EQ(&a->material(), first);
    EXPECT_EQ(a->material().GetColor("_Color"), kRed);

    // A new shared material replaces the copy; the next write copies the new one.
    auto other = std::make_shared<Material>("Other");
    other->SetFloat("_Glow", 2);
    a->SetSharedMaterial(other);
    // Assigning a shared material drops a's copy, red and all. Without that, the write of 3 below
    // would land in the old copy of "Gate".
    EXPECT_FALSE(a->HasInstancedMaterial());
    a->material().SetFloat("_Glow", 3);
    EXPECT_EQ(other->GetFloat("_Glow"), 2);
    EXPECT_EQ(a->material().GetFloat("_Glow"), 3);

    // Every slot at once.
    b->sharedMaterials.push_back(other);
    // b has only read so far, so slot 0 still holds the shared "Gate" and slot 1 the "Other" just
    // added. One call must copy both.
    auto& own = b->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    EXPECT_NE(own[1], other);
}

TEST_F(MaterialTest, AnInstantiatedCopyDoesNotWriteIntoTheOriginalsInstance) {
    auto shared = std::make_shared<Material>("Body");
    auto* original = GameObject::Create("original");
    auto* r = original->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);
    r->material().SetColor("_Color", kGold);

    GameObject* copy = Instantiate(*original);
    auto* rc = copy->GetComponent<MeshRenderer>();
    // Instantiate hands over the original's gold copy, not a copy of that copy. The first write
    // through rc must therefore copy again, although the material it finds is already an instance.
    EXPECT_EQ(rc->sharedMaterial(), r->sharedMaterial());  // still batched together...
    rc->material().SetColor("_Color", kRed);               // ...until the copy writes
    // Gold here shows that the red went into a third material, apart from both the shared one and
    // the original's.
    EXPECT_EQ(r->material().GetColor("_Color"), kGold);
    EXPECT_EQ(rc->material().GetColor("_Color"), kRed);
    EXPECT_EQ(shared->GetColor("_Color"), Color::White());
}

TEST_F(MaterialTest, RenderersAreListedWhileEnabledAndActive) {
    auto* go = GameObject::Create("prop");
    auto* r = go->AddComponent<MeshRenderer>();
    // Counts entries instead of just searching, so a renderer listed twice after being switched
    // back on would fail too.
    auto listed = [&] { return std::count(Renderer::all().begin(), Renderer::all().end(), r) == 1; };
    EXPECT_TRUE(listed());
    r->SetEnabled(false);
    EXPECT_FALSE(listed());
    r->SetEnabled(true);
    // The component stays enabled here; being on an inactive object is enough to take it off the
    // list.
    go->SetActive(false);
    EXPECT_FALSE(listed());
    go->SetActive(true);
    EXPECT_TRUE(listed());
    Destroy(go);
    // The frame lets the destruction go through before the list is checked.
    Frames(1);
    EXPECT_TRUE(Renderer::all().empty());
}

TEST_F(MaterialTest, RendererBoundsFollowTheTransform) {
    auto* go = GameObject::Create("crate");
    go->transform().SetPosition({10, 0, 0});
    go->transform().SetLocalScale({2, 2, 2});
    go->transform().SetEulerAngles({0, 45, 0});
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(primitives::Box({1, 1, 1}));
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    // Scaled by 2, the box has half-width 1, and turning it 45° about y makes the enclosing
    // half-width cos 45° + sin 45° = √2, about 1.414. The height is unaffected, so its half stays
    // 1.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);  // a 2-wide box turned 45°
    EXPECT_NEAR(b.extents.y, 1, 1e-4f);

    auto* sprite = GameObject::Create("card")->AddComponent<SpriteRenderer>();
    sprite->size = {2, 1};
    // A pivot of (0, 0) puts the card's lower left corner at the object's position, so it spans 0
    // to 2 in x; a centred pivot would give -1 to 1.
    sprite->pivot = {0, 0};
    EXPECT_NEAR(sprite->bounds().min().x, 0, 1e-5f);
    EXPECT_NEAR(sprite->bounds().max().x, 2, 1e-5f);
}

}  // namespace
