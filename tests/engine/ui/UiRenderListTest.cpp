// What the renderer reads: the graphics of every canvas in draw order with their final colour
// and screen corners; and the per-frame UI work staying off the heap once warmed up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/probe/AllocationProbe.h"
#include "UiTestSupport.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Each test builds a small tree of canvases, boxes and texts, asks UiSystem for the flat list of
// graphics and compares it with what the tree should give. Names() reduces a list to object names,
// so membership and draw order are checked in one comparison. The first test reads the list right
// after building, the second counts heap allocations over many frames, and the third changes the
// tree step by step and watches UiSystem::rebuilds(). All of them use the canvas and event system
// that the base fixture makes afresh for each test.
class UiRenderListTest : public ui_test::UiTest {
protected:
    std::vector<std::string> Names(const std::vector<UiGraphic>& list) {
        std::vector<std::string> out;
        for (auto& e : list) out.push_back(e.graphic->gameObject().name());
        return out;
    }
};

// Canvases sort by sortingOrder first (main 0, popup 5, badge 9), and inside one canvas a parent
// comes before its children and siblings follow in hierarchy order.
TEST_F(UiRenderListTest, GraphicsComeBackToFrontAcrossCanvases) {
    auto* top = MakeCanvas("top", 5);
    Box("popup", top, {540, 960}, {100, 100});
    auto* bg = Box("background", canvas, {540, 960}, {1080, 1920});
    auto* row = Box("row", canvas, {540, 960}, {400, 100});
    auto* label = CreateUiObject("label", &row->transform());
    label->GetComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->text = "设置";
    auto* badge = CreateUiObject("badge", &row->transform());
    // The badge sits under the row but must leave that place: with its own order of 9 it is drawn
    // after the popup at 5, not between the label and the footer.
    auto* badgeCanvas = badge->AddComponent<Canvas>();
    badgeCanvas->overrideSorting = true;
    badgeCanvas->sortingOrder = 9;
    badge->AddComponent<Image>();
    Box("footer", canvas, {540, 100}, {1080, 200});
    // The next three graphics must stay out of the list: one on an inactive object, one whose
    // Image is disabled, and one on a plain object made without CreateUiObject. That leaves six
    // names out of nine graphics.
    Box("hidden", canvas, {0, 0}, {10, 10})->SetActive(false);
    Box("switched off", canvas, {0, 0}, {10, 10})->GetComponent<Image>()->SetEnabled(false);
    GameObject::Create("no rect", &canvas->transform())->AddComponent<Image>();

    std::vector<UiGraphic> list;
    UiSystem::CollectGraphics(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"background", "row", "label", "footer", "popup", "badge"}));
    EXPECT_EQ(list[4].sortingOrder, 5);
    EXPECT_EQ(list[5].canvas, badgeCanvas);

    // Corners are screen pixels; colour carries the group's alpha.
    bg->AddComponent<CanvasGroup>()->alpha = 0.25f;
    // The listed alpha is the image's own times the group's: 0.5 × 0.25 = 0.125.
    bg->GetComponent<Image>()->color = Color(1, 1, 1, 0.5f);
    UiSystem::CollectGraphics(list);
    // Corners 0 and 2 are opposite ones, lower left and upper right. A 1080×1920 box centred at
    // (540, 960) runs from (0, 0) to (1080, 1920).
    EXPECT_EQ(list[0].corners[0], Vec3(0, 0, 0));
    EXPECT_EQ(list[0].corners[2], Vec3(1080, 1920, 0));
    EXPECT_FLOAT_EQ(list[0].color.a, 0.125f);
    EXPECT_TRUE(list[0].raycast);

    // Hit tests take only what a pointer can hit, in the same order and placement.
    row->GetComponent<Image>()->raycastTarget = false;
    // The background drops out through its group and the row through its own flag. The label stays
    // a target, because raycastTarget on a parent graphic does not reach its children.
    bg->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    for (int pass = 0; pass < 2; ++pass) {  // as walked afresh, then from the kept list
        SCOPED_TRACE(pass == 0 ? "walked" : "kept");
        // A new object changes the hierarchy, so the collection below cannot use the kept list. It
        // has no graphic, so the expected names are the same in both passes.
        if (pass == 0) GameObject::Create("new", &canvas->transform());
        std::vector<UiGraphic> targets;
        UiSystem::CollectRaycastTargets(targets);
        UiSystem::CollectGraphics(list);
        std::erase_if(list, [](const UiGraphic& e) { return !e.raycast; });
        EXPECT_EQ(Names(targets), (std::vector<std::string>{"label", "footer", "popup", "badge"}));
        // This is an ASSERT because the loop after it indexes both lists by the same i.
        ASSERT_EQ(Names(targets), Names(list));
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(targets[i].corners, list[i].corners);
    }
    bg->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    row->GetComponent<Image>()->raycastTarget = true;

    std::vector<UiGraphic> onlyMain;
    // Given one canvas, the collection leaves out the popup of the other canvas but keeps the
    // badge, whose nested canvas lies under this one. The badge still comes last by its own order.
    UiSystem::CollectGraphics(*canvas->GetComponent<Canvas>(), onlyMain);
    EXPECT_EQ(Names(onlyMain), (std::vector<std::string>{"background", "row", "label", "footer", "badge"}));
}

