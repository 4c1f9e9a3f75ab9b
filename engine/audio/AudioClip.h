#pragma once
// AudioClip: a sound loaded by path from content/<path>.wav (PCM WAV, see WavReader.h):
//   auto clip = Resources::Load<AudioClip>("Audio/Coin");
// A malformed or truncated file throws AudioClipError naming the file; a missing one gives null.
// Samples are kept as 16-bit interleaved frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/WavReader.h"
#include "engine/time/Clock.h"

namespace engine {

class AudioClip {
  public:
    // `path` is the resource path ("Audio/Coin"); the clip's name is its last part ("Coin").
    AudioClip(std::string path, int channels, int frequency, std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int64_t samples() const { return frames_; }
    float length() const { return NanosToSeconds(lengthNs_); }
    Nanos lengthNs() const { return lengthNs_; }
    const std::vector<int16_t>& data() const { return data_; }

    // The Resources loader: reads the WAV content of `file`.
    static std::shared_ptr<const AudioClip> Parse(const std::string& path, const std::string& file,
                                                  const std::string& content);

  private:
    std::string path_, name_;
    int channels_;
    int frequency_;
    int64_t frames_;
    Nanos lengthNs_;
    std::vector<int16_t> data_;
};

}  // namespace engine
