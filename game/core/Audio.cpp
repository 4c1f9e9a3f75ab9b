/*
 * Plays the music, the rolling loop and the one-shot sounds through a single Audio component that
 * survives scene changes. Callers use static functions, which find the component through
 * GetInstance, check the sound or music switch where it applies, and then act on one of three
 * sources. Start creates those sources, reads the stored switches and fills the table of volume
 * scales, so little can be heard before it has run. Music functions only set a target volume and a
 * speed; Update moves the real volume there frame by frame. The cached instance, the follow target
 * and both switches live in AudioState, outside the component.
 */
#include "game/core/Audio.h"

#include <cmath>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"
#include "game/core/Globals.h"
#include "game/core/StaticState.h"

namespace game {

namespace {

// Start gives the kept object this name and Awake searches for it, so both must use the same
// constant or a second manager would go unnoticed.
constexpr const char* kIndestructible = "Audio (indestructible)";

// Both switches begin as false, so PlayShotSound and StartMusic stay silent until Start has read
// the stored values or a setter has been called.
struct AudioState {
    engine::Ref<Audio> instance;
    engine::Ref<engine::GameObject> parentObject;
    engine::Ref<engine::GameObject> followTarget;
    bool isEnabledSound = false;
    bool isEnabledMusic = false;
};

// Returns a reference, so callers change the shared state in place.
AudioState& S() {
    return StaticState<AudioState>();
}

// The static operations look the manager up first (logging when there is none) and do nothing
// without it.
engine::Ref<Audio> Manager() {
    return Audio::GetInstance();
}

// A stored switch: 1 means off; a missing key reads as on.
bool StoredOn(const char* key) {
    // Any number other than 0 reads as off, not just 1.
    return engine::Preferences::GetInt(key, 0) == 0;
}

// Stores the switch inverted to match StoredOn: on is written as 0, off as 1.
void Store(const char* key, bool on) {
    engine::Preferences::SetInt(key, on ? 0 : 1);
}

}  // namespace

// The clip member is a template argument, so each clip gets its own getter and setter that the
// registry can take as ordinary member functions. No clip gives an empty path, which SetClipPath
// turns back into no clip.
template <Audio::Clip Audio::*M>
std::string Audio::ClipPath() const {
    const Clip& clip = this->*M;
    return clip ? clip->path() : std::string();
}

// The clip is loaded before the member is touched, so a path that cannot be loaded throws and
// leaves the previous clip in place.
template <Audio::Clip Audio::*M>
void Audio::SetClipPath(const std::string& path) {
    if (path.empty()) {
        this->*M = nullptr;
        return;
    }
    auto clip = engine::Resources::Load<engine::AudioClip>(path);
    if (!clip) throw std::logic_error("no audio clip '" + path + "'");
    this->*M = std::move(clip);
}

void Audio::RegisterType() {
    engine::Registry::Enum<MusicMode>(
        "MusicMode", {{"unknown", MusicMode::unknown}, {"menu", MusicMode::menu}, {"game", MusicMode::game}});
    engine::Registry::Enum<RollingMode>("RollingMode", {{"previousMode", RollingMode::previousMode},
                                                        {"floor", RollingMode::floor},
                                                        {"pipe", RollingMode::pipe}});
    // The forwarding reference binds whether Register returns a reference or a temporary.
    auto&& t = engine::Registry::Register<Audio>("Audio");
// Registers a clip and its volume as a pair. For soundPoint this gives an asset "soundPoint" and a
// field "soundPointVolume", so each clip member needs a volume member with exactly that suffix.
#define SKYROLL_AUDIO_CLIP(name)                                                                   \
    t.Asset(#name, &Audio::ClipPath<&Audio::name>, &Audio::SetClipPath<&Audio::name>, "AudioClip") \
        .Field(#name "Volume", &Audio::name##Volume)
    SKYROLL_AUDIO_CLIP(soundMusicMenu);
    SKYROLL_AUDIO_CLIP(soundMusicGame);
    SKYROLL_AUDIO_CLIP(soundRollingFloor);
    SKYROLL_AUDIO_CLIP(soundRollingPipe);
    SKYROLL_AUDIO_CLIP(soundCollisionFloor);
    SKYROLL_AUDIO_CLIP(soundCollisionPipe);
    SKYROLL_AUDIO_CLIP(soundCollisionObject);
    SKYROLL_AUDIO_CLIP(soundGameButton);
    SKYROLL_AUDIO_CLIP(soundTrampoline);
    SKYROLL_AUDIO_CLIP(soundRespawn);
    SKYROLL_AUDIO_CLIP(soundLevelFinish);
    SKYROLL_AUDIO_CLIP(soundCheckpoint);
    SKYROLL_AUDIO_CLIP(soundButton);
    SKYROLL_AUDIO_CLIP(soundPoint);
    SKYROLL_AUDIO_CLIP(soundLife);
    SKYROLL_AUDIO_CLIP(soundLifeMinus);
    SKYROLL_AUDIO_CLIP(soundWildcard);
    SKYROLL_AUDIO_CLIP(soundWindowOpen);
    SKYROLL_AUDIO_CLIP(soundWindowClose);
    SKYROLL_AUDIO_CLIP(soundUnlockLevel);
#undef SKYROLL_AUDIO_CLIP
    t.Field("listener", &Audio::listener)
        .Field("sourceMusic", &Audio::sourceMusic)
        .Field("sourceBallRolling", &Audio::sourceBallRolling)
        .Field("sourceFx", &Audio::sourceFx)
        .Field("musicVolumeCurrent", &Audio::musicVolumeCurrent)
        .Field("musicVolumeTarget", &Audio::musicVolumeTarget)
        .Field("musicVolumeFadeSpeed", &Audio::musicVolumeFadeSpeed)
        .Field("musicModeCurrent", &Audio::musicModeCurrent)
        .Field("rollingVolumeSet", &Audio::rollingVolumeSet)
        .Method("DoStopMusic", &Audio::DoStopMusic);
}

void AudioManager::RegisterType() {
    engine::Registry::Register<AudioManager>("AudioManager");
}

void AudioPlayer::RegisterType() {
    engine::Registry::Register<AudioPlayer>("AudioPlayer");
}

// ---- the instance and the switches ------------------------------------------------------------

engine::Ref<Audio> Audio::GetInstance() {
    AudioState& s = S();
    // Once both references are set, no search is made. While there is no object named "Audio",
    // every call searches and logs again.
    if (!s.instance || !s.parentObject) {
        s.parentObject = engine::GameObject::Find("Audio");
        if (s.parentObject)
            s.instance = s.parentObject->GetComponent<Audio>();
        else
            engine::log::DebugText("NO AUDIO !");
    }
    return s.instance;
}

// Handed out by reference so that callers can assign it; Update moves the manager to the target
// while one is set.
engine::Ref<engine::GameObject>& Audio::followTarget() {
    return S().followTarget;
}

bool Audio::isEnabledSound() {
    return S().isEnabledSound;
}

// Changes the running value and the stored one together, so the choice is there at the next start.
void Audio::setIsEnabledSound(bool on) {
    S().isEnabledSound = on;
    Store("isEnabledSound", on);
}

bool Audio::isEnabledMusic() {
    return S().isEnabledMusic;
}

void Audio::setIsEnabledMusic(bool on) {
    S().isEnabledMusic = on;
    Store("isEnabledMusic", on);
}

// Only flips the switch. A rolling loop that is already playing is stopped by the next
// SetRollingSoundMode call.
void Audio::ToggleSound() {
    if (Manager()) setIsEnabledSound(!isEnabledSound());
}

void Audio::ToggleMusic() {
    auto a = Manager();
    if (!a) return;
    // Flipped before anything else, so the test below sees the new value. StopMusic would return
    // early once the switch is off, which is why the fade-out is set directly on the manager.
    setIsEnabledMusic(!isEnabledMusic());
    if (isEnabledMusic()) {
        const AppState state = Globals::appState();
        const MusicMode mode = state == AppState::menu   ? MusicMode::menu
                               : state == AppState::game ? MusicMode::game
                                                         : MusicMode::unknown;
        // In any other app state the mode is unknown, which keeps the current clip and just fades
        // it in.
        a->DoStartMusic(mode, 2.0f);
    } else {
        // The source plays on, silent, so switching back on resumes where the music has got to.
        a->musicVolumeTarget = 0.0f;
        a->musicVolumeFadeSpeed = 2.0f;
    }
}

// Scales are looked up by clip name. With no manager, no clip or a name not in the table, the
// result is 1, which leaves the volume unchanged.
float Audio::GetClipVolumeScale(const Clip& clip) {
    auto a = Manager();
    if (!a || !clip) return 1.0f;
    auto it = a->volumeScales.find(clip->name());
    return it == a->volumeScales.end() ? 1.0f : it->second;
}

// ---- lifecycle --------------------------------------------------------------------------------

void Audio::Awake() {
    // The kept manager is already running: this copy arrived with a later scene.
    if (engine::GameObject::Find(kIndestructible)) engine::Object::Destroy(&gameObject());
}

void Audio::Start() {
    // Fills the cache while the object is still called "Audio". GetInstance searches for that
    // name, which the object loses two lines below, so later calls rely on the cached references.
    GetInstance();
    engine::DontDestroyOnLoad(gameObject());
    gameObject().name = kIndestructible;
    // The setters also write back what was just read, so a missing key is stored as 0 from here
    // on.
    setIsEnabledSound(StoredOn("isEnabledSound"));
    setIsEnabledMusic(StoredOn("isEnabledMusic"));

    volumeScales.clear();
    // In the table's order: a later clip of the same name overwrites the earlier scale.
    const std::pair<const Clip*, float> clips[] = {
        {&soundMusicMenu, soundMusicMenuVolume},
        {&soundMusicGame, soundMusicGameVolume},
        {&soundRollingFloor, soundRollingFloorVolume},
        {&soundRollingPipe, soundRollingPipeVolume},
        {&soundCollisionFloor, soundCollisionFloorVolume},
        {&soundCollisionPipe, soundCollisionPipeVolume},
        {&soundCollisionObject, soundCollisionObjectVolume},
        {&soundGameButton, soundGameButtonVolume},
        {&soundTrampoline, soundTrampolineVolume},
        {&soundRespawn, soundRespawnVolume},
        {&soundLevelFinish, soundLevelFinishVolume},
        {&soundCheckpoint, soundCheckpointVolume},
        {&soundButton, soundButtonVolume},
        {&soundPoint, soundPointVolume},
        {&soundLife, soundLifeVolume},
        {&soundLifeMinus, soundLifeMinusVolume},
        {&soundWildcard, soundWildcardVolume},
        {&soundWindowOpen, soundWindowOpenVolume},
        {&soundWindowClose, soundWindowCloseVolume},
        {&soundUnlockLevel, soundUnlockLevelVolume},
    };
    // Fields without a clip have no name to use as a key and are skipped. The scales are copied
    // once, so changing a volume field after Start does not affect playback.
    for (const auto& [clip, scale] : clips)
        if (*clip) volumeScales[(*clip)->name()] = scale;

    listener = gameObject().AddComponent<engine::AudioListener>();
    listener->setEnabled(true);
    sourceMusic = gameObject().AddComponent<engine::AudioSource>();
    sourceBallRolling = gameObject().AddComponent<engine::AudioSource>();
    sourceFx = gameObject().AddComponent<engine::AudioSource>();
    // Gives the source a clip from the outset, so DoStartMusic has something to play even when
    // asked for the unknown mode.
    sourceMusic->setClip(soundMusicMenu);
    sourceMusic->loop = true;
    // Silent at first; the music becomes audible only as Update raises the volume towards its
    // target.
    sourceMusic->setVolume(0.0f);
    sourceBallRolling->setVolume(0.0f);
    sourceBallRolling->loop = true;
}

void Audio::Update() {
    // The listener and the three sources are on this same object, so they all move with the
    // target.
    if (S().followTarget) transform().setPosition(S().followTarget->transform().position());
    if (musicVolumeCurrent != musicVolumeTarget) {
        // Unscaled, so the fade goes on while the game is paused.
        const float step = musicVolumeFadeSpeed * engine::Time::unscaledDeltaTime();
        // Landing exactly on the target ends the fade and keeps it from overshooting back and
        // forth. With speed 2 and a frame of 0.1 s the step is 0.2: from 0 towards 1 the volume
        // goes to 0.2, while from 0.9 the remaining 0.1 is less than a step, so it becomes 1.
        if (std::abs(musicVolumeTarget - musicVolumeCurrent) <= step)
            musicVolumeCurrent = musicVolumeTarget;
        else
            musicVolumeCurrent += musicVolumeTarget > musicVolumeCurrent ? step : -step;
        if (sourceMusic) sourceMusic->setVolume(musicVolumeCurrent);
    }
}

// ---- music ------------------------------------------------------------------------------------

void Audio::StartMusic(MusicMode musicMode, float volumeSpeed) {
    auto a = Manager();
    if (a && isEnabledMusic()) a->DoStartMusic(musicMode, volumeSpeed);
}

void Audio::StopMusic(float volumeSpeed) {
    auto a = Manager();
    if (a && isEnabledMusic()) a->DoStopMusic(volumeSpeed);
}

// Does not look at the music switch; StartMusic and ToggleMusic check it first.
void Audio::DoStartMusic(MusicMode musicMode, float volumeSpeed) {
    if (!sourceMusic) return;
    if (!sourceMusic->isPlaying()) sourceMusic->Play();
    // Asking for the mode already playing does not restart the track, it only sets the fade again.
    // A real change swaps the clip but leaves musicVolumeCurrent alone, so the new track begins at
    // the volume the old one had reached.
    if (musicMode != MusicMode::unknown && musicMode != musicModeCurrent) {
        musicModeCurrent = musicMode;
        if (musicMode == MusicMode::game) {
            sourceMusic->setClip(soundMusicGame);
            // Game music starts at a randomly chosen entry of the seek times; menu music starts
            // from the beginning.
            sourceMusic->setTime(musicGameSeekTimes[engine::math::Random::Range(0, 4)]);
        } else {
            sourceMusic->setClip(soundMusicMenu);
            sourceMusic->setTime(0.0f);
        }
        sourceMusic->Play();
    }
    // Has to follow the swap above, since the target is the scale of the clip now on the source.
    musicVolumeTarget = GetClipVolumeScale(sourceMusic->clip());
    musicVolumeFadeSpeed = volumeSpeed;
}

// The source is never stopped, only faded out, so starting the same mode again picks up wherever
// the track has got to.
void Audio::DoStopMusic(float volumeSpeed) {
    musicVolumeTarget = 0.0f;
    musicVolumeFadeSpeed = volumeSpeed;
}

// ---- the rolling loop -------------------------------------------------------------------------

void Audio::SetRollingSoundValues(float volume, float pitch, Source source) {
    auto a = Manager();
    if (!a || !isEnabledSound()) return;
    Source s = a->Or(source, a->sourceBallRolling);
    // Has no effect on a silent source, so SetRollingSoundMode must have started the loop first.
    if (!s || !s->isPlaying()) return;
    // The clip's scale is applied here but not remembered: with a scale of 0.5 and a volume of 0.8
    // the source gets 0.4, while rollingVolumeSet keeps 0.8 for rollingSoundVolume to return.
    s->setVolume(GetClipVolumeScale(s->clip()) * volume);
    s->setPitch(pitch);
    if (s == a->sourceBallRolling) a->rollingVolumeSet = volume;
}

// Picks the clip even when sound is off, so the right one is in place when sound returns. The clip
// is set only if it differs, which lets callers repeat the same mode freely.
void Audio::SetRollingSoundMode(RollingMode rollingMode, Source source) {
    auto a = Manager();
    if (!a) return;
    Source s = a->Or(source, a->sourceBallRolling);
    if (!s) return;
    if (rollingMode == RollingMode::pipe && s->clip() != a->soundRollingPipe) s->setClip(a->soundRollingPipe);
    if (rollingMode == RollingMode::floor && s->clip() != a->soundRollingFloor)
        s->setClip(a->soundRollingFloor);
    // Covers previousMode on a source that has no clip yet: the floor sound is the fallback.
    if (!s->clip()) s->setClip(a->soundRollingFloor);
    if (!isEnabledSound())
        s->Stop();
    else if (!s->isPlaying())
        s->Play();
}

// Works with the sound switch off too. The volume stays at 0 afterwards, so a restarted loop is
// silent until SetRollingSoundValues raises it.
void Audio::StopRollingSound(Source source) {
    auto a = Manager();
    if (!a) return;
    Source s = a->Or(source, a->sourceBallRolling);
    if (!s) return;
    s->setVolume(0.0f);
    s->Stop();
    if (s == a->sourceBallRolling) a->rollingVolumeSet = 0.0f;
}

float Audio::rollingSoundVolume() {
    auto a = Manager();
    return a && a->sourceBallRolling ? a->rollingVolumeSet : 0.0f;
}

// Without a manager or its rolling source the answer is 1, the pitch of unaltered playback.
float Audio::rollingSoundPitch() {
    auto a = Manager();
    return a && a->sourceBallRolling ? a->sourceBallRolling->pitch() : 1.0f;
}

// ---- one-shots --------------------------------------------------------------------------------

void Audio::PlayShotSound(const Clip& clip, float volume, Source source) {
    auto a = Manager();
    // Checked before the clip, so a missing clip is logged only while sound is on.
    if (!a || !isEnabledSound()) return;
    if (!clip) {
        engine::log::DebugText("WTF: Audio clip is NULL");
        return;
    }
    Source s = a->Or(source, a->sourceFx);
    if (s) s->PlayOneShot(clip, GetClipVolumeScale(clip) * volume);
}

namespace {

// A named one-shot: its clip on the manager, when there is one.
void Shot(Audio::Clip Audio::*clip, float volume, const Audio::Source& source = {}) {
    // Takes a pointer to member because the clip can be read only once a manager is known to
    // exist. PlayShotSound then applies the switch, the clip's scale and the choice of source.
    if (auto a = Audio::GetInstance()) Audio::PlayShotSound((*a).*clip, volume, source);
}

}  // namespace

// The three collision sounds take a volume from the caller; the other named sounds pass 1, leaving
// only the clip's scale to set their loudness.
void Audio::PlaySoundCollisionFloor(float volume, Source source) {
    Shot(&Audio::soundCollisionFloor, volume, source);
}
void Audio::PlaySoundCollisionPipe(float volume, Source source) {
    Shot(&Audio::soundCollisionPipe, volume, source);
}
void Audio::PlaySoundCollisionObject(float volume, Source source) {
    Shot(&Audio::soundCollisionObject, volume, source);
}
void Audio::PlaySoundGameButton(Source source) {
    Shot(&Audio::soundGameButton, 1.0f, source);
}
void Audio::PlaySoundTrampoline(Source source) {
    Shot(&Audio::soundTrampoline, 1.0f, source);
}
// With no source parameter, this and the functions below play through the manager's sourceFx.
void Audio::PlaySoundRespawn() {
    Shot(&Audio::soundRespawn, 1.0f);
}
void Audio::PlaySoundLevelFinish() {
    Shot(&Audio::soundLevelFinish, 1.0f);
}
void Audio::PlaySoundCheckpoint() {
    Shot(&Audio::soundCheckpoint, 1.0f);
}
void Audio::PlaySoundButton() {
    Shot(&Audio::soundButton, 1.0f);
}
void Audio::PlaySoundPoint() {
    Shot(&Audio::soundPoint, 1.0f);
}
void Audio::PlaySoundWildcard() {
    Shot(&Audio::soundWildcard, 1.0f);
}
void Audio::PlaySoundWindowOpen() {
    Shot(&Audio::soundWindowOpen, 1.0f);
}
void Audio::PlaySoundWindowClose() {
    Shot(&Audio::soundWindowClose, 1.0f);
}
// Another named sound needs a clip and volume member, a line in RegisterType, a row in Start's
// table and a function like this one. Without the row its volume field is ignored and the scale is
// 1.
void Audio::PlaySoundUnlockLevel() {
    Shot(&Audio::soundUnlockLevel, 1.0f);
}

}  // namespace game
