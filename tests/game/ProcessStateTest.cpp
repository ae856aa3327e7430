// One call forgets every process-wide static, as a fresh start of the app would: each case
// moves one static off its start value, and the reset must bring every one of them back.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/ProcessState.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Light.h"
#include "game/frame/AppState.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ExitView.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/SROptions.h"
#include "game/frame/Singleton.h"
#include "game/level/AllGameSceneData.h"
#include "game/services/QZPushItem.h"
#include "game/services/QZAdsManager.h"
#include "support/EngineFixture.h"

namespace {

// One row of the test: disturb moves a static off its start value and atStart tells whether it is
// back there. The same row is read before, between and after the resets, and name serves just to
// label a failure.
struct StaticCase {
    const char* name;
    std::function<void()> disturb;
    std::function<bool()> atStart;
};

void Ignore(const std::any&) {}
// Being in an unnamed namespace, this type gives Singleton an instantiation that no other source
// file can share.
struct Plain {};

class ProcessStateTest : public testing_support::EngineTest {};

TEST_F(ProcessStateTest, OneResetForgetsEveryProcessWideStatic) {
    using namespace game;
    const StaticCase cases[] = {
        {"debug switches", [] { SROptions::NoAds_ = true; SROptions::move_step = 9; },
         [] { return !SROptions::NoAds_ && SROptions::move_step == 2.5f; }},
        {"exit dialog", [] { ExitView::IsShowing = true; ExitView::tmpTimeScale = 0; },
         [] { return !ExitView::IsShowing && ExitView::tmpTimeScale == 1; }},
        {"push item pop-ups", [] { QZPushItem::popWindowsNum = 3; }, [] { return QZPushItem::popWindowsNum == 0; }},
        {"sound switch", [] { AudioMrg::isSoundActive = false; }, [] { return AudioMrg::isSoundActive; }},
        {"ads counters", [] { QZAdsManager::levelNum = 4; }, [] { return QZAdsManager::levelNum == 0; }},
        {"message bus", [] { MsgManager::Add(MsgManagerType::ShowDamageNumber, MsgListener::Bind(&Ignore)); },
         [] { return !MsgManager::Contains(MsgManagerType::ShowDamageNumber); }},
        {"models", [] { ModelManager::Register(); }, [] { return !ModelManager::isRegister(); }},
        {"level cache", [] { AllGameSceneData::SetData("Scene Data Probe", {}); },
         [] { return !AllGameSceneData::Contains("Scene Data Probe"); }},
        {"a single instance", [] { (void)Singleton<Plain>::Instance(); }, [] { return !Singleton<Plain>::HasInstance(); }},
        {"fog", [] { engine::RenderSettings::fog = true; }, [] { return !engine::RenderSettings::fog; }},
        {"haptics switch", [] { engine::Haptics::SetEnabled(false); }, [] { return engine::Haptics::enabled(); }},
    };
    // Statics outlive a single test, so an earlier one in the same process may have moved some of
    // them. This reset gives the checks a known start.
    ResetAppState();
    for (const StaticCase& c : cases) ASSERT_TRUE(c.atStart()) << c.name << " starts at its start value";
    // The disturbances run in a loop of their own, so the one reset below meets them together
    // rather than one at a time.
    for (const StaticCase& c : cases) c.disturb();
    // Without this check a disturb that moved nothing would let the last loop pass even if the
    // reset did nothing.
    for (const StaticCase& c : cases) EXPECT_FALSE(c.atStart()) << c.name << ": the case moves nothing";
    ResetAppState();
    for (const StaticCase& c : cases) EXPECT_TRUE(c.atStart()) << c.name << " was not forgotten";
}

int resets = 0;
void CountReset() { ++resets; }

TEST_F(ProcessStateTest, AResetRegisteredLateRunsWithTheRest) {
    const int before = engine::ProcessStateResetCount();
    // A function-local static is constructed when control first gets here, after before was read,
    // so the registration happens late and not at program start.
    static const engine::ForgetAtReset late{&CountReset};
    EXPECT_EQ(engine::ProcessStateResetCount(), before + 1);
    resets = 0;
    // Two resets must give two calls: a registration stays in place after it has run once.
    engine::ResetProcessState();
    engine::ResetProcessState();
    EXPECT_EQ(resets, 2);
}

}  // namespace
