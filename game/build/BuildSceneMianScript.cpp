/*
 * Keeps the visible parts of a place equal to the built flags and passes each refresh on to the
 * build panel. Awake opens the shared panels, fetches the build data and subscribes to
 * RefreshBuildScene; a derived Start then picks the place and calls FirstLoad, which refreshes at
 * once or after the intro. The overload that takes a message animates the parts of a newly built
 * item and ends in the same full refresh, so both routes finish by sending BuildLoadButton.
 */
#include "game/build/BuildSceneMianScript.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "game/build/BuildButtonItem.h"
#include "game/build/BuildDataModel.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"

namespace game {

namespace {

// The group object of `key`; null (and a warning) for a key the scene has no group for, which
// a player's copy can hold when the shipped data has dropped a group: it is skipped.
engine::Transform* GroupOf(engine::Transform& root, int key) {
    if (key >= 0 && key < root.childCount()) return root.GetChild(key);
    engine::Log::Warningf("build scene: ", root.gameObject().name(), " has no group ", key, "; its items are not shown");
    return nullptr;
}

}  // namespace

void BuildSceneMianScript::Awake() {
    UIManager& ui = UIManager::Instance();
    ui.OpenUI(PanelName::MainPanel);
    ui.OpenUI(PanelName::PlayerCoinPanel);
    buildData = ModelManager::GetModel<BuildDataModel>();
    MsgManager::Add(MsgManagerType::RefreshBuildScene, this, &BuildSceneMianScript::RefreshBuildScene);
}

void BuildSceneMianScript::OnDestroy() {
    // Leaving the scene is never held up by a step that fails.
    try {
        // The intro's callbacks capture this, so the sequence is stopped before anything else is
        // taken down.
        intro_.value.Kill();
        UIManager& ui = UIManager::Instance();
        ui.CloseUI(PanelName::MainPanel);
        ui.CloseUI(PanelName::PlayerCoinPanel);
        ui.CloseUI(PanelName::BuildScenePanel);
        ui.CloseUI(PanelName::BuildCoinNotPanel);
        MsgManager::Remove(MsgManagerType::RefreshBuildScene, this, &BuildSceneMianScript::RefreshBuildScene);
        engine::Engine::Get().CollectGarbage();
    } catch (...) {
    }
}

void BuildSceneMianScript::FirstLoad(bool value) {
    if (!value) {
        // The panel opens before the refresh because the refresh ends with the BuildLoadButton
        // message that the panel listens for.
        UIManager::Instance().OpenUI(PanelName::BuildScenePanel);
        RefreshBuildScene();
        return;
    }
    intro_.value = engine::tween::Sequence();
    intro_.value.AppendInterval(kIntroDelay)
        .AppendCallback([this] {
            auto* animator = gameObject().AddComponent<engine::Animator>();
            animator->controller = animatorController;
        })
        .AppendInterval(aniTimeNum)
        .AppendCallback([this] {
            // With the default aniTimeNum this runs 1.5 + 4.3 = 5.8 seconds after FirstLoad. Until
            // then neither the panel nor the first refresh has come from here.
            if (auto* animator = GetComponent<engine::Animator>()) engine::Engine::Get().Destroy(animator);
            UIManager::Instance().OpenUI(PanelName::BuildScenePanel);
            RefreshBuildScene();
        })
        .SetTarget(&gameObject());
}

void BuildSceneMianScript::RefreshBuildScene() {
    engine::Transform& root = transform();
    // When the selected type names no place there are no groups: the parts stay as they are, but
    // the panel is still told to rebuild.
    if (BuildUpgradeGroups* groups = buildData->LoadBuildSceneData()) {
        for (const auto& [key, items] : *groups) {
            engine::Transform* group = GroupOf(root, key);
            if (!group) continue;
            for (const BuildSceneUpgradeData& item : items)
                for (const std::string& name : item.upgradeName) {
                    // The content check makes sure every name has its part; a player's copy
                    // that names one the scene does not have only loses that part.
                    engine::Transform* part = group->Find(name);
                    if (!part) {
                        engine::Log::Warningf("build scene: group ", key, " has no part \"", name, "\"");
                        continue;
                    }
                    part->gameObject().SetActive(item.isUnlock);
                }
        }
    }
    // The panel casts the payload to exactly engine::Transform*, so the pointer type sent here has
    // to stay the same.
    MsgManager::Invoke(MsgManagerType::BuildLoadButton, &root);
}

void BuildSceneMianScript::RefreshBuildScene(const std::any& obj) {
    const auto* built = std::any_cast<BuildButtonItem::BuildIndex>(&obj);
    if (!built) throw std::invalid_argument("build scene: RefreshBuildScene expects the index of a built item");
    engine::Transform* group = GroupOf(transform(), built->key);
    for (const std::string& name : built->buildSceneUpgradeData.upgradeName) {
        engine::Transform* part = group ? group->Find(name) : nullptr;
        if (!part) continue;
        const engine::Vec3 end = part->position();
        // The part is lifted from its resting place and comes back to it: one resting at height 2
        // starts at 3, waits 0.5 seconds and lands 0.3 seconds later.
        part->SetPosition(end + engine::Vec3(0, kDropHeight, 0));
        engine::tween::Sequence()
            .AppendInterval(kDropDelay)
            .Append(engine::tween::DOMove(*part, end, kDropSeconds))
            .AppendCallback([] {
                AudioMrg* audio = AudioMrg::instance.get();
                // All parts of an item land together, so the check keeps the sound from being
                // started once per part.
                if (audio && !audio->IsPlaying(AudioClipPath::build_btn)) audio->PlaySound(AudioClipPath::build_btn);
            })
            .SetTarget(part);
    }
    // This makes the new parts visible, which needs the item's isUnlock to be set in the build
    // data by now; the message alone does not show them.
    RefreshBuildScene();
}

}  // namespace game
