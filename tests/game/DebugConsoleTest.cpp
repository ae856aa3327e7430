// The development build's console: the option sheet laid out from the options' attributes, the
// options reading and writing where the game keeps them, and the console driven by injected
// input (the backquote key and three fingers open and close it; while it has the pointer no
// touch reaches the game, its UI included).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/debugui/DebugUi.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/DebugConsole.h"
#include "game/frame/EngineModules.h"
#include "game/frame/ModelManager.h"
#include "game/frame/SROptions.h"
#include "game/player/GameDataModel.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::OptionWidget;
using game::SROptions;

namespace {

// ---- the sheet, from the attributes -------------------------------------------------------

TEST(OptionSheetTest, TheShippedOptionsAreGroupedSortedAndGetTheirWidgetsFromTheAttributes) {
    struct Row {
        const char* category;
        const char* name;
        const char* displayName;
        OptionWidget widget;
    };
    const Row expected[] = {
        {"金币", "angel_coin", "添加天使金币", OptionWidget::Stepper},
        {"金币", "devil_coin", "添加恶魔金币", OptionWidget::Stepper},
        {"关卡", "setLevel", "设置关卡", OptionWidget::Stepper},
        {"无广告", "NoAds", "无广告", OptionWidget::Switch},
        {"左右移动的敏感度", "Camera_z", "左右移动的敏感度", OptionWidget::Slider},
        {"加快解锁套装进度", "fast_progress_", "加快解锁套装进度", OptionWidget::Switch},
    };
    auto sheet = game::BuildOptionSheet(SROptions::Describe());
    std::vector<Row> got;
    // The rows keep only c_str() pointers into the sheet, so the loops go by reference and the
    // sheet has to outlive the list; a copied row would leave dangling pointers.
    for (const auto& category : sheet)
        for (const auto& row : category.rows)
            got.push_back({category.name.c_str(), row.info.name.c_str(), row.info.displayName.c_str(), row.widget});
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(got[i].category, expected[i].category);
        EXPECT_STREQ(got[i].name, expected[i].name);
        EXPECT_STREQ(got[i].displayName, expected[i].displayName);
        EXPECT_EQ(got[i].widget, expected[i].widget);
    }
    // Six rows in five categories. The order checked above puts the sensitivity slider's category
    // at index 3, which the next line relies on.
    EXPECT_EQ(sheet.size(), 5u) << "the two coin options share one category";
    const auto& slider = sheet[3].rows[0].info;
    ASSERT_TRUE(slider.sliderRange);
    EXPECT_EQ(slider.sliderRange->Min, 1.0f);
    EXPECT_EQ(slider.sliderRange->Max, 3.0f);
}

// A list out of order, with a property that has no category and one with neither increment nor
// range: the sort, the default category and each widget rule.
TEST(OptionSheetTest, SortPriorityOrdersRowsAndCategoriesAndAttributesChooseTheWidget) {
    // The type follows from the literal passed in: true is a Bool, 1.0f a Float, 3 an Int. No
    // setter is filled in, because building a sheet needs only the description.
    auto make = [](const char* name, const char* category, int sort, SROptions::Value v) {
        SROptions::OptionInfo o;
        o.name = o.displayName = name;
        o.category = category;
        o.sortPriority = sort;
        o.type = std::holds_alternative<bool>(v) ? SROptions::Type::Bool
                 : std::holds_alternative<float>(v) ? SROptions::Type::Float
                                                    : SROptions::Type::Int;
        // Captured by value, since the parameter is gone by the time the getter is called.
        o.get = [v] { return v; };
        return o;
    };
    std::vector<SROptions::OptionInfo> options = {
        make("late", "B", 9, 1.0f),
        make("first", "A", 0, true),
        make("loose", "", 5, 3),
        make("second", "B", 1, 2),
        make("tie", "A", 1, 2.0f),
    };
    // Indexes follow the unsorted list above: 0 is "late" and 3 is "second". The others keep no
    // attribute, so "first" gets its switch from being a bool and "tie" falls back to a plain
    // field.
    options[0].sliderRange = SROptions::SliderRangeAttribute{0, 1};
    options[3].increment = 5;
    auto sheet = game::BuildOptionSheet(options);
    ASSERT_EQ(sheet.size(), 3u);
    // A category ranks by its lowest sort value: A has 0, B has 1 and the loose option 5. B's
    // other option has 9, but that does not push B to the end.
    EXPECT_EQ(sheet[0].name, "A");
    EXPECT_EQ(sheet[1].name, "B") << "B's best option (sort 1) comes before the loose one (sort 5)";
    EXPECT_EQ(sheet[2].name, "默认");
    ASSERT_EQ(sheet[0].rows.size(), 2u);
    EXPECT_EQ(sheet[0].rows[0].info.name, "first");
    EXPECT_EQ(sheet[0].rows[1].info.name, "tie");
    EXPECT_EQ(sheet[1].rows[0].info.name, "second");
    EXPECT_EQ(sheet[1].rows[1].info.name, "late");
    EXPECT_EQ(sheet[0].rows[0].widget, OptionWidget::Switch);
    EXPECT_EQ(sheet[0].rows[1].widget, OptionWidget::Field) << "a number with no attribute";
    EXPECT_EQ(sheet[1].rows[0].widget, OptionWidget::Stepper);
    EXPECT_EQ(sheet[1].rows[1].widget, OptionWidget::Slider);

    // Typed numbers stay inside the range the attributes give.
    game::OptionRow coins = game::BuildOptionSheet(SROptions::Describe())[0].rows[0];
    // Below the minimum gives the minimum, and 123 stays 123: clamping does not round to the
    // stepper's step of 100. std::get also checks that the value is still an int.
    EXPECT_EQ(std::get<int>(game::ClampToRange(coins, -50)), 0);
    EXPECT_EQ(std::get<int>(game::ClampToRange(coins, 123)), 123);
    game::OptionRow sensitivity = game::BuildOptionSheet(SROptions::Describe())[3].rows[0];
    EXPECT_EQ(std::get<float>(game::ClampToRange(sensitivity, 7.0f)), 3.0f);
    EXPECT_EQ(std::get<float>(game::ClampToRange(sensitivity, 0.0f)), 1.0f);
}

