// The game's audio manager and its pool, the button click sound and the haptics rate limit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/haptics/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ButtonSound.h"
#include "game/frame/VibrateClassScript.h"
#include "support/FakeServices.h"
#include "game/services/PublisherSdk.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::AudioClipPath;
using game::AudioMrg;

namespace {

constexpr double kDt = 1.0 / 60;
constexpr double kShortClip = 0.2;  // 12 frames

// Shared fixture for the audio and haptics tests. Each test starts on a new engine with the game's
// static state reset, a recording haptics backend and the clips registered, but without a manager,
// so that a test can first prepare preferences or services and then call StartManager.
class AudioMrgTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetStatics();
        // The recorder is moved into Haptics, which then owns it. The pointer kept here only
        // observes it and must not be used after Haptics::Reset in TearDown.
        haptics_ = &Haptics::Install(std::make_unique<RecordingHaptics>());
        RegisterClips();
    }
    // The statics are reset again after the engine has gone down, so nothing set by the last test
    // reaches tests outside this fixture.
    void TearDown() override {
        EngineTest::TearDown();
        ResetStatics();
        Haptics::Reset();
    }
    static void ResetStatics() {
        AudioMrg::ResetStatics();
        game::VibrateClassScript::ResetStatics();
    }
    // Short silent stand-ins under the game's names: the pool cares about lengths, not sound.
    void RegisterClips() {
        for (const std::string* name : {&AudioClipPath::bgm, &AudioClipPath::click_btn, &AudioClipPath::coin_angle,
                                        &AudioClipPath::coin_devil, &AudioClipPath::game_reward,
                                        &AudioClipPath::game_heaven}) {
            // The music is five times as long as the effects, so a wait of 15 frames outlasts a
            // coin sound but not a single pass of the music.
            double seconds = *name == AudioClipPath::bgm ? 1.0 : kShortClip;
            auto frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
            // A vector built from a count alone holds zeros, which makes the single channel
            // silent.
            eng().resources().audioClips.Register(*name, std::make_shared<AudioClip>(*name, 1, std::vector<float>(frames)));
        }
    }
    // The clips must be registered before this call, because the music is already playing after
    // the one frame run here.
    AudioMrg* StartManager() {
        auto* mgr = GameObject::Create("AudioMrg")->AddComponent<AudioMrg>();
        Frames(1, kDt);
        return mgr;
    }
    // Relies on the pool appending each source it hands out to the end of inuse. The list must not
    // be empty; the looping music keeps one entry in it once the manager has started.
    static AudioSource* Newest(AudioMrg& mgr) { return mgr.audioSourcePool->inuse.back().get(); }

    RecordingHaptics* haptics_ = nullptr;
};

TEST_F(AudioMrgTest, OverlappingSoundsGetTheirOwnSourcesAndFinishedOnesAreReusedOldestFirst) {
    AudioMrg* mgr = StartManager();
    auto& pool = *mgr->audioSourcePool;
    ASSERT_EQ(pool.inuse.size(), 1u) << "the music";

    // No frame passes between the two calls, so the first source is still busy when the second is
    // requested.
    mgr->PlaySound(AudioClipPath::coin_angle);
    AudioSource* first = Newest(*mgr);
    mgr->PlaySound(AudioClipPath::coin_angle);
    AudioSource* second = Newest(*mgr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isPlaying() && second->isPlaying());
    EXPECT_EQ(first->gameObject().name(), "audio Source");
    EXPECT_EQ(first->transform().parent(), &mgr->transform());

    // 15 frames at 1/60 s make 0.25 s, past the 0.2 s of a coin sound.
    Frames(15, kDt);  // both coins are over; the music loops on
    mgr->PlaySound(AudioClipPath::game_reward);
    // Both coin sources are free by now. Taking the first one shows that reuse follows the order
    // in which they were handed out.
    EXPECT_EQ(Newest(*mgr), first);
    EXPECT_EQ(first->clip->name(), AudioClipPath::game_reward);
    // Of the two finished sources one went back to work, so one waits in the free list and inuse
    // holds the music and the reward sound.
    ASSERT_EQ(pool.audioSources.size(), 1u);
    EXPECT_EQ(pool.audioSources.front().get(), second);
    EXPECT_EQ(pool.inuse.size(), 2u);
    // Three children are the music source and the two coin sources; the third sound added none.
    EXPECT_EQ(mgr->transform().childCount(), 3) << "the pool grew to the most sounds at once";
}

