// Playback as game code sees it: how long a source plays, what it is heard at, and what ends it.
// The silent backend keeps the same time a sound card would, so these hold with either.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Kept in double so that frame counts times the step land close to the clip lengths the cases are
// built on, such as 6 steps for 0.1 s.
constexpr double kDt = 1.0 / 60;

// Makes a clip of silence, since the tests look only at timing and gain. The frame count is
// rounded before the cast, because a product that falls just under a whole number would otherwise
// lose a frame. The buffer holds frames times channels floats, and 0 seconds gives an empty clip.
std::shared_ptr<AudioClip> Clip(double seconds, int channels = 1) {
    auto frames = static_cast<size_t>(std::lround(seconds * AudioClip::kSampleRate));
    return std::make_shared<AudioClip>("clip", channels, std::vector<float>(frames * static_cast<size_t>(channels)));
}

// The silent backend, with a handle on the last voice it started.
class ProbeBackend : public SilentAudioBackend {
public:
    // Forwards to the silent backend and keeps the id it returns. Each start overwrites the
    // previous id, so a test that needs an earlier voice must copy it first.
    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override {
        last = SilentAudioBackend::Start(clip, loop, gain);
        return last;
    }
    VoiceId last = kNoVoice;
};

class AudioPlaybackTest : public testing_support::EngineTest {
protected:
    // The master volume is set through a static call rather than on an object of the test, so it
    // is put back to 1 both before and after each test to keep one test's level out of the next.
    void SetUp() override {
        EngineTest::SetUp();
        AudioListener::SetVolume(1);
    }
    void TearDown() override {
        AudioListener::SetVolume(1);
        EngineTest::TearDown();
    }
    // The reference is taken before the pointer is moved, because ownership passes to the engine.
    // Use it only while this backend stays installed. Call this before Play, since installing a
    // backend ends the sounds already playing.
    ProbeBackend& InstallProbe() {
        auto backend = std::make_unique<ProbeBackend>();
        ProbeBackend& probe = *backend;
        InstallAudioBackend(eng(), std::move(backend));
        return probe;
    }
    // Adds a source on its own new object and does not start it, so a test can still change its
    // fields before Play. A null clip is accepted.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
};

// ---- how long a sound plays --------------------------------------------------------------

struct PlaybackCase {
    const char* what;
    double clipSeconds;
    bool loop;
    float timeScale;
    int frames;  // of 1/60 s
    bool playing;
};
void PrintTo(const PlaybackCase& c, std::ostream* os) { *os << c.what; }

// The bool chooses the backend: true installs the probe, false stays on the engine's default, and
// both must give the same result.
class AudioPlaybackTimeTest : public AudioPlaybackTest,
                              public testing::WithParamInterface<std::tuple<PlaybackCase, bool>> {};

TEST_P(AudioPlaybackTimeTest, ASoundPlaysForItsClipsLengthInUnscaledTime) {
    auto [c, withModule] = GetParam();
    if (withModule) InstallProbe();
    Time::SetTimeScale(c.timeScale);
    AudioSource* s = Source(Clip(c.clipSeconds), c.loop);
    s->Play();
    // Read before any frame has run, so a sound counts as playing from the Play call itself. An
    // empty clip must not count even here.
    EXPECT_EQ(s->isPlaying(), c.clipSeconds > 0) << "at once, in the frame it was asked for";
    // Steps are unscaled time. For the 0.1 s clip, 5 frames are about 0.083 s and 6 reach the end.
    // In the slow motion case 30 frames make 0.5 s, which ends the clip, while scaled time would
    // have reached only 0.125 s.
    Frames(c.frames, kDt);
    EXPECT_EQ(s->isPlaying(), c.playing) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioPlaybackTimeTest,
    testing::Combine(testing::Values(PlaybackCase{"one frame short of the end", 0.1, false, 1, 5, true},
                                     PlaybackCase{"the frame that reaches the end", 0.1, false, 1, 6, false},
                                     PlaybackCase{"a paused game does not hold sounds", 0.1, false, 0, 6, false},
                                     PlaybackCase{"slow motion does not stretch sounds", 0.5, false, 0.25f, 30, false},
                                     PlaybackCase{"a loop never ends", 0.1, true, 1, 600, true},
                                     PlaybackCase{"an empty clip is over at once", 0, false, 1, 1, false}),
                     testing::Bool()),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the index is used instead
        // of the case's text, which has spaces. The bool varies fastest, so Default_0 and Module_1
        // run the same case.
        return std::string(std::get<1>(info.param) ? "Module" : "Default") + "_" + std::to_string(info.index);
    });