// ---- the options act where the game keeps them ---------------------------------------------

class SROptionsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
    }
    // Returns a copy of the description. An unknown name is recorded as a failure, but ADD_FAILURE
    // does not stop the test, so an empty option is returned.
    static SROptions::OptionInfo Option(const std::string& name) {
        for (auto& o : SROptions::Describe())
            if (o.name == name) return o;
        ADD_FAILURE() << "no option " << name;
        return {};
    }
};

TEST_F(SROptionsTest, EachPropertyReadsAndWritesItsOwnValue) {
    auto* game = game::ModelManager::GetModel<game::GameDataModel>();
    Option("angel_coin").set(777);
    Option("devil_coin").set(555);
    EXPECT_EQ(game->AngelCoin(), 777);
    EXPECT_EQ(game->DevilCoin(), 555);
    // The default of -1 comes back only if the key was never saved, which tells a missing value
    // from a stored balance.
    EXPECT_EQ(PlayerPrefs::GetInt(game::GameDataModel::kAngelCoinKey, -1), -1) << "coins change in memory only";
    Option("setLevel").set(12);
    EXPECT_EQ(PlayerPrefs::GetInt(game::GameDataModel::kLevelKey, 0), 12);
    Option("NoAds").set(true);
    Option("Camera_z").set(1.5f);
    Option("fast_progress_").set(true);
    // Read straight from the statics, not through the option's getter, so a setter and getter that
    // agreed only with each other would not pass.
    EXPECT_TRUE(SROptions::NoAds_);
    EXPECT_EQ(SROptions::move_step, 1.5f);
    EXPECT_TRUE(SROptions::fast_progress);
    EXPECT_EQ(std::get<int>(Option("setLevel").get()), 12);
    EXPECT_EQ(std::get<float>(Option("Camera_z").get()), 1.5f);

    std::vector<std::string> heard;
    SROptions::Current().PropertyChanged.push_back([&](SROptions& sender, const std::string& name) {
        EXPECT_EQ(&sender, &SROptions::Current());
        heard.push_back(name);
    });
    // The option was true until here, so this is a real change of value and not a write that might
    // be skipped as equal.
    SROptions::Current().set_NoAds(false);
    EXPECT_TRUE(heard.empty()) << "the setters do not raise the change event";
    SROptions::Current().OnPropertyChanged("NoAds");
    EXPECT_EQ(heard, std::vector<std::string>{"NoAds"});
}

// ---- the console, driven by input ----------------------------------------------------------

// Counts what the game sees of the pointer, every frame.
class PointerProbe : public Component {
public:
    COMPONENT_CLONE(PointerProbe)
    int framesWithPointer = 0;

protected:
    void Update() override {
        // The release is included, so a touch that leaks for its last frame alone is still seen. A
        // frame counts once, however many of these hold.
        if (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) ||
            Input::touchCount() > 0)
            ++framesWithPointer;
    }
};

