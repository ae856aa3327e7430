// The wing skin panel: what each card shows, which skins can be picked, what a pick stores and
// publishes, the road's wings changing with it, and the slide that gives the side menu back.
#include <gtest/gtest.h>

#include <any>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/art/SkinSprites.h"
#include "content/art/UiSprites.h"
#include "content/art/Wings.h"
#include "engine/audio/AudioClip.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/InputBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIBase.h"
#include "game/frame/UIManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/level/LevelPiece.h"
#include "game/level/GameSceneDataManager.h"
#include "game/level/MainGameSceneScript.h"
#include "game/panels/AngelAndDevilItem.h"
#include "game/panels/AngelAndDevilPanel.h"
#include "game/player/GameDataModel.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::AngelAndDevilItem;
using game::AngelAndDevilPanel;
using game::AudioClipPath;
using game::PanelName;

namespace {

// The frame counts in these tests are worked out for this step: at 5000 units a second the panel's
// body moves about 83.3 units a frame.
constexpr double kDt = 1.0 / 60;

// Stands in for a panel of the level screen: counts how often it is shown.
struct StubPanel : game::UIBase {
    COMPONENT_CLONE(StubPanel)
    int shows = 0;
    // The base Show runs first, so the stub is really shown by the time it is counted.
    void Show() override {
        UIBase::Show();
        ++shows;
    }
};

// What the level saw when the pick reached it.
struct WingsRefresh {
    // The -1 defaults name no skin, so a test can tell "no message yet" from a pick of skin 0.
    int publishes = 0;
    int selectedInMemory = -1;
    int selectedInStore = -1;
};
// The listener is a free function with no object of its own, so it finds the running test's record
// through this pointer. SetUp sets it and TearDown clears it.
WingsRefresh* refreshes = nullptr;

// Copies both values while the message is being delivered. Reading them after the pick would not
// show whether the store was written before or after the level was told.
void OnRefreshWings(const std::any&) {
    if (!refreshes) return;
    ++refreshes->publishes;
    refreshes->selectedInMemory = game::ModelManager::GetModel<game::GameDataModel>()->angelAndDevilData.selectItemIndex;
    refreshes->selectedInStore = PlayerPrefs::GetInt(game::AngelAndDevilData::kSelectItemsIndexKey, -1);
}

class SkinPanelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Install returns the installed recorder, and haptics_ keeps its address to count buzzes.
        // It stays valid only while that recorder is installed.
        haptics_ = &Haptics::Install(std::make_unique<RecordingHaptics>());
        // SetUp runs on the finished object, so this virtual call reaches the override of a
        // derived fixture.
        RegisterContentForTest();
        EventSystem::Install(eng());
        // A long clip, so that "it was played" still shows frames later.
        RegisterClip(AudioClipPath::bgm, 0.5);
        RegisterClip(AudioClipPath::skin_select, 10);
        GameObject* services = GameObject::Create("AudioMrg");
        DontDestroyOnLoad(services);
        services->AddComponent<game::AudioMrg>();
        services->AddComponent<game::VibrateClassScript>();
        refreshes = &refresh_;
        game::MsgManager::Add(game::MsgManagerType::RefreshWingsItem, game::MsgListener::Bind(&OnRefreshWings));
        Frames(10, kDt);  // past the haptics' first cool-down
    }
    // The pointer goes first, so that a message sent during the base teardown is ignored by the
    // listener instead of being recorded.
    void TearDown() override {
        refreshes = nullptr;
        EngineTest::TearDown();
        Haptics::Reset();
    }
    // Only what the panel needs, so that no other panel's model is there unless a test adds it.
    virtual void RegisterContentForTest() {
        content::RegisterUiPrefabs(eng());
        content::RegisterWingArt(eng());
        content::RegisterSkinPanel(eng());
    }
    // The clip is silence: one channel of zero samples, as many as the length needs. Only its
    // duration matters to the tests.
    void RegisterClip(const std::string& name, double seconds) {
        auto frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
        eng().resources().audioClips.Register(name, std::make_shared<AudioClip>(name, 1, std::vector<float>(frames)));
    }
    void RegisterStubPanel(PanelName name) {
        std::string n(game::PanelNameText(name));
        // The factory runs later, when the manager opens the panel, so it captures the name by
        // value; a reference would dangle once this method returns.
        eng().resources().RegisterPrefab("UI/Panel/" + n, [n] {
            auto* go = GameObject::Create(n);
            go->AddComponent<RectTransform>()->Stretch();
            go->AddComponent<StubPanel>();
            return go;
        });
    }

    static game::UIManager& ui() { return game::UIManager::Instance(); }
    // Returns the live data inside the shared model, so a change made by a test is what the panel
    // reads.
    static game::AngelAndDevilData& Data() {
        return game::ModelManager::GetModel<game::GameDataModel>()->angelAndDevilData;
    }
    // Writes memory only and leaves the store alone, so a later Load drops this ownership. Tests
    // call it before opening the panel, which then draws its cards from it.
    static void Own(std::initializer_list<bool> owned, int selected) {
        Data().unlockItems.assign(owned.begin(), owned.end());
        Data().selectItemIndex = selected;
    }
    static AngelAndDevilPanel* Open() {
        ui().OpenUI(PanelName::AngelAndDevilPanel);
        return dynamic_cast<AngelAndDevilPanel*>(ui().dicUI.at(PanelName::AngelAndDevilPanel).get());
    }
    // Opens the panel and lets it slide all the way up.
    AngelAndDevilPanel* OpenAndSettle() {
        AngelAndDevilPanel* panel = Open();
        // Twenty frames cover about 1667 units at full speed, more than the 1167 the body has to
        // travel, so it is at rest afterwards.
        Frames(20, kDt);
        return panel;
    }
    // Goes through the injected input at the centre of the object's screen rectangle, so layout
    // and hit testing are covered too. The rectangle is read once, so the panel should have
    // settled before the call.
    void TapOn(const GameObject& go) {
        ScreenRect r = RectTransform::Of(go)->screenRect();
        InputInjector::Tap(r.x + r.width / 2, r.y + r.height / 2);
        Frames(2, kDt);
    }
    static bool Framed(const AngelAndDevilItem& item) { return item.selectImage->color == AngelAndDevilItem::kSelectedColor; }
    // The clip lasts ten seconds, so this tells whether a given tap played it only if StopSound
    // was called just before that tap.
    static bool SoundPlayed() { return game::AudioMrg::instance->IsPlaying(AudioClipPath::skin_select); }
    static void StopSound() { game::AudioMrg::instance->StopSound(AudioClipPath::skin_select); }
    // Shares its name with the engine class. Haptics::Install in SetUp still finds the class,
    // because the lookup of a name before :: ignores functions.
    size_t Haptics() const { return haptics_->played.size(); }

    RecordingHaptics* haptics_ = nullptr;
    WingsRefresh refresh_;
};

