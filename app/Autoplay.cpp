#include "app/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/Collider.h"
#include "game/build/BuildButtonItem.h"
#include "game/build/BuildCoinNotPanel.h"
#include "game/build/BuildScenePanel.h"
#include "game/frame/ModelManager.h"
#include "game/frame/UIManager.h"
#include "game/frame/UIBase.h"
#include "game/objects/DevilRoleController.h"
#include "game/objects/DoorScript.h"
#include "game/objects/DoorBase.h"
#include "game/objects/TakeOff.h"
#include "game/panels/GameOverPanel.h"
#include "game/panels/GameWinsPanel.h"
#include "game/panels/GiftBoxPanel.h"
#include "game/panels/SlotMachinePanel.h"
#include "game/panels/TriggerGodPanel.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerSpeed.h"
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
constexpr float kPull = 3;             // how strongly a planned thing pulls its lane (the rest push)
constexpr float kLaterChoice = 0.3f;   // the weight of each choice after the next, relative to the one before
constexpr float kGambleDread = 6;      // how strongly a question figure pushes
constexpr float kGambleBerth = 2.6f;   // how far across a question figure's lanes are dreaded
constexpr float kGambleNear = 14;      // closer than this, a lane into a question figure is shut
constexpr float kGambleWidth = 1.9f;   // the figure's volume and the runner's, side by side
constexpr float kLaneReach = 1.8f;     // how far across a thing on the road counts for a lane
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
    // Without a role table (a damaged one is reported when it is read) there is no destiny to aim at.
    if (!data || data->playerRoleModel.playerRoleDatas.empty()) return true;
    return data->playerRoleModel.GetRoleDtat().levelTargetType == game::LevelTargetType::Heaven;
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

