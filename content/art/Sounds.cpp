// The game's sounds. Heaven is bright (major chords, bells, sine and triangle voices with soft
// attacks); Hell is dark (low minor and tritone intervals, a little grit and rumble); coins
// sparkle; button clicks are tiny. Every clip fades in and out over a few milliseconds so it
// never pops, and is normalised to a peak below full scale so it never clips, even when two
// overlap a little. The gritty hellish clips are dense, so they peak lower to sound about as
// loud as the airy heavenly ones.
#include "content/art/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"
#include "game/frame/AudioClipPath.h"

namespace content {
namespace {

constexpr int kRate = engine::AudioClip::kSampleRate;
constexpr double kPi = std::numbers::pi;

// Partial amplitudes of the voices (1st harmonic first).
using Partials = std::initializer_list<float>;
constexpr Partials kSine = {1};
constexpr Partials kTriangle = {1, 0, 0.11f, 0, 0.04f};
constexpr Partials kWarmSquare = {1, 0, 0.33f, 0, 0.2f, 0, 0.14f};
constexpr Partials kSaw = {1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f, 0.14f, 0.12f};
constexpr Partials kBright = {1, 0.45f, 0.2f, 0.1f};
constexpr Partials kMusicBox = {1, 0.15f};

// One cycle of a voice, looked up by phase: the clips add up to millions of oscillator
// samples, and one table read per sample (whatever the number of partials) keeps start-up
// synthesis short. Linear interpolation over 4096 points is far below audibility.
class Wavetable {
public:
    explicit Wavetable(const std::vector<float>& partials) {
        for (int i = 0; i <= kSize; ++i) {
            double x = 2 * kPi * i / kSize, sum = 0;
            for (size_t k = 0; k < partials.size(); ++k) sum += partials[k] * std::sin(x * static_cast<double>(k + 1));
            table_[static_cast<size_t>(i)] = static_cast<float>(sum);
        }
    }
    // `phase` is a fixed-point fraction of a cycle (2^32 is one cycle): it wraps by itself,
    // and the k-th harmonic's phase is simply phase·k.
    float operator()(std::uint32_t phase) const {
        std::uint32_t i = phase >> kFractionBits;
        float f = static_cast<float>(phase & kFractionMask) * (1.0f / (1u << kFractionBits));
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr int kSize = 4096;
    static constexpr int kFractionBits = 32 - 12;
    static constexpr std::uint32_t kFractionMask = (1u << kFractionBits) - 1;
    std::array<float, kSize + 1> table_;
};

const Wavetable& WaveFor(Partials partials) {
    static std::mutex lock;
    static std::map<std::vector<float>, std::unique_ptr<Wavetable>> tables;
    std::vector<float> key(partials);
    std::lock_guard guard(lock);
    auto& table = tables[key];
    if (!table) table = std::make_unique<Wavetable>(key);
    return *table;
}

const Wavetable& Sines() {
    static const Wavetable& table = WaveFor(kSine);
    return table;
}

// The highest partial that sounds.
int TopPartial(Partials partials) {
    int top = 0, k = 1;
    for (float p : partials) {
        if (p != 0) top = k;
        ++k;
    }
    return top;
}

// Phase steps in the oscillators' fixed point: 2^32 is one cycle.
constexpr double kCycle = 4294967296.0;
std::uint32_t PhaseStep(double hz) { return static_cast<std::uint32_t>(hz * (kCycle / kRate)); }
std::uint32_t PhaseOf(double cycles) { return static_cast<std::uint32_t>(cycles * kCycle); }

double Hz(double midiNote) { return 440.0 * std::exp2((midiNote - 69.0) / 12.0); }

// Deterministic noise: the sounds are the same on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

struct Envelope {
    double attack = 0.005;  // seconds to full level (smooth, so the start has no corner)
    double decay = 0.2;     // time constant of the fall towards `sustain`
    double sustain = 0;     // level held after the fall; 0 rings out like a bell or a pluck
    double release = 0.03;  // fade to silence at the note's end, inside its duration
};

// An envelope sample by sample, without a transcendental call per sample: the decay is a
// running product, and the release a table lookup.
class EnvelopeRun {
public:
    EnvelopeRun(const Envelope& e, double duration)
        : sustain_(e.sustain),
          attack_(e.attack * kRate),
          release_(std::max(1.0, std::min(e.release, duration) * kRate)),
          total_(duration * kRate),
          fall_(std::exp(-1.0 / (std::max(e.decay, 1e-4) * kRate))) {}

