/*
 * Connects the engine's software mixer to an SDL playback queue. Open starts the device and
 * registers the object as the engine's output; each Mix call then renders sound and queues it,
 * with the queue's length deciding between padding, plain queueing and dropping.
 */
#include "frontend/SdlAudio.h"

#include "engine/audio/AudioMixer.h"

namespace frontend {

namespace {
constexpr int kRate = 48000;
constexpr Uint32 kFrameBytes = 2 * sizeof(float);
// Below this much queued sound a frame puts silence first; above the cap it queues nothing.
constexpr Uint32 kLowWater = kRate / 40 * kFrameBytes;  // 25 ms
// At 8 bytes per stereo frame the low mark is 9600 bytes and this cap 96000.
constexpr Uint32 kCap = kRate / 4 * kFrameBytes;        // 250 ms
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device plays.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        reason = SDL_GetError();
        // Balances the successful init above; once the object exists, its destructor does this.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio(device, kRate));
    SDL_PauseAudioDevice(device, 0);
    engine::AudioMixer::SetOutput(audio.get());
    return audio;
}

SdlAudio::SdlAudio(SDL_AudioDeviceID device, int rate) : device_(device), mixer_(rate) {}

SdlAudio::~SdlAudio() {
    // Unregisters first so the engine keeps no pointer to a dead output, and leaves another output
    // in place.
    if (engine::AudioMixer::output() == this) engine::AudioMixer::SetOutput(nullptr);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Mix(int64_t now) {
    mixer_.Mix(now);
    // Taken before the cap check, so sound over the cap is discarded.
    const std::vector<float> samples = mixer_.Take();
    const Uint32 queued = SDL_GetQueuedAudioSize(device_);
    if (queued > kCap) return;
    if (queued < kLowWater) {
        const std::vector<float> silence(kLowWater / sizeof(float), 0.0f);
        SDL_QueueAudio(device_, silence.data(), kLowWater);
    }
    if (!samples.empty())
        SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(float)));
}

}  // namespace frontend
