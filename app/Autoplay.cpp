#include "app/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/build/BuildButtonItem.h"
#include "game/build/BuildCoinNotPanel.h"
#include "game/build/BuildScenePanel.h"
#include "game/frame/ModelManager.h"
#include "game/frame/UIManager.h"
#include "game/frame/UIBase.h"
#include "game/objects/DevilRoleController.h"
#include "game/objects/DoorBase.h"
#include "game/objects/RoadTriggers.h"
#include "game/panels/GameOverPanel.h"
#include "game/panels/GameWinsPanel.h"
#include "game/panels/GiftBoxPanel.h"
#include "game/panels/SlotMachinePanel.h"
#include "game/panels/TriggerGodPanel.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/services/DesktopAdPlayer.h"

namespace app {

namespace {

constexpr double kLookBeforeTap = 0.7;  // a player reads a button before pressing it
constexpr double kBetweenTaps = 0.6;
constexpr int kBuildsPerVisit = 3;
constexpr float kLookAhead = 26;        // units of road the bot reads ahead
constexpr float kSteerGain = 2.5f;      // sideways units a second per unit off the aim
constexpr float kMiddlePull = 0.3f;    // worth lost per unit off the middle
constexpr float kRoadHalf = 2.5f;      // lanes stay this far from the middle: the road pieces are 6 wide
constexpr int kGamble = 1000;          // the sight value of a question figure
constexpr float kLaneReach = 1.8f;     // how far across a thing on the road counts for a lane
constexpr float kCloudCare = 120;      // how far off a cloud bridge shapes the choices
constexpr float kSteerMax = 8;          // sideways units a second at most
// Sideways units a second that one pixel of finger movement per 1/60 s frame gives: the
// runner's steering (0.1 of move_step 2.5, times the gain mSpeed 3).
constexpr float kUnitsPerPixel = 0.75f;

bool Usable(const engine::Button* b) {
    return b && b->gameObject().activeInHierarchy() && b->interactable;
}

// The button's free face ("Get Text") is showing: taking it costs no video.
bool FreeFace(const engine::Button* b) {
    if (!b) return false;
    engine::Transform* face = b->transform().Find("Get Text");
    return face && face->gameObject().activeInHierarchy();
}

template <class Panel> Panel* OpenPanel(game::PanelName name) {
    auto& ui = game::UIManager::Instance().dicUI;
    auto it = ui.find(name);
    if (it == ui.end() || !it->second) return nullptr;
    auto* panel = dynamic_cast<Panel*>(it->second.get());
    return panel && panel->gameObject().activeInHierarchy() ? panel : nullptr;
}

game::PlayerController* FindRunner() {
    for (const auto& object : engine::Engine::Get().objects()) {
        if (!object->activeInHierarchy()) continue;
        if (auto* runner = object->GetComponent<game::PlayerController>()) return runner;
    }
    return nullptr;
}

// What a thing on the road does to the fraction, + toward Heaven.
struct Sight {
    const void* choice;  // the decision it belongs to (a door pair, or the thing itself)
    float along, lateral;
    int value;
};

}  // namespace

std::optional<AutoplayPolicy> AutoplayPolicyFromName(const std::string& name) {
    if (name.empty() || name == "target") return AutoplayPolicy::Target;
    if (name == "heaven") return AutoplayPolicy::Heaven;
    if (name == "hell") return AutoplayPolicy::Hell;
    if (name == "random") return AutoplayPolicy::Random;
    return std::nullopt;
}

AutoPlayer::AutoPlayer(AutoplayPolicy policy, std::uint32_t seed) : policy_(policy), random_(seed) {}

bool AutoPlayer::WantsHeaven(int) {
    switch (policy_) {
        case AutoplayPolicy::Heaven: return true;
        case AutoplayPolicy::Hell: return false;
        case AutoplayPolicy::Random: return randomWish_;
        case AutoplayPolicy::Target: break;
    }
    auto* data = game::ModelManager::GetModel<game::GameDataModel>();
    return !data || data->playerRoleModel.GetRoleDtat().levelTargetType == game::LevelTargetType::Heaven;
}

void AutoPlayer::BeforeFrame(double time, double frameSeconds) {
    if (!engine::Engine::Exists()) return;
    if (tapFrames_ >= 0) {  // a tap lets go two frames after its press
        if (++tapFrames_ >= 2) {
            engine::InputInjector::Release(fingerX_, fingerY_);
            tapFrames_ = -1;
        }
        return;
    }
    if (HandleAd(time) || HandlePanels(time)) return;
    HandleRun(time, frameSeconds);
}

void AutoPlayer::LiftFinger() {
    if (!fingerDown_) return;
    engine::InputInjector::Release(fingerX_, fingerY_);
    fingerDown_ = false;
}

void AutoPlayer::TapAt(float x, float y, double time) {
    LiftFinger();
    fingerX_ = x;
    fingerY_ = y;
    engine::InputInjector::Press(x, y);
    tapFrames_ = 0;
    nextActionTime_ = time + kBetweenTaps;
}

void AutoPlayer::Tap(engine::Button& button, double time) {
    if (seen_.get() != &button) {
        seen_ = &button;
        seenSince_ = time;
        return;
    }
    if (time - seenSince_ < kLookBeforeTap || time < nextActionTime_) return;
    auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::ScreenRect r = rect->screenRect();
    TapAt(r.x + r.width / 2, r.y + r.height / 2, time);
    seen_ = nullptr;
}

// A video plays to its end by itself; an interstitial closes by itself; a page waits for its
// close button.
bool AutoPlayer::HandleAd(double time) {
    game::DesktopAdPlayer* ads = game::DesktopAdPlayer::Find();
    if (!ads || !ads->showing()) return false;
    LiftFinger();
    if (ads->current()->kind != game::DesktopAdKind::Page) return true;
    if (engine::GameObject* close = engine::GameObject::Find("CloseButton"))
        if (auto* button = close->GetComponent<engine::Button>(); Usable(button)) Tap(*button, time);
    return true;
}

bool AutoPlayer::HandlePanels(double time) {
    using game::PanelName;
    engine::Button* choice = nullptr;
    bool panelOpen = false;
    const std::string& scene = engine::Engine::Get().activeScene().name();
    const bool buildScene = scene == "Heaven Game Scene" || scene == "Hell Game Scene";
    if (!buildScene) buildsThisVisit_ = 0;
    if (buildScene) {
        // A build scene: the bot builds what a floating coin button offers (a few at most, as the
        // first visit's guide asks) and goes back to its levels.
        if (auto* poor = OpenPanel<game::BuildCoinNotPanel>(PanelName::BuildCoinNotPanel)) {
            choice = poor->goGameSceneButton.get();
        } else {
            if (buildsThisVisit_ < kBuildsPerVisit)
                for (const auto& object : engine::Engine::Get().objects()) {
                    auto* item = object->activeInHierarchy() ? object->GetComponent<game::BuildButtonItem>() : nullptr;
                    auto* button = item && item->buttonType == game::BuildButtonItem::kCoinButton
                                       ? object->GetComponent<engine::Button>()
                                       : nullptr;
                    if (Usable(button)) {
                        choice = button;
                        break;
                    }
                }
            if (!choice)
                if (auto* build = OpenPanel<game::BuildScenePanel>(PanelName::BuildScenePanel)) choice = build->homeButton.get();
        }
        if (choice && choice->gameObject().GetComponent<game::BuildButtonItem>() && seen_.get() == choice &&
            time - seenSince_ >= kLookBeforeTap && time >= nextActionTime_)
            ++buildsThisVisit_;
        LiftFinger();
        if (Usable(choice)) Tap(*choice, time);
        return true;
    }
    if (auto* win = OpenPanel<game::GameWinsPanel>(PanelName::GameWinsPanel)) {
        panelOpen = true;
        for (engine::Button* b : {win->getFillNoADButton.get(), win->nextButton.get(), win->noShanksButton.get(),
                                  win->nextSceneButton.get()})
            if (Usable(b)) {
                choice = b;
                break;
            }
    } else if (auto* god = OpenPanel<game::TriggerGodPanel>(PanelName::TriggerGodPanel)) {
        panelOpen = true;
        auto* model = game::ModelManager::GetModel<game::PlayerModel>();
        const int f = model ? model->GetFraction() : 50;
        // Forgiveness takes a Hell-bound runner to Heaven, punishment the other way.
        const bool answerLeadsToHeaven = !game::PlayerModel::IsHeaven(f);
        const bool agree = answerLeadsToHeaven == WantsHeaven(f);
        choice = agree && Usable(god->adButton.get()) ? god->adButton.get() : god->noButton.get();
    } else if (auto* box = OpenPanel<game::GiftBoxPanel>(PanelName::GiftBoxPanel)) {
        panelOpen = true;
        choice = FreeFace(box->getADButton.get()) && Usable(box->getADButton.get()) ? box->getADButton.get()
                                                                                    : box->noThanksButton.get();
    } else if (auto* slot = OpenPanel<game::SlotMachinePanel>(PanelName::SlotMachinePanel)) {
        panelOpen = true;
        if (FreeFace(slot->adGetButton.get()) && Usable(slot->adGetButton.get())) choice = slot->adGetButton.get();
        else if (Usable(slot->noThanksButton.get())) choice = slot->noThanksButton.get();
    } else if (auto* over = OpenPanel<game::GameOverPanel>(PanelName::GameOverPanel)) {
        panelOpen = true;
        choice = over->resetSceneButton.get();
    }
    if (!panelOpen) return false;
    LiftFinger();
    if (Usable(choice)) Tap(*choice, time);
    return true;
}

void AutoPlayer::HandleRun(double time, double frameSeconds) {
    game::PlayerController* runner = FindRunner();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float homeX = 0.5f * w, homeY = 0.4f * h;  // mid screen, clear of the panels' buttons
    if (!runner) {
        LiftFinger();
        return;
    }
    if (!runner->isPlayGame) {  // the first touch starts the run
        if (time >= nextActionTime_ && runner->playerModel) TapAt(homeX, homeY, time);
        return;
    }
    const bool running = runner->playerMoveState == game::PlayerMoveState::正常路面移动;
    if (!running) {
        // Off the road's normal stretch (a jump, a plank, a cloud, a stop) the finger stays still.
        if (fingerDown_ && runner->playerMoveState == game::PlayerMoveState::等待) LiftFinger();
        return;
    }

    // The road's axes: its heading is the camera target's, its centre line the road origin.
    const engine::Transform& heading = runner->CM_Vcam1_Follow ? *runner->CM_Vcam1_Follow : runner->transform();
    engine::Vec3 fwd = heading.forward();
    fwd.y = 0;
    if (glm::length(fwd) < 1e-4f) return;
    fwd = glm::normalize(fwd);
    const engine::Vec3 right{fwd.z, 0, -fwd.x};
    const engine::Vec3 me = runner->transform().position();
    const engine::Vec3 origin = runner->roadOrigin ? runner->roadOrigin->position() : me;
    auto lateralOf = [&](const engine::Vec3& p) { return glm::dot(p - origin, right); };
    const float myLateral = lateralOf(me);

    // What lies ahead, and which way each thing moves the fraction.
    std::array<Sight, 64> seen{};
    size_t count = 0;
    auto look = [&](const void* choice, const engine::Vec3& p, int value) {
        const float along = glm::dot(p - me, fwd);
        if (along < 1 || along > kLookAhead || count == seen.size() || value == 0) return;
        const float lateral = lateralOf(p);
        if (std::abs(lateral) > runner->limitFloat + 1.5f) return;
        seen[count++] = {choice, along, lateral, value};
    };
    for (const auto& object : engine::Engine::Get().objects()) {
        engine::GameObject& o = *object;
        if (!o.activeInHierarchy()) continue;
        if (auto* door = o.GetComponent<game::DoorScript>()) {
            if (door->doorBase && door->doorBase->doorID < 0) look(door->doorBase.get(), o.transform().position(), door->doorData.score);
            continue;
        }
        if (auto* figure = o.GetComponent<game::DevilRoleController>()) {
            if (figure->isTrigger) continue;
            const int v = figure->roleType == game::RoleType::AngelRole ? 5
                          : figure->roleType == game::RoleType::DevilRole ? -5
                                                                          : kGamble;
            look(figure, o.transform().position(), v);
            continue;
        }
        const std::string& tag = o.tag();
        if (tag == "angel") look(&o, o.transform().position(), 1);
        else if (tag == "d_angel") look(&o, o.transform().position(), 3);
        else if (tag == "devil") look(&o, o.transform().position(), -1);
        else if (tag == "d_devil") look(&o, o.transform().position(), -3);
    }
    std::sort(seen.begin(), seen.begin() + static_cast<long>(count), [](const Sight& a, const Sight& b) { return a.along < b.along; });

    // A random player makes up its mind afresh at every new choice.
    if (policy_ == AutoplayPolicy::Random && count > 0 && seen[0].choice != wishFor_) {
        wishFor_ = seen[0].choice;
        randomWish_ = std::bernoulli_distribution(0.5)(random_);
    }
    // A cloud bridge carries only a runner of 50 or more: a Hell-bound player keeps its score
    // up until the last cloud ahead is crossed.
    bool cloudAhead = false;
    for (const auto& object : engine::Engine::Get().objects()) {
        auto* takeOff = object->activeInHierarchy() ? object->GetComponent<game::TakeOff>() : nullptr;
        if (takeOff && takeOff->isTrigger && takeOff->moveState == game::MoveState::AngelSky &&
            glm::distance(object->transform().position(), me) < kCloudCare)
            cloudAhead = true;
    }
    const bool heaven = WantsHeaven(runner->playerModel ? runner->playerModel->GetFraction() : 50) || cloudAhead;
    const int sign = heaven ? 1 : -1;

    // Each lane across the road is worth what lies ahead in it: wanted things pull, the rest
    // push, the nearer the more. A question figure is a gamble either way and is kept clear of.
    const float limit = std::min(runner->limitFloat - 0.3f, kRoadHalf);
    float aim = 0;
    float bestWorth = -1e9f;
    for (float lane = -limit; lane <= limit + 1e-3f; lane += 0.5f) {
        // The middle of the road is the safe place (jumps land there, narrow pieces keep it).
        float worth = -kMiddlePull * std::abs(lane) - 0.01f * std::abs(lane - myLateral);
        for (size_t i = 0; i < count; ++i) {
            const float reach = std::max(0.0f, 1 - std::abs(seen[i].lateral - lane) / kLaneReach);
            const float value = seen[i].value == kGamble ? -3.0f : static_cast<float>(seen[i].value * sign);
            worth += reach * value / (1 + seen[i].along / 8);
        }
        if (worth > bestWorth) {
            bestWorth = worth;
            aim = lane;
        }
    }
    // On the fork's branch the road's edges no longer hold the runner: keep to its middle,
    // and keep still while the runner turns onto it.
    if (!runner->isTriggerEnd) {
        if (!runner->isEndEA) return;
        aim = 0;
    }

    // The finger slides sideways as far as the wanted sideways speed needs.
    const float error = aim - myLateral;
    const float speed = std::abs(error) < 0.2f ? 0.0f : std::clamp(kSteerGain * error, -kSteerMax, kSteerMax);
    const float dx = speed / kUnitsPerPixel * static_cast<float>(frameSeconds * 60);
    if (!fingerDown_) {
        fingerX_ = homeX;
        fingerY_ = homeY;
        engine::InputInjector::Press(fingerX_, fingerY_);
        fingerDown_ = true;
        return;
    }
    if (fingerX_ + dx < 0.1f * w || fingerX_ + dx > 0.9f * w) {  // the edge of the screen: take the finger back
        LiftFinger();
        return;
    }
    if (dx != 0) {
        fingerX_ += dx;
        engine::InputInjector::MoveTo(fingerX_, fingerY_);
    }
}

}  // namespace app
