/*
 * Builds clips and rejects malformed sample data at construction, so length and frame arithmetic
 * can divide by the channel count and frequency unchecked.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int frequency)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("audio clip '" + name_ + "': 1 or 2 channels, not " + std::to_string(channels_));
    // Must follow the channel check, since zero channels would divide by zero here. Five stereo
    // samples fail: 5 % 2 leaves 1.
    if (data_.size() % static_cast<size_t>(channels_) != 0)
        throw std::invalid_argument("audio clip '" + name_ + "': sample count is not a whole number of frames");
    if (frequency_ <= 0) throw std::invalid_argument("audio clip '" + name_ + "': frequency must be positive");
}

AudioClip AudioClip::FromPcm16(std::string name, int channels, std::span<const std::int16_t> samples, int frequency) {
    std::vector<float> data(samples.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (size_t i = 0; i < samples.size(); ++i) data[i] = static_cast<float>(samples[i]) / 32768.0f;
    return AudioClip(std::move(name), channels, std::move(data), frequency);
}

}  // namespace engine
