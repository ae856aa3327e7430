#pragma once
// A screen-sized canvas on a fresh engine, and helpers to put boxes on it. The screen is the
// reference 1080×1920, so canvas units are pixels unless a test changes the screen.
#include <string>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace ui_test {

class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        engine::Application::SetMultiTouchEnabled(true);
        FreshUi();
    }
    // A new engine with the event system and an empty canvas (for tables of cases).
    void FreshUi() {
        StartEngine(Config());
        events = &engine::EventSystem::Install(eng());
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::SetResolution(1080, 1920);
        engine::Application::SetMultiTouchEnabled(true);
        engine::InputBackend::Get().Clear();
    }

    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* go = engine::CreateUiObject(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        go->AddComponent<engine::CanvasScaler>();
        return go;
    }

    // A box with a white Image, centred at `centre` (units from its parent's lower-left corner).
    engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vec2 centre,
                            engine::Vec2 size) {
        auto* go = engine::CreateUiObject(name, &parent->transform());
        auto* rt = go->GetComponent<engine::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        go->AddComponent<engine::Image>();
        return go;
    }

    // A box with a Button that counts its clicks into `clicks`.
    engine::Button* CountingButton(const std::string& name, engine::GameObject* parent, engine::Vec2 centre,
                                   engine::Vec2 size, std::vector<std::string>& clicks) {
        auto* b = Box(name, parent, centre, size)->AddComponent<engine::Button>();
        b->AddListener([&clicks, name] { clicks.push_back(name); });
        return b;
    }

    void Tap(float x, float y) {
        engine::InputInjector::Tap(x, y);
        Frames(2);
    }

    engine::EventSystem* events = nullptr;
    engine::GameObject* canvas = nullptr;
};

}  // namespace ui_test
