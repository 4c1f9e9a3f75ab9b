/*
 * Plays one clip voice and its one-shots by moving their positions along the unscaled clock. Play,
 * Pause, UnPause and Stop change the state and journal the event; the mixer calls Track and then
 * Advance each frame to measure velocity and move the voices. Each voice remembers the clock time
 * it was last advanced to, so resuming has to reset that time. A source must be on to start a
 * voice, and switching it off stops everything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Moves a position by `d` of clock time at `pitch`; false when a clip that does not loop ended.
bool Move(Nanos& position, Nanos d, float pitch, Nanos length, bool loop) {
    // Pitch scales clock time: 16 ms at pitch 1.5 moves 24 ms, and at pitch 0 the voice stands
    // still.
    position += static_cast<Nanos>(std::llround(static_cast<double>(d) * static_cast<double>(pitch)));
    if (position < length) return true;
    if (loop && length > 0) {
        // Keeping the remainder makes the loop seamless: 1014 ms in a 1000 ms clip goes on at 14.
        position %= length;
        return true;
    }
    position = 0;
    return false;
}

}  // namespace

void AudioSource::RegisterType() {
    Registry::Enum<AudioRolloffMode>("AudioRolloffMode", {{"Logarithmic", AudioRolloffMode::Logarithmic},
                                                          {"Linear", AudioRolloffMode::Linear}});
    Registry::Register<AudioSource>("AudioSource")
        .Asset("clip", &AudioSource::clipName, &AudioSource::setClipName, "AudioClip")
        .Property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .Property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("spread", &AudioSource::spread)
        .Field("dopplerLevel", &AudioSource::dopplerLevel)
        .Property("time", &AudioSource::time, &AudioSource::setTime)
        .ReadOnly("isPlaying", &AudioSource::isPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("PlayOneShot", &AudioSource::PlayOneShotByPath);
}

AudioSource::~AudioSource() {
    if (live_) AudioMixer::Leave(*this);
}

void AudioSource::OnLiveChanged(bool live) {
    if (!live) {
        Stop();
        live_ = false;
        AudioMixer::Leave(*this);
        return;
    }
    // Set before Play, which refuses while the source is off. Clearing tracked_ makes the next
    // Track start from zero velocity, so a move made while off is not taken for speed.
    live_ = true;
    tracked_ = false;
    AudioMixer::Join(*this);
    if (playOnAwake && clip_) Play();
}

void AudioSource::Record(const char* event, const AudioClip* clip, float volume) const {
    AudioJournalEntry e;
    e.frame = Time::frameCount();
    e.event = event;
    e.source = FieldCodec::ScenePath(gameObject());
    e.clip = clip ? clip->path() : std::string();
    e.volume = volume;
    e.pitch = pitch_;
    e.time = std::string_view(event) == "one-shot" ? 0.0f : time();
    AudioMixer::Record(std::move(e));
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    if (state_ != State::Stopped) {
        // Journaled before the swap below so that the entry names the outgoing clip and its
        // position.
        Record("stop", clip_.get(), volume_);
        state_ = State::Stopped;
    }
    position_ = 0;
    clip_ = std::move(clip);
}

std::string AudioSource::clipName() const {
    return clip_ ? clip_->path() : std::string();
}

void AudioSource::setClipName(const std::string& path) {
    if (path.empty()) {
        setClip(nullptr);
        return;
    }
    auto c = Resources::Load<AudioClip>(path);
    // Throws before setClip, so a bad path leaves the current clip in place.
    if (!c) throw std::logic_error("no audio clip '" + path + "'");
    setClip(std::move(c));
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::setPitch(float p) {
    pitch_ = std::clamp(p, 0.0f, 3.0f);
}

void AudioSource::setTime(float seconds) {
    Nanos length = clip_ ? clip_->lengthNs() : 0;
    // Without a clip the range is 0 to 0. A time equal to the length is allowed; if playing, the
    // next Advance ends or wraps the clip.
    position_ = std::clamp<Nanos>(SecondsToNanos(seconds), 0, length);
}

bool AudioSource::isPlaying() const {
    return state_ == State::Playing || (state_ != State::Paused && !oneShots_.empty());
}

void AudioSource::Play() {
    if (!live_) {
        log::Warn("AudioSource on '{}' is off; Play does nothing", gameObject().name);
        return;
    }
    if (!clip_) return;
    // Only a clip already playing restarts; a stopped one starts at position_, which setTime may
    // have moved.
    if (state_ == State::Playing) position_ = 0;
    // Playing a paused source resumes it, its one-shots too.
    state_ = State::Playing;
    // Without the new clock time, the next Advance would add the whole pause to each voice.
    lastClock_ = Time::unscaledTimeNs();
    for (auto& s : oneShots_) s.lastClock = lastClock_;
    Record(loop ? "loop" : "play", clip_.get(), volume_);
}

void AudioSource::Stop() {
    bool sounding = state_ != State::Stopped || !oneShots_.empty();
    if (sounding) Record("stop", clip_.get(), volume_);
    state_ = State::Stopped;
    position_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (state_ == State::Paused || (state_ == State::Stopped && oneShots_.empty())) return;
    // Remembered because a source can pause with only one-shots sounding; UnPause must not start
    // its clip then.
    clipWasPlaying_ = state_ == State::Playing;
    state_ = State::Paused;
    Record("pause", clip_.get(), volume_);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    lastClock_ = Time::unscaledTimeNs();
    for (auto& s : oneShots_) s.lastClock = lastClock_;
    // A pause that held only one-shots resumes them alone.
    state_ = clipWasPlaying_ ? State::Playing : State::Stopped;
    Record("resume", clip_.get(), volume_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!live_) {
        log::Warn("AudioSource on '{}' is off; PlayOneShot does nothing", gameObject().name);
        return;
    }
    if (!clip) {
        log::Warn("AudioSource on '{}': PlayOneShot without a clip", gameObject().name);
        return;
    }
    Record("one-shot", clip.get(), volume_ * volumeScale);
    // One counter serves every source, so no two one-shots share a serial.
    static uint64_t serials = 0;
    oneShots_.push_back(OneShot{std::move(clip), volumeScale, 0, Time::unscaledTimeNs(), ++serials});
}

void AudioSource::PlayOneShotByPath(const std::string& path) {
    std::string error;
    // A failed load is logged and dropped here, where setClipName throws.
    auto c = Resources::TryLoad<AudioClip>(path, &error);
    if (!c) {
        log::Error("AudioSource on '{}': cannot play the clip '{}': {}", gameObject().name, path, error);
        return;
    }
    PlayOneShot(std::move(c));
}

void AudioSource::Advance(Nanos now) {
    // Clock times are left behind while paused; UnPause and Play bring them up to date.
    if (state_ == State::Paused) return;
    if (state_ == State::Playing) {
        Nanos d = std::max<Nanos>(now - lastClock_, 0);
        lastClock_ = now;
        if (!Move(position_, d, pitch_, clip_ ? clip_->lengthNs() : 0, loop)) state_ = State::Stopped;
    }
    for (auto& s : oneShots_) {
        Nanos d = std::max<Nanos>(now - s.lastClock, 0);
        s.lastClock = now;
        // The empty clip marks an ended one-shot for the erase after the loop, as the list must
        // not change while it is walked.
        if (!Move(s.position, d, pitch_, s.clip->lengthNs(), false)) s.clip.reset();
    }
    oneShots_.erase(
        std::remove_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return !s.clip; }),
        oneShots_.end());
}

void AudioSource::Track(const math::Vec3& position, Nanos now) {
    // Two calls at the same clock time keep the last velocity, avoiding a division by zero.
    if (tracked_ && now > lastTrack_)
        velocity_ = (position - lastPosition_) / NanosToSeconds(now - lastTrack_);
    else if (!tracked_)
        velocity_ = math::Vec3(0.0f);
    tracked_ = true;
    lastPosition_ = position;
    lastTrack_ = now;
}

}  // namespace engine
