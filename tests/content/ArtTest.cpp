// The art's models as other code finds them: the runner's bones, body parts and wearable items
// by name, its controller's states, the wing pickups in every skin, clouds and the sky look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/art/Art.h"
#include "content/art/HudSprites.h"
#include "content/art/Runner.h"
#include "content/art/RunnerAnimation.h"
#include "content/art/Sky.h"
#include "content/art/UiSprites.h"
#include "content/art/Wings.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// What the runner is made of, as the game and the level content look it up.
const std::vector<std::string> kBones = {"Hips",       "Torso",      "Head",       "Hair",       "UpperArm_L", "LowerArm_L",
                                         "Hand_L",     "UpperArm_R", "LowerArm_R", "Hand_R",     "UpperLeg_L", "LowerLeg_L",
                                         "Foot_L",     "UpperLeg_R", "LowerLeg_R", "Foot_R"};
// In order: upper angel wings, lower angel wings, halo, devil wings, devil tail, horns. They are
// found by exact name, so a renamed object in the model breaks the lookup.
const std::vector<std::string> kItems = {"天使翅膀上", "天使翅膀下", "天使环", "恶魔翅膀", "恶魔尾巴", "角"};

// Gives each test an engine with the art registered in it, and helpers that find a runner's body.
class ArtTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base set-up comes first, because the art is registered into the engine it provides.
        content::RegisterArt(eng());
    }
    void TearDown() override {
        // The render settings are static, so a sky look applied by one test would still be in
        // force in the next.
        RenderSettings::Reset();
        EngineTest::TearDown();
    }

    // Both default looks and then the presets, so a preset added later is covered by the tests
    // that loop over this list.
    static std::vector<content::RunnerLook> Looks() {
        std::vector<content::RunnerLook> looks = {content::DefaultRunnerLook(content::Sex::Male),
                                                  content::DefaultRunnerLook(content::Sex::Female)};
        for (const auto& p : content::RunnerPresets()) looks.push_back(p);
        return looks;
    }
    // Looks through direct children and takes the first skinned renderer. The result is null when
    // there is none, so BodyBounds needs a runner that has a body.
    static SkinnedMeshRenderer* Body(const GameObject& runner) {
        for (Transform* c : runner.transform().children())
            if (auto* s = c->gameObject().GetComponent<SkinnedMeshRenderer>()) return s;
        return nullptr;
    }
    // The world box around every body part.
    static Bounds BodyBounds(const GameObject& runner) { return Body(runner)->bounds(); }
};

TEST_F(ArtTest, EveryLookHasItsBonesBodyPartsAndHiddenItemsByName) {
    for (const content::RunnerLook& look : Looks()) {
        SCOPED_TRACE(look.name);
        GameObject* runner = content::BuildRunner(look);
        for (const std::string& bone : kBones)
            EXPECT_NE(content::FindDescendant(runner->transform(), bone), nullptr) << bone;

        // The game tints the skinned renderers of the model's direct children, so the body is
        // one, with a part following each bone, on a material with the tint properties.
        SkinnedMeshRenderer* body = Body(*runner);
        ASSERT_NE(body, nullptr);
        // Gathers the bones that the parts hang on, so the loop below can name a bone left bare.
        // Several parts may share a bone.
        std::set<const Transform*> followed;
        for (const auto& part : body->parts) {
            ASSERT_TRUE(part.mesh);
            EXPECT_FALSE(part.mesh->empty()) << part.name;
            followed.insert(part.bone.get());
        }
        for (const std::string& bone : kBones)
            EXPECT_TRUE(followed.count(content::FindDescendant(runner->transform(), bone))) << bone << " has no part";
        // With an empty list the loop below would pass without having checked anything.
        ASSERT_FALSE(body->sharedMaterials.empty());
        for (const auto& m : body->sharedMaterials) {
            EXPECT_TRUE(m->HasProperty("_Color"));
            EXPECT_TRUE(m->HasProperty("_Yellow"));
            // The fallback of -1 makes a missing value fail, where a fallback of 0 would look like
            // an untinted runner.
            EXPECT_EQ(m->GetFloat("_Yellow", -1), 0.0f) << "a runner starts untinted";
        }

        // Items are direct children (shown and scaled by name), hidden, and have something to draw.
        for (const std::string& item : kItems) {
            Transform* t = runner->transform().Find(item);
            ASSERT_NE(t, nullptr) << item;
            EXPECT_FALSE(t->gameObject().activeSelf()) << item;
            // The flag takes in inactive objects. The item has just been found hidden, so a search
            // without it could come back empty.
            auto renderers = t->gameObject().GetComponentsInChildren<MeshRenderer>(true);
            ASSERT_FALSE(renderers.empty()) << item;
            for (auto* r : renderers) EXPECT_TRUE(r->mesh && !r->mesh->empty()) << item;
        }
        EXPECT_TRUE(runner->GetComponent<Animator>());
    }
}