TEST_F(SkinPanelTest, EveryCardShowsItsLooksWhenOwnedItsLockWhenNotAndAFrameOnlyForTheSkinInUse) {
    struct Case {
        const char* name;
        // The list only refers to its values. They live as long as the cases array because the
        // rows are initialised in place; a Case copied out of the array would not keep them alive.
        std::initializer_list<bool> owned;
        int selected;
    };
    const Case cases[] = {
        {"first start", {true, false, false, false}, 0},
        {"a gap in the owned skins", {true, true, false, true}, 3},
        {"everything owned", {true, true, true, true}, 2},
        // A damaged store may name a skin that is not owned: no card claims it.
        {"the stored pick is locked", {true, false, true, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own(c.owned, c.selected);
        AngelAndDevilPanel* panel = Open();
        // The manager reuses the panel from row to row, so a count above four would mean that
        // reopening adds cards. ASSERT stops here because the loop below indexes four of them.
        ASSERT_EQ(panel->angelAndDevilItems.size(), 4u) << "one card per skin, made once";
        std::vector<bool> owned(c.owned);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            const AngelAndDevilItem& item = *panel->angelAndDevilItems[static_cast<size_t>(i)];
            EXPECT_EQ(item._ID, i);
            EXPECT_EQ(item.isUnlock, owned[static_cast<size_t>(i)]);
            EXPECT_EQ(item.angelImage->gameObject().activeSelf(), owned[static_cast<size_t>(i)]);
            EXPECT_EQ(item.devilImage->gameObject().activeSelf(), owned[static_cast<size_t>(i)]);
            EXPECT_EQ(item.lockTextObjhect->activeSelf(), !owned[static_cast<size_t>(i)]);
            // In the last row skin 1 is selected but locked, so this is false for all four cards
            // and none may carry a frame or a mark.
            bool inUse = owned[static_cast<size_t>(i)] && i == c.selected;
            EXPECT_EQ(Framed(item), inUse);
            // Framed only compares with the selected colour. This also pins the idle one, so a
            // card left in some third colour fails.
            EXPECT_EQ(item.selectImage->color == AngelAndDevilItem::kIdleColor, !inUse);
            EXPECT_EQ(item.selectMark->activeSelf(), inUse);
        }
        ui().CloseUI(PanelName::AngelAndDevilPanel);
    }
}

TEST_F(SkinPanelTest, CardsCarryTheirOwnSkinsPicturesAndStandApartOnTheScreen) {
    // The panel has to settle first: it starts below the screen, where the bounds checks further
    // down would fail.
    AngelAndDevilPanel* panel = OpenAndSettle();
    std::vector<ScreenRect> rects;
    for (int i = 0; i < 4; ++i) {
        const AngelAndDevilItem& item = *panel->angelAndDevilItems[static_cast<size_t>(i)];
        // Without this check a missing picture could equal a missing expected sprite and pass.
        ASSERT_TRUE(item.angelImage->sprite && item.devilImage->sprite);
        EXPECT_EQ(item.angelImage->sprite, content::WingIconSprite(content::WingKind::Angel, i));
        EXPECT_EQ(item.devilImage->sprite, content::WingIconSprite(content::WingKind::Devil, i));
        rects.push_back(RectTransform::Of(item.gameObject())->screenRect());
    }
    for (size_t a = 0; a < rects.size(); ++a) {
        const ScreenRect& r = rects[a];
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, Screen::width());
        EXPECT_LE(r.y + r.height, Screen::height());
        // Starting at a + 1 compares each pair once, six pairs for four cards.
        for (size_t b = a + 1; b < rects.size(); ++b) {
            const ScreenRect& o = rects[b];
            // Two rectangles are apart if one ends at or before the start of the other on either
            // axis. Touching edges count as apart: a card from 0 to 100 and one from 100 to 200
            // pass.
            bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y || o.y + o.height <= r.y;
            EXPECT_TRUE(apart) << "cards " << a << " and " << b << " overlap";
        }
    }
    EXPECT_TRUE(log_->Errors().empty());
}

