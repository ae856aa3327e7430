// The runner's look: the role's model with its wearable items, the band's items and glow after
// every change of the fraction, the body's tint, the upright or hunched run, the spin after a
// gain, and the floating numbers of gains and losses.
#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/frame/MsgManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/player/DamageNumberSpawner.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"

namespace game {

namespace {

// The wearable items, as the model names them: three angel items, then three devil items.
constexpr const char* kAngelItems[] = {"天使翅膀上", "天使翅膀下", "天使环"};
// The order counts in both lists: ShowProp wears the items from 0 up to the band's level. Each
// name must match a child of the model, or InitPlayer throws.
constexpr const char* kDevilItems[] = {"恶魔翅膀", "恶魔尾巴", "角"};

constexpr float kTintSeconds = 0.5f;
const engine::Color kGoldTint = *engine::math::ParseHtmlColor("#9F7700");
const engine::Color kRedTint = *engine::math::ParseHtmlColor("#FF0000");

// Run styles: upright from 45 up, hunched below.
constexpr int kUprightFrom = 45;

}  // namespace

// ---- Wearable items -----------------------------------------------------------------------

void PlayerWingObject::SetActive(bool value, bool isAni) {
    // Recorded first, since the shrink reads it when it finishes. With isAni the item grows from
    // nothing or shrinks away; without it the switch is immediate. A missing object still updates
    // the state and the message.
    _isActive = value;
    if (engine::GameObject* item = wingObject.get()) {
        engine::Transform& t = item->transform();
        if (!isAni) {
            item->SetActive(value);
        } else if (value) {
            // Stops a shrink that is still running, which would otherwise pull the scale back
            // toward 0.
            engine::tween::DOKill(t);
            item->SetActive(true);
            t.SetLocalScale({0, 0, 0});
            engine::tween::DOScale(t, 1.0f, kAnimationSeconds);
        } else if (item->activeSelf()) {
            engine::tween::DOKill(t);
            // A show that comes during the shrink wins: the visibility is read at the end.
            engine::tween::DOScale(t, 0.0f, kAnimationSeconds).OnComplete([this, item] {
                if (wingObject) item->SetActive(_isActive);
            });
        }
    }
    // jilu holds the state last reported, so repeating the same call sends nothing. Both showing
    // and hiding send TextScale; its handler decides whether the runner spins.
    if (_isActive != jilu) {
        MsgManager::Invoke(MsgManagerType::TextScale);
        jilu = _isActive;
    }
}

// ---- Building the model -------------------------------------------------------------------

void PlayerController::InitPlayer() {
    // The role's id picks the prefab, so id 3 loads Roles/player3. A missing one throws, because
    // nothing below can work without a model.
    PlayerRoleData role = gameData->playerRoleModel.GetRoleDtat();
    const std::string path = "player" + std::to_string(role._ID);
    auto prefab = ResourcesManager::Load<engine::Prefab>(ResourcesType::Roles, path);
    if (!prefab) throw std::runtime_error("no role model Roles/" + path);
    engine::GameObject* model = engine::Instantiate(*prefab, &transform(), false);
    model->SetName("Player Game Object");
    model->transform().SetLocalPosition({0, 0, 0});
    model->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    model->transform().SetLocalScale({2.8f, 2.8f, 2.8f});
    playerTrans = &model->transform();
    ani = model->GetComponent<engine::Animator>();

    // The wing list lives in vectors whose items the shrink tweens point at: fixed from here on.
    angelWingObject.clear();
    devilWingObject.clear();
    angelWingObject.reserve(std::size(kAngelItems));
    devilWingObject.reserve(std::size(kDevilItems));
    auto item = [&](const char* name) {
        engine::Transform* t = playerTrans->Find(name);
        if (!t) throw std::runtime_error("role model Roles/" + path + " has no item " + name);
        return &t->gameObject();
    };
    for (const char* name : kAngelItems) angelWingObject.emplace_back(item(name));
    for (const char* name : kDevilItems) devilWingObject.emplace_back(item(name));
    for (auto* list : {&angelWingObject, &devilWingObject})
        for (auto& w : *list) w.SetActive(false, false);

    playerMtr.clear();
    for (engine::Transform* child : playerTrans->children())
        if (auto* skinned = child->gameObject().GetComponent<engine::SkinnedMeshRenderer>()) playerMtr.emplace_back(skinned);

    // InitFraction publishes nothing, so the look is refreshed by hand. This has to come after the
    // animator, the item lists and the renderers are filled, because the refresh uses all three. A
    // start at 60 puts on the first angel item at once.
    playerModel->InitFraction(role.startNumber);
    runLog_.startFraction = role.startNumber;
    RefreshFraction({});
    playerModel->LittleAngelWings = 1;
    playerModel->LittleDevilWings = -1;
}

// ---- After every change -------------------------------------------------------------------

void PlayerController::RefreshFraction(const std::any&) {
    const int fraction = playerModel->GetFraction();
    const PlayerModel::FractionBand band = PlayerModel::GetBand(fraction);
    ShowProp(band.angelLevel, band.devilLevel, band.color, band.title);
    GetPao(true);
    if (ani) {
        ani->SetBool("Angel", fraction >= 100);
        ani->SetBool("Devil", fraction <= 0);
    }
}

void PlayerController::Tint(const engine::Color& color, float yellow) {
    for (auto& renderer : playerMtr) {
        if (!renderer) continue;
        for (size_t i = 0; i < renderer->sharedMaterials.size(); ++i) {
            engine::Material& m = renderer->material(i);
            m.SetColor("_Color", color);
            m.SetFloat("_Yellow", yellow);
        }
    }
}

void PlayerController::ShowProp(int angelIndex, int devilIndex, std::string_view colorNum, std::string_view textStr) {
    auto show = [&](std::vector<PlayerWingObject>& items, int level, engine::Ref<engine::ParticleEffect>& fx,
                    const engine::Color& flash, const engine::Color& settle) {
        // The level is the last index worn: 1 puts on items 0 and 1 and hides item 2, and -1 hides
        // them all. An item already worn is skipped, so its effect and flash do not replay on each
        // change.
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            PlayerWingObject& w = items[static_cast<size_t>(i)];
            if (i > level) {
                w.SetActive(false, true);
                continue;
            }
            if (w.IsActive()) continue;
            w.SetActive(true, true);
            if (fx) {
                fx->gameObject().SetActive(true);
                fx->Play();
            }
            Tint(flash, 1);
            // Scheduled once per newly worn item: a jump from 50 to 85 puts on two, and both
            // settle calls fall due together with the same colour.
            engine::tween::DelayedCall(kTintSeconds, [this, settle] { Tint(settle, 0); }, false).SetTarget(&gameObject());
        }
    };
    // No band has both levels at 0 or above, so at most one of these calls puts items on while the
    // other clears its side.
    show(angelWingObject, angelIndex, angelFX, kGoldTint, kRedTint);
    show(devilWingObject, devilIndex, devilFX, kRedTint, kGoldTint);