TEST_F(ArtTest, TheRunnerStandsOnTheGroundFacingForwardAboutOneUnitTall) {
    for (const content::RunnerLook& look : Looks()) {
        SCOPED_TRACE(look.name);
        GameObject* runner = content::BuildRunner(look);
        // No frame has run yet, so this measures the pose in which BuildRunner leaves the model.
        Bounds b = BodyBounds(*runner);
        EXPECT_NEAR(b.min().y, 0.0f, 0.02f) << "the soles rest on y = 0";
        EXPECT_GT(b.size().y, 0.9f);
        EXPECT_LT(b.size().y, 1.15f);
        // Chibi: the head (with hair) is about a third of the height.
        Bounds head = Body(*runner)->parts[content::Index(content::RunnerBone::Head)].mesh->bounds();
        // On a body 1.0 tall the head must be over 0.28 tall. The head is measured in its mesh's
        // own frame and the body in the world, so the ratio is fair only while the bones are
        // unscaled.
        EXPECT_GT(head.size().y / b.size().y, 0.28f);
        // Toes point along +z, and the face is on the +z side of the head.
        const auto& parts = Body(*runner)->parts;
        Transform* foot = content::FindRunnerBone(*runner, content::RunnerBone::FootR);
        Bounds footBounds = parts[content::Index(content::RunnerBone::FootR)].mesh->bounds();
        EXPECT_GT(footBounds.center.z, 0.0f);
        // The check above shows that the foot reaches forward from its own joint; this one takes
        // the corner into world space, so a bone turned the wrong way fails too.
        EXPECT_GT(foot->TransformPoint(footBounds.max()).z, 0.08f);
        Bounds headBounds = parts[content::Index(content::RunnerBone::Head)].mesh->bounds();
        // The back of the head has a negative z, so negating it gives the depth behind. 0.20 in
        // front against 0.18 behind passes, while 0.20 on both sides fails.
        EXPECT_GT(headBounds.max().z, -headBounds.min().z) << "the features stand out in front";
    }
}

TEST_F(ArtTest, LeftLimbsMirrorTheRightOnes) {
    using B = content::RunnerBone;
    GameObject* runner = content::BuildRunner(content::DefaultRunnerLook(content::Sex::Female));
    const auto& parts = Body(*runner)->parts;
    const std::pair<B, B> pairs[] = {{B::UpperArmL, B::UpperArmR}, {B::LowerArmL, B::LowerArmR}, {B::HandL, B::HandR},
                                     {B::UpperLegL, B::UpperLegR}, {B::LowerLegL, B::LowerLegR}, {B::FootL, B::FootR}};
    for (auto [l, r] : pairs) {
        SCOPED_TRACE(content::kRunnerBoneNames[content::Index(l)]);
        // Mesh bounds are in the frame of each bone and compare the shapes alone. The bone
        // positions further down compare where the joints sit, so a well mirrored limb on a
        // misplaced joint is still caught.
        Bounds left = parts[content::Index(l)].mesh->bounds(), right = parts[content::Index(r)].mesh->bounds();
        EXPECT_NEAR(left.center.x, -right.center.x, 1e-4f);
        EXPECT_NEAR(left.extents.x, right.extents.x, 1e-4f);
        EXPECT_NEAR(left.center.y, right.center.y, 1e-4f);
        Vec3 wl = parts[content::Index(l)].bone->position(), wr = parts[content::Index(r)].bone->position();
        EXPECT_NEAR(wl.x, -wr.x, 1e-4f) << "joints sit symmetrically at rest";
        EXPECT_NEAR(wl.y, wr.y, 1e-4f);
    }
}