class DebugConsoleTest : public testing_support::EngineTest {
protected:
    static constexpr int kW = 540, kH = 960;

    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        Screen::SetResolution(kW, kH);
        // The third test closes the console with three fingers at once, which needs more than one
        // touch to be let through.
        Application::SetMultiTouchEnabled(true);
        game::InstallEngineModules(eng());
        console = &game::DebugConsole::Install(eng());
        overlay = DebugUi::current();
        probe = GameObject::Create("Probe")->AddComponent<PointerProbe>();
        // A game button under the whole screen: whatever reaches the game's UI clicks it.
        auto* canvas = CreateUiObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* box = CreateUiObject("Under", &canvas->transform());
        // Covers the whole canvas, so a click anywhere that the console does not keep for itself
        // raises gameClicks.
        box->GetComponent<RectTransform>()->Stretch();
        box->AddComponent<Image>();
        box->AddComponent<Button>()->AddListener([this] { ++gameClicks; });
        Frames(1);
    }
    void TearDown() override {
        // The injected input and the screen size are held outside the fixture, so both are reset
        // here; a touch left down or the small screen could disturb the next test.
        InputBackend::Get().Clear();
        EngineTest::TearDown();
        Screen::SetResolution(1080, 1920);
    }
    // The key toggles, so this must be called while the console is closed; a second call would
    // shut it. A failed ASSERT here leaves only this helper, and the test itself goes on.
    void Open() {
        InputInjector::KeyPress(KeyCode::BackQuote);
        Frames(3);  // the second frame lays the windows out where they asked to be
        ASSERT_TRUE(overlay->isOpen());
    }
    const game::DebugConsole::DrawnRow& Row(const std::string& name) {
        for (const auto& r : console->drawnRows())
            if (r.name == name) return r;
        ADD_FAILURE() << "option " << name << " was not drawn";
        // Static because the function returns a reference, which must still be valid after the
        // return.
        static game::DebugConsole::DrawnRow none{};
        return none;
    }
    // A click at overlay pixels (origin top-left): move there, press, release.
    void ClickAt(float x, float yFromTop) {
        // Input counts y from the bottom and the overlay from the top: with a height of 960, a
        // point 100 below the top is injected at 860.
        float y = static_cast<float>(kH) - yFromTop;
        // The move, the press and the release get separate frames, so the console knows where the
        // pointer is before the button goes down and sees the press and the release as two events.
        InputInjector::MoveTo(x, y);
        Frames(1);
        InputInjector::Press(x, y);
        Frames(1);
        InputInjector::Release(x, y);
        Frames(2);
    }

    game::DebugConsole* console = nullptr;
    DebugUi* overlay = nullptr;
    PointerProbe* probe = nullptr;
    int gameClicks = 0;
};

TEST_F(DebugConsoleTest, TheSheetIsDrawnInItsSortedOrderAndItsSwitchesAndSlidersEditTheOptions) {
    EXPECT_FALSE(overlay->isOpen()) << "closed until asked for";
    Open();
    std::vector<std::string> order;
    for (const auto& r : console->drawnRows()) order.push_back(r.name);
    EXPECT_EQ(order, (std::vector<std::string>{"angel_coin", "devil_coin", "setLevel", "NoAds", "Camera_z",
                                               "fast_progress_"}));
    // Starts at 1 because each row is compared with the one before it. A greater y0 means lower on
    // the screen.
    for (size_t i = 1; i < console->drawnRows().size(); ++i)
        EXPECT_GT(console->drawnRows()[i].y0, console->drawnRows()[i - 1].y0) << "top to bottom";

    const auto& noAds = Row("NoAds");
    ClickAt(noAds.x0 + 10, (noAds.y0 + noAds.y1) / 2);
    EXPECT_TRUE(SROptions::NoAds_) << "the switch flipped the option";

    // The slider's right end is its maximum, whatever the pointer says beyond it.
    const auto& slider = Row("Camera_z");
    ClickAt(slider.x1 - 2, (slider.y0 + slider.y1) / 2);
    EXPECT_NEAR(SROptions::move_step, 3.0f, 0.05f);
    // The same slider at its left end. Two pixels in from the edge is not exactly the end, hence
    // the tolerance.
    ClickAt(slider.x0 + 2, (slider.y0 + slider.y1) / 2);
    EXPECT_NEAR(SROptions::move_step, 1.0f, 0.05f);

    // The coins' stepper: its "+" is the widget's last button, one step of 100.
    auto* game = game::ModelManager::GetModel<game::GameDataModel>();
    int before = game->AngelCoin();
    const auto& coins = Row("angel_coin");
    // Takes the button to be as wide as the row is high, so its centre is half a height in from
    // the right edge: a row 20 high that ends at x 300 is clicked at 290.
    ClickAt(coins.x1 - (coins.y1 - coins.y0) / 2, (coins.y0 + coins.y1) / 2);
    EXPECT_EQ(game->AngelCoin(), before + 100);

    // Checked after all the clicks above, so a single one that slipped through to the game would
    // show.
    EXPECT_EQ(probe->framesWithPointer, 0) << "no touch under the console reached the game";
    EXPECT_EQ(gameClicks, 0) << "nor the game's UI";
}

