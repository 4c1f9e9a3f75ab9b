/*
 * Turns WAV content into a shared, immutable clip whose name, frame count and length are worked
 * out once, on construction.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

// Channels and frequency are raised to at least 1 because both are divisors below.
AudioClip::AudioClip(std::string path, int channels, int frequency, std::vector<int16_t> samples)
    : path_(std::move(path)),
      channels_(std::max(channels, 1)),
      frequency_(std::max(frequency, 1)),
      data_(std::move(samples)) {
    auto slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // Division drops an incomplete last frame: 5 stereo samples make 2 frames.
    frames_ = static_cast<int64_t>(data_.size()) / channels_;
    // Frames in memory are far below the 9e9 at which this product would overflow.
    lengthNs_ = frames_ * kNanosPerSecond / frequency_;
}

std::shared_ptr<const AudioClip> AudioClip::Parse(const std::string& path, const std::string& file,
                                                  const std::string& content) {
    WavData wav = ReadWav(file, content);
    return std::make_shared<const AudioClip>(path, wav.channels, wav.frequency, std::move(wav.samples));
}

}  // namespace engine