    double Next() {
        double n = n_;
        n_ += 1;
        double level;
        if (n < attack_) {
            double x = n / attack_;
            level = x * x * (3 - 2 * x);
        } else {
            level = sustain_ + (1 - sustain_) * decayed_;
            decayed_ *= fall_;
        }
        double left = total_ - n;
        if (left < release_) {
            // 0.5 - 0.5·cos(π·left/release), a raised cosine down to zero
            double c = Sines()(PhaseOf(0.25 + 0.5 * std::max(0.0, left) / release_));
            level *= 0.5 - 0.5 * c;
        }
        return level;
    }

private:
    double sustain_, attack_, release_, total_, fall_;
    double decayed_ = 1;
    double n_ = 0;  // the sample count, kept as a double: converting a 64-bit integer costs more
};

struct Tone {
    double hz;
    double toHz = 0;             // exponential glide over the note; 0 keeps the pitch
    Partials partials = kSine;
    double vibratoHz = 0;
    double vibratoCents = 0;
};

class Track {
public:
    Track(double seconds, int channels) : channels_(channels), frames_(static_cast<size_t>(std::lround(seconds * kRate))) {
        data_.assign(frames_ * static_cast<size_t>(channels_), 0.0f);
    }

    // Adds one note. `pan` -1 (left) .. 1 (right), only heard in stereo.
    void Note(double start, double duration, double amp, const Tone& tone, const Envelope& envelope, double pan = 0) {
        auto [first, last] = Span(start, duration);
        if (first >= last) return;
        const Wavetable& sine = Sines();
        EnvelopeRun env(envelope, duration);
        const double glide = tone.toHz > 0 ? std::exp(std::log(tone.toHz / tone.hz) / (duration * kRate)) : 1;
        const double vibratoRamp = 1.0 / (0.2 * kRate);  // vibrato fades in, as a singer's does
        // One table holds every partial when even the highest stays below Nyquist; otherwise
        // the partials that would alias are left out one by one.
        const double nyquist = 0.45 * kRate;
        const double highest = std::max(tone.hz, tone.toHz) * std::exp2(tone.vibratoCents / 1200) * TopPartial(tone.partials);
        const Wavetable* wave = highest < nyquist ? &WaveFor(tone.partials) : nullptr;
        float gl = 1, gr = 1;
        Pan(pan, gl, gr);
        float* out = data_.data();
        const bool stereo = channels_ == 2;
        double hz = tone.hz;
        std::uint32_t phase = 0, vibPhase = 0;
        const std::uint32_t vibratoStep = PhaseStep(tone.vibratoHz);
        double ramp = 0;
        for (size_t n = first; n < last; ++n) {
            double level = env.Next() * amp;
            double f = hz;
            if (vibratoStep > 0) {
                double cents = tone.vibratoCents * ramp;
                ramp = std::min(1.0, ramp + vibratoRamp);
                f *= 1 + cents * (std::numbers::ln2 / 1200) * sine(vibPhase);  // 2^(c/1200) for small c
                vibPhase += vibratoStep;
            }
            hz *= glide;
            phase += PhaseStep(f);
            float s = 0;
            if (wave) {
                s = (*wave)(phase);
            } else {
                std::uint32_t k = 1;
                for (float p : tone.partials) {
                    if (f * k >= nyquist) break;
                    if (p != 0) s += p * sine(phase * k);
                    ++k;
                }
            }
            float v = static_cast<float>(s * level);
            if (stereo) {
                out[2 * n] += v * gl;
                out[2 * n + 1] += v * gr;
            } else {
                out[n] += v;
            }
        }
    }