TEST_F(AudioPlaybackTest, TimeRunsThroughTheClipWrapsForALoopAndHoldsWhilePaused) {
    AudioSource* once = Source(Clip(0.5));
    AudioSource* loop = Source(Clip(0.1), true);
    once->Play();
    loop->Play();
    Frames(9, kDt);  // 0.15 s
    EXPECT_NEAR(once->time(), 0.15, 1e-4);
    // The loop has wrapped once: 0.15 s heard less one 0.1 s pass leaves 0.05 s.
    EXPECT_NEAR(loop->time(), 0.05, 1e-4);

    once->Pause();
    EXPECT_FALSE(once->isPlaying());
    // A full second, longer than the 0.35 s left in the clip, so a position that kept running
    // during the pause would show.
    Frames(60, kDt);
    EXPECT_NEAR(once->time(), 0.15, 1e-4) << "a paused sound keeps its place";
    once->UnPause();
    EXPECT_TRUE(once->isPlaying());
    Frames(20, kDt);  // 0.48 s heard
    EXPECT_TRUE(once->isPlaying());
    // That makes 31 frames heard, about 0.517 s, which is clearly past the 0.5 s end rather than
    // right on it.
    Frames(2, kDt);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0) << "a finished sound is back at the start";
}

TEST_F(AudioPlaybackTest, PlayRestartsAndPlaysNothingWithoutAClipOrWhenDisabled) {
    AudioSource* s = Source(Clip(0.1));
    s->Play();
    Frames(4, kDt);
    s->Play();
    // Nine frames in total are 0.15 s, past the end of the 0.1 s clip. Only a restart at the
    // second Play, leaving 5 frames or about 0.083 s heard, keeps it playing.
    Frames(5, kDt);
    EXPECT_TRUE(s->isPlaying()) << "played again from the start";

    AudioSource* none = Source(nullptr);
    none->Play();
    EXPECT_FALSE(none->isPlaying());

    // The clip is valid here, so being disabled is the only reason for Play to do nothing, and the
    // refusal must also be logged.
    AudioSource* off = Source(Clip(1));
    off->SetEnabled(false);
    off->Play();
    EXPECT_FALSE(off->isPlaying());
    EXPECT_TRUE(log_->Contains("cannot play"));
}

// ---- what it is heard at -------------------------------------------------------------------

struct GainCase {
    float master, volume;
    bool mute;
    // The gain expected on the backend's voice, once master, volume and mute have been combined
    // and limited to 0 to 1.
    float heard;
};
void PrintTo(const GainCase& c, std::ostream* os) {
    *os << "master " << c.master << ", volume " << c.volume << (c.mute ? ", muted" : "");
}

class AudioGainTest : public AudioPlaybackTest, public testing::WithParamInterface<GainCase> {};

TEST_P(AudioGainTest, VolumeMuteAndMasterVolumeReachTheVoiceByTheEndOfTheFrame) {
    const GainCase& c = GetParam();
    ProbeBackend& backend = InstallProbe();
    AudioSource* s = Source(Clip(1), true);
    s->Play();
    // Stops the test unless the voice exists at full gain, so the dereferences further down have a
    // value to read.
    ASSERT_EQ(backend.Gain(backend.last), 1.0f);

    AudioListener::SetVolume(c.master);
    s->volume = c.volume;
    s->mute = c.mute;
    // The fields are plain assignments, and one frame is allowed for them to reach a voice that is
    // already running.
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(*backend.Gain(backend.last), c.heard);
    EXPECT_TRUE(s->isPlaying()) << "silence is not the end of a sound";

    // A sound started now starts at that level straight away.
    AudioSource* late = Source(Clip(1));
    late->volume = c.volume;
    late->mute = c.mute;
    // No frame runs between this Play and the check, so the gain must be worked out when the voice
    // starts. The probe's last id now belongs to this second voice.
    late->Play();
    EXPECT_FLOAT_EQ(*backend.Gain(backend.last), c.heard);
}

// Two halves multiply to 0.25. Levels above 1 are heard at 1, negative ones at 0, and a NaN master
// is silent rather than passed on to the voice. Mute gives 0 whatever the volume.
INSTANTIATE_TEST_SUITE_P(Audio, AudioGainTest,
                         testing::Values(GainCase{1, 1, false, 1}, GainCase{0.5f, 0.5f, false, 0.25f},
                                         GainCase{0, 1, false, 0}, GainCase{1, 0.8f, true, 0},
                                         GainCase{3, 2, false, 1}, GainCase{-1, 1, false, 0},
                                         GainCase{NAN, 1, false, 0}, GainCase{1, -0.5f, false, 0}));