TEST_F(SkinPanelTest, OnlyAnOwnedSkinNotInUseCanBePickedAndEveryTapBuzzes) {
    Own({true, true, false, false}, 0);
    AngelAndDevilPanel* panel = OpenAndSettle();
    auto card = [&](int i) -> AngelAndDevilItem& { return *panel->angelAndDevilItems[static_cast<size_t>(i)]; };

    struct Tap {
        const char* name;
        int card;
        bool picks;
    };
    // The order matters, as each tap starts from the selection the previous one left: 0, 0, 1, 1,
    // 0. Only the third and fifth taps publish.
    const Tap taps[] = {
        {"the skin in use", 0, false},
        {"a locked skin", 2, false},
        {"an owned skin", 1, true},
        {"the same skin again", 1, false},
        {"back to the first", 0, true},
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.name);
        const int before = Data().selectItemIndex;
        const int publishes = refresh_.publishes;
        const size_t buzzes = Haptics();
        // Cuts off the clip of an earlier pick, which would otherwise still be playing and count
        // for this tap.
        StopSound();
        TapOn(card(t.card).gameObject());
        EXPECT_EQ(Haptics(), buzzes + 1) << "the haptic plays either way";
        EXPECT_EQ(SoundPlayed(), t.picks);
        EXPECT_EQ(refresh_.publishes, publishes + (t.picks ? 1 : 0));
        EXPECT_EQ(Data().selectItemIndex, t.picks ? t.card : before);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Framed(card(i)), i == Data().selectItemIndex) << "card " << i;
        // Spaces the taps out as SetUp does before the first one, so that the haptics' cool-down
        // doesn't swallow the next buzz.
        Frames(10, kDt);
    }
    // The record starts at -1, so 0 shows that the last message came with the first skin already
    // selected.
    EXPECT_EQ(refresh_.selectedInMemory, 0);
}