    // A struck bell: slightly inharmonic partials, the high ones dying first.
    void Bell(double start, double duration, double amp, double hz, double pan = 0) {
        static constexpr std::array<std::pair<double, double>, 5> kModes = {
            {{1.0, 1.0}, {2.01, 0.45}, {2.76, 0.3}, {4.07, 0.16}, {5.43, 0.08}}};
        int i = 0;
        for (auto [ratio, a] : kModes) {
            if (hz * ratio >= 0.45 * kRate) break;
            Envelope env{0.002, duration / (2.0 + 1.5 * i), 0, std::min(0.05, duration / 3)};
            Note(start, duration, amp * a, Tone{hz * ratio}, env, pan);
            ++i;
        }
    }

    // Noise through a low-pass filter whose cutoff moves from `fromHz` to `toHz`; with
    // `highPass` the filtered part is taken away instead, leaving a hiss.
    void Hiss(double start, double duration, double amp, const Envelope& envelope, double fromHz, double toHz,
              std::uint32_t seed, bool highPass = false) {
        auto [first, last] = Span(start, duration);
        Noise noise(seed);
        EnvelopeRun env(envelope, duration);
        const double sweep = std::exp(std::log(toHz / fromHz) / (duration * kRate));
        double hz = fromHz, k = 0, low = 0;
        for (size_t n = first; n < last; ++n) {
            if ((n - first) % 32 == 0) k = 1 - std::exp(-2 * kPi * hz / kRate);  // the cutoff moves slowly
            hz *= sweep;
            double x = noise();
            low += k * (x - low);
            double s = highPass ? x - low : low;
            Put(n, static_cast<float>(s * env.Next() * amp), 1, 1);
        }
    }

    // Soft saturation: the grit of the hellish sounds.
    void Saturate(double drive) {
        const double norm = 1 / std::tanh(drive);
        for (float& s : data_) s = static_cast<float>(std::tanh(s * drive) * norm);
    }

