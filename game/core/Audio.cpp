#include "game/core/Audio.h"

#include "engine/core/Registry.h"
#include "engine/device/NumberFormat.h"
#include "engine/log/Log.h"
#include "game/core/EnumName.h"
#include "game/core/StaticState.h"

namespace game {

namespace {

struct AudioState {
    engine::Ref<Audio> instance;
    engine::Ref<engine::GameObject> parentObject;
    engine::Ref<engine::GameObject> followTarget;
};

AudioState& S() {
    return StaticState<AudioState>();
}

std::string Number(float v) {
    return engine::device::FormatGeneral(v);
}

}  // namespace

void Audio::RegisterType() {
    engine::Registry::Enum<MusicMode>(
        "MusicMode", {{"unknown", MusicMode::unknown}, {"menu", MusicMode::menu}, {"game", MusicMode::game}});
    engine::Registry::Enum<RollingMode>("RollingMode", {{"previousMode", RollingMode::previousMode},
                                                        {"floor", RollingMode::floor},
                                                        {"pipe", RollingMode::pipe}});
    engine::Registry::Register<Audio>("Audio")
        .Field("rollingMode", &Audio::rollingMode)
        .Field("rollingPlaying", &Audio::rollingPlaying)
        .Field("rollingVolume", &Audio::rollingVolume)
        .Field("rollingPitch", &Audio::rollingPitch);
}

engine::Ref<Audio> Audio::GetInstance() {
    AudioState& s = S();
    if (!s.instance || !s.parentObject) {
        s.parentObject = engine::GameObject::Find("Audio");
        if (s.parentObject)
            s.instance = s.parentObject->GetComponent<Audio>();
        else
            engine::log::DebugText("NO AUDIO !");
    }
    return s.instance;
}

engine::Ref<engine::GameObject>& Audio::followTarget() {
    return S().followTarget;
}

void Audio::Update() {
    if (S().followTarget) transform().setPosition(S().followTarget->transform().position());
}

void Audio::StartMusic(MusicMode musicMode, float volumeSpeed) {
    if (GetInstance()) Log("Audio.StartMusic(" + EnumName(musicMode) + ", " + Number(volumeSpeed) + ")");
}

void Audio::StopMusic(float volumeSpeed) {
    if (GetInstance()) Log("Audio.StopMusic(" + Number(volumeSpeed) + ")");
}

void Audio::SetRollingSoundValues(float volume, float pitch) {
    auto a = GetInstance();
    if (!a || !a->rollingPlaying) return;
    a->rollingVolume = volume;
    a->rollingPitch = pitch;
}

void Audio::SetRollingSoundMode(RollingMode mode) {
    auto a = GetInstance();
    if (!a) return;
    // A loop that never had a clip takes the floor clip.
    if (mode != RollingMode::previousMode)
        a->rollingMode = mode;
    else if (a->rollingMode == RollingMode::previousMode)
        a->rollingMode = RollingMode::floor;
    a->rollingPlaying = true;
}

void Audio::StopRollingSound() {
    auto a = GetInstance();
    if (!a) return;
    a->rollingVolume = 0.0f;
    a->rollingPlaying = false;
}

float Audio::rollingSoundVolume() {
    auto a = GetInstance();
    return a ? a->rollingVolume : 0.0f;
}

float Audio::rollingSoundPitch() {
    auto a = GetInstance();
    return a ? a->rollingPitch : 1.0f;
}

void Audio::PlaySoundCollisionFloor(float volume) {
    if (GetInstance()) Log("Audio.PlaySoundCollisionFloor(" + Number(volume) + ")");
}
void Audio::PlaySoundCollisionPipe(float volume) {
    if (GetInstance()) Log("Audio.PlaySoundCollisionPipe(" + Number(volume) + ")");
}
void Audio::PlaySoundCollisionObject(float volume) {
    if (GetInstance()) Log("Audio.PlaySoundCollisionObject(" + Number(volume) + ")");
}
void Audio::PlaySoundRespawn() {
    if (GetInstance()) Log("Audio.PlaySoundRespawn()");
}
void Audio::PlaySoundTrampoline() {
    if (GetInstance()) Log("Audio.PlaySoundTrampoline()");
}

void Audio::Log(const std::string& line) {
    engine::log::DebugText(line);
}

}  // namespace game
