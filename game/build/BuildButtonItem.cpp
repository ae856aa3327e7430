/*
 * Runs a button that floats over a build spot in the 3D scene and buys the item there. Init fills
 * in the labels, finds the camera, scaler and models, and hooks up the click; from then on
 * LateUpdate keeps the button over its world anchor and hides it while the anchor is out of view.
 * A press on a coin button goes through StartBuild, which takes the price, unlocks the item,
 * saves, and tells the rest of the game through MsgManager messages.
 */
#include "game/build/BuildButtonItem.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"  // CanvasScaler
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/build/BuildDataModel.h"
#include "game/build/BuildScenePanel.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/player/GameDataModel.h"
#include "game/services/QZAdsManager.h"

namespace game {
namespace {

// The child names are a contract with the button's prefab: a missing one throws here, naming the
// button and the child, instead of failing later on a null pointer.
engine::GameObject& Child(engine::GameObject& button, const char* name) {
    engine::Transform* child = button.transform().Find(name);
    if (!child) throw std::runtime_error("build button: " + button.name() + " has no child \"" + name + "\"");
    return child->gameObject();
}

bool InHeavenScene() { return engine::Engine::Get().activeScene().name() == BuildScenePanel::kHeavenScene; }

}  // namespace

// Call once per button, before it is used: each call adds another click listener, and the press
// handler relies on the models and build data stored here.
void BuildButtonItem::Init(int key, int index, const BuildSceneUpgradeData& data, engine::Vec3 anchor,
                           LoadBuildSceneType place, int kind) {
    buildIndex = {key, index, data};
    position = anchor;
    loadBuildSceneType = place;
    buttonType = kind;
    gameData = ModelManager::GetModel<GameDataModel>();
    buildData = ModelManager::GetModel<BuildDataModel>();

    engine::GameObject& go = gameObject();
    if (buttonType == kLockButton) {
        if (auto* text = Child(go, "Unlock Level Text").GetComponent<engine::Text>())
            text->text = "关卡 " + std::to_string(data.upgradeLevel) + " 解锁";
    } else {
        if (auto* text = Child(go, "Coin Count Text").GetComponent<engine::Text>())
            text->text = std::to_string(data.upgradeCost);
        const bool heaven = place == LoadBuildSceneType::Heaven;
        Child(go, "Coin_A Image").SetActive(heaven);
        Child(go, "Coin_D Image").SetActive(!heaven);
        const int coins = InHeavenScene() ? gameData->AngelCoin() : gameData->DevilCoin();
        // A price equal to the balance counts as affordable. The balance is read only here, so the
        // pulse does not start or stop when coins change later.
        if (data.upgradeCost <= coins) {
            pulse_.value = engine::tween::Sequence();
            // Grows to kPulseScale, shrinks back to 1, and repeats without end, which is why
            // OnDestroy has to kill it.
            pulse_.value.Append(engine::tween::DOScale(transform(), kPulseScale, kPulseSeconds))
                .Append(engine::tween::DOScale(transform(), 1.0f, kPulseSeconds))
                .SetLoops(-1)
                .SetTarget(&transform());
        }
    }

    _camera = engine::Camera::main();
    _scaler = UIManager::Instance().GetCanvasScaler();
    rectTransform = go.GetComponent<engine::RectTransform>();
    group_ = go.GetComponent<engine::CanvasGroup>();
    // FollowAnchor hides the button through this group rather than by deactivating the object, so
    // LateUpdate keeps running and can show it again.
    if (!group_) group_ = go.AddComponent<engine::CanvasGroup>();
    if (auto* button = go.GetComponent<engine::Button>()) button->AddListener([this] { SelectButton(); });
    go.SetActive(true);
    FollowAnchor();  // in place from the first frame it is drawn
}

// Maps a world point to canvas units counted from the centre of the reference resolution. With
// 1920 × 1080 and a viewport point of (0.75, 0.5), x is 1440 - 960 = 480 and y is 540 - 540 = 0.
engine::Vec3 BuildButtonItem::WorldToUI(const engine::CanvasScaler& scaler, const engine::Camera& camera,
                                        engine::Vec3 pos) {
    const engine::Vec3 viewport = camera.WorldToViewportPoint(pos);
    const engine::Vec2 size = scaler.referenceResolution;
    return {size.x * viewport.x - size.x * 0.5f, size.y * viewport.y - size.y * 0.5f, 0};
}

// The z test is needed because a point behind the camera can still project to x and y within
// range. The margin keeps a button shown while its anchor is slightly past the edge.
bool BuildButtonItem::OnScreen(engine::Vec3 viewport) {
    return viewport.z > 0 && viewport.x >= -kScreenMargin && viewport.x <= 1 + kScreenMargin &&
           viewport.y >= -kScreenMargin && viewport.y <= 1 + kScreenMargin;
}

void BuildButtonItem::LateUpdate() { FollowAnchor(); }

void BuildButtonItem::FollowAnchor() {
    // Looked up again each frame while there is none, so a camera that appears after Init is
    // picked up.
    if (!_camera) _camera = engine::Camera::main();
    if (!_camera || !_scaler || !rectTransform) return;
    const engine::Vec3 lifted = position + engine::Vec3(0, kAnchorLift, 0);
    const bool shown = OnScreen(_camera->WorldToViewportPoint(lifted));
    if (group_) {
        group_->alpha = shown ? 1.0f : 0.0f;
        group_->interactable = shown;
        group_->blocksRaycasts = shown;
    }
    // A hidden button keeps its last position; it is placed again in the same call that shows it.
    if (!shown) return;
    const engine::Vec3 at = WorldToUI(*_scaler, *_camera, lifted);
    rectTransform->SetAnchoredPosition({at.x, at.y});
}

// A press on any other kind of button, such as a locked one, only vibrates.
void BuildButtonItem::SelectButton() {
    if (buttonType == kCoinButton) StartBuild(buildIndex.buildSceneUpgradeData.upgradeCost);
    VibrateClassScript::Selection();
}

void BuildButtonItem::StartBuild(int coinCount) {
    // The tutorial moves on with every press of a coin button, paid for or not.
    engine::PlayerPrefs::SetInt(BuildScenePanel::kXSYDIndexKey,
                                engine::PlayerPrefs::GetInt(BuildScenePanel::kXSYDIndexKey, 1) + 1);
    const bool heaven = loadBuildSceneType == LoadBuildSceneType::Heaven;
    bool paid = false;  // an item was built (for its price, which may be nothing)
    if (coinCount < 0) {
        // A price of -1 marks an item that is not for sale; paying it would give coins away.
        engine::Log::Warningf("build button: item ", buildIndex.index, " of group ", buildIndex.key,
                              " is not for sale (price ", coinCount, "); nothing is built");
    } else if (coinCount == 0) {
        // A free item is unlocked without touching either balance.
        buildData->BuildUnlock(buildIndex.key, buildIndex.index);
        paid = true;
        MsgManager::Invoke(MsgManagerType::RefreshBuildScene, buildIndex);
    } else {
        const int balance = heaven ? gameData->AngelCoin() : gameData->DevilCoin();
        // Widened to 64 bits before subtracting so the difference cannot overflow an int. A
        // balance of 300 against a price of 500 gives -200 and opens the panel; 500 against 500
        // gives 0 and goes through.
        if (static_cast<std::int64_t>(balance) - coinCount < 0) {
            UIManager::Instance().OpenUI(PanelName::BuildCoinNotPanel);
            // Nothing was built, so the scene will not refresh; the panel still redoes its
            // buttons, for the tutorial has moved on.
            MsgManager::Invoke(MsgManagerType::BuildLoadButton);
        } else {
            if (heaven)
                gameData->SetAngelCoin(balance - coinCount);
            else
                gameData->SetDevilCoin(balance - coinCount);
            // The text carries the coin kind, a bar, then the amount: a price of 50 in heaven
            // sends "true|- 50". Receivers depend on this exact form.
            MsgManager::Invoke(MsgManagerType::ShowDevilCoin,
                               std::string(heaven ? "true|- " : "false|- ") + std::to_string(coinCount));
            // Unlocked before RefreshBuildScene is sent, so listeners that read the build data
            // find the item already built.
            buildData->BuildUnlock(buildIndex.key, buildIndex.index);
            paid = true;
            MsgManager::Invoke(MsgManagerType::RefreshBuildScene, buildIndex);
            // The index is reported counting from one: item 0 goes out as 1.
            if (heaven)
                QZAdsManager::OnBuidHeaven(buildIndex.key, buildIndex.index + 1);
            else
                QZAdsManager::OnBuidHell(buildIndex.key, buildIndex.index + 1);
        }
    }
    // Both on disk before anything else can happen: a kill right after a build keeps the
    // item and the price paid for it. The build data goes first, so the worst a kill between
    // the two writes can do is leave the coins unpaid, never take coins for nothing.
    gameData->SaveData();
    buildData->SaveData();
    // Reached on every path, so the tutorial step is written even when nothing was built.
    engine::PlayerPrefs::Save();
    // Sent last, after the saves, and also for a free item, with an amount of 0. A price of 50 is
    // reported as -50, since coins leave the balance.
    if (paid)
        MsgManager::Invoke(MsgManagerType::CoinsPaid,
                           CoinPayment{CoinSource::Build, heaven, -coinCount, buildIndex.key, buildIndex.index});
}

void BuildButtonItem::OnDestroy() { pulse_.value.Kill(); }

}  // namespace game