    const int fraction = playerModel->GetFraction();
    auto glow = [](engine::Ref<engine::ParticleEffect>& fx, bool on) {
        if (!fx) return;
        if (on) {
            fx->gameObject().SetActive(true);
            fx->Play();
        } else {
            fx->Stop();
        }
    };
    glow(angelFX_Up, fraction > 99);
    glow(devilFX_Up, fraction < 1);
    // Colour and title travel as one string joined by a bar, such as #ffba00|好人 for 60.
    std::string text;
    text.reserve(colorNum.size() + 1 + textStr.size());
    text.append(colorNum).append("|").append(textStr);
    MsgManager::Invoke(MsgManagerType::RefreshHearSlider, std::move(text));
    // Comes last because it may end the run, and the items, glow and meter should show the new
    // score by then.
    UpdateRoleStatus();
}

// ---- Run style and spin -------------------------------------------------------------------

void PlayerController::GetPao(bool flag) {
    if (playerMoveState != PlayerMoveState::正常路面移动 || isPlayerRotate) return;
    const int fraction = playerModel->GetFraction();
    const bool upright = fraction >= kUprightFrom;
    // With flag true the animation changes only when the style does, as from 44 to 45. With false
    // it starts again even for the same style, which the end of a spin needs because the spin has
    // replaced the run animation.
    if (flag && isARun == upright) return;
    isARun = upright;
    static const std::string kUpright = "A跑", kHunched = "B跑";
    CrossFade(upright ? kUpright : kHunched, 0.2f);
}

void PlayerController::TextScale(const std::any&) {
    if (playerModel->GetFraction() < kUprightFrom || !playerModel->isPulsNumber) return;
    isPlayerRotate = true;
    CrossFade("A旋转", 0.2f);
    engine::tween::DelayedCall(0.5f, [this] {
        // Cleared first, or GetPao would return without restarting the run.
        isPlayerRotate = false;
        GetPao(false);
    }, false).SetTarget(&gameObject());
}

void PlayerController::ShowDamageNumber(const std::any& value) {
    // The pointer form of any_cast gives null for a value that is not an int, so such a message is
    // ignored. A loss such as -5 appears on the runner's left as 5, a gain on the right.
    const int* amount = std::any_cast<int>(&value);
    if (!amount || *amount == 0) return;
    const engine::Vec3 at = transform().position() + engine::Vec3(0, 1, 0);
    if (*amount > 0) {
        if (damageT) damageT->Create(at + transform().right(), *amount);
    } else if (damageE) {
        damageE->Create(at - transform().right(), -*amount);
    }
}

}  // namespace game
