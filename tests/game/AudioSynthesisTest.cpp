// The synthesised sounds: every clip the game names exists, is audible, never clips or pops,
// and sounds like what it stands for (Heaven brighter than Hell), and the music loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "content/art/Sounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

using engine::AudioClip;

namespace {

// Drives nearly every check below: the suite synthesises one clip per entry, compares them
// pairwise, and requires the registry to hold exactly these names. A sound registered without
// being added here fails the registration test.
const std::vector<std::string> kNames = {
    "bgm",         "click_btn",   "build_btn",     "skin_select",   "game_door_angle", "game_door_devil",
    "game_angle",  "game_devil",  "game_reward",   "game_opendoor", "game_heaven",     "game_hell",
    "new_skin",    "coin_angle",  "coin_devil",    "game_be_angle", "game_be_devil",
};

// Scans the half-open range [from, to), counted in stored samples rather than frames, so callers
// with several channels must scale their bounds. An empty range gives 0.
float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from; i < to; ++i) m = std::max(m, std::abs(s[i]));
    return m;
}

double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    // An empty clip divides 0 by 0, and the resulting NaN fails the caller's greater-than check.
    return std::sqrt(sum / double(s.size()));
}

// The frequency a clip's energy sits around: sqrt(E[x'^2] / E[x^2]) is ω for a pure tone.
double Brightness(const AudioClip& clip) {
    const auto& s = clip.data();
    double power = 0, slope = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        power += double(s[i]) * s[i];
        // Neighbouring entries are taken as successive samples of one channel; in interleaved
        // stereo this would measure left against right instead.
        double d = double(s[i]) - s[i - 1];
        slope += d * d;
    }
    // The root is in radians per sample, and dividing by 2π turns it into cycles. A ratio of
    // 0.0628 is 0.01 cycles per sample, or a hundredth of the sample rate in Hz.
    return std::sqrt(slope / power) * AudioClip::kSampleRate / (2 * std::numbers::pi);
}

class AudioSynthesisTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        clips = new std::map<std::string, std::shared_ptr<AudioClip>>;
        // Synthesised once for the whole suite, since the tests only read the clips. A null result
        // is stored as it is, so the audibility test can report it by name.
        for (auto& name : kNames) (*clips)[name] = content::SynthesizeSound(name);
    }
    static void TearDownTestSuite() {
        delete clips;
        clips = nullptr;
    }
    // Uses at(), so a name outside kNames throws instead of inserting a null entry.
    static const AudioClip& Get(const std::string& name) { return *clips->at(name); }
    static inline std::map<std::string, std::shared_ptr<AudioClip>>* clips = nullptr;
};

TEST_F(AudioSynthesisTest, EveryClipIsAudibleBelowClippingAndStartsAndEndsInSilence) {
    // Counted in frames, hence the multiplication by the channel count where it bounds a range of
    // samples.
    const size_t edge = AudioClip::kSampleRate / 2000;  // 0.5 ms
    for (auto& name : kNames) {
        SCOPED_TRACE(name);
        ASSERT_NE(clips->at(name), nullptr);
        const AudioClip& clip = Get(name);
        const auto& s = clip.data();
        const size_t ch = static_cast<size_t>(clip.channels());
        if (name == "bgm") {
            EXPECT_GE(clip.length(), 8.0f);
            EXPECT_LE(clip.length(), 16.0f);
        } else {
            EXPECT_GE(clip.length(), 0.1f);
            EXPECT_LE(clip.length(), 1.5f);
        }
        float peak = Peak(s, 0, s.size());
        EXPECT_LT(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(Rms(s), 0.02);
        // A pop is a jump out of (or into) silence: the first and last half millisecond stay quiet.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
        // The limit is relative to the clip's own peak: one peaking at 0.5 must stay under 0.1
        // here.
        EXPECT_LT(Peak(s, 0, edge * ch), 0.2f * peak);
        EXPECT_LT(Peak(s, s.size() - edge * ch, s.size()), 0.2f * peak);
    }
}

TEST_F(AudioSynthesisTest, NoTwoClipsAreTheSame) {
    for (size_t a = 0; a < kNames.size(); ++a)
        for (size_t b = a + 1; b < kNames.size(); ++b) {
            const auto& x = Get(kNames[a]).data();
            const auto& y = Get(kNames[b]).data();
            float diff = 0;
            // Only the shared beginning is compared, so a clip that merely extends another has to
            // pass on length.
            for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) diff = std::max(diff, std::abs(x[i] - y[i]));
            bool lengthsDiffer = std::abs(Get(kNames[a]).length() - Get(kNames[b]).length()) > 0.005f;
            EXPECT_TRUE(lengthsDiffer || diff > 0.1f) << kNames[a] << " and " << kNames[b];
        }
}

TEST_F(AudioSynthesisTest, HeavenlySoundsAreBrighterThanTheirHellishCounterparts) {
    const std::pair<const char*, const char*> pairs[] = {
        {"game_door_angle", "game_door_devil"}, {"game_angle", "game_devil"}, {"game_heaven", "game_hell"},
        {"coin_angle", "coin_devil"},           {"game_be_angle", "game_be_devil"},
    };
    // The margin is a ratio: a Hell sound centred on 400 Hz needs a Heaven partner above 600 Hz.
    for (auto [heaven, hell] : pairs)
        EXPECT_GT(Brightness(Get(heaven)), 1.5 * Brightness(Get(hell))) << heaven << " vs " << hell;
}

TEST_F(AudioSynthesisTest, TheMusicIsStereoAndLoopsWithoutASeam) {
    const AudioClip& bgm = Get("bgm");
    ASSERT_EQ(bgm.channels(), 2);
    const auto& s = bgm.data();
    // Across the loop point the wave continues as smoothly as anywhere inside the clip.
    float seamL = std::abs(s[0] - s[s.size() - 2]), seamR = std::abs(s[1] - s[s.size() - 1]);
    float largestStep = 0;
    // Samples alternate left and right, so a step back of two stays within one channel. Both seams
    // are held to a tenth of the largest step in either channel: 0.02 if that is 0.2.
    for (size_t i = 2; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 2]));
    EXPECT_LE(seamL, largestStep * 0.1f);
    EXPECT_LE(seamR, largestStep * 0.1f);
}

TEST_F(AudioSynthesisTest, TheSameClipsComeOutOnEveryRun) {
    // Samples must match the suite's copy exactly, with no tolerance, so noise seeded differently
    // on each call would fail.
    for (const char* name : {"game_hell", "game_opendoor"}) EXPECT_EQ(content::SynthesizeSound(name)->data(), Get(name).data()) << name;
    EXPECT_EQ(content::SynthesizeSound("no_such_sound"), nullptr);
}

class AudioSoundRegistrationTest : public testing_support::EngineTest {};

TEST_F(AudioSoundRegistrationTest, EveryNameTheGameUsesIsRegistered) {
    content::RegisterSounds(eng());
    auto& registry = eng().resources().audioClips;
    std::vector<std::string> sorted = kNames;
    std::sort(sorted.begin(), sorted.end());
    // Whole-list equality catches missing and extra registrations alike.
    EXPECT_EQ(registry.Paths(), sorted);
    for (auto& name : kNames) EXPECT_EQ(registry.Find(name)->name(), name);
}

}  // namespace
