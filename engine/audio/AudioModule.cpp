/*
 * Connects audio to the engine: the WAV loader, the per-frame mixer update and the reset hook go
 * in once, the component types with each call.
 */
#include "engine/audio/AudioModule.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/time/FrameLoop.h"

namespace engine::audio {

namespace {

// Later calls return at the flag, so the mixer update is not hooked into the phase again.
void InstallHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Resources::RegisterLoader<AudioClip>({".wav"}, &AudioClip::Parse);
    FrameLoop::AddHook(Phase::Audio, "audio", [] { AudioMixer::Update(); });
    Runtime::AddResetHook([] {
        AudioMixer::Reset();
        AudioListener::Reset();
    });
}

}  // namespace

void RegisterComponents() {
    InstallHooks();
    AudioSource::RegisterType();
    AudioListener::RegisterType();
}

}  // namespace engine::audio