TEST_F(AudioMrgTest, APathWithoutAClipPlaysNothingOnItsSource) {
    AudioMrg* mgr = StartManager();
    mgr->PlaySound("no_such_clip");
    // A source is taken from the pool even when the lookup finds no clip.
    AudioSource* taken = Newest(*mgr);
    EXPECT_EQ(taken->clip, nullptr);
    EXPECT_FALSE(mgr->IsPlaying("no_such_clip"));
    EXPECT_TRUE(log_->Errors().empty());
    Frames(1, kDt);
    mgr->PlaySound(AudioClipPath::coin_devil);
    EXPECT_EQ(Newest(*mgr), taken) << "it never played, so it is free again";
}

TEST_F(AudioMrgTest, QueriesAndStopsGoByClipMuteAndStopAllReachEverySource) {
    AudioMrg* mgr = StartManager();
    mgr->PlaySound(AudioClipPath::coin_angle);
    mgr->PlaySound(AudioClipPath::coin_angle);
    mgr->PlaySound(AudioClipPath::coin_devil);
    // A source outside the pool is one of "every source" too.
    auto* stray = GameObject::Create("stray")->AddComponent<AudioSource>();
    // The stray source holds the same clip as the pooled coin sources, so a stop that goes by clip
    // has to reach it although the pool doesn't know it.
    stray->clip = eng().resources().audioClips.Find(AudioClipPath::coin_angle);
    stray->Play();

    EXPECT_TRUE(mgr->IsPlaying(AudioClipPath::coin_angle));
    EXPECT_FALSE(mgr->IsPlaying(AudioClipPath::game_heaven)) << "never played";

    mgr->StopSound(AudioClipPath::coin_angle);
    // The clip is tested for null first, since a source may exist without one.
    for (AudioSource* s : AudioSource::FindAll())
        if (s->clip && s->clip->name() == AudioClipPath::coin_angle) {
            EXPECT_FALSE(s->isPlaying()) << s->gameObject().name();
        }
    EXPECT_TRUE(mgr->IsPlaying(AudioClipPath::coin_devil));
    EXPECT_TRUE(mgr->IsPlaying(AudioClipPath::bgm));

    mgr->MuteSound();
    EXPECT_TRUE(mgr->IsMute(AudioClipPath::bgm));
    EXPECT_TRUE(stray->mute);
    EXPECT_TRUE(mgr->IsPlaying(AudioClipPath::bgm)) << "muted is still playing";
    mgr->UnMuteSound();
    EXPECT_FALSE(mgr->IsMute(AudioClipPath::bgm));
    // With no source to ask, the answer is false, the same as for a sound that is not muted.
    EXPECT_FALSE(mgr->IsMute(AudioClipPath::game_heaven)) << "no source holds it";

    mgr->StopAllSound();
    EXPECT_FALSE(mgr->IsPlaying(AudioClipPath::bgm));
    EXPECT_FALSE(mgr->IsPlaying(AudioClipPath::coin_devil));
}

TEST_F(AudioMrgTest, TheMusicStartsWithTheManagerAndLoopsForGood) {
    AudioMrg* mgr = StartManager();
    EXPECT_EQ(AudioMrg::instance.get(), mgr);
    EXPECT_TRUE(mgr->IsPlaying(AudioClipPath::bgm));
    Frames(120, 0.25);  // 30 s of a 1 s clip
    EXPECT_TRUE(mgr->IsPlaying(AudioClipPath::bgm));
    // The pooled sources are children of the manager's transform, so destroying its object takes
    // them along.
    Destroy(&mgr->gameObject());
    Frames(1, kDt);
    EXPECT_EQ(AudioMrg::instance.get(), nullptr);
    EXPECT_TRUE(AudioSource::FindAll().empty()) << "the pool's sources went with it";
}

TEST_F(AudioMrgTest, WithTheSoundSwitchOffEverythingPlaysAtVolumeZero) {
    AudioMrg* mgr = StartManager();
    AudioMrg::isSoundActive = false;  // the switch alone: the next sound applies it
    mgr->PlaySound(AudioClipPath::game_heaven);
    // Playing a sound copies the switch to the listener. The volume is global, so the music falls
    // silent too, while its source keeps running.
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_TRUE(mgr->IsPlaying(AudioClipPath::game_heaven));
    EXPECT_TRUE(mgr->IsPlaying(AudioClipPath::bgm));
    EXPECT_EQ(Newest(*mgr)->effectiveVolume(), 0);

    AudioMrg::ToggleSound(true);
    // Nothing was played in between, so this is the same source as above. Its loudness changed
    // through the listener alone, and ToggleSound applied it without waiting for another sound.
    EXPECT_EQ(Newest(*mgr)->effectiveVolume(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(AudioMrg::isSoundActive_), 1);
    AudioMrg::ToggleSound(false);
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(AudioMrg::isSoundActive_), 0);
}