// Two generations of copies: a comes from the prefab and b from the live a. If a copy kept
// pointing at the bones of its source, both animators would pose one skeleton, and either the
// lying or the hopping check would fail.
TEST_F(ArtTest, CopiesOfTheRunnerPrefabPoseTheirOwnBones) {
    auto prefab = eng().resources().prefabs.Find("Runner/Male");
    ASSERT_TRUE(prefab);
    GameObject* a = Instantiate(*prefab);
    GameObject* b = Instantiate(*a);  // a copy of a live runner, as the road's figures are made
    a->GetComponent<Animator>()->Play("A躺平");
    // Starts part-way into the state, so the hips are measured during the hop and not at its
    // beginning.
    b->GetComponent<Animator>()->Play("A欢呼", 0.25f);
    Frames(2);
    Transform* hipsA = content::FindRunnerBone(*a, content::RunnerBone::Hips);
    Transform* hipsB = content::FindRunnerBone(*b, content::RunnerBone::Hips);
    EXPECT_LT(hipsA->localPosition().y, 0.15f) << "lying flat";
    EXPECT_GT(hipsB->localPosition().y, 0.38f) << "hopping, not lying";
    Transform* armB = content::FindRunnerBone(*b, content::RunnerBone::UpperArmR);
    // The point 0.1 down the bone's own y axis lies further along the arm, so it is higher than
    // the joint only when the arm points up.
    EXPECT_GT(armB->TransformPoint({0, -0.1f, 0}).y, armB->position().y) << "the copy's arms are raised";
}

TEST_F(ArtTest, WornItemsFollowTheirBones) {
    GameObject* runner = content::BuildRunner(content::DefaultRunnerLook(content::Sex::Male));
    // The model is built with its items hidden, so they are shown before their places are
    // measured.
    for (const std::string& item : kItems) runner->transform().Find(item)->gameObject().SetActive(true);
    auto* animator = runner->GetComponent<Animator>();
    Transform* halo = runner->transform().Find("天使环");
    Transform* head = content::FindRunnerBone(*runner, content::RunnerBone::Head);
    Transform* tail = runner->transform().Find("恶魔尾巴");
    Transform* hips = content::FindRunnerBone(*runner, content::RunnerBone::Hips);
    struct Case {
        const char* state;
        float t;
    };
    // Waiting, lying flat, flying and spinning, so the items are checked against clearly different
    // poses of the head and hips.
    for (Case c : {Case{"A等待1", 0}, Case{"A躺平", 0.3f}, Case{"A飞", 0.5f}, Case{"A旋转", 0.5f}}) {
        SCOPED_TRACE(c.state);
        animator->Play(c.state, c.t);
        // One frame lets the animator apply the new pose; positions read before it would still
        // belong to the previous case.
        Frames(1);
        // The halo hovers over the crown in the head's own frame whatever the body does.
        Vec3 inHead = head->InverseTransformPoint(halo->position());
        // The halo belongs on the head's own up axis, 0.39 from the bone. The same offset in world
        // space would fail as soon as the runner lies down.
        EXPECT_NEAR(inHead.x, 0.0f, 1e-3f);
        EXPECT_NEAR(inHead.y, 0.39f, 0.01f);
        EXPECT_LT(math::Angle(halo->rotation(), head->rotation()), 15.0f);
        // The distance alone is checked, so the tail may swing round the hips but may not come
        // away from them by 0.1 or more.
        EXPECT_LT(glm::length(tail->position() - hips->position()), 0.1f);
    }
    // Lying down brings the halo down to the ground with the head.
    animator->Play("A躺平", 0.3f);
    Frames(1);
    // A standing runner is over 0.9 tall, so a halo that had stayed at standing height would be
    // far above this limit.
    EXPECT_LT(halo->position().y, 0.35f);
}