// The guide lights a control up by sorting it above its veil on a canvas of its own.
engine::Button* AutoPlayer::HighlightedControl(game::BuildScenePanel& panel) {
    auto lit = [](engine::Button* b) {
        auto* canvas = Usable(b) ? b->gameObject().GetComponent<engine::Canvas>() : nullptr;
        return canvas && canvas->overrideSorting;
    };
    for (engine::Button* b : {panel.homeButton.get(), panel.To_HELL_Button.get(), panel.To_HEAVEN_Button.get()})
        if (lit(b)) return b;
    for (const auto& item : panel.buildButtonItems)
        if (item)
            if (auto* b = item->gameObject().GetComponent<engine::Button>(); lit(b)) return b;
    return nullptr;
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
        auto* panel = OpenPanel<game::BuildScenePanel>(PanelName::BuildScenePanel);
        if (auto* poor = OpenPanel<game::BuildCoinNotPanel>(PanelName::BuildCoinNotPanel)) {
            choice = poor->goGameSceneButton.get();
        } else if (panel && panel->XSYD && panel->XSYD->activeInHierarchy()) {
            // The first visit's guide veils the screen but for the one control it lights up:
            // that is the one to press.
            choice = HighlightedControl(*panel);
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
            if (!choice && panel) choice = panel->homeButton.get();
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

// The road pieces stand in the order the runner meets them; their centres, joined, are the
// road's centre line (across a jump's gap too).
bool AutoPlayer::ReadRoad() {
    path_.clear();
    engine::GameObject* frame = engine::GameObject::Find("SceneDataBase");
    engine::Transform* roads = frame ? frame->transform().Find("Roads") : nullptr;
    if (!roads) return false;
    for (int i = 0; i < roads->childCount(); ++i) {
        const engine::Vec3 p = roads->GetChild(i)->position();
        const float along = path_.empty() ? 0 : path_.back().along + std::hypot(p.x - path_.back().x, p.z - path_.back().z);
        path_.push_back({p.x, p.z, along});
    }
    return path_.size() >= 2;
}

void AutoPlayer::Locate(const engine::Vec3& p, float& progress, float& offset) const {
    float best = 1e30f;
    for (size_t i = 0; i + 1 < path_.size(); ++i) {
        const PathPoint& a = path_[i];
        const PathPoint& b = path_[i + 1];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float length = std::max(1e-4f, std::hypot(dx, dz));
        const float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length, -5.0f, length + 5.0f);
        const float cx = a.x + dx / length * t, cz = a.z + dz / length * t;
        const float d = std::hypot(p.x - cx, p.z - cz);
        if (d < best) {
            best = d;
            progress = a.along + t;
            offset = (dx * (p.z - a.z) - dz * (p.x - a.x)) / length;
        }
    }
}

void AutoPlayer::Plan(int fraction, bool wantsHeaven, std::vector<Cluster>& clusters,
                      const std::vector<Checkpoint>& checkpoints, std::vector<std::array<int, 101>>& values) {
    // A checkpoint passed with a few points to spare is safe enough; beyond that the margin
    // at the end of the road counts, so a Hell-bound runner crosses a bridge just above 50.
    constexpr int kClear = 5;
    constexpr int kFall = 100;  // a fall is worse than any wrong ending
    auto checks = [&](float from, float to, int f) {
        int margin = kClear;
        for (const Checkpoint& c : checkpoints) {
            if (c.progress <= from || c.progress > to) continue;
            if (c.cloud) margin = std::min(margin, f >= 50 ? f - 50 : f - 50 - kFall);
            else if (f == 50) margin = -kFall;
        }
        return margin;
    };
    auto clamp = [](int f) { return std::clamp(f, 0, 100); };
    const size_t n = clusters.size();
    values.resize(n + 1);
    // values[i][f]: the narrowest margin left from just after cluster i-1 on, holding f there.
    const float lastCluster = n ? clusters.back().progress : -1e30f;
    for (int f = 0; f <= 100; ++f)
        values[n][f] = std::min(checks(lastCluster, 1e30f, f), wantsHeaven ? f - 50 : 49 - f);
    for (size_t i = n; i-- > 0;) {
        const float from = i ? clusters[i - 1].progress : -1e30f;
        const Cluster& c = clusters[i];
        for (int f = 0; f <= 100; ++f) {
            int best = std::max(values[i + 1][clamp(f + c.up)], values[i + 1][clamp(f + c.down)]);
            if (c.canSkip) best = std::max(best, values[i + 1][f]);
            values[i][f] = std::min(checks(from, c.progress, f), best);
        }
    }
    // Forward: each cluster takes the change that keeps the widest margin; on a tie, the one
    // toward the wish.
    int f = clamp(fraction);
    for (size_t i = 0; i < n; ++i) {
        Cluster& c = clusters[i];
        const int toward = wantsHeaven ? c.up : c.down, away = wantsHeaven ? c.down : c.up;
        int choice = toward;
        int best = values[i + 1][clamp(f + toward)];
        if (c.canSkip && values[i + 1][f] > best) {
            choice = 0;
            best = values[i + 1][f];
        }
        if (values[i + 1][clamp(f + away)] > best) choice = away;
        c.planned = choice;
        f = clamp(f + choice);
    }
}

void AutoPlayer::PlanRoad(int fraction, bool wantsHeaven) {
    std::sort(sights_.begin(), sights_.end(), [](const Sight& a, const Sight& b) { return a.progress < b.progress; });
    clusters_.clear();
    for (Sight& s : sights_) {
        s.cluster = -1;
        if (s.gamble) continue;  // kept clear of
        if (clusters_.empty() || s.progress - clusters_.back().progress > 3) {
            clusters_.push_back({s.progress, s.value, s.value, true, 0});
        } else {
            Cluster& c = clusters_.back();
            c.up = std::max(c.up, s.value);
            c.down = std::min(c.down, s.value);
        }
        s.cluster = static_cast<int>(clusters_.size()) - 1;
    }
    // A cluster can be missed when all of it stands off to one side of the road, none of it a door.
    for (size_t i = 0; i < clusters_.size(); ++i) {
        int sides = 0;
        for (const Sight& s : sights_) {
            if (s.cluster != static_cast<int>(i)) continue;
            if (s.door || std::abs(s.offset) < 1) sides |= 3;
            else sides |= s.offset < 0 ? 1 : 2;
        }
        Cluster& c = clusters_[i];
        c.canSkip = sides != 3;
        if (c.canSkip) {
            c.up = std::max(c.up, 0);
            c.down = std::min(c.down, 0);
        }
    }
    Plan(fraction, wantsHeaven, clusters_, checkpoints_, values_);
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
    float myLateral = 0, aim = 0;
    if (!Aim(*runner, myLateral, aim)) return;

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

std::optional<AutoPlayer::Steering> AutoPlayer::Advise() {
    if (!engine::Engine::Exists()) return std::nullopt;
    game::PlayerController* runner = FindRunner();
    if (!runner || !runner->isPlayGame || runner->playerMoveState != game::PlayerMoveState::正常路面移动)
        return std::nullopt;
    Steering s;
    if (!Aim(*runner, s.lateral, s.aim)) return std::nullopt;
    return s;
}

bool AutoPlayer::Aim(game::PlayerController& runner, float& myLateralOut, float& aimOut) {
    // The road's axes: its heading is the camera target's, its centre line the road origin.
    const engine::Transform& heading = runner.CM_Vcam1_Follow ? *runner.CM_Vcam1_Follow : runner.transform();
    engine::Vec3 fwd = heading.forward();
    fwd.y = 0;
    if (glm::length(fwd) < 1e-4f) return false;
    fwd = glm::normalize(fwd);
    const engine::Vec3 right{fwd.z, 0, -fwd.x};
    const engine::Vec3 me = runner.transform().position();
    const engine::Vec3 origin = runner.roadOrigin ? runner.roadOrigin->position() : me;
    auto lateralOf = [&](const engine::Vec3& p) { return glm::dot(p - origin, right); };
    const float myLateral = lateralOf(me);
    const bool haveRoad = ReadRoad();
    float myProgress = 0, myOffset = 0;
    if (haveRoad) Locate(me, myProgress, myOffset);

    // What lies ahead on the rest of the road, and which way each thing moves the fraction.
    sights_.clear();
    checkpoints_.clear();
    auto look = [&](const void* choice, const engine::Vec3& p, int value, bool door, bool gamble) {
        if (value == 0) return;
        float progress = glm::dot(p - me, fwd), offset = lateralOf(p);
        if (haveRoad) {
            Locate(p, progress, offset);
            progress -= myProgress;
        }
        // A question figure is minded until the runner is past it, not just level with it.
        if (progress < (gamble ? -kGambleWidth : 0.5f) || std::abs(offset) > runner.limitFloat + 1.5f) return;
        sights_.push_back({choice, progress, offset, p, value, door, gamble, -1});
    };
    const float poolPoints = 10 / std::max(1.0f, game::PlayerSpeed::_this.speed / 1.2f);  // a point per 0.1 s
    for (const auto& object : engine::Engine::Get().objects()) {
        engine::GameObject& o = *object;
        if (!o.activeInHierarchy()) continue;
        if (auto* door = o.GetComponent<game::DoorScript>()) {
            if (door->doorBase && door->doorBase->doorID < 0)
                look(door->doorBase.get(), o.transform().position(), door->doorData.score, true, false);
            continue;
        }
        if (auto* figure = o.GetComponent<game::DevilRoleController>()) {
            if (figure->isTrigger) continue;
            const bool gamble = figure->roleType == game::RoleType::QuestionRole;
            look(figure, o.transform().position(), figure->roleType == game::RoleType::AngelRole ? 5 : -5, false, gamble);
            continue;
        }
        if (auto* takeOff = o.GetComponent<game::TakeOff>()) {
            if (!takeOff->isTrigger || (takeOff->moveState != game::MoveState::AngelSky && takeOff->moveState != game::MoveState::Jump))
                continue;
            float progress = glm::dot(o.transform().position() - me, fwd), offset = 0;
            if (haveRoad) {
                Locate(o.transform().position(), progress, offset);
                progress -= myProgress;
            }
            if (progress > -1) checkpoints_.push_back({progress, takeOff->moveState == game::MoveState::AngelSky});
            continue;
        }
        const std::string& tag = o.tag();
        const bool pool = (runner.poolLM & (1u << o.layer())) != 0;
        int value = 0;
        if (pool) {
            // A pool pays a point every tenth of a second the runner spends over it.
            auto* box = o.GetComponent<engine::BoxCollider>();
            const float length = box ? box->size().z * o.transform().lossyScale().z : 6;
            const int points = std::max(1, static_cast<int>(std::lround(length * poolPoints)));
            value = tag == "angel" ? points : tag == "devil" ? -points : 0;
        } else if (tag == "angel") value = 1;
        else if (tag == "d_angel") value = 3;
        else if (tag == "devil") value = -1;
        else if (tag == "d_devil") value = -3;
        if (value) look(&o, o.transform().position(), value, false, false);
    }
    // A random player makes up its mind afresh at every new choice.
    if (policy_ == AutoplayPolicy::Random && !sights_.empty()) {
        const Sight* first = &*std::min_element(sights_.begin(), sights_.end(),
                                                [](const Sight& a, const Sight& b) { return a.progress < b.progress; });
        if (first->choice != wishFor_) {
            wishFor_ = first->choice;
            randomWish_ = std::bernoulli_distribution(0.5)(random_);
        }
    }
    // Every choice is planned over the rest of the road: a cloud bridge carries only a runner
    // of 50 or more, so a Hell-bound player keeps its score up (but no higher than the road
    // after the last bridge can bring down) until the last bridge is crossed.
    const int fraction = runner.playerModel ? runner.playerModel->GetFraction() : 50;
    PlanRoad(fraction, WantsHeaven(fraction));
    // Each lane across the road is worth what lies near ahead in it: the planned thing of each
    // choice pulls, the rest push, the next choice the most. A question figure is a gamble
    // either way and is kept clear of.
    const float limit = std::min(runner.limitFloat - 0.3f, kRoadHalf);
    float aim = 0;
    float bestWorth = -1e9f;
    for (float lane = -limit; lane <= limit + 1e-3f; lane += 0.5f) {
        // The middle of the road is the safe place (jumps land there, narrow pieces keep it).
        float worth = -kMiddlePull * std::abs(lane) - 0.01f * std::abs(lane - myLateral);
        for (const Sight& s : sights_) {
            if (s.progress > kLookAhead) break;
            const float reach = std::max(0.0f, 1 - std::abs(lateralOf(s.position) - lane) / kLaneReach);
            if ((s.gamble || s.cluster < 0) && s.progress < kGambleNear) {
                // A lane that runs into a question figure, or across its front, is no lane.
                const float g = lateralOf(s.position);
                if (std::abs(g - lane) < kGambleWidth || (lane - g) * (myLateral - g) < 0) {
                    worth -= 100;
                    continue;
                }
            }
            if (s.gamble || s.cluster < 0) {
                // A figure's volume is wide: a gamble is given a wider berth than a pickup.
                const float berth = std::max(0.0f, 1 - std::abs(lateralOf(s.position) - lane) / kGambleBerth);
                worth -= berth * kGambleDread / (1 + s.progress / 8);
                continue;
            }
            // Whatever its size, the planned thing of the next choice comes first; later
            // choices only lean.
            const int planned = clusters_[static_cast<size_t>(s.cluster)].planned;
            const float pull = planned != 0 && s.value == planned ? kPull : -kPull;
            worth += reach * pull * std::pow(kLaterChoice, static_cast<float>(s.cluster));
        }
        if (worth > bestWorth) {
            bestWorth = worth;
            aim = lane;
        }
    }
    // On the fork's branch the road's edges no longer hold the runner: keep to its middle,
    // and keep still while the runner turns onto it.
    if (!runner.isTriggerEnd) {
        if (!runner.isEndEA) return false;
        aim = 0;
    }
    myLateralOut = myLateral;
    aimOut = aim;
    return true;
}

}  // namespace app
