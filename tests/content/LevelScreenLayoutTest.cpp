// The level screen's layout, on a 9:16 phone and a tall 9:19.5 one: every control has its own
// space. Each panel is opened in turn over the level screen, as its opener would, and then
// - no two controls that take a tap overlap (a tap meant for one would press the other);
// - every control of the panel just opened is the top-most thing under its centre and its
//   corners (no other panel, canvas or veil hides it);
// - no control of it lies under an ad: the native ad's square, the mini-video holder or the
//   banner strip along the bottom edge.
// The settings drawer opened from the gear is a screen of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/frame/EngineModules.h"
#include "game/frame/UIManager.h"
#include "game/level/AllGameSceneData.h"
#include "game/panels/MainPanel.h"
#include "game/panels/PanelOpener.h"
#include "game/player/GameDataModel.h"
#include "game/services/OriginAdsRect.h"
#include "game/services/QZPushItem.h"
#include "game/services/QZAdsManager.h"
#include "support/EngineFixture.h"
#include "support/FakeServices.h"

namespace {

using engine::ScreenRect;
using engine::Vec2;

// The banner the SDK lays along the bottom edge, in reference units of the 1080-wide canvas.
constexpr float kBannerHeight = 180;

struct Control {
    std::string name;
    const engine::GameObject* object;
    ScreenRect rect;
};

std::string Describe(const ScreenRect& r) {
    std::ostringstream s;
    s << "[" << r.x << "," << r.y << " " << r.width << "x" << r.height << "]";
    return s.str();
}

// The overlap of two rects beyond a pixel of touching edges.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 1 && h > 1;
}

bool IsWithin(const engine::GameObject* object, const engine::GameObject* root) {
    for (const engine::Transform* t = &object->transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

// Shown and taking pointers: active, and no canvas group above it that lets taps through or
// is faded out.
bool TakesTaps(const engine::Selectable& s) {
    if (!s.gameObject().activeInHierarchy()) return false;
    for (const engine::Transform* t = &s.transform(); t; t = t->parent())
        for (auto* group : t->gameObject().GetComponents<engine::CanvasGroup>())
            if (!group->blocksRaycasts || group->alpha <= 0.01f) return false;
    return true;
}

// A phone's screen and the panel opened over the level screen (none: the level screen alone,
// then with its settings drawer open).
struct Screen {
    Vec2 size;
    std::optional<game::PanelName> panel;
};

class LevelScreenLayoutTest : public testing_support::EngineTest, public testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        const Vec2 size = GetParam().size;
        engine::Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
        game::InstallEngineModules(eng());
        content::RegisterContent(eng());
        fakes_ = game::InstallFakeServices();
        game::AllGameSceneData::Clear();
        game::GameDataModel::SetSceneIndex(5);
    }
    void TearDown() override {
        engine::InputBackend::Get().Clear();
        game::AllGameSceneData::Clear();
        EngineTest::TearDown();
    }
    void StartLevelScreen() {
        eng().LoadScene("Player Game Scene");
        Frames(60);  // the panels have opened and the side menu has slid in
    }
    float Unit() const { return static_cast<float>(engine::Screen::width()) / 1080.0f; }

    // Every control that takes a tap under the panel canvas, or the ones under `within`.
    std::vector<Control> Controls(const engine::GameObject* within = nullptr) const {
        std::vector<Control> out;
        const engine::GameObject* canvas = engine::GameObject::Find("UIManagerCanvas");
        if (!canvas) return out;
        for (auto* s : canvas->GetComponentsInChildren<engine::Selectable>()) {
            if (!TakesTaps(*s) || (within && !IsWithin(&s->gameObject(), within))) continue;
            const auto* rect = s->GetComponent<engine::RectTransform>();
            // Still scaled to nothing: not shown yet.
            if (!rect || rect->screenRect().width < 1 || rect->screenRect().height < 1) continue;
            out.push_back({s->gameObject().name(), &s->gameObject(), rect->screenRect()});
        }
        return out;
    }
    // The control is what a tap at its centre and near its corners reaches.
    std::string Hidden(const Control& c) const {
        const ScreenRect& r = c.rect;
        const float inset = std::min(r.width, r.height) * 0.2f;
        const Vec2 points[] = {{r.x + r.width / 2, r.y + r.height / 2},
                               {r.x + inset, r.y + inset},
                               {r.x + r.width - inset, r.y + inset},
                               {r.x + inset, r.y + r.height - inset},
                               {r.x + r.width - inset, r.y + r.height - inset}};
        std::vector<engine::RaycastResult> hits;
        for (Vec2 p : points) {
            engine::EventSystem::current()->RaycastAll(p, hits);
            if (hits.empty()) return "nothing takes a tap at one of its points";
            if (!IsWithin(hits.front().gameObject, c.object)) return "covered by " + hits.front().gameObject->name();
        }
        return "";
    }
    // Where ads are drawn now: the banner strip, the native ad's square while one is asked
    // for, the mini-video holder while it shows.
    std::vector<std::pair<std::string, ScreenRect>> AdAreas() const {
        std::vector<std::pair<std::string, ScreenRect>> out;
        out.push_back({"the banner", {0, 0, static_cast<float>(engine::Screen::width()), kBannerHeight * Unit()}});
        if (game::QZAdsManager::HasInstance()) {
            auto& ads = game::QZAdsManager::Instance();
            if (ads.originAdsRect && ads.originAdsRect->realTrans && ads.originAdsRect->realTrans->gameObject().activeInHierarchy()) {
                const auto& shown = fakes_.sdk->nativeAds;
                const auto& closed = fakes_.sdk->closedAds;
                if (std::count(shown.begin(), shown.end(), "load_msg") > std::count(closed.begin(), closed.end(), "load_msg"))
                    out.push_back({"the native ad", ads.originAdsRect->realTrans->screenRect()});
            }
            if (ads.qzPushItem && ads.qzPushItem->isShowing && ads.qzPushItem->content)
                out.push_back({"the mini video", ads.qzPushItem->content->screenRect()});
        }
        return out;
    }
    // Every fault of the screen as it stands, with `focus` the panel whose controls must all
    // be reachable (null: all of them).
    std::vector<std::string> Faults(const engine::GameObject* focus) const {
        std::vector<std::string> faults;
        std::vector<Control> reachable;
        for (const Control& c : Controls()) {
            std::string hidden = Hidden(c);
            if (hidden.empty())
                reachable.push_back(c);
            else if (!focus || IsWithin(c.object, focus))
                faults.push_back(c.name + " " + Describe(c.rect) + ": " + hidden);
        }
        for (size_t i = 0; i < reachable.size(); ++i)
            for (size_t j = i + 1; j < reachable.size(); ++j)
                if (Overlap(reachable[i].rect, reachable[j].rect))
                    faults.push_back(reachable[i].name + " " + Describe(reachable[i].rect) + " overlaps " +
                                     reachable[j].name + " " + Describe(reachable[j].rect));
        const auto ads = AdAreas();
        for (const Control& c : reachable) {
            if (focus && !IsWithin(c.object, focus)) continue;
            for (const auto& [what, area] : ads)
                if (Overlap(c.rect, area)) faults.push_back(c.name + " " + Describe(c.rect) + " lies under " + what);
        }
        return faults;
    }
    static std::string Lines(const std::vector<std::string>& faults) {
        std::string out;
        for (const auto& f : faults) out += "\n  " + f;
        return out;
    }

    game::InstalledFakes fakes_{};
};

