/*
 * Restarts a cue's own audio source on request, gated by the sound switch that Audio holds, and
 * plays countdown ticks as one-shots on one shared source. The countdown clips pass through the
 * registry as asset paths: coolDownPaths turns the list into paths and setCoolDownPaths loads
 * clips from them, so the two must agree on order and on how a gap is written.
 */
#include "game/core/AudioControl.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "game/core/Audio.h"

namespace game {

void AudioControl::RegisterType() {
    engine::Registry::Register<AudioControl>("AudioControl")
        .Field("audiButton", &AudioControl::audiButton)
        .Field("audiBox", &AudioControl::audiBox)
        .Field("audiCoin", &AudioControl::audiCoin)
        .Field("audiKey", &AudioControl::audiKey)
        .Field("audiCheckpoint", &AudioControl::audiCheckpoint)
        .Field("audiWin1", &AudioControl::audiWin1)
        .Field("audiWin2", &AudioControl::audiWin2)
        .Field("audioSCooldown", &AudioControl::audioSCooldown)
        .Asset("audioClipsCoolDown", &AudioControl::coolDownPaths, &AudioControl::setCoolDownPaths,
               "AudioClip")
        .Method("PlayButton", &AudioControl::PlayButton)
        .Method("PlayBox", &AudioControl::PlayBox)
        .Method("PlayCoin", &AudioControl::PlayCoin)
        .Method("PlayKey", &AudioControl::PlayKey)
        .Method("PlayCheckPoint", &AudioControl::PlayCheckPoint)
        .Method("PlayWin", &AudioControl::PlayWin)
        .Method("PlayCooldown", &AudioControl::PlayCooldown);
}

// An unset clip is written as an empty path rather than left out, so the positions that
// PlayCooldown uses as indices survive a round trip.
std::vector<std::string> AudioControl::coolDownPaths() const {
    std::vector<std::string> out;
    for (const auto& clip : audioClipsCoolDown) out.push_back(clip ? clip->path() : std::string());
    return out;
}

void AudioControl::setCoolDownPaths(const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (const auto& path : paths) {
        if (path.empty()) {
            clips.push_back(nullptr);
            continue;
        }
        // Clips are gathered in a local list, so a path that fails to load throws before the
        // current list has been touched.
        auto clip = engine::Resources::Load<engine::AudioClip>(path);
        if (!clip) throw std::logic_error("no audio clip '" + path + "'");
        clips.push_back(std::move(clip));
    }
    audioClipsCoolDown = std::move(clips);
}

// A cue asked for again while it still sounds starts over instead of playing on; an unset source
// is passed over silently.
void AudioControl::Restart(const engine::Ref<engine::AudioSource>& source) {
    if (!Audio::isEnabledSound() || !source) return;
    if (source->isPlaying()) source->Stop();
    source->Play();
}

void AudioControl::PlayButton() {
    Restart(audiButton);
}
void AudioControl::PlayBox() {
    Restart(audiBox);
}
void AudioControl::PlayCoin() {
    Restart(audiCoin);
}
void AudioControl::PlayKey() {
    Restart(audiKey);
}
void AudioControl::PlayCheckPoint() {
    Restart(audiCheckpoint);
}
void AudioControl::PlayWin() {
    Restart(audiWin1);
    Restart(audiWin2);
}

void AudioControl::PlayCooldown(int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index. With five clips,
    // index 4 plays the last and 5 returns.
    if (index < 0 || static_cast<size_t>(index) >= audioClipsCoolDown.size()) return;
    const auto& clip = audioClipsCoolDown[static_cast<size_t>(index)];
    if (audioSCooldown && clip) audioSCooldown->PlayOneShot(clip);
}

}  // namespace game