// Walks the game's own role table, so a role added there without a model fails here: the role with
// _ID 3 needs the prefab Roles/player3.
TEST_F(ArtTest, EveryRoleOfTheRoleTableHasAModelDressedForItsSex) {
    std::ifstream file(std::string(DESTINY_RESOURCES_DIR) + "/ConfigFolder/Character Data.json");
    ASSERT_TRUE(file.good());
    auto roles = nlohmann::json::parse(file);
    // An empty table would skip the loop and let the test pass on nothing.
    ASSERT_FALSE(roles.empty());
    for (const auto& role : roles) {
        std::string path = "Roles/player" + std::to_string(role.at("_ID").get<int>());
        SCOPED_TRACE(path);
        auto prefab = eng().resources().prefabs.Find(path);
        ASSERT_TRUE(prefab);
        GameObject* model = Instantiate(*prefab);
        EXPECT_NE(model->GetComponent<Animator>(), nullptr);
        for (const std::string& item : kItems) EXPECT_NE(model->transform().Find(item), nullptr) << item;
        // Women wear a skirt, or hair that falls below the chin or is tied back behind.
        const auto& parts = Body(*model)->parts;
        Bounds hair = parts[content::Index(content::RunnerBone::Hair)].mesh->bounds();
        float hips = parts[content::Index(content::RunnerBone::Hips)].mesh->bounds().extents.x;
        // Judged by shape alone: hips more than 0.28 across (the extent is half the width), hair
        // reaching below the origin of its part, or hair more than 0.2 behind it. One sign is
        // enough, so a male role showing any of the three fails just as a female role showing none
        // does.
        bool looksFemale = hips > 0.14f || hair.min().y < 0 || hair.min().z < -0.2f;
        EXPECT_EQ(looksFemale, !role.at("roleSexIsM").get<bool>());
    }
}

TEST_F(ArtTest, TheControllerHasEveryStateTheGamePlays) {
    struct State {
        const char* name;
        bool loops;
    };
    // Cycles loop until the game changes state; one-off moves play once and hold their end.
    const State states[] = {{"A跑", true},      {"B跑", true},       {"A跳起", false},   {"A飞", true},
                            {"A落地", false},   {"A自由落体", true}, {"A走", true},      {"A走独木桥", true},
                            {"A等待1", true},   {"A旋转", false},    {"A欢呼", true},    {"hit", false},
                            {"A躺平", true},    {"A转身90", false},  {"A飞升", true},    {"A害怕", true},
                            {"A开心", true},    {"A女人接吻", false}, {"A男人接吻", false}};
    auto controller = content::RunnerController();
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        const AnimatorStateInfo* info = controller->FindState(s.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->loop, s.loops);
        // The limits catch a clip that is over before it can be seen and one that drags on; the
        // speed check below catches a state that would never advance.
        EXPECT_GE(info->length, 0.3f);
        EXPECT_LE(info->length, 4.0f);
        EXPECT_GT(info->speed, 0.0f);
    }
    // Each name in the table has been found by now, so equal counts mean that the controller holds
    // nothing else. This relies on the table naming no state twice.
    EXPECT_EQ(controller->states.size(), std::size(states)) << "no states beyond the game's";
    // The game spins the runner for 0.5 s before it runs again: the spin must be round by then.
    EXPECT_LE(controller->FindState("A旋转")->length, 0.5f);
    // A new runner rests before the game plays anything.
    GameObject* runner = content::BuildRunner(content::DefaultRunnerLook(content::Sex::Male));
    // Gives the animator a frame to enter its starting state; nothing has called Play on this
    // runner.
    Frames(1);
    EXPECT_EQ(runner->GetComponent<Animator>()->currentState(), "A等待1");
}

