#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

// Keeps each voice's time exactly as the silent backend does (so the game behaves the same with
// and without a sound card) and also sends the voice to a mixer channel.
class SdlAudioBackend final : public SilentAudioBackend {
public:
    // Null, with `why` filled in, when no real device can be opened.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& why);
    ~SdlAudioBackend() override;

    const char* name() const override { return "SDL2_mixer"; }
    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetGain(VoiceId voice, float gain) override;
    void Update() override;

private:
    SdlAudioBackend(int frequency, Uint16 format, int channels)
        : frequency_(frequency), format_(format), channels_(channels) {
        channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), kNoVoice);
    }

    struct Converted {
        std::weak_ptr<const AudioClip> clip;  // an address alone could be a new clip's
        std::vector<Uint8> pcm;               // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void FreeChunk(Converted& c);
    int FreeChannel();
    // The voice's channel, if the voice still owns one.
    int ChannelOf(VoiceId voice) const;
    static int MixerVolume(float gain) {
        return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    int frequency_;
    Uint16 format_;
    int channels_;
    std::unordered_map<const AudioClip*, Converted> chunks_;
    std::unordered_map<VoiceId, int> voiceChannel_;
    std::vector<VoiceId> channelVoice_;  // by channel; kNoVoice when free or left to run out
    bool warnedFull_ = false;
};

bool IsDeviceFreeDriver(const char* driver) {
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (IsDeviceFreeDriver(driver)) {
        why = std::string("the '") + (driver ? driver : "?") + "' audio driver has no device";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Log::Infof("audio: ", driver, " device open, ", frequency, " Hz, ", channels, " channels");
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, format, channels));
}

SdlAudioBackend::~SdlAudioBackend() {
    // If the app shut SDL down first, the device is already closed; only our memory is left.
    bool open = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (open) Mix_HaltChannel(-1);
    for (auto& entry : chunks_) FreeChunk(entry.second);
    if (open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::FreeChunk(Converted& c) {
    // Mix_FreeChunk halts any channel still playing the chunk; the samples are ours to free.
    if (c.chunk) Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
    c.pcm.clear();
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        if (it->second.clip.lock() == clip) return it->second.chunk;
        FreeChunk(it->second);
        chunks_.erase(it);
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels()), clip->frequency(), format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Warningf("audio: cannot convert clip '", clip->name(), "': ", SDL_GetError());
        return nullptr;
    }
    const size_t bytes = clip->data().size() * sizeof(float);
    if (bytes == 0) return nullptr;
    Converted c;
    c.clip = clip;
    c.pcm.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c.pcm.data(), clip->data().data(), bytes);
    cvt.buf = c.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warningf("audio: cannot convert clip '", clip->name(), "': ", SDL_GetError());
        return nullptr;
    }
    c.pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    if (!c.chunk) {
        Log::Warningf("audio: cannot load clip '", clip->name(), "': ", Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));  // moving the vector keeps its buffer
    return chunk;
}

int SdlAudioBackend::FreeChannel() {
    for (;;) {
        for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
            if (channelVoice_[ch] == kNoVoice && !Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
        int have = static_cast<int>(channelVoice_.size());
        if (have >= kMostChannels) return -1;
        channelVoice_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(have * 2, kMostChannels))), kNoVoice);
        if (static_cast<int>(channelVoice_.size()) <= have) return -1;
    }
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

VoiceId SdlAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) {
    VoiceId voice = SilentAudioBackend::Start(clip, loop, gain);
    if (voice == kNoVoice) return voice;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return voice;  // keeps time, makes no sound
    int ch = FreeChannel();
    if (ch < 0) {
        if (!warnedFull_) Log::Warningf("audio: all ", kMostChannels, " channels busy; some sounds are dropped");
        warnedFull_ = true;
        return voice;
    }
    // The volume goes on before the channel starts, so the first buffer is not mixed at the
    // previous sound's volume.
    Mix_Volume(ch, MixerVolume(gain));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::Warningf("audio: cannot play '", clip->name(), "': ", Mix_GetError());
        return voice;
    }
    channelVoice_[static_cast<size_t>(ch)] = voice;
    voiceChannel_[voice] = ch;
    return voice;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch >= 0) {
        // A voice that has played out by the clock may still have a few milliseconds in the
        // device's buffer (its fade-out): let the channel run out rather than cut it.
        if (IsActive(voice)) Mix_HaltChannel(ch);
        channelVoice_[static_cast<size_t>(ch)] = kNoVoice;
        voiceChannel_.erase(voice);
    }
    SilentAudioBackend::Stop(voice);
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    SilentAudioBackend::SetPaused(voice, paused);
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
    SilentAudioBackend::SetGain(voice, gain);
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixerVolume(gain));
}

void SdlAudioBackend::Update() {
    // Channels whose sound ended (or whose voice the clock has retired) go back to the pool.
    for (auto it = voiceChannel_.begin(); it != voiceChannel_.end();) {
        int ch = it->second;
        if (!Mix_Playing(ch) || !IsActive(it->first)) {
            channelVoice_[static_cast<size_t>(ch)] = kNoVoice;
            it = voiceChannel_.erase(it);
        } else {
            ++it;
        }
    }
    // Clips that are gone need no converted copy.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            FreeChunk(it->second);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

bool InstallSdlAudio(Engine& engine) {
    std::string why;
    auto backend = SdlAudioBackend::Open(why);
    if (!backend) {
        Log::Infof("audio: no sound device (", why, "); playing silently");
        return false;
    }
    InstallAudioBackend(engine, std::move(backend));
    return true;
}

bool InstallSdlAudio() { return InstallSdlAudio(Engine::Get()); }

}  // namespace engine
