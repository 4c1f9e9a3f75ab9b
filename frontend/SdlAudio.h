#pragma once
// SdlAudio: the windowed run's sound. It opens SDL's default audio device (48 kHz stereo floats),
// becomes the engine mixer's output and queues what the software mixer renders each audio phase.
// The queue is kept short: a frame that finds it nearly empty puts a little silence first (so a
// stall does not crackle), and rendering faster than the device plays (an unpaced screenshot run)
// drops what would pile up. Without a device, SDL's audio or with sound muted, Open gives null
// with the reason, and the run plays silently.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/audio/SoftwareMixer.h"

namespace frontend {

class SdlAudio final : public engine::AudioOutput {
  public:
    static std::unique_ptr<SdlAudio> Open(std::string& reason);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Mix(int64_t now) override;

  private:
    SdlAudio(SDL_AudioDeviceID device, int rate);

    SDL_AudioDeviceID device_;
    engine::SoftwareMixer mixer_;
};

}  // namespace frontend