TEST_F(ArtTest, EveryWingPickupInstantiatesAsATaggedTriggerWithAPairOfWings) {
    struct Pickup {
        std::string path;
        const char* tag;  // what the player's trigger volume reacts to
    };
    std::vector<Pickup> pickups;
    // Four skins for each of the two kinds, then one big pair of each kind: ten pickups in all.
    for (int s = 0; s < 4; ++s) {
        pickups.push_back({"Wings/Angel_" + std::to_string(s), "angel"});
        pickups.push_back({"Wings/Devil_" + std::to_string(s), "devil"});
    }
    pickups.push_back({"Wings/BigAngelWings", "d_angel"});
    pickups.push_back({"Wings/BigDevilWings", "d_devil"});
    // Kept by address, so a mesh used twice counts once. 4 skins, 2 kinds and 2 wings must give 16
    // different meshes; one shared between two skins would leave 15.
    std::set<const Mesh*> smallWings;
    for (const Pickup& p : pickups) {
        SCOPED_TRACE(p.path);
        auto prefab = eng().resources().prefabs.Find(p.path);
        ASSERT_TRUE(prefab);
        GameObject* w = Instantiate(*prefab);
        EXPECT_EQ(w->tag(), p.tag);
        auto* box = w->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        Transform* model = w->transform().Find("Model");
        ASSERT_NE(model, nullptr);
        Transform* lt = model->Find("L");
        Transform* rt = model->Find("R");
        ASSERT_TRUE(lt && rt);
        auto* lr = lt->gameObject().GetComponent<MeshRenderer>();
        auto* rr = rt->gameObject().GetComponent<MeshRenderer>();
        ASSERT_TRUE(lr && rr && lr->mesh && rr->mesh);
        // World bounds are taken right after instantiation, so left and right are judged about x =
        // 0, where the pickup is expected to stand.
        Bounds l = lr->bounds(), r = rr->bounds();
        EXPECT_LT(l.center.x, 0.0f);
        EXPECT_GT(r.center.x, 0.0f);
        EXPECT_NEAR(l.center.x, -r.center.x, 0.02f) << "a symmetric pair";
        // The trigger volume takes in the wings, so a runner that touches them collects them.
        Bounds volume = box->bounds();
        // The centres of the wings have to be inside; the tips may stick out of the volume.
        EXPECT_TRUE(volume.Contains(l.center) && volume.Contains(r.center));
        // A search limited to position 0 is a prefix test. It passes over "d_angel" and "d_devil"
        // but lets "devil" through, which keeps the big pairs out of the count of skin meshes.
        if (std::string(p.tag).rfind("d_", 0) != 0) {
            smallWings.insert(lr->mesh.get());
            smallWings.insert(rr->mesh.get());
        }
        Frames(1);
        // The pickup has to last through its first frame when nothing has touched it.
        EXPECT_TRUE(w->alive());
    }
    EXPECT_EQ(smallWings.size(), 16u) << "each skin has wings of its own";
}

