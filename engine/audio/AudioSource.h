#pragma once
// A sound emitter on an object, and the listener that owns the master volume.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioModule;

// Plays its clip on the current backend. `volume` and `mute` may be changed at any time; the
// audio module applies them at the end of the frame. `loop` is read when Play starts.
// Disabling or destroying the source stops its sound.
class AudioSource : public Component {
public:
    COMPONENT_CLONE(AudioSource)
    AudioSource() = default;
    // A copy has the original's settings, not its playback.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;  // 0..1; values outside are clamped when applied

    // Plays the clip from its start (restarting it if it was playing). Without a clip nothing
    // plays. A source that is not active and enabled cannot play (logged as a warning).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True from Play until the clip has played out (never, for a loop) or Stop; false while paused.
    bool isPlaying() const;
    // Seconds into the clip while playing or paused, else 0.
    float time() const;
    // What the voice is heard at: master volume × volume, or 0 when muted.
    float effectiveVolume() const;

    // Sources on active objects in the loaded scenes, in creation order: what "every audio
    // source" means for game code (stop all, mute all).
    static std::vector<AudioSource*> FindAll();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioModule;
    enum class State { Stopped, Playing, Paused };
    // The voice belongs to the backend that is current now (and not to one swapped out).
    bool VoiceIsCurrent() const;
    void ReleaseVoice();
    // The module's frame step for every source that holds a voice.
    static void SyncVoices(AudioBackend& backend);

    State state_ = State::Stopped;
    VoiceId voice_ = kNoVoice;
    std::uint64_t voiceBackend_ = 0;  // serial of the backend that owns voice_
    float appliedGain_ = -1;
};

// The ear of the scene (the game puts one on its camera). The master volume is global: it
// scales every source, whichever listener is active.
class AudioListener : public Component {
public:
    COMPONENT_CLONE(AudioListener)
    static float volume();
    // Clamped to 0..1; NaN counts as 0.
    static void SetVolume(float volume);
};

}  // namespace engine