TEST_F(SkinPanelTest, APickIsStoredBeforeTheLevelHearsOfItAndSurvivesAReload) {
    Own({true, false, true, false}, 0);
    AngelAndDevilPanel* panel = OpenAndSettle();
    // Clicks the button directly and runs no frame before the checks, so storing and publishing
    // must both happen within the click.
    panel->angelAndDevilItems[2]->selectItemButton->Click();
    ASSERT_EQ(refresh_.publishes, 1);
    EXPECT_EQ(refresh_.selectedInMemory, 2);
    EXPECT_EQ(refresh_.selectedInStore, 2) << "the pick is kept even if rebuilding the road fails";

    // A separate object has only the store to read from, so the 2 can't come from the shared
    // model's memory.
    game::AngelAndDevilData fresh;
    fresh.Load();
    EXPECT_EQ(fresh.selectItemIndex, 2);

    // The next level start reloads the data; the panel frames what was stored.
    ui().CloseUI(PanelName::AngelAndDevilPanel);
    game::ModelManager::GetModel<game::GameDataModel>()->Load();
    // Own put the ownership in memory only and the reload has just read the store, so skin 2 is
    // marked as owned again. Otherwise its card would be locked and carry no frame.
    Data().unlockItems[2] = true;
    panel = Open();
    EXPECT_TRUE(Framed(*panel->angelAndDevilItems[2]));
    EXPECT_FALSE(Framed(*panel->angelAndDevilItems[0]));
}

TEST_F(SkinPanelTest, EachSkinWonOnTheWayBecomesPickableAndTheOthersStayLocked) {
    // As the level-win panel hands them out: the won skin goes on at once and is stored.
    for (int won = 1; won < 4; ++won) {
        SCOPED_TRACE("won skin " + std::to_string(won));
        Data().UnlockItem(won);
        Data().SaveData();
        // Loading straight after saving makes the panel show what was stored. It also works out
        // the target and the all-unlocked flag again, which the last two checks rely on.
        Data().Load();
        AngelAndDevilPanel* panel = Open();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(panel->angelAndDevilItems[static_cast<size_t>(i)]->isUnlock, i <= won) << "card " << i;
            EXPECT_EQ(Framed(*panel->angelAndDevilItems[static_cast<size_t>(i)]), i == won) << "card " << i;
        }
        // With skin 2 won, picks 0, 1 and 2 succeed and 3 is refused, so the selection ends on 2
        // again. In each round the last pick to succeed is the skin just won.
        for (int i = 0; i < 4; ++i) {
            const int before = Data().selectItemIndex;
            panel->SelectItem(i);
            EXPECT_EQ(Data().selectItemIndex, i <= won ? i : before) << "picking " << i;
        }
        ui().CloseUI(PanelName::AngelAndDevilPanel);
    }
    EXPECT_TRUE(Data().isAllUnlock);
    EXPECT_EQ(Data().unlockItemIndex, -1);
}

TEST_F(SkinPanelTest, NoSuchSkinIsRefusedWithAMessage) {
    AngelAndDevilPanel* panel = OpenAndSettle();
    // Four is one past the last skin and -2 lies below the range. Both must leave the selection at
    // its starting 0 and publish nothing.
    panel->SelectItem(4);
    panel->SelectItem(-2);
    EXPECT_EQ(Data().selectItemIndex, 0);
    EXPECT_EQ(refresh_.publishes, 0);
    EXPECT_TRUE(log_->Contains("no skin 4"));
    EXPECT_TRUE(log_->Contains("no skin -2"));
}