TEST_F(UiRenderListTest, AFrameOfInputAndUiAllocatesNothingOnceWarm) {
    // A screenful of buttons with labels, a slider being dragged, rich text being read.
    for (int i = 0; i < 30; ++i) {
        // The buttons form three columns and ten rows: i = 4 gives x = 180 + 360 = 540 and y = 200
        // + 60 = 260. The last row is at y = 740, well away from the slider at 1500.
        auto* b = Box("button" + std::to_string(i), canvas, {180.0f + 360 * (i % 3), 200.0f + 60 * (i / 3)}, {300, 50});
        b->AddComponent<Button>();
        auto* label = CreateUiObject("label", &b->transform());
        label->GetComponent<RectTransform>()->Stretch();
        label->AddComponent<Text>()->text = "<color=#FFD700>金币</color> ×" + std::to_string(i);
    }
    auto* sliderGo = Box("slider", canvas, {540, 1500}, {600, 60});
    auto* slider = sliderGo->AddComponent<Slider>();
    auto* fill = CreateUiObject("fill", &sliderGo->transform());
    fill->AddComponent<Image>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    int changes = 0;
    slider->onValueChanged.push_back([&changes](float) { ++changes; });
    const Text* label = canvas->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<Text>();

    // Both buffers live outside the lambda, so the capacity gained while warming up serves the
    // counted frames. Made inside it, they would allocate on every frame.
    std::vector<UiGraphic> drawList;
    std::vector<TextRun> runs;
    float x = 300;
    auto frame = [&] {
        // The pointer moves one pixel a frame: 300 to 309 while warming up, then 310 to 369 while
        // counted. The slider spans 240 to 840, so no step leaves it and each one can change the
        // value.
        InputInjector::MoveTo(x, 1500);
        x += 1;
        Frames(1);
        UiSystem::CollectGraphics(drawList);
        label->GetRuns(label->finalColor(), runs);
        (void)events->IsPointerOverGameObject(0);
    };
    // The press is never released, so all later moves belong to one drag.
    InputInjector::Press(x, 1500);
    for (int i = 0; i < 10; ++i) frame();

    // The probe itself sees allocations.
    static std::vector<std::string> kept;
    {
        probe::AllocationScope scope;
        // A 64-character string is too long for the usual in-place string buffer, so it needs the
        // heap. Without this check, a probe that counted nothing would make the zero below
        // meaningless.
        kept.emplace_back(64, 'x');
        ASSERT_GT(scope.made(), 0);
    }

    const int before = changes;
    probe::AllocationScope scope;
    for (int i = 0; i < 60; ++i) frame();
    // The count is read before the expectations run, so nothing they allocate can be added to it.
    long allocations = scope.made();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(changes - before, 60) << "the slider really moved every frame";
    // The two runs are the coloured word and the plain text after the closing tag.
    EXPECT_EQ(runs.size(), 2u);
}