    // `poles` one-pole stages, 6 dB per octave each: two keep the grit of saturation from
    // turning into hiss.
    void LowPass(double hz, int poles = 2) {
        double k = 1 - std::exp(-2 * kPi * hz / kRate);
        for (int pass = 0; pass < poles; ++pass)
            for (int c = 0; c < channels_; ++c) {
                double y = 0;
                for (size_t n = 0; n < frames_; ++n) {
                    float& s = data_[n * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
                    y += k * (s - y);
                    s = static_cast<float>(y);
                }
            }
    }

    // A feedback echo: the sparkle of chimes ringing in a large space.
    void Echo(double delaySeconds, double feedback) {
        size_t d = static_cast<size_t>(delaySeconds * kRate) * static_cast<size_t>(channels_);
        for (size_t i = d; i < data_.size(); ++i) data_[i] += static_cast<float>(feedback) * data_[i - d];
    }

    // Fades both ends (so nothing pops, whatever the effects did) and scales the peak to `peak`.
    engine::AudioClip Finish(const std::string& name, float peak, double fadeInSeconds = 0.003,
                             double fadeOutSeconds = 0.015) {
        auto fade = [&](size_t n, double g) {
            for (int c = 0; c < channels_; ++c) data_[n * static_cast<size_t>(channels_) + static_cast<size_t>(c)] *= static_cast<float>(g);
        };
        size_t in = std::min(frames_, static_cast<size_t>(fadeInSeconds * kRate));
        size_t out = std::min(frames_, static_cast<size_t>(fadeOutSeconds * kRate));
        for (size_t n = 0; n < in; ++n) fade(n, 0.5 - 0.5 * std::cos(kPi * static_cast<double>(n) / static_cast<double>(in)));
        for (size_t n = 0; n < out; ++n)
            fade(frames_ - 1 - n, 0.5 - 0.5 * std::cos(kPi * static_cast<double>(n) / static_cast<double>(out)));
        float max = 0;
        for (float s : data_) max = std::max(max, std::abs(s));
        if (max > 0)
            for (float& s : data_) s *= peak / max;
        return engine::AudioClip(name, channels_, std::move(data_));
    }

private:
    std::pair<size_t, size_t> Span(double start, double duration) const {
        auto first = static_cast<size_t>(std::max(0.0, start) * kRate);
        auto last = static_cast<size_t>(std::max(0.0, start + duration) * kRate);
        return {std::min(first, frames_), std::min(last, frames_)};
    }
    static void Pan(double pan, float& left, float& right) {
        double angle = (std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4;  // constant power
        left = static_cast<float>(std::cos(angle) * std::numbers::sqrt2);
        right = static_cast<float>(std::sin(angle) * std::numbers::sqrt2);
    }
    void Put(size_t frame, float s, float left, float right) {
        if (channels_ == 1) {
            data_[frame] += s;
        } else {
            data_[frame * 2] += s * left;
            data_[frame * 2 + 1] += s * right;
        }
    }

    int channels_;
    size_t frames_;
    std::vector<float> data_;
};

const Envelope kPluck{0.004, 0.12, 0, 0.03};
const Envelope kChime{0.003, 0.25, 0, 0.05};

// ---- buttons and menus ----------------------------------------------------------------

engine::AudioClip ClickButton(const std::string& name) {
    Track t(0.10, 1);
    t.Note(0, 0.06, 1.0, Tone{2400, 1700}, Envelope{0.0015, 0.012, 0, 0.02});
    t.Note(0, 0.04, 0.3, Tone{3600, 2600}, Envelope{0.0015, 0.008, 0, 0.015});
    return t.Finish(name, 0.5f);
}

engine::AudioClip BuildButton(const std::string& name) {
    Track t(0.28, 1);
    t.Note(0, 0.07, 0.8, Tone{180, 90}, Envelope{0.003, 0.03, 0, 0.02});  // a soft thump
    t.Note(0.01, 0.1, 0.5, Tone{Hz(79), 0, kTriangle}, kPluck);
    t.Note(0.08, 0.2, 0.6, Tone{Hz(84), 0, kTriangle}, Envelope{0.004, 0.08, 0, 0.05});
    return t.Finish(name, 0.75f);
}

engine::AudioClip SkinSelect(const std::string& name) {
    Track t(0.35, 1);
    t.Note(0, 0.16, 0.7, Tone{600, 1400, kTriangle}, Envelope{0.01, 0.1, 0.3, 0.05});
    t.Bell(0.1, 0.25, 0.35, Hz(88));
    return t.Finish(name, 0.75f);
}

// ---- heaven ----------------------------------------------------------------------------

engine::AudioClip DoorAngel(const std::string& name) {
    Track t(0.95, 1);
    for (double note : {72.0, 76.0, 79.0, 84.0}) {
        // Two slightly detuned voices per note: a gentle chorus.
        t.Note(0, 0.95, 0.18, Tone{Hz(note), 0, kTriangle}, Envelope{0.06, 0.35, 0.3, 0.3});
        t.Note(0, 0.95, 0.12, Tone{Hz(note + 0.08)}, Envelope{0.08, 0.35, 0.3, 0.3});
    }
    int i = 0;
    for (double note : {84.0, 88.0, 91.0}) t.Bell(0.05 + 0.07 * i++, 0.6, 0.22, Hz(note));
    return t.Finish(name, 0.85f);
}

engine::AudioClip AngelArpeggio(const std::string& name) {
    Track t(0.65, 1);
    int i = 0;
    for (double note : {72.0, 76.0, 79.0, 84.0}) {
        double at = 0.09 * i++;
        t.Note(at, 0.65 - at, 0.4, Tone{Hz(note), 0, kTriangle}, kChime);
        t.Note(at, 0.65 - at, 0.12, Tone{Hz(note + 12)}, kPluck);
    }
    return t.Finish(name, 0.85f);
}

engine::AudioClip Reward(const std::string& name) {
    Track t(1.1, 1);
    int i = 0;
    for (double note : {79.0, 84.0, 88.0}) t.Note(0.08 * i++, 0.12, 0.4, Tone{Hz(note), 0, kBright}, kPluck);
    for (double note : {84.0, 88.0, 91.0})
        t.Note(0.24, 0.86, 0.25, Tone{Hz(note), 0, kTriangle, 5.5, 12}, Envelope{0.02, 0.3, 0.35, 0.3});
    t.Bell(0.24, 0.8, 0.3, Hz(96));
    t.Hiss(0.24, 0.7, 0.06, Envelope{0.05, 0.2, 0, 0.3}, 6000, 6000, 7, true);
    return t.Finish(name, 0.85f);
}

engine::AudioClip OpenDoor(const std::string& name) {
    Track t(0.6, 1);
    t.Hiss(0, 0.6, 1.0, Envelope{0.15, 0.15, 0, 0.3}, 300, 2500, 11);
    t.Note(0, 0.25, 0.5, Tone{130, 95}, Envelope{0.01, 0.08, 0, 0.08});
    t.Note(0.12, 0.45, 0.15, Tone{Hz(79)}, Envelope{0.05, 0.2, 0, 0.2});
    return t.Finish(name, 0.8f);
}

engine::AudioClip Heaven(const std::string& name) {
    Track t(1.45, 1);
    // A choir-like chord: triangle voices with vibrato, each a little detuned from the next.
    int i = 0;
    for (double note : {60.0, 67.0, 72.0, 76.0, 79.0}) {
        double cents = (i++ % 2 ? 0.06 : -0.05);
        t.Note(0, 1.45, 0.16, Tone{Hz(note + cents), 0, kTriangle, 5.2, 14}, Envelope{0.15, 0.6, 0.55, 0.5});
    }
    i = 0;
    for (double note : {88.0, 91.0, 96.0}) t.Bell(0.2 + 0.12 * i++, 1.0, 0.2, Hz(note));
    return t.Finish(name, 0.85f, 0.003, 0.05);
}

engine::AudioClip NewSkin(const std::string& name) {
    Track t(1.0, 1);
    int i = 0;
    for (double note : {84.0, 88.0, 91.0, 96.0, 100.0}) t.Bell(0.05 * i++, 0.5, 0.3, Hz(note));
    for (double note : {72.0, 76.0, 79.0})
        t.Note(0.1, 0.6, 0.1, Tone{Hz(note), 0, kTriangle}, Envelope{0.05, 0.3, 0.2, 0.2});
    t.Echo(0.09, 0.35);
    return t.Finish(name, 0.85f, 0.003, 0.08);
}

engine::AudioClip CoinAngel(const std::string& name) {
    Track t(0.26, 1);
    t.Note(0, 0.07, 0.45, Tone{Hz(83), 0, kWarmSquare}, Envelope{0.002, 0.1, 0.6, 0.01});
    t.Note(0.07, 0.19, 0.45, Tone{Hz(88), 0, kWarmSquare}, Envelope{0.002, 0.06, 0, 0.04});
    t.Bell(0.07, 0.19, 0.2, Hz(100));
    return t.Finish(name, 0.7f);
}

engine::AudioClip BecomeAngel(const std::string& name) {
    Track t(1.2, 1);
    t.Note(0, 0.75, 0.45, Tone{300, 1200, kTriangle, 6, 20}, Envelope{0.08, 0.5, 0.6, 0.2});
    t.Hiss(0, 0.8, 0.05, Envelope{0.2, 0.4, 0.3, 0.3}, 5000, 8000, 23, true);
    int i = 0;
    for (double note : {84.0, 88.0, 91.0}) t.Bell(0.62 + 0.06 * i++, 0.5, 0.25, Hz(note));
    return t.Finish(name, 0.85f, 0.003, 0.05);
}

// ---- hell ------------------------------------------------------------------------------

engine::AudioClip DoorDevil(const std::string& name) {
    Track t(0.92, 1);
    // A diminished cluster low down, sagging a little in pitch.
    for (double note : {36.0, 39.0, 42.0, 48.0})
        t.Note(0, 0.92, 0.2, Tone{Hz(note), Hz(note - 1), kSaw}, Envelope{0.05, 0.4, 0.35, 0.3});
    t.Hiss(0, 0.9, 0.5, Envelope{0.08, 0.3, 0.2, 0.3}, 180, 120, 31);
    t.Saturate(2.2);
    t.LowPass(1400);
    return t.Finish(name, 0.65f);
}

engine::AudioClip DevilArpeggio(const std::string& name) {
    Track t(0.68, 1);
    int i = 0;
    for (double note : {55.0, 51.0, 48.0, 47.0}) {
        double at = 0.1 * i++;
        t.Note(at, 0.68 - at, 0.35, Tone{Hz(note - 12), 0, kWarmSquare}, Envelope{0.006, 0.15, 0.1, 0.06});
    }
    t.Saturate(1.8);
    t.LowPass(1200);
    return t.Finish(name, 0.65f);
}

engine::AudioClip Hell(const std::string& name) {
    Track t(1.4, 1);
    // A tritone rumble falling three semitones, with a slow tremble.
    for (double note : {24.0, 30.0, 36.0})
        t.Note(0, 1.4, 0.25, Tone{Hz(note), Hz(note - 3), kSaw, 3, 30}, Envelope{0.06, 0.6, 0.45, 0.5});
    t.Hiss(0, 1.4, 0.6, Envelope{0.1, 0.5, 0.3, 0.5}, 250, 90, 41);
    t.Saturate(2.6);
    t.LowPass(900);
    return t.Finish(name, 0.6f, 0.003, 0.05);
}

engine::AudioClip CoinDevil(const std::string& name) {
    Track t(0.3, 1);
    t.Note(0, 0.08, 0.45, Tone{Hz(62), 0, kWarmSquare}, Envelope{0.002, 0.1, 0.6, 0.01});
    t.Note(0.08, 0.22, 0.45, Tone{Hz(65), 0, kWarmSquare}, Envelope{0.002, 0.07, 0, 0.05});
    t.Saturate(1.5);
    t.LowPass(1800);
    return t.Finish(name, 0.5f);
}

engine::AudioClip BecomeDevil(const std::string& name) {
    Track t(1.25, 1);
    t.Note(0, 0.8, 0.4, Tone{400, 80, kSaw}, Envelope{0.03, 0.5, 0.6, 0.2});
    t.Hiss(0.1, 1.1, 0.5, Envelope{0.1, 0.4, 0.2, 0.4}, 220, 100, 53);
    for (double note : {36.0, 39.0, 43.0})
        t.Note(0.65, 0.6, 0.25, Tone{Hz(note), 0, kSaw}, Envelope{0.005, 0.25, 0, 0.2});
    t.Saturate(2.4);
    t.LowPass(1100);
    return t.Finish(name, 0.65f, 0.003, 0.05);
}

// ---- music -----------------------------------------------------------------------------

// Eight bars, I–V–vi–IV–I–iii–IV–V in C major at 133 beats a minute: 14.4 s that loop without
// a seam, since every note (and its release) ends inside the loop.
engine::AudioClip Music(const std::string& name) {
    constexpr double kBeat = 0.45;
    constexpr int kBars = 8;
    Track t(kBeat * 4 * kBars, 2);

    struct Chord {
        double root;                // bass
        std::array<double, 3> arp;  // chord tones around middle C
    };
    static constexpr std::array<Chord, kBars> kChords = {{
        {48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}},
        {48, {60, 64, 67}}, {40, {59, 64, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    }};
    struct MelodyNote {
        double note, beats;
    };
    // Never destroyed: the worker thread may still be playing it through when the process exits.
    static const auto& kMelody = *new const std::array<std::vector<MelodyNote>, kBars>{{
        {{76, 1}, {79, 1}, {84, 1.5}, {81, 0.5}},
        {{79, 1}, {74, 1}, {71, 1}, {74, 1}},
        {{72, 1}, {76, 1}, {81, 1.5}, {79, 0.5}},
        {{77, 1}, {76, 1}, {74, 2}},
        {{76, 0.5}, {77, 0.5}, {79, 1}, {84, 1}, {79, 1}},
        {{79, 1}, {76, 1}, {71, 1}, {76, 1}},
        {{77, 1}, {81, 1}, {84, 1}, {81, 1}},
        {{79, 1}, {77, 0.5}, {76, 0.5}, {74, 2}},
    }};
    static constexpr std::array<int, 8> kArpPattern = {0, 1, 2, 3, 2, 1, 2, 1};  // 3: the root an octave up

    const Envelope bassEnv{0.012, 0.5, 0.4, 0.08};
    const Envelope arpEnv{0.005, 0.12, 0, 0.03};
    const Envelope leadEnv{0.015, 0.35, 0.5, 0.06};
    for (int bar = 0; bar < kBars; ++bar) {
        double at = bar * 4 * kBeat;
        const Chord& chord = kChords[static_cast<size_t>(bar)];
        t.Note(at, 2 * kBeat, 0.35, Tone{Hz(chord.root), 0, kTriangle}, bassEnv);
        t.Note(at + 2 * kBeat, 2 * kBeat, 0.3, Tone{Hz(chord.root + 7), 0, kTriangle}, bassEnv);
        for (int i = 0; i < 8; ++i) {
            int k = kArpPattern[static_cast<size_t>(i)];
            double note = k == 3 ? chord.arp[0] + 12 : chord.arp[static_cast<size_t>(k)];
            t.Note(at + i * kBeat / 2, kBeat / 2, 0.12, Tone{Hz(note), 0, kMusicBox}, arpEnv, 0.45);
        }
        double beat = 0;
        for (const MelodyNote& m : kMelody[static_cast<size_t>(bar)]) {
            t.Note(at + beat * kBeat, m.beats * kBeat, 0.26, Tone{Hz(m.note), 0, kTriangle, 5, 10}, leadEnv, -0.3);
            beat += m.beats;
        }
    }
    return t.Finish(name, 0.6f);
}

using Recipe = engine::AudioClip (*)(const std::string&);

const std::vector<std::pair<const std::string*, Recipe>>& Recipes() {
    using P = game::AudioClipPath;
    static const std::vector<std::pair<const std::string*, Recipe>> recipes = {
        {&P::bgm, Music},
        {&P::click_btn, ClickButton},
        {&P::build_btn, BuildButton},
        {&P::skin_select, SkinSelect},
        {&P::game_door_angle, DoorAngel},
        {&P::game_door_devil, DoorDevil},
        {&P::game_angle, AngelArpeggio},
        {&P::game_devil, DevilArpeggio},
        {&P::game_reward, Reward},
        {&P::game_opendoor, OpenDoor},
        {&P::game_heaven, Heaven},
        {&P::game_hell, Hell},
        {&P::new_skin, NewSkin},
        {&P::coin_angle, CoinAngel},
        {&P::coin_devil, CoinDevil},
        {&P::game_be_angle, BecomeAngel},
        {&P::game_be_devil, BecomeDevil},
    };
    return recipes;
}

}  // namespace

std::shared_ptr<engine::AudioClip> SynthesizeSound(std::string_view name) {
    for (auto& [path, recipe] : Recipes())
        if (*path == name) return std::make_shared<engine::AudioClip>(recipe(*path));
    return nullptr;
}

namespace {

// The clips are made once per process, on a worker thread, in the order of the recipes (the
// music first: the first scene starts it). Registering them takes no time; a clip asked for
// before it is made waits for it, so nothing plays late by more than its own making.
struct Synthesis {
    std::vector<std::shared_future<std::shared_ptr<engine::AudioClip>>> clips;
    std::future<void> worker;  // a static: the process waits for the worker at exit
};

const Synthesis& SoundsInTheMaking() {
    static const Synthesis synthesis = [] {
        // Every static the recipes use is built before the worker starts (so that at exit it
        // outlives this one, whose destruction waits for the worker) or is never destroyed.
        const auto& recipes = Recipes();
        (void)Sines();
        auto promises = std::make_shared<std::vector<std::promise<std::shared_ptr<engine::AudioClip>>>>(recipes.size());
        Synthesis s;
        for (auto& p : *promises) s.clips.push_back(p.get_future().share());
        auto makeAll = [promises, &recipes] {
            for (size_t i = 0; i < recipes.size(); ++i) {
                try {
                    (*promises)[i].set_value(std::make_shared<engine::AudioClip>(recipes[i].second(*recipes[i].first)));
                } catch (...) {
                    (*promises)[i].set_exception(std::current_exception());
                }
            }
        };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // The web page has no threads: the clips are made here, before the first scene.
        makeAll();
#else
        s.worker = std::async(std::launch::async, makeAll);
#endif
        return s;
    }();
    return synthesis;
}

}  // namespace

void RegisterSounds(engine::Engine& engine) {
    // Clips never change once made, so every engine of the process shares one set: a test
    // suite that starts hundreds of engines synthesises the sounds once.
    const Synthesis& synthesis = SoundsInTheMaking();
    auto& registry = engine.resources().audioClips;
    const auto& recipes = Recipes();
    for (size_t i = 0; i < recipes.size(); ++i) registry.RegisterLater(*recipes[i].first, synthesis.clips[i]);
}

}  // namespace content