TEST_F(ArtTest, EachSkinHasAPictureOfItsWingsForTheSkinPanel) {
    std::vector<Color> means;
    // The order fixes the numbers in the last message: 0 to 3 are the angel skins and 4 to 7 the
    // devil ones, so picture 5 is Devil_1.
    for (const char* kind : {"Angel_", "Devil_"})
        for (int s = 0; s < 4; ++s) {
            std::string path = "Sprite/" + std::string(kind) + std::to_string(s);
            SCOPED_TRACE(path);
            auto sprite = eng().resources().sprites.Find(path);
            ASSERT_TRUE(sprite && sprite->generatePixels);
            std::vector<std::uint8_t> px = content::PaintSprite(*sprite);
            const int w = sprite->width, h = sprite->height;
            // Reads one channel from rows of four-byte pixels. In a picture 100 wide, the alpha of
            // pixel (3, 2) is at (2 * 100 + 3) * 4 + 3 = 815.
            auto at = [&](int x, int y, int c) { return px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)]; };
            EXPECT_EQ(at(0, 0, 3) + at(w - 1, 0, 3) + at(0, h - 1, 3) + at(w - 1, h - 1, 3), 0) << "clear corners";
            int solid = 0, lopsided = 0;
            Color sum{0, 0, 0, 0};
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // A pixel counts as solid when it is more than half opaque, which keeps faint
                    // edges out of the comparison. The loop visits both halves, so a pixel that
                    // differs from its mirror image is counted twice in lopsided.
                    bool here = at(x, y, 3) > 128, mirror = at(w - 1 - x, y, 3) > 128;
                    solid += here;
                    lopsided += here != mirror;
                    // Colour is summed over solid pixels alone, so the clear background does not
                    // pull the means of different skins together.
                    if (here) sum = {sum.r + at(x, y, 0) / 255.0f, sum.g + at(x, y, 1) / 255.0f, sum.b + at(x, y, 2) / 255.0f, 1};
                }
            // A picture of 256 by 256 needs more than 65536 / 8 = 8192 solid pixels. With 10000
            // solid ones, fewer than 400 may be lopsided, which is 200 mismatched pairs.
            EXPECT_GT(solid, w * h / 8) << "the wings fill the picture";
            EXPECT_LT(lopsided, solid / 25) << "a pair of mirror images";
            means.push_back({sum.r / static_cast<float>(solid), sum.g / static_cast<float>(solid), sum.b / static_cast<float>(solid), 1});
        }
    // Each picture is compared with those after it, 28 pairs for 8 pictures. The distance adds up
    // three channels, so 0.01 is about 2.5 steps of 255 in total.
    for (size_t a = 0; a < means.size(); ++a)
        for (size_t b = a + 1; b < means.size(); ++b) {
            float d = std::abs(means[a].r - means[b].r) + std::abs(means[a].g - means[b].g) + std::abs(means[a].b - means[b].b);
            EXPECT_GT(d, 0.01f) << "pictures " << a << " and " << b << " look alike";
        }
}

TEST_F(ArtTest, WingsBeatAsMirrorImagesAndHoldStillWhenPaused) {
    GameObject* pair = content::BuildWingPair("Pair", content::WingKind::Angel, 1, 1.0f);
    auto* flutter = pair->GetComponent<content::Flutter>();
    flutter->flap = 20;
    Transform* l = pair->transform().Find("L");
    Transform* r = pair->transform().Find("R");
    std::vector<float> tips;
    // Pose is called with chosen times and no frames are run in between, so the sampled positions
    // do not depend on the clock.
    for (float t : {0.0f, 0.2f, 0.4f, 0.6f}) {
        flutter->Pose(t);
        // The same point is taken near the tip of each wing with its x negated. A true mirror pair
        // then gives opposite x and equal y and z in the world.
        Vec3 tipL = l->TransformPoint({-0.8f, 0.6f, 0}), tipR = r->TransformPoint({0.8f, 0.6f, 0});
        EXPECT_NEAR(tipL.x, -tipR.x, 1e-4f);
        EXPECT_NEAR(tipL.y, tipR.y, 1e-4f);
        EXPECT_NEAR(tipL.z, tipR.z, 1e-4f);
        EXPECT_LT(tipR.z, 0.0f) << "swept back";
        tips.push_back(tipR.y);
    }
    EXPECT_GT(*std::max_element(tips.begin(), tips.end()) - *std::min_element(tips.begin(), tips.end()), 0.1f)
        << "the wings beat";
    Time::SetTimeScale(0);
    // The Pose calls above left the wings at a time of their own choosing. This frame lets the
    // component settle on the stopped game time, so the next ten frames compare like with like.
    Frames(1);
    Quat before = r->localRotation();
    Frames(10);
    EXPECT_LT(math::Angle(before, r->localRotation()), 1e-3f);
    // The time scale is global, so it is put back for whatever runs after this.
    Time::SetTimeScale(1);
}

