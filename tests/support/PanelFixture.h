#pragma once
// A fresh engine with the shipped content and scripted SDKs, for the tests of the panels that
// stop or close a run: the panels are opened by name through the panel manager, as the game
// does, and their buttons are pressed through their click.
#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Screen.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"
#include "support/FakeServices.h"
#include "game/services/RemoteConfig.h"
#include "support/EngineFixture.h"

namespace testing_support {

class PanelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithShippedResources();
        content::RegisterContent(eng());
        engine::EventSystem::Install(eng());
        engine::Screen::SetResolution(1080, 1920);
        auto fakes = game::InstallFakeServices();
        sdk = fakes.sdk;
        analytics = fakes.analytics;
        analytics->isInitialized = true;
        haptics = &engine::Haptics::Install(std::make_unique<engine::RecordingHaptics>());
        game::ResetRemoteConfig();
        engine::GameObject* services = engine::GameObject::Create("Services");
        engine::DontDestroyOnLoad(services);
        services->AddComponent<game::VibrateClassScript>();
        services->AddComponent<game::AudioMrg>();  // the buttons' click sound
        data().Load();  // 100 coins of each kind, as on a first start
        player().InitFraction(50);
        Frames(10);  // past the haptics' quiet start
    }
    void TearDown() override {
        game::ResetRemoteConfig();
        EngineTest::TearDown();
    }

    static game::GameDataModel& data() { return *game::ModelManager::GetModel<game::GameDataModel>(); }
    static game::PlayerModel& player() { return *game::ModelManager::GetModel<game::PlayerModel>(); }

    template <class P> P& Open(game::PanelName name) {
        game::UIManager::Instance().OpenUI(name);
        auto* panel = dynamic_cast<P*>(game::UIManager::Instance().dicUI[name].get());
        if (!panel) throw std::runtime_error("the panel model has no panel script of the expected kind");
        return *panel;
    }
    static bool IsOpen(game::PanelName name) {
        auto& ui = game::UIManager::Instance().dicUI;
        return ui.count(name) && ui[name] && ui[name]->gameObject().activeSelf();
    }
    static bool Shown(const engine::GameObject& go) { return go.activeInHierarchy(); }
    static engine::GameObject& Child(engine::Component& of, const char* name) {
        engine::Transform* t = of.transform().Find(name);
        if (!t) throw std::runtime_error(std::string("no child ") + name);
        return t->gameObject();
    }
    static void Press(engine::Button& button) { button.Click(); }
    int AdsAt(const std::string& position) const {
        return static_cast<int>(std::count_if(sdk->shownAds.begin(), sdk->shownAds.end(),
                                              [&](const auto& ad) { return ad.position == position; }));
    }
    // Delivers the result of the oldest ad still waiting at `position`.
    void FinishAd(const std::string& position, game::AdResult result) {
        for (auto& ad : sdk->shownAds)
            if (ad.position == position && ad.callback) {
                auto callback = std::move(ad.callback);
                ad.callback = nullptr;
                callback(result, game::AdInfo{position, "fake"});
                return;
            }
        ADD_FAILURE() << "no ad waits at " << position;
    }
    int Haptics(engine::HapticType type) const {
        return static_cast<int>(std::count(haptics->played.begin(), haptics->played.end(), type));
    }

    game::FakePublisherSdk* sdk = nullptr;
    game::FakeAnalytics* analytics = nullptr;
    engine::RecordingHaptics* haptics = nullptr;
};

// Records every publish of one message id for as long as it lives.
class MessageLog {
public:
    explicit MessageLog(game::MsgManagerType id) : id_(id) { game::MsgManager::Add(id_, this, &MessageLog::Record); }
    ~MessageLog() { game::MsgManager::Remove(id_, this, &MessageLog::Record); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    void Record(const std::any& value) { values.push_back(value); }
    std::vector<bool> Bools() const {
        std::vector<bool> out;
        for (const auto& v : values) out.push_back(std::any_cast<bool>(v));
        return out;
    }
    std::vector<std::any> values;

private:
    game::MsgManagerType id_;
};

}  // namespace testing_support
