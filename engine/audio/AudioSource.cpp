/*
 * Ties a source's play state to a voice on the current backend. Play obtains a voice and enters
 * the source in a shared list; SyncVoices walks that list to push changed volumes and drop voices
 * that have ended. The voice id is kept with the serial of the backend that issued it, because ids
 * are only meaningful there.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

float masterVolume = 1;

float Clamp01(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN fails v >= 0

// Sources that hold a voice: the ones the audio module has to look at each frame.
std::vector<AudioSource*>& Voiced() {
    static std::vector<AudioSource*> sources;
    return sources;
}

}  // namespace

// ---- listener --------------------------------------------------------------------------

float AudioListener::volume() { return masterVolume; }
void AudioListener::SetVolume(float volume) { masterVolume = Clamp01(volume); }

// ---- source ----------------------------------------------------------------------------

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), mute(other.mute), volume(other.volume) {}

// Also takes the source off the shared list, which would otherwise keep a dangling pointer for the
// next sync.
AudioSource::~AudioSource() { ReleaseVoice(); }

// A master volume of 0.5 and a source volume of 0.8 give 0.4.
float AudioSource::effectiveVolume() const { return mute ? 0.0f : AudioListener::volume() * Clamp01(volume); }

bool AudioSource::VoiceIsCurrent() const {
    return voice_ != kNoVoice && voiceBackend_ == CurrentAudioBackend().serial();
}

void AudioSource::ReleaseVoice() {
    if (voice_ == kNoVoice) return;
    // After a backend swap the same id may name another source's voice, so the id is then only
    // forgotten, not stopped.
    if (VoiceIsCurrent()) CurrentAudioBackend().Stop(voice_);
    std::erase(Voiced(), this);
    voice_ = kNoVoice;
    // Lies outside 0..1, so it equals no effective volume.
    appliedGain_ = -1;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warningf("audio: '", gameObject().name(), "' cannot play: its audio source is disabled");
        return;
    }
    // Comes before the clip test, so Play on a source whose clip was cleared still ends the old
    // sound.
    ReleaseVoice();
    state_ = State::Stopped;
    if (!clip) return;
    AudioBackend& backend = CurrentAudioBackend();
    float gain = effectiveVolume();
    VoiceId voice = backend.Start(clip, loop, gain);
    if (voice == kNoVoice) return;
    voice_ = voice;
    voiceBackend_ = backend.serial();
    appliedGain_ = gain;
    state_ = State::Playing;
    Voiced().push_back(this);
}

void AudioSource::Stop() {
    ReleaseVoice();
    state_ = State::Stopped;
}

void AudioSource::Pause() {
    // A voice that has played out fails this test too, so a finished sound cannot become Paused.
    if (!isPlaying()) return;
    CurrentAudioBackend().SetPaused(voice_, true);
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused || !VoiceIsCurrent()) return;
    CurrentAudioBackend().SetPaused(voice_, false);
    state_ = State::Playing;
}

bool AudioSource::isPlaying() const {
    return state_ == State::Playing && VoiceIsCurrent() && CurrentAudioBackend().IsActive(voice_);
}

float AudioSource::time() const {
    if (state_ == State::Stopped || !VoiceIsCurrent()) return 0;
    AudioBackend& backend = CurrentAudioBackend();
    if (!backend.IsActive(voice_)) return 0;
    return static_cast<float>(backend.Position(voice_));
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::SyncVoices(AudioBackend& backend) {
    std::vector<AudioSource*> sources = Voiced();  // releasing a voice edits the list
    for (AudioSource* s : sources) {
        // ReleaseVoice is bypassed because there is no voice left to stop on the backend being
        // synced.
        if (s->voiceBackend_ != backend.serial()) {
            // Its backend was swapped out, and its sound with it.
            std::erase(Voiced(), s);
            s->voice_ = kNoVoice;
            s->state_ = State::Stopped;
            continue;
        }
        // Paused sources are passed over: their voice's time is frozen, so it cannot run out.
        if (s->state_ == State::Playing && !backend.IsActive(s->voice_)) {
            s->ReleaseVoice();
            s->state_ = State::Stopped;
            continue;
        }
        float gain = s->effectiveVolume();
        // The backend is called only when the gain differs from the last one sent, whether volume,
        // mute or master volume changed it.
        if (gain != s->appliedGain_) {
            backend.SetGain(s->voice_, gain);
            s->appliedGain_ = gain;
        }
    }
}

std::vector<AudioSource*> AudioSource::FindAll() {
    std::vector<AudioSource*> out;
    for (auto& o : Engine::Get().objects()) {
        // Objects being destroyed, or outside a loaded scene, are left out even if they still hold
        // a source.
        if (!o->alive() || o->destroyPending() || !o->scene() || !o->scene()->isLoaded()) continue;
        if (!o->activeInHierarchy()) continue;
        for (AudioSource* s : o->GetComponents<AudioSource>()) out.push_back(s);
    }
    return out;
}

}  // namespace engine
