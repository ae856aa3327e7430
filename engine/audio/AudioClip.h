#pragma once
// A sound in memory: PCM samples, mono or stereo, interleaved, as floats in -1..1. The game's
// clips are synthesised on a worker thread from start-up (content/art/Sounds.cpp) and registered by name in
// Engine::Get().resources().audioClips.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // `samples` interleaved (L R L R ... for stereo). Throws std::invalid_argument for a channel
    // count other than 1 or 2, a sample count that is not a whole number of frames, or a
    // non-positive frequency.
    AudioClip(std::string name, int channels, std::vector<float> samples, int frequency = kSampleRate);
    // 16-bit PCM, converted to floats once.
    static AudioClip FromPcm16(std::string name, int channels, std::span<const std::int16_t> samples,
                               int frequency = kSampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames: samples per channel.
    std::int64_t samples() const { return static_cast<std::int64_t>(data_.size()) / channels_; }
    // Seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return static_cast<double>(samples()) / frequency_; }
    const std::vector<float>& data() const { return data_; }

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

}  // namespace engine
