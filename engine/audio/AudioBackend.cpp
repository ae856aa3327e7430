/*
 * Times voices against a clock without sending sound anywhere, and keeps track of which backend
 * sources play on. A voice is a record of its start, length and time spent paused; its progress is
 * worked out from the clock on each query, so nothing has to tick. One shared pointer names the
 * installed backend: AudioModule sets and clears it, and CurrentAudioBackend falls back to a
 * silent backend while it is null.
 */
#include "engine/audio/AudioBackend.h"

#include <atomic>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// Starts at 1 so that 0, the value a source holds before its first Play, matches no backend.
std::atomic<std::uint64_t> nextBackendSerial{1};
// A clip ends when its length has passed; the tolerance absorbs the rounding of summed frame
// times, so a 0.1 s clip ends on the 6th frame of 1/60 s and not on the 7th.
constexpr double kEndTolerance = 1e-6;

// Not owned: it points into the unique_ptr of an AudioModule, which must clear it before that
// backend dies.
AudioBackend* installedBackend = nullptr;

}  // namespace

AudioBackend::AudioBackend() : serial_(nextBackendSerial++) {}

// ---- silent ----------------------------------------------------------------------------

SilentAudioBackend::SilentAudioBackend(Clock clock) : clock_(std::move(clock)) {}

double SilentAudioBackend::Now() const {
    // With neither a clock nor an engine, time stands still at 0 and voices do not advance.
    if (clock_) return clock_();
    return Engine::Exists() ? Engine::Get().clock().unscaledTime : 0.0;
}

double SilentAudioBackend::Elapsed(const Voice& v) const {
    // Started at 10, paused at 12: elapsed stays 2 however late it is asked. Resumed at 15,
    // pausedFor is 3, so at 16 elapsed is 16 - 10 - 3 = 3. The clamp covers a clock that reads
    // earlier than the start.
    double until = v.pausedAt ? *v.pausedAt : Now();
    return std::max(0.0, until - v.startedAt - v.pausedFor);
}

bool SilentAudioBackend::Finished(const Voice& v) const {
    return !v.loop && Elapsed(v) + kEndTolerance >= v.length;
}

VoiceId SilentAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) {
    if (!clip) return kNoVoice;
    // Voices that played out are only forgotten when their source lets go; without an audio
    // module that may be never, so starting a voice clears them out.
    std::erase_if(voices_, [&](const auto& entry) { return Finished(entry.second); });
    Voice v;
    v.length = clip->lengthSeconds();
    v.loop = loop;
    v.gain = gain;
    v.startedAt = Now();
    VoiceId id = nextVoice_++;
    voices_.emplace(id, v);
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // A second pause in a row must not move pausedAt, or the time already spent paused would count
    // as played.
    if (paused && !v.pausedAt) {
        v.pausedAt = Now();
    } else if (!paused && v.pausedAt) {
        v.pausedFor += Now() - *v.pausedAt;
        v.pausedAt.reset();
    }
}

void SilentAudioBackend::SetGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.gain = gain;
}

bool SilentAudioBackend::IsActive(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !Finished(it->second);
}

double SilentAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    const Voice& v = it->second;
    double t = Elapsed(v);
    if (v.length <= 0) return 0;
    // At 2.5 s into a 1 s clip, a loop reports 0.5 and a single play stays at 1.
    return v.loop ? std::fmod(t, v.length) : std::min(t, v.length);
}

std::optional<float> SilentAudioBackend::Gain(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return std::nullopt;
    return it->second.gain;
}

bool SilentAudioBackend::IsPaused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.pausedAt.has_value();
}

int SilentAudioBackend::ActiveVoiceCount() const {
    int n = 0;
    for (auto& entry : voices_)
        if (!Finished(entry.second)) ++n;
    return n;
}

AudioBackend& CurrentAudioBackend() {
    if (installedBackend) return *installedBackend;
    static SilentAudioBackend fallback;
    return fallback;
}

// ---- module ----------------------------------------------------------------------------

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) {
    SetBackend(std::move(backend));
}

AudioModule::~AudioModule() {
    // Another module may have installed its own backend since, and that one must stay. This body
    // runs before backend_ is destroyed, so the pointer is never left dangling.
    if (installedBackend == backend_.get()) installedBackend = nullptr;
}

void AudioModule::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    if (installedBackend == backend_.get()) installedBackend = nullptr;
    backend_ = std::move(backend);
    installedBackend = backend_.get();
}

void AudioModule::OnFrameEnd() {
    // Sources go first, so the backend's Update already sees this frame's gains and released
    // voices.
    AudioSource::SyncVoices(*backend_);
    backend_->Update();
}

AudioModule& InstallAudioBackend(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    if (auto* existing = engine.GetModule<AudioModule>()) {
        existing->SetBackend(std::move(backend));
        return *existing;
    }
    return engine.AddModule<AudioModule>(std::move(backend));
}

}  // namespace engine