TEST_P(LevelScreenLayoutTest, EveryControlHasItsOwnSpace) {
    StartLevelScreen();
    const std::optional<game::PanelName> name = GetParam().panel;
    if (!name) {
        ASSERT_GE(Controls().size(), 4u) << "the gear, the skin button and the two places at least";
        EXPECT_EQ(Faults(nullptr), std::vector<std::string>{}) << Lines(Faults(nullptr));

        auto* bar = dynamic_cast<game::MainPanel*>(game::UIManager::Instance().dicUI[game::PanelName::MainPanel].get());
        ASSERT_NE(bar, nullptr);
        bar->setupButton->Click();
        Frames(60);  // the drawer has unrolled
        ASSERT_TRUE(bar->isOpenSetupImage);
        const engine::GameObject* drawer = &bar->setupImage->gameObject();
        EXPECT_GE(Controls(drawer).size(), 4u) << "sound, vibration, privacy policy, user agreement";
        EXPECT_EQ(Faults(drawer), std::vector<std::string>{}) << Lines(Faults(drawer));
        return;
    }
    game::OpenPanelAsItsOpenerWould({*name, ""});
    Frames(300);  // shown, its card sprung up, its late buttons come in
    auto& panels = game::UIManager::Instance().dicUI;
    ASSERT_TRUE(panels.count(*name) && panels[*name]) << "the panel was not made";
    const engine::GameObject* panel = &panels[*name]->gameObject();
    EXPECT_EQ(Faults(panel), std::vector<std::string>{}) << Lines(Faults(panel));
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

// Every panel but the build scenes' own screen, on both phones.
std::vector<Screen> Screens() {
    std::vector<Screen> out;
    for (Vec2 size : {Vec2{1080, 1920}, Vec2{1080, 2340}}) {
        out.push_back({size, std::nullopt});
        for (int id = 0; id < game::kPanelNameCount; ++id)
            if (static_cast<game::PanelName>(id) != game::PanelName::BuildScenePanel)
                out.push_back({size, static_cast<game::PanelName>(id)});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Phones, LevelScreenLayoutTest, testing::ValuesIn(Screens()),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return std::to_string(static_cast<int>(info.param.size.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.size.y)) + "_" +
                                    std::string(info.param.panel ? game::PanelNameText(*info.param.panel) : "LevelScreen");
                         });

}  // namespace
