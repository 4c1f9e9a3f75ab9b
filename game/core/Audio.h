#pragma once
// Audio: the sound manager on the scene object "Audio", reached through static operations that
// do nothing while no manager exists. Until the audio platform arrives it keeps the rolling
// loop's mode, volume and pitch (which the ball reads back every frame) and writes every other
// sound it is asked for to the debug log.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class Audio : public engine::Behaviour {
  public:
    enum class MusicMode { unknown = 0, menu = 1, game = 2 };
    enum class RollingMode { previousMode = 0, floor = 1, pipe = 2 };

    static void RegisterType();

    // The manager of the object "Audio"; none, logging "NO AUDIO !", without one.
    static engine::Ref<Audio> GetInstance();
    // The object whose position the manager follows every frame (the ball sets itself).
    static engine::Ref<engine::GameObject>& followTarget();

    void Update() override;

    static void StartMusic(MusicMode musicMode, float volumeSpeed);
    static void StopMusic(float volumeSpeed);
    static void SetRollingSoundValues(float volume, float pitch);
    static void SetRollingSoundMode(RollingMode rollingMode);
    static void StopRollingSound();
    static float rollingSoundVolume();
    static float rollingSoundPitch();
    static void PlaySoundCollisionFloor(float volume);
    static void PlaySoundCollisionPipe(float volume);
    static void PlaySoundCollisionObject(float volume);
    static void PlaySoundRespawn();
    static void PlaySoundTrampoline();

    // The rolling loop: its clip (floor or pipe, floor once any mode was asked for), whether
    // it plays, its volume and pitch as last set.
    RollingMode rollingMode = RollingMode::previousMode;
    bool rollingPlaying = false;
    float rollingVolume = 0.0f;
    float rollingPitch = 1.0f;

  private:
    static void Log(const std::string& line);
};

}  // namespace game
