#include "game/core/AudioControl.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void AudioControl::RegisterType() {
    engine::Registry::Register<AudioControl>("AudioControl")
        .Method("PlayButton", &AudioControl::PlayButton)
        .Method("PlayBox", &AudioControl::PlayBox)
        .Method("PlayCoin", &AudioControl::PlayCoin)
        .Method("PlayKey", &AudioControl::PlayKey)
        .Method("PlayCheckPoint", &AudioControl::PlayCheckPoint)
        .Method("PlayWin", &AudioControl::PlayWin)
        .Method("PlayCooldown", &AudioControl::PlayCooldown);
}

void AudioControl::PlayButton() {
    engine::log::DebugText("AudioControl.PlayButton()");
}
void AudioControl::PlayBox() {
    engine::log::DebugText("AudioControl.PlayBox()");
}
void AudioControl::PlayCoin() {
    engine::log::DebugText("AudioControl.PlayCoin()");
}
void AudioControl::PlayKey() {
    engine::log::DebugText("AudioControl.PlayKey()");
}
void AudioControl::PlayCheckPoint() {
    engine::log::DebugText("AudioControl.PlayCheckPoint()");
}
void AudioControl::PlayWin() {
    engine::log::DebugText("AudioControl.PlayWin()");
}
void AudioControl::PlayCooldown(int index) {
    engine::log::DebugText("AudioControl.PlayCooldown(" + std::to_string(index) + ")");
}

}  // namespace game
