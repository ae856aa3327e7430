// The haptics facade: the global switch, and what each backend does with a haptic.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"

using namespace engine;

namespace {

// Exercises the static Haptics facade, first through a backend that records what it is asked to
// play and then through the default one that logs. Install takes ownership of the backend and
// returns a reference to it, so a test can read the record. The facade's state outlives a test,
// hence the Reset on both sides.
class HapticsTest : public testing::Test {
protected:
    void SetUp() override { Haptics::Reset(); }
    void TearDown() override { Haptics::Reset(); }
};

TEST_F(HapticsTest, PlaysThroughTheInstalledBackendOnlyWhileSwitchedOn) {
    auto& rec = Haptics::Install(std::make_unique<RecordingHaptics>());
    Haptics::Selection();
    Haptics::SetEnabled(false);
    // Called while the switch is off, so it must be missing from the record rather than replayed
    // later.
    Haptics::Failure();
    EXPECT_FALSE(Haptics::enabled());
    Haptics::SetEnabled(true);
    Haptics::LightImpact();
    Haptics::Play(HapticType::HeavyImpact);
    EXPECT_EQ(rec.played, (std::vector<HapticType>{HapticType::Selection, HapticType::LightImpact,
                                                   HapticType::HeavyImpact}));
}

TEST_F(HapticsTest, WithNoDeviceEachHapticIsAnInfoLine) {
    LogCapture log;
    Haptics::Install(std::make_unique<RecordingHaptics>());
    Haptics::Reset();  // back to the default
    Haptics::LightImpact();
    Haptics::Failure();
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_TRUE(log.Contains("LightImpact"));
    EXPECT_TRUE(log.Contains("Failure"));
}

}  // namespace
