#pragma once
// Where sounds go. A backend plays voices: one voice is one source playing one clip. The SDL2_mixer
// backend (engine/audio/sdl) sends them to the sound device; the silent backend sends them
// nowhere and is what tests and headless runs use.
//
// Every backend keeps a voice's time with the engine's unscaled clock (sound plays in real time,
// whatever the game's timeScale), so game code that asks "is it still playing?" sees the same
// answer with a sound card and without one, and a headless run stays reproducible.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace engine {

class AudioClip;

using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
public:
    AudioBackend();
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    virtual const char* name() const = 0;
    // Starts `clip` from its beginning at `gain` (0..1); kNoVoice when it cannot be played.
    virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) = 0;
    // Unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    // From Start until the clip has played out or the voice was stopped; a paused voice is
    // still active. A looping voice never finishes on its own.
    virtual bool IsActive(VoiceId voice) const = 0;
    // Seconds into the clip (wrapped for a loop); 0 for an unknown voice.
    virtual double Position(VoiceId voice) const = 0;
    // Once a frame, after the sources' changes have been applied.
    virtual void Update() {}

    // Tells backends apart even when a new one is allocated where an old one lived, so a voice
    // id kept across a backend swap is never mistaken for a voice of the new backend.
    std::uint64_t serial() const { return serial_; }

private:
    std::uint64_t serial_;
};

// Plays nothing, but keeps time: a voice finishes when its clip's length has passed on the clock.
class SilentAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;
    // `clock` in seconds; by default the running engine's unscaled time.
    explicit SilentAudioBackend(Clock clock = {});

    const char* name() const override { return "silent"; }
    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetGain(VoiceId voice, float gain) override;
    bool IsActive(VoiceId voice) const override;
    double Position(VoiceId voice) const override;

    // What a listener would hear, for tests: the gain last given to a voice (nullopt when the
    // voice is unknown), whether it is paused, and how many voices are sounding.
    std::optional<float> Gain(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    int ActiveVoiceCount() const;

protected:
    double Now() const;

private:
    struct Voice {
        double length = 0;
        bool loop = false;
        float gain = 1;
        double startedAt = 0;
        std::optional<double> pausedAt;
        double pausedFor = 0;
    };
    double Elapsed(const Voice& v) const;
    bool Finished(const Voice& v) const;

    Clock clock_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
};

// The backend sources play on: the one an AudioModule installed, else a process-wide silent one.
AudioBackend& CurrentAudioBackend();

}  // namespace engine
