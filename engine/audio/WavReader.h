#pragma once
// WavReader: our own reader of PCM WAV files (RIFF/WAVE with a "fmt " chunk of integer PCM, 8,
// 16, 24 or 32 bits, 1 to 8 channels, then a "data" chunk). Anything else, or a file cut short,
// is refused with an AudioClipError naming the file and what is wrong with it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class AudioClipError : public std::runtime_error {
  public:
    explicit AudioClipError(const std::string& what) : std::runtime_error(what) {}
};

struct WavData {
    int channels = 0;
    int frequency = 0;             // sample frames per second
    int bitsPerSample = 0;         // as stored in the file
    std::vector<int16_t> samples;  // interleaved, taken to 16 bits
};

// `file` names the file in errors; `bytes` is its whole content.
WavData ReadWav(const std::string& file, const std::string& bytes);

}  // namespace engine