// ---- what ends it --------------------------------------------------------------------------

TEST_F(AudioPlaybackTest, DestroyingOrDisablingASourceStopsItsSound) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*act)(AudioSource&);
    };
    const Case cases[] = {
        {"object destroyed", [](AudioSource& s) { Destroy(&s.gameObject()); }},
        {"source destroyed", [](AudioSource& s) { Destroy(&s); }},
        {"parent deactivated", [](AudioSource& s) { s.transform().parent()->gameObject().SetActive(false); }},
        {"source disabled", [](AudioSource& s) { s.SetEnabled(false); }},
    };
    ProbeBackend& backend = InstallProbe();
    for (const Case& c : cases) {
        auto* parent = GameObject::Create("parent");
        auto* s = GameObject::Create("speaker", &parent->transform())->AddComponent<AudioSource>();
        s->clip = Clip(1);
        // Looping means the clip cannot run out, so only the action under test can end the voice.
        s->loop = true;
        s->Play();
        // Exactly one voice also shows that the previous case left none behind.
        ASSERT_EQ(backend.ActiveVoiceCount(), 1);
        c.act(*s);
        // The voice has until the end of this frame to stop. The source may be gone by then, so
        // from here on only the backend is asked.
        Frames(1, kDt);
        EXPECT_EQ(backend.ActiveVoiceCount(), 0) << c.what;
        // The parent survives all four actions, so it is removed here, with a frame for that to
        // happen before the next case builds its own.
        Destroy(parent);
        Frames(1, kDt);
    }
}

TEST_F(AudioPlaybackTest, SwappingTheBackendEndsTheSoundsOfTheOldOne) {
    AudioSource* s = Source(Clip(1), true);
    s->Play();  // on the default backend
    ProbeBackend& probe = InstallProbe();
    // Checked with no frame in between: the swap itself ends the sound. The source stays usable,
    // and its next Play goes to the new backend.
    EXPECT_FALSE(s->isPlaying());
    Frames(1, kDt);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(probe.ActiveVoiceCount(), 1);
}

TEST_F(AudioPlaybackTest, FindAllCoversActiveSourcesInTheLoadedScenesOnly) {
    // This source is built while its scene waits for activation, so it would turn up in the result
    // if waiting scenes were searched.
    eng().RegisterScene("Staged", [] { GameObject::Create("staged")->AddComponent<AudioSource>(); });
    auto* here = GameObject::Create("here")->AddComponent<AudioSource>();
    auto* kept = GameObject::Create("kept")->AddComponent<AudioSource>();
    DontDestroyOnLoad(&kept->gameObject());
    auto* hidden = GameObject::Create("hidden")->AddComponent<AudioSource>();
    hidden->gameObject().SetActive(false);
    auto* gone = GameObject::Create("gone")->AddComponent<AudioSource>();
    Destroy(&gone->gameObject());
    auto load = eng().LoadSceneAsync("Staged");
    // Must be set before any frames run, or the load could go on to activate the scene.
    load->allowSceneActivation = false;
    Frames(3, kDt);  // built, held before activation

    // Comparing vectors also fixes the order, which here is the order of creation. The source
    // moved out of the scene by DontDestroyOnLoad still counts, while the deactivated and
    // destroyed ones do not.
    EXPECT_EQ(AudioSource::FindAll(), (std::vector<AudioSource*>{here, kept}));
}

TEST(AudioClipTest, HoldsFramesOfMonoOrStereoPcm) {
    // Four interleaved values make two stereo frames, and samples() counts frames, not values.
    // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5, and leaves 32767 just under 1.
    // These floats are exact, so they can be compared for equality.
    const std::int16_t pcm[] = {-32768, 0, 16384, 32767};
    AudioClip stereo = AudioClip::FromPcm16("s", 2, pcm);
    EXPECT_EQ(stereo.samples(), 2);
    EXPECT_DOUBLE_EQ(stereo.lengthSeconds(), 2.0 / 44100);
    EXPECT_EQ(stereo.data(), (std::vector<float>{-1.0f, 0.0f, 0.5f, 32767 / 32768.0f}));

    // Each clip breaks one rule only: 6 values divide evenly by 3, so the channel count is what is
    // refused; 5 values cannot fill whole stereo frames; and 5 mono values are fine apart from the
    // rate of 0.
    EXPECT_THROW(AudioClip("three", 3, std::vector<float>(6)), std::invalid_argument);
    EXPECT_THROW(AudioClip("ragged", 2, std::vector<float>(5)), std::invalid_argument);
    EXPECT_THROW(AudioClip("rate", 1, std::vector<float>(5), 0), std::invalid_argument);
}

}  // namespace