TEST_F(SkinPanelTest, TheBodySlidesUpAndClosingSlidesItDownBeforeTheSideMenuReturns) {
    // Closing asks the manager for the side menu, which needs a prefab under that name. The stub
    // supplies one and counts how often it is shown.
    RegisterStubPanel(PanelName::MainScenePanel);
    AngelAndDevilPanel* panel = Open();
    auto bodyY = [&] { return panel->baseImage->anchoredPosition().y; };
    EXPECT_FLOAT_EQ(bodyY(), AngelAndDevilPanel::kClosedY) << "starts below the screen";
    // Seven frames move the body about 583 units, half of its way, so it has to lie strictly
    // between the two ends.
    Frames(7, kDt);
    EXPECT_GT(bodyY(), AngelAndDevilPanel::kClosedY);
    EXPECT_LT(bodyY(), AngelAndDevilPanel::kOpenY);
    // Seventeen frames in total. Fourteen would cover 1166.7 units, just short of the 1167, so the
    // fifteenth arrives and two are spare.
    Frames(10, kDt);  // 1167 units at 5000 a second: 15 frames
    EXPECT_FLOAT_EQ(bodyY(), AngelAndDevilPanel::kOpenY);
    EXPECT_FALSE(panel->isUpMove);
    EXPECT_TRUE(panel->_canvasGroup->interactable);

    const size_t buzzes = Haptics();
    TapOn(panel->closeButton->gameObject());
    EXPECT_EQ(Haptics(), buzzes + 1);
    EXPECT_FALSE(panel->_canvasGroup->interactable) << "no second pick while it slides away";
    // TapOn has already run two frames, so this makes at most twelve, about 1000 of the 1167
    // units, and the panel must still be on its way. The five frames further down bring it to the
    // bottom.
    Frames(10, kDt);
    EXPECT_LT(bodyY(), AngelAndDevilPanel::kOpenY);
    EXPECT_TRUE(panel->gameObject().activeSelf()) << "still sliding";
    EXPECT_EQ(ui().dicUI.count(PanelName::MainScenePanel), 0u) << "the side menu waits for the slide";
    Frames(5, kDt);
    EXPECT_FLOAT_EQ(bodyY(), AngelAndDevilPanel::kClosedY);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    // A closed panel leaves tempUI, but its instance is kept. That is why opening it again below
    // returns the same pointer.
    EXPECT_EQ(ui().tempUI.count(PanelName::AngelAndDevilPanel), 0u);
    ASSERT_EQ(ui().tempUI.count(PanelName::MainScenePanel), 1u);
    auto* menu = dynamic_cast<StubPanel*>(ui().tempUI.at(PanelName::MainScenePanel).get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->shows, 1);
    EXPECT_TRUE(menu->gameObject().activeSelf());

    // Opening again starts from the bottom with the list back at its top, and makes no more cards.
    panel->itemParent->SetAnchoredPosition({0, 320});
    EXPECT_EQ(Open(), panel);
    EXPECT_FLOAT_EQ(bodyY(), AngelAndDevilPanel::kClosedY);
    EXPECT_EQ(panel->itemParent->anchoredPosition(), Vec2(0, 0));
    EXPECT_TRUE(panel->isUpMove && !panel->isClosePanel && panel->_canvasGroup->interactable);
    EXPECT_EQ(panel->angelAndDevilItems.size(), 4u);
    // Counts the objects under the list as well, so cards left over from an earlier opening would
    // show even if the vector had been refilled.
    EXPECT_EQ(panel->itemParent->transform().childCount(), 4);
}

TEST_F(SkinPanelTest, ASideMenuThatCannotOpenIsReportedAndThePanelStillGoesAway) {
    // No stub is registered for MainScenePanel here, so the request for the side menu fails once
    // the slide is over.
    AngelAndDevilPanel* panel = OpenAndSettle();
    panel->closeButton->Click();
    Frames(20, kDt);
    EXPECT_TRUE(log_->Contains("MainScenePanel")) << "the manager was asked for the side menu";
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "no dead panel left over the level";
    EXPECT_EQ(ui().tempUI.count(PanelName::AngelAndDevilPanel), 0u);
}