TEST_F(ArtTest, SkinsCanBeSwappedOnAWornPair) {
    GameObject* runner = content::BuildRunner(content::DefaultRunnerLook(content::Sex::Male));
    // Looks the renderer up again on each call, so a call made after the swap sees the new mesh
    // while `before` keeps the old one.
    auto meshOf = [&](const char* item) {
        return runner->transform().Find(item)->Find("R")->gameObject().GetComponent<MeshRenderer>()->mesh;
    };
    auto before = meshOf("恶魔翅膀");
    // Skin 2 is for the angel wings and skin 3 for the devil ones. Using different numbers makes a
    // mix-up of the two arguments show.
    content::SetRunnerWingSkins(*runner, 2, 3);
    EXPECT_EQ(meshOf("天使翅膀上"), content::GetWingMeshes(content::WingKind::Angel, 2).right);
    EXPECT_EQ(meshOf("天使翅膀下"), content::GetWingMeshes(content::WingKind::Angel, 2).right);
    EXPECT_EQ(meshOf("恶魔翅膀"), content::GetWingMeshes(content::WingKind::Devil, 3).right);
    // Without this check, a runner that wore skin 3 from the start would pass even if nothing had
    // been swapped.
    EXPECT_NE(meshOf("恶魔翅膀"), before);
}

TEST_F(ArtTest, CloudsSitOnAFlatBase) {
    // The names are built from the variant counts, so raising a count without registering the new
    // cloud fails here.
    std::vector<std::string> paths;
    for (int i = 0; i < content::kCloudVariants; ++i) paths.push_back("FX/Cloud_" + std::to_string(i));
    for (int i = 0; i < content::kSmokeCloudVariants; ++i) paths.push_back("FX/SmokeCloud_" + std::to_string(i));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto prefab = eng().resources().prefabs.Find(path);
        ASSERT_TRUE(prefab);
        GameObject* cloud = Instantiate(*prefab);
        auto* r = cloud->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh);
        Bounds b = r->mesh->bounds();
        EXPECT_NEAR(b.min().y, 0.0f, 0.1f);
        // A cloud 1.0 tall passes from just over 0.9 wide, so one that is nearly as tall as it is
        // wide is let through.
        EXPECT_GT(b.size().x, b.size().y * 0.9f) << "clouds are wider than tall";
        // The mesh is also registered by itself under the prefab's path, for code that wants the
        // shape without the object.
        EXPECT_TRUE(eng().resources().meshes.Contains(path));
    }
}