TEST_F(DebugConsoleTest, ANumberTypedIntoTheSheetIsKeptAndTheKeysStayWithTheConsole) {
    Open();
    const auto& level = Row("setLevel");
    ClickAt(level.x0 + 20, (level.y0 + level.y1) / 2);  // the box selects its whole text
    int keysSeen = 0;
    auto* keyProbe = GameObject::Create("Keys");
    struct KeyProbe : Component {
        COMPONENT_CLONE(KeyProbe)
        int* seen = nullptr;
        void Update() override {
            if (Input::anyKeyDown() || !Input::inputString().empty()) ++*seen;
        }
    };
    keyProbe->AddComponent<KeyProbe>()->seen = &keysSeen;
    InputInjector::Type("37");
    // The digits get a frame of their own, so they are in the box before Return closes it.
    Frames(1);
    InputInjector::KeyPress(KeyCode::Return);
    Frames(2);
    EXPECT_EQ(game::GameDataModel::LevelNnmber(), 37);
    EXPECT_EQ(keysSeen, 0) << "typing into the console does not reach the game";
    // The console is still open here. If the box had kept the focus, the 0 would go into it and
    // not to the game.
    InputInjector::Type("0");
    Frames(2);
    EXPECT_EQ(game::GameDataModel::LevelNnmber(), 37) << "the box was left with Return";
    // Two frames ran, but the typed text is seen in one of them only. So the box being edited
    // holds back the keys, not the open console.
    EXPECT_EQ(keysSeen, 1) << "and the keys are the game's again";
}

TEST_F(DebugConsoleTest, TouchesOutsideTheConsoleStillReachTheGameAndThreeFingersCloseIt) {
    Open();
    // Between the two windows there is a strip of game.
    const auto& last = console->drawnRows().back();
    // 0.59 * 960 is about 566 pixels from the top. The check below makes sure that this is under
    // the last drawn row, or the click would test the sheet instead.
    float gap = static_cast<float>(kH) * 0.59f;  // below the sheet's window, above the live one
    ASSERT_GT(gap, last.y1);
    ClickAt(static_cast<float>(kW) / 2, gap);
    // Press and release fall in different frames, so the count may be more than one, while the
    // button must still be clicked exactly once.
    EXPECT_GT(probe->framesWithPointer, 0);
    EXPECT_EQ(gameClicks, 1);

    int seen = probe->framesWithPointer;
    // All three go down before the next frame, so the console meets them together; the probe must
    // not count even that frame.
    InputInjector::TouchDown(1, 100, 100);
    InputInjector::TouchDown(2, 200, 100);
    InputInjector::TouchDown(3, 300, 100);
    Frames(1);
    EXPECT_FALSE(overlay->isOpen()) << "a third finger toggles it";
    EXPECT_EQ(probe->framesWithPointer, seen) << "the toggling fingers are the console's";
    // Lifted before the key is pressed, so the reopening can be put down to the key alone.
    InputInjector::TouchUp(1, 100, 100);
    InputInjector::TouchUp(2, 200, 100);
    InputInjector::TouchUp(3, 300, 100);
    Frames(2);
    InputInjector::KeyPress(KeyCode::BackQuote);
    Frames(1);
    EXPECT_TRUE(overlay->isOpen()) << "and the key opens it again";
}

TEST_F(DebugConsoleTest, TheLivePanelKeepsTheNewestLogLinesAndWatchedValues) {
    Open();
    for (size_t i = 0; i < game::DebugConsole::kLogLines + 5; ++i) Log::Info("line " + std::to_string(i));
    Log::Error("坏了");
    int calls = 0;
    console->Watch("状态", [&] {
        ++calls;
        return std::string("跑步");
    });
    Frames(2);
    EXPECT_GE(calls, 2) << "watched each frame while open";
    std::vector<std::string> log = console->LogText();
    ASSERT_EQ(log.size(), game::DebugConsole::kLogLines);
    EXPECT_EQ(log.front(), "line 6") << "the oldest lines gave way";
    EXPECT_EQ(log.back(), "坏了");
    overlay->SetOpen(false);
    // Frames run before the count is taken, so a last call around the closing is not mistaken for
    // one made while shut. The three frames after it must then add nothing.
    Frames(2);
    int shut = calls;
    Frames(3);
    EXPECT_EQ(calls, shut) << "a closed console draws nothing";
    EXPECT_EQ(overlay->drawData(), nullptr);
}

}  // namespace
