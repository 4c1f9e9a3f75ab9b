#pragma once
// AudioSource: plays clips at its transform. Its clip (Play, Stop, Pause, UnPause, seeking by
// `time`, looping) is one voice; PlayOneShot adds voices that overlap it and each other, play
// once at volume × their scale and end by themselves; Stop ends them all.
//
// Play positions advance on the unscaled clock (sound goes on while the game is paused) by the
// frame's time × pitch, in the audio phase; a voice started during a frame begins to advance on
// the next one. A clip that is not looping stops at its end and goes back to 0. Play restarts a
// playing clip from 0, resumes a paused one, and starts a stopped one at `time` (0 unless seeked).
// A source that is off (disabled, its object inactive) is silent: switching it off stops it, and
// with playOnAwake it plays its clip each time it is switched on.
//
// How it is heard (see AudioMixer::Heard): spatialBlend 0 is plain 2D sound; at 1 the volume
// falls with distance from the listener (rolloffMode: Logarithmic, min/distance, or Linear, from
// full at minDistance to silent at maxDistance), spread 0..360 widens the stereo image (180 is
// centred, 360 mirrors it) and dopplerLevel scales the pitch shift of relative motion. The mixer's
// journal records every start, one-shot, pause, resume and stop (AudioMixer.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"
#include "engine/time/Clock.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource final : public Behaviour {
  public:
    AudioSource() = default;
    ~AudioSource() override;
    // Registers the type with its reflected fields and methods.
    static void RegisterType();

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A new clip stops the clip voice and rewinds it; the same clip changes nothing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    // By resource path ("" for none); a missing clip throws std::logic_error, a malformed one
    // AudioClipError.
    std::string clipName() const;
    void setClipName(const std::string& path);

    float volume() const { return volume_; }
    void setVolume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void setPitch(float p);  // 0..3

    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0.0f;  // 0 (2D) .. 1 (3D)
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float spread = 0.0f;        // degrees, 0..360
    float dopplerLevel = 1.0f;  // 0..5

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // The clip voice's position in seconds; setting it seeks (clamped to the clip).
    float time() const { return NanosToSeconds(position_); }
    void setTime(float seconds);
    // The clip voice or a one-shot is sounding (not paused).
    bool isPlaying() const;
    // Pause holds every voice, one-shots included.
    bool isPaused() const { return state_ == State::Paused; }
    bool isClipPlaying() const { return state_ == State::Playing; }

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        Nanos position = 0;
        Nanos lastClock = 0;
        uint64_t serial = 0;  // tells one one-shot from another while they sound
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

    // The clip voice's position and the clock it was last advanced to (an output that mixes
    // the voices aloud renders what lies between that clock and now).
    Nanos positionNs() const { return position_; }
    Nanos clipClockNs() const { return lastClock_; }

    // The mixer's part: advances every voice to the clock `now` (unscaled).
    void Advance(Nanos now);
    // World velocity over the last audio phase (for the Doppler shift).
    const math::Vec3& velocity() const { return velocity_; }
    void Track(const math::Vec3& position, Nanos now);

  protected:
    void OnLiveChanged(bool live) override;

  private:
    enum class State { Stopped, Playing, Paused };
    // PlayOneShot by the clip's resource path, for the method table (animation events, buttons);
    // a clip that cannot be loaded is logged and plays nothing.
    void PlayOneShotByPath(const std::string& path);
    void Record(const char* event, const AudioClip* clip, float volume) const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    State state_ = State::Stopped;
    bool clipWasPlaying_ = false;  // what a pause held
    Nanos position_ = 0;
    Nanos lastClock_ = 0;
    std::vector<OneShot> oneShots_;
    bool live_ = false;
    bool tracked_ = false;
    math::Vec3 lastPosition_{0.0f};
    Nanos lastTrack_ = 0;
    math::Vec3 velocity_{0.0f};
};

}  // namespace engine