// The list is kept between frames; each kind of change must still show on the very next frame,
// in what is drawn, where, in which order and what pointers hit.
TEST_F(UiRenderListTest, TheKeptListSeesEveryKindOfChangeOnTheNextFrame) {
    auto* top = MakeCanvas("top", 5);
    auto* a = Box("a", canvas, {100, 100}, {50, 50});
    auto* b = Box("b", canvas, {300, 100}, {50, 50});
    auto* c = Box("c", top, {500, 100}, {50, 50});
    auto* group = a->AddComponent<CanvasGroup>();

    std::vector<UiGraphic> list;
    // The pointer leads into `list`, so it holds only until the next collection. Null means the
    // object is not drawn.
    auto at = [&](const std::string& name) -> const UiGraphic* {
        for (auto& e : list)
            if (e.graphic->gameObject().name() == name) return &e;
        return nullptr;
    };
    auto corner = [&](GameObject* go) { return go->GetComponent<RectTransform>()->worldCorners()[0]; };
    std::vector<RaycastResult> hits;
    // Aims at the middle of the listed corners, for example (75, 75) and (125, 125) give (100,
    // 100). It accepts the object anywhere among the results, not only on top, and is false when
    // the object is not listed.
    auto hit = [&](const std::string& name) {
        const UiGraphic* e = at(name);
        if (!e) return false;
        events->RaycastAll(Vec2((e->corners[0] + e->corners[2]) / 2.0f), hits);
        for (auto& h : hits)
            if (h.gameObject->name() == name) return true;
        return false;
    };
    const Vec3 bAtStart = corner(b);
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::function<bool()> seen;  // checked on the list of the next frame
        bool rebuilds;               // whether the hierarchy must be walked again
    };
    // The cases run in order, each on the state the last one left, so moving or removing one
    // changes what later ones expect. The alpha of "a", for example, is 0.5 × 0.5 = 0.25 after the
    // tint case and 0.125 once the group halves it.
    const std::vector<Case> cases = {
        {"reparent a under b", [&] { a->transform().SetParent(&b->transform(), true); },
         [&] { return Names(list) == std::vector<std::string>{"b", "a", "c"}; }, true},
        {"reorder siblings", [&] { a->transform().SetParent(&canvas->transform(), true); a->transform().SetSiblingIndex(0); },
         [&] { return Names(list) == std::vector<std::string>{"a", "b", "c"}; }, true},
        {"move a rect", [&] { b->GetComponent<RectTransform>()->SetAnchoredPosition({10, 20}); },
         [&] { return at("b") && at("b")->corners[0] == corner(b) && corner(b) != bAtStart; }, false},
        {"move a Transform", [&] { b->transform().SetLocalPosition({600, 700, 0}); },
         [&] { return at("b") && at("b")->corners[0] == corner(b) && corner(b).y > bAtStart.y; }, false},
        {"disable a graphic", [&] { b->GetComponent<Image>()->SetEnabled(false); },
         [&] { return Names(list) == std::vector<std::string>{"a", "c"}; }, true},
        {"deactivate an object", [&] { a->SetActive(false); },
         [&] { return Names(list) == std::vector<std::string>{"c"}; }, true},
        {"enable both again", [&] { a->SetActive(true); b->GetComponent<Image>()->SetEnabled(true); },
         [&] { return Names(list) == std::vector<std::string>{"a", "b", "c"}; }, true},
        {"colour and tint", [&] { a->GetComponent<Image>()->color = Color(1, 0, 0, 0.5f); a->GetComponent<Image>()->tint = Color(1, 1, 1, 0.5f); },
         [&] { return at("a") && at("a")->color.g == 0 && at("a")->color.a == 0.25f; }, false},
        {"stop being a raycast target", [&] { a->GetComponent<Image>()->raycastTarget = false; },
         [&] { return at("a") && !at("a")->raycast && !hit("a"); }, false},
        {"a raycast target again", [&] { a->GetComponent<Image>()->raycastTarget = true; }, [&] { return hit("a"); }, false},
        {"a group lets pointers through and fades", [&] { group->blocksRaycasts = false; group->alpha = 0.5f; },
         [&] { return at("a") && !hit("a") && at("a")->color.a == 0.125f; }, false},
        {"raise a canvas's sorting", [&] { canvas->GetComponent<Canvas>()->sortingOrder = 7; },
         [&] { return Names(list) == std::vector<std::string>{"c", "a", "b"}; }, true},
        {"a nested canvas overrides sorting", [&] {
             auto* canvasOnA = a->AddComponent<Canvas>();
             canvasOnA->sortingOrder = -1;
             // The nested canvas first lives through a frame without overriding, so the step under
             // test is the switch of overrideSorting on a canvas already known.
             Frames(1);
             canvasOnA->overrideSorting = true; },
         [&] { return Names(list) == std::vector<std::string>{"a", "c", "b"}; }, true},
        {"add a graphic", [&] { Box("d", top, {700, 100}, {50, 50}); },
         [&] { return Names(list) == std::vector<std::string>{"a", "c", "d", "b"}; }, true},
        {"destroy an object", [&] { World::Get().DestroyImmediate(c); },
         [&] { return Names(list) == std::vector<std::string>{"a", "d", "b"}; }, true},
    };
    Frames(1);
    UiSystem::CollectGraphics(list);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"})) << "the premise";
    for (const Case& k : cases) {
        k.apply();
        // Read after the change is applied, so a walk made during apply() itself, as in the nested
        // canvas case, does not count.
        const auto before = UiSystem::rebuilds();
        Frames(1);
        UiSystem::CollectGraphics(list);
        EXPECT_TRUE(k.seen()) << k.change;
        // Only the true cases are checked. A false one may still cause a walk without failing
        // here.
        if (k.rebuilds) {
            EXPECT_GT(UiSystem::rebuilds(), before) << k.change;
        }
    }
    // Nothing changes: frames reuse the list.
    const auto before = UiSystem::rebuilds();
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        UiSystem::CollectGraphics(list);
    }
    // Equality is strict: five quiet frames, each with a collection, must not walk the hierarchy
    // even once.
    EXPECT_EQ(UiSystem::rebuilds(), before);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "d", "b"}));
}

}  // namespace
