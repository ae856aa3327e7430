#include "app/PageState.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Report.h"
#include "engine/core/JsonText.h"
#include "engine/core/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/ModelManager.h"
#include "game/player/GameDataModel.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {
namespace {

struct Shared {
    const RunReport* report = nullptr;
    engine::Engine* engine = nullptr;
    std::chrono::steady_clock::time_point since;
    AutoPlayer advisor{AutoplayPolicy::Target, 1};  // it only advises: it queues no input
    std::string text;
};

Shared& State() {
    static Shared shared;
    return shared;
}

// Whether `object` is `button` or inside it (a press on its label presses the button).
bool Within(const engine::GameObject* object, const engine::GameObject& button) {
    for (const engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &button) return true;
    return false;
}

// Every button a player can press now: active, interactable and top-most at its centre (not
// under a panel, not in a panel that lets pointers through), with that centre in the game
// screen's pixels from the top left.
nlohmann::json Buttons(engine::Engine& engine) {
    nlohmann::json out = nlohmann::json::array();
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return out;
    std::vector<engine::RaycastResult> hits;
    for (const auto& object : engine.objects()) {
        if (!object->activeInHierarchy()) continue;
        auto* button = object->GetComponent<engine::Button>();
        auto* rect = object->GetComponent<engine::RectTransform>();
        if (!button || !button->interactable || !rect) continue;
        const engine::ScreenRect r = rect->screenRect();  // y up from the bottom
        if (r.width < 1 || r.height < 1) continue;        // shrunk away
        const engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        events->RaycastAll(centre, hits);
        if (hits.empty() || !Within(hits.front().gameObject, *object)) continue;
        out.push_back({{"name", object->name()},
                       {"x", centre.x},
                       {"y", static_cast<float>(engine::Screen::height()) - centre.y}});
    }
    return out;
}

}  // namespace

void SharePageState(const RunReport& report, engine::Engine& engine) {
    Shared& s = State();
    s.report = &report;
    s.engine = &engine;
    s.since = std::chrono::steady_clock::now();
}

const char* PageStateJson() {
    Shared& s = State();
    if (!s.report || !s.engine) return "";
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.since).count();
    nlohmann::json state = nlohmann::json::parse(s.report->Json(*s.engine, wall));
    state["screen"] = {engine::Screen::width(), engine::Screen::height()};
    if (game::ModelManager::isRegister()) state["level"] = game::GameDataModel::LevelNnmber();
    state["buttons"] = Buttons(*s.engine);
    if (auto steer = s.advisor.Advise()) state["steer"] = {{"lateral", steer->lateral}, {"aim", steer->aim}};
    s.text = engine::DumpJson(state);
    return s.text.c_str();
}

}  // namespace app

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE const char* destiny_state() { return app::PageStateJson(); }
#endif