TEST_F(ArtTest, TheSkyAndFogTurnFromHeavenToHell) {
    // Blue minus red puts a colour on one scale, positive for Heaven's blue and negative for
    // Hell's red, so the three looks can be put in order.
    auto blue = [](const Color& c) { return c.b - c.r; };
    content::ApplySkyLook(0);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::skyBlend, 0.0f);
    // Deep skies: a strong blue over Heaven's pale horizon, a dark night over Hell's red one.
    const auto& heavenSky = RenderSettings::heavenSky;
    const auto& hellSky = RenderSettings::hellSky;
    EXPECT_GT(heavenSky.top.b - heavenSky.top.r, 0.7f) << "a saturated blue overhead";
    EXPECT_GT(heavenSky.bottom.r + heavenSky.bottom.g + heavenSky.bottom.b - (heavenSky.top.r + heavenSky.top.g + heavenSky.top.b), 0.6f)
        << "that pales toward the horizon";
    EXPECT_GT(hellSky.bottom.r - hellSky.bottom.g, 0.6f) << "a red horizon in Hell";
    EXPECT_LT(hellSky.top.r + hellSky.top.g + hellSky.top.b, 0.4f) << "under a dark sky";
    EXPECT_GT(blue(RenderSettings::fogColor), 0.1f);
    // Copied now, because the later calls overwrite the static settings; the comparison with
    // Hell's light needs Heaven's value.
    Color heavenAmbient = RenderSettings::ambientLight;

    // Still the fog of ApplySkyLook(0), read before the next call replaces it.
    float heaven = blue(RenderSettings::fogColor);
    content::ApplySkyLook(0.5f);
    float midway = blue(RenderSettings::fogColor);
    content::ApplySkyLook(1);
    float hell = blue(RenderSettings::fogColor);
    EXPECT_LT(hell, -0.1f);
    EXPECT_LT(hell, midway);
    EXPECT_LT(midway, heaven);
    EXPECT_EQ(RenderSettings::skyBlend, 1.0f);
    EXPECT_NE(RenderSettings::ambientLight, heavenAmbient);

    // One value below the range, one above it and one that is not a number. The last compares
    // false with everything, so a plain clamp would hand it on and it would reach the blend and
    // the fog colour.
    for (float wild : {-3.0f, 7.0f, std::nanf("")}) {
        content::ApplySkyLook(wild);
        EXPECT_GE(RenderSettings::skyBlend, 0.0f);
        EXPECT_LE(RenderSettings::skyBlend, 1.0f);
        EXPECT_TRUE(std::isfinite(RenderSettings::fogColor.r));
    }
}

// The heart meter's two fill halves: round at the bar's outer ends, square where they meet, and
// sliced so the caps keep their shape however far the slider moves the meeting edge.
TEST(MeterFillArt, EachHalfIsRoundOnlyAtItsOuterEnd) {
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left half" : "right half");
        auto sprite = content::MeterFillSprite(left);
        ASSERT_TRUE(sprite && sprite->generatePixels);
        // The painter fills the whole picture through a bare pointer, so the buffer needs four
        // bytes for each pixel before the call.
        std::vector<std::uint8_t> rgba(static_cast<size_t>(sprite->width * sprite->height) * 4);
        sprite->generatePixels(rgba.data(), sprite->width, sprite->height);
        auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y * sprite->width + x)) * 4 + 3]; };
        const int w = sprite->width, h = sprite->height;
        // Outer is the column at the end of the bar and inner the one where the halves meet. For a
        // picture 20 wide the left half has 0 and 19, the right half 19 and 0.
        const int outer = left ? 0 : w - 1, inner = left ? w - 1 : 0;
        EXPECT_EQ(alpha(outer, 0), 0) << "the outer end's corners are cut round";
        EXPECT_EQ(alpha(outer, h - 1), 0);
        // Taken in the third column from the end, at mid-height, where a round cap reaches
        // furthest out.
        EXPECT_EQ(alpha(left ? 2 : w - 3, h / 2), 255) << "the cap reaches the end at its middle";
        EXPECT_EQ(alpha(inner, 2), 255) << "the meeting edge is square";
        EXPECT_EQ(alpha(inner, h - 3), 255);
        // The x of the border is its left side and z its right. For a sprite 40 high the cap has a
        // radius of 20, and the border must be at least 19 so that slicing leaves the cap alone.
        const float outerBorder = left ? sprite->border.x : sprite->border.z;
        EXPECT_GE(outerBorder, static_cast<float>(h) / 2 - 1) << "the whole cap stays unstretched";
    }
}

}  // namespace
