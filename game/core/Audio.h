#pragma once
// Audio: the sound manager on the scene object "Audio", reached through static operations that
// do nothing while no manager exists. When it begins running it renames its object "Audio
// (indestructible)" and keeps it for the whole run; a later copy removes itself when created.
// It plays the menu and game music with fades on unscaled time, the player ball's rolling loop
// and one-shot clips, each clip at the volume scale set beside it, and keeps the sound and music
// switches in the integer preferences "isEnabledSound" and "isEnabledMusic" (1 means off).
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class Audio : public engine::Behaviour {
  public:
    enum class MusicMode { unknown = 0, menu = 1, game = 2 };
    enum class RollingMode { previousMode = 0, floor = 1, pipe = 2 };
    using Clip = std::shared_ptr<const engine::AudioClip>;
    using Source = engine::Ref<engine::AudioSource>;

    static void RegisterType();

    // The manager of the object "Audio"; none, logging "NO AUDIO !", without one.
    static engine::Ref<Audio> GetInstance();
    // The object whose position the manager, and with it the listener, follows every frame (the
    // ball sets itself).
    static engine::Ref<engine::GameObject>& followTarget();

    // The switches: false until the manager begins running; setting one stores it at once.
    static bool isEnabledSound();
    static void setIsEnabledSound(bool on);
    static bool isEnabledMusic();
    static void setIsEnabledMusic(bool on);
    static void ToggleSound();
    static void ToggleMusic();

    // The scale of the clip's name among the twenty clips; 1 for another name or no manager.
    static float GetClipVolumeScale(const Clip& clip);

    static void StartMusic(MusicMode musicMode, float volumeSpeed);
    static void StopMusic(float volumeSpeed);
    void DoStartMusic(MusicMode musicMode, float volumeSpeed);
    void DoStopMusic(float volumeSpeed);

    // The rolling loop; `source` none means the ball's own loop.
    static void SetRollingSoundValues(float volume, float pitch, Source source = {});
    static void SetRollingSoundMode(RollingMode rollingMode, Source source = {});
    static void StopRollingSound(Source source = {});
    // The ball's loop: the volume last set before its clip's scale (so an ease that reads it back
    // does not compound the scale) and its pitch; 0 and 1 without a manager.
    static float rollingSoundVolume();
    static float rollingSoundPitch();

    // One-shots, overlapping on their source (`source` none: the effects source), at the clip's
    // scale times `volume`.
    static void PlayShotSound(const Clip& clip, float volume, Source source = {});
    static void PlaySoundCollisionFloor(float volume, Source source = {});
    static void PlaySoundCollisionPipe(float volume, Source source = {});
    static void PlaySoundCollisionObject(float volume, Source source = {});
    static void PlaySoundGameButton(Source source = {});
    static void PlaySoundTrampoline(Source source = {});
    static void PlaySoundRespawn();
    static void PlaySoundLevelFinish();
    static void PlaySoundCheckpoint();
    static void PlaySoundButton();
    static void PlaySoundPoint();
    static void PlaySoundWildcard();
    static void PlaySoundWindowOpen();
    static void PlaySoundWindowClose();
    static void PlaySoundUnlockLevel();

    void Awake() override;
    void Start() override;
    void Update() override;

    // Set with the scene: twenty clips, each with its volume scale.
    Clip soundMusicMenu;
    float soundMusicMenuVolume = 1.0f;
    Clip soundMusicGame;
    float soundMusicGameVolume = 1.0f;
    Clip soundRollingFloor;
    float soundRollingFloorVolume = 1.0f;
    Clip soundRollingPipe;
    float soundRollingPipeVolume = 1.0f;
    Clip soundCollisionFloor;
    float soundCollisionFloorVolume = 1.0f;
    Clip soundCollisionPipe;
    float soundCollisionPipeVolume = 1.0f;
    Clip soundCollisionObject;
    float soundCollisionObjectVolume = 1.0f;
    Clip soundGameButton;
    float soundGameButtonVolume = 1.0f;
    Clip soundTrampoline;
    float soundTrampolineVolume = 1.0f;
    Clip soundRespawn;
    float soundRespawnVolume = 1.0f;
    Clip soundLevelFinish;
    float soundLevelFinishVolume = 1.0f;
    Clip soundCheckpoint;
    float soundCheckpointVolume = 1.0f;
    Clip soundButton;
    float soundButtonVolume = 1.0f;
    Clip soundPoint;
    float soundPointVolume = 1.0f;
    Clip soundLife;
    float soundLifeVolume = 1.0f;
    Clip soundLifeMinus;
    float soundLifeMinusVolume = 1.0f;
    Clip soundWildcard;
    float soundWildcardVolume = 1.0f;
    Clip soundWindowOpen;
    float soundWindowOpenVolume = 1.0f;
    Clip soundWindowClose;
    float soundWindowCloseVolume = 1.0f;
    Clip soundUnlockLevel;
    float soundUnlockLevelVolume = 1.0f;

    // What the manager added when it began running (none before).
    engine::Ref<engine::AudioListener> listener;
    Source sourceMusic;
    Source sourceBallRolling;
    Source sourceFx;

  private:
    template <Clip Audio::*M>
    std::string ClipPath() const;
    template <Clip Audio::*M>
    void SetClipPath(const std::string& path);
    Source Or(const Source& source, const Source& fallback) const { return source ? source : fallback; }

    std::map<std::string, float> volumeScales;
    float musicVolumeCurrent = 0.0f;
    float musicVolumeTarget = 0.0f;
    float musicVolumeFadeSpeed = 0.0f;
    MusicMode musicModeCurrent = MusicMode::unknown;
    static constexpr float musicGameSeekTimes[4] = {0.0f, 31.4f, 75.0f, 129.37f};
    float rollingVolumeSet = 0.0f;  // the ball's loop, before its clip's scale
};

// Components that the scene may carry; they have no fields and do nothing.
class AudioManager : public engine::Behaviour {
  public:
    static void RegisterType();
};

class AudioPlayer : public engine::Behaviour {
  public:
    static void RegisterType();
};

}  // namespace game