TEST_F(SkinPanelTest, TheFrameIsHollowAndTheCardsCornersAreClear) {
    // Pixels are stored row by row with four bytes each, alpha last. In a sprite 100 wide, the
    // alpha of x 2, y 1 is at (100 + 2) * 4 + 3 = 411.
    auto alphaAt = [](const std::shared_ptr<Sprite>& s, int x, int y) {
        auto px = content::PaintSprite(*s);
        return px[(static_cast<size_t>(y) * static_cast<size_t>(s->width) + static_cast<size_t>(x)) * 4 + 3];
    };
    auto frame = content::SkinFrameSprite(), card = content::SkinCardSprite();
    EXPECT_EQ(alphaAt(frame, frame->width / 2, frame->height / 2), 0) << "the pictures show through the frame";
    // Halfway across the width and half a rim down lies the middle of the top edge, well away from
    // the rounded corners.
    EXPECT_EQ(alphaAt(frame, frame->width / 2, content::kSkinFrameRim / 2), 255) << "the rim is solid";
    EXPECT_EQ(alphaAt(card, 1, 1), 0);
    EXPECT_EQ(alphaAt(card, card->width / 2, card->height / 2), 255);
    // The slices keep the rounded corners whole at any size.
    EXPECT_GE(card->border.x, content::kSkinCardRadius);
    // The frame's corner is the card's radius plus the rim around it, so its slice has to be at
    // least that wide, or stretching would distort the curve.
    EXPECT_GE(frame->border.x, content::kSkinCardRadius + content::kSkinFrameRim);
    EXPECT_EQ(eng().resources().sprites.Find("Sprite/UI/Lock"), content::LockSprite());
    EXPECT_EQ(eng().resources().sprites.Find("Sprite/UI/Tick"), content::TickSprite());
}

// ---- with the level scene's script -----------------------------------------------------------

class SkinPanelLevelTest : public SkinPanelTest {
protected:
    // Replaces the base registration instead of adding to it. SetUp calls it before any panel is
    // opened, so the stubs are in place when the level script asks for its panels.
    void RegisterContentForTest() override {
        StartWithShippedResources();
        content::RegisterContent(eng());
        // The level screen's other panels are not under test here.
        for (PanelName name : {PanelName::HeadStatePanel, PanelName::RoleDescriptionPanel, PanelName::PlayerCoinPanel,
                               PanelName::MainPanel, PanelName::MainScenePanel})
            RegisterStubPanel(name);
    }
    // The two vectors run in parallel: entry i of both describes the same wing. The Ref turns
    // false once its object is destroyed, which the last checks of the test depend on.
    struct RoadWings {
        std::vector<std::string> models;
        std::vector<Ref<GameObject>> objects;
    };
    static RoadWings Wings(const game::GameSceneDataManager& level) {
        RoadWings out;
        for (const auto& wing : level.wings) {
            auto* piece = wing->GetComponent<game::LevelPiece>();
            // End wings are left out, so the comparison covers only the wings along the road.
            if (piece->endWing) continue;
            out.models.push_back(piece->model);
            out.objects.push_back(wing);
        }
        return out;
    }
};

TEST_F(SkinPanelLevelTest, PickingASkinRebuildsTheRoadsWingsInIt) {
    auto* script = GameObject::Create("Player Game Scene")->AddComponent<game::MainGameSceneScript>();
    ASSERT_TRUE(script->gsdManager && script->gsdManager->sdBase);
    Frames(1, kDt);
    // Taken before the pick, because the rebuild replaces the wings and their former models could
    // not be read afterwards.
    RoadWings before = Wings(*script->gsdManager);
    int skinned = 0;
    // Searching with rfind at position 0 tests for a prefix. The last character of such a model
    // name is the skin's index, and a first start uses skin 0.
    for (const auto& m : before.models)
        if (m.rfind("Angel_", 0) == 0 || m.rfind("Devil_", 0) == 0) {
            EXPECT_EQ(m.back(), '0') << m;
            ++skinned;
        }
    // Without a skinned wing on the road, the comparison below would pass even if the pick changed
    // nothing.
    ASSERT_GT(skinned, 0) << "the first level has small wings on its road";

    Data().unlockItems[2] = true;
    AngelAndDevilPanel* panel = OpenAndSettle();
    TapOn(panel->angelAndDevilItems[2]->gameObject());
    ASSERT_EQ(refresh_.publishes, 1);
    RoadWings after = Wings(*script->gsdManager);
    ASSERT_EQ(after.models.size(), before.models.size());
    for (size_t i = 0; i < after.models.size(); ++i) {
        const std::string& was = before.models[i];
        // Only the final digit changes, so a name ending in _0 becomes one ending in _2. A model
        // with another ending is expected to come back unchanged.
        std::string expected = was.back() == '0' ? was.substr(0, was.size() - 1) + "2" : was;
        EXPECT_EQ(after.models[i], expected);
    }
    for (const auto& old : before.objects) EXPECT_FALSE(old) << "the old wings are gone from the road";
    // The message after << is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
}

}  // namespace
