#pragma once
// The runner: a slightly chibi person built from rounded, faceted body parts, one mesh per
// part, each following its own bone. The same builder makes the player's roles and the figures
// on the road.
//
//   Runner (root: Animator, RunnerPoser)
//   ├── Body                  SkinnedMeshRenderer, one part per bone, material "Tinted"
//   ├── Hips                  the bone tree, see kRunnerBoneNames
//   │   ├── Torso ── Head ── Hair, UpperArm_L ── LowerArm_L ── Hand_L, (and _R)
//   │   └── UpperLeg_L ── LowerLeg_L ── Foot_L, (and _R)
//   └── 天使翅膀上 天使翅膀下 天使环 恶魔翅膀 恶魔尾巴 角   (inactive; they follow their bones)
//
// The model stands on y = 0, faces +z and is about one unit tall; the level scales it up.
// The wearable items are direct children of the root, so that showing one is SetActive on a
// child found by name and scaling it in or out is its local scale; RunnerPoser keeps each one
// on the bone it belongs to.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
class Material;
}

namespace content {

enum class Sex { Male, Female };
enum class HairStyle { Short, Spiky, Bob, Ponytail, Long, Bun };

struct RunnerLook {
    std::string name = "Runner";
    Sex sex = Sex::Male;
    engine::Color skin{0.98f, 0.82f, 0.69f, 1};
    engine::Color hair{0.30f, 0.20f, 0.14f, 1};
    HairStyle hairStyle = HairStyle::Short;
    engine::Color shirt{0.32f, 0.62f, 0.95f, 1};
    engine::Color trousers{0.24f, 0.27f, 0.42f, 1};  // the skirt's colour for a skirt
    engine::Color shoes{0.96f, 0.96f, 0.98f, 1};
    bool skirt = false;
};

// A man in trousers with short hair, or a woman in a skirt with long hair.
RunnerLook DefaultRunnerLook(Sex sex);
// A few looks for road figures, mixed in sex, skin, hair and clothes.
const std::vector<RunnerLook>& RunnerPresets();
// The look of each role of the role table ("ConfigFolder/Character Data"), by its model number
// `_ID`: sex and age show in the clothes and the hair. Empty for a number with no role.
const std::vector<RunnerLook>& RoleLooks();

enum class RunnerBone : int {
    Hips, Torso, Head, Hair,
    UpperArmL, LowerArmL, HandL, UpperArmR, LowerArmR, HandR,
    UpperLegL, LowerLegL, FootL, UpperLegR, LowerLegR, FootR,
    Count
};
inline constexpr std::size_t kRunnerBoneCount = static_cast<std::size_t>(RunnerBone::Count);
inline constexpr std::array<const char*, kRunnerBoneCount> kRunnerBoneNames = {
    "Hips",       "Torso",      "Head",   "Hair",       "UpperArm_L", "LowerArm_L", "Hand_L", "UpperArm_R",
    "LowerArm_R", "Hand_R",     "UpperLeg_L", "LowerLeg_L", "Foot_L", "UpperLeg_R", "LowerLeg_R", "Foot_R"};
constexpr std::size_t Index(RunnerBone b) { return static_cast<std::size_t>(b); }

// The wearable items, in the order the player controller lists them: three angel items, then
// three devil items.
inline constexpr std::array<const char*, 6> kRunnerItemNames = {"天使翅膀上", "天使翅膀下", "天使环",
                                                                "恶魔翅膀",   "恶魔尾巴",   "角"};

// Where each bone sits in its parent when the runner stands at rest, and its parent.
struct RunnerBoneRest {
    RunnerBone parent;  // Count: the root
    engine::Vec3 position;
};
const std::array<RunnerBoneRest, kRunnerBoneCount>& RunnerSkeleton();

// Where each wearable item is carried: on which bone, placed and turned how in that bone's space.
struct RunnerItemMount {
    const char* name;
    RunnerBone bone;
    engine::Vec3 position;
    engine::Vec3 eulerAngles;
};
const std::array<RunnerItemMount, kRunnerItemNames.size()>& RunnerItemMounts();

// A new runner in the scene being built (under `parent` if given), resting in the first state
// of its controller.
engine::GameObject* BuildRunner(const RunnerLook& look, engine::Transform* parent = nullptr);

// The bone or item of a runner, searched by name below `runner`; null when missing.
engine::Transform* FindRunnerBone(const engine::GameObject& runner, RunnerBone bone);
engine::Transform* FindDescendant(const engine::Transform& root, std::string_view name);

// Gives the runner's wing items the meshes of one angel skin and one devil skin (0..3).
void SetRunnerWingSkins(engine::GameObject& runner, int angelSkin, int devilSkin);

// The body material every runner starts with (shared; renderers copy it on first write).
std::shared_ptr<engine::Material> RunnerBodyMaterial();

// Registers the runner's meshes, its body material and its prefabs: "Runner/Male",
// "Runner/Female", "Runner/Preset_<n>", and the role models "Roles/player<_ID>".
void RegisterRunnerArt(engine::Engine& engine);

}  // namespace content