TEST_F(AudioMrgTest, TheSwitchesSurviveARestart) {
    StartManager();
    AudioMrg::ToggleSound(false);
    AudioMrg::ToggleVibrate(false);
    StartEngine(Config());  // the app quits and starts again
    // The process itself goes on, so the statics would keep their false values and the test would
    // pass without anything being loaded. After the reset, false can only come from the
    // preferences, as a switch with nothing stored is on.
    ResetStatics();
    RegisterClips();
    StartManager();
    EXPECT_FALSE(AudioMrg::isSoundActive);
    EXPECT_FALSE(AudioMrg::isVibrateActive);
    EXPECT_EQ(AudioListener::volume(), 0);
}

// One stored preference value and the state both switches should start in. An empty optional means
// that the key is never written.
struct StoredSwitch {
    const char* what;
    std::optional<int> stored;
    bool on;
};
// Lets GoogleTest print the case by its description. It is found through the argument's type, so
// it has to stay in the same namespace as StoredSwitch.
void PrintTo(const StoredSwitch& c, std::ostream* os) { *os << c.what; }

class AudioMrgStoredSwitchTest : public AudioMrgTest, public testing::WithParamInterface<StoredSwitch> {};

TEST_P(AudioMrgStoredSwitchTest, OnlyAStoredOneMeansOn) {
    const StoredSwitch& c = GetParam();
    // The values have to be in place before StartManager, which reads them.
    if (c.stored) {
        PlayerPrefs::SetInt(AudioMrg::isSoundActive_, *c.stored);
        PlayerPrefs::SetInt(AudioMrg::isVibrateActive_, *c.stored);
    }
    auto sdk = std::make_unique<game::FakePublisherSdk>();
    // The reference is taken before the move, since the unique_ptr is empty afterwards.
    game::FakePublisherSdk& fake = *sdk;
    game::Services::InstallSdk(std::move(sdk));
    AudioMrg* mgr = StartManager();
    EXPECT_EQ(AudioMrg::isSoundActive, c.on);
    EXPECT_EQ(AudioMrg::isVibrateActive, c.on);
    EXPECT_EQ(AudioListener::volume(), c.on ? 1.0f : 0.0f);
    // This vibration goes through the publisher SDK, not through the haptics recorder.
    mgr->PhoneShock();
    EXPECT_EQ(fake.vibrations, c.on ? 1 : 0);
}

// Two and minus one tell a comparison with one apart from a test for non-zero. The cases are named
// by index because the descriptions contain spaces, which GoogleTest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(Audio, AudioMrgStoredSwitchTest,
                         testing::Values(StoredSwitch{"nothing stored", std::nullopt, true},
                                         StoredSwitch{"one", 1, true}, StoredSwitch{"zero", 0, false},
                                         StoredSwitch{"two", 2, false}, StoredSwitch{"minus one", -1, false}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(AudioMrgTest, AButtonWithButtonSoundClicks) {
    AudioMrg* mgr = StartManager();
    auto* go = GameObject::Create("button");
    auto* button = go->AddComponent<Button>();
    go->AddComponent<game::ButtonSound>();
    Frames(1, kDt);
    button->Click();
    EXPECT_TRUE(mgr->IsPlaying(AudioClipPath::click_btn));
    // The click must end by itself, unlike the music, or its source would never return to the
    // pool.
    EXPECT_FALSE(Newest(*mgr)->loop);
}

// ---- haptics rate limit ----------------------------------------------------------------------

TEST_F(AudioMrgTest, VibrateScriptPlaysAtMostOneHapticPerTenthOfASecond) {
    using game::VibrateClassScript;
    auto* vibrate = GameObject::Create("vibrate")->AddComponent<VibrateClassScript>();
    EXPECT_EQ(VibrateClassScript::GetInstancee(), vibrate);
    for (int i = 0; i < 5; ++i) {  // through 0.083 s
        Frames(1, kDt);
        vibrate->Haptic(HapticType::LightImpact);
    }
    EXPECT_TRUE(haptics_->played.empty()) << "nothing in the first 0.1 s";

    // 15 frames have now passed, 0.25 s, so the next request is let through.
    Frames(10, kDt);
    vibrate->Haptic(HapticType::Selection);
    Frames(1, kDt);
    vibrate->Haptic(HapticType::LightImpact);
    Frames(2, kDt);
    vibrate->Haptic(HapticType::Failure);  // three within 0.05 s
    EXPECT_EQ(haptics_->played, std::vector<HapticType>{HapticType::Selection});

    // Only 4 frames, 0.067 s, lie between the refused Failure and this request. It plays because
    // the wait counts from Selection, 7 frames back; if refused requests restarted the wait, it
    // would be dropped.
    Frames(4, kDt);  // 0.117 s since the last one played
    vibrate->Haptic(HapticType::HeavyImpact);
    EXPECT_EQ(haptics_->played, (std::vector<HapticType>{HapticType::Selection, HapticType::HeavyImpact}));
}

}  // namespace
