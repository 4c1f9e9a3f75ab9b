/*
 * Builds stereo sound in two stages: Mix works out how many output frames the time since its last
 * call is worth, appends that many silent ones and has Render add the voices on top, then Take
 * hands over the sum. Between calls a map keyed by source and serial holds the drift and gains of
 * a voice; one not rendered in a pass, paused or ended, loses its entry and starts afresh if it
 * returns.
 */
#include "engine/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
constexpr double kNs = 1e9;
// A voice's engine position that differs from where it should be by more than this was moved.
constexpr int64_t kJumpNs = 2'000'000;
// The Doppler drift stays within this, so a long pass never pulls a voice far off its position.
constexpr double kMaxDrift = 0.25;
}  // namespace

SoftwareMixer::SoftwareMixer(int sampleRate) : rate_(std::max(sampleRate, 1)) {}

std::vector<float> SoftwareMixer::Take() {
    std::vector<float> out;
    out.swap(out_);
    // Clamped only here, because voices are summed in out_ and the total can pass full scale.
    for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
    return out;
}

void SoftwareMixer::Mix(int64_t now) {
    // The first call only sets the starting clock; a clock that has not moved forward renders
    // nothing.
    if (last_ < 0 || now <= last_) {
        if (last_ < 0) last_ = now;
        return;
    }
    // The fraction is carried so no time is lost: at 44100, 16 ms is 705.6 frames, so 705 are made
    // and 0.6 kept; the next 16 ms makes 706 and keeps 0.2.
    const double exact = static_cast<double>(now - last_) / kNs * rate_ + carry_;
    const size_t frames = static_cast<size_t>(exact);
    carry_ = exact - static_cast<double>(frames);
    last_ = now;
    const size_t base = out_.size();
    out_.resize(base + 2 * frames, 0.0f);
    for (auto& [key, voice] : voices_) voice.seen = false;
    for (const AudioSource* s : AudioMixer::sources()) {
        if (s->isPaused()) continue;
        const uint64_t id = s->GetInstanceID();
        if (s->isClipPlaying() && s->clip())
            Render(*s, {id, 0}, *s->clip(), s->positionNs(), now - s->clipClockNs(), s->loop, s->volume(),
                   frames);
        for (const AudioSource::OneShot& o : s->oneShots())
            if (o.clip)
                Render(*s, {id, o.serial}, *o.clip, o.position, now - o.lastClock, false,
                       s->volume() * o.volumeScale, frames);
    }
    std::erase_if(voices_, [](const auto& v) { return !v.second.seen; });
}

void SoftwareMixer::Render(const AudioSource& source, Key key, const AudioClip& clip, int64_t position,
                           int64_t elapsed, bool loop, float volume, size_t frames) {
    const HeardVoice heard = AudioMixer::Heard(source, volume);
    const float pan = std::clamp(heard.pan, -1.0f, 1.0f);
    // Panning only turns the far side down: pan 0.5 gives the left half the volume and the right
    // all of it.
    const float left = heard.volume * std::min(1.0f, 1.0f - pan);
    const float right = heard.volume * std::min(1.0f, 1.0f + pan);
    auto [it, added] = voices_.try_emplace(key);
    Voice& v = it->second;
    const int64_t length = clip.lengthNs();
    // A new or moved voice takes its gains at once and drops its drift, having nothing to ramp
    // from.
    if (added || std::llabs(position - v.expected) > kJumpNs) {
        v.drift = 0.0;
        v.left = left;
        v.right = right;
    }
    v.seen = true;
    // The engine's position at the next phase.
    int64_t next =
        position + static_cast<int64_t>(std::llround(static_cast<double>(std::max<int64_t>(elapsed, 0)) *
                                                     static_cast<double>(source.pitch())));
    if (loop && length > 0) next %= length;
    v.expected = next;

    // A voice started during this frame sounds from the next; one started partway through the
    // rendered span fills its end.
    const size_t count = std::min(
        frames, static_cast<size_t>(std::max<double>(static_cast<double>(elapsed) / kNs * rate_, 0.0)));
    const size_t first = frames - count;
    const int channels = std::max(clip.channels(), 1);
    const int64_t clipFrames = clip.samples();
    const std::vector<int16_t>& data = clip.data();
    // A 22050 clip at pitch 1 on a 44100 output steps by 0.5.
    const double step = static_cast<double>(heard.pitch) * clip.frequency() / rate_;  // clip frames per frame
    double at = (static_cast<double>(position) / kNs + v.drift) * clip.frequency();
    if (loop && clipFrames > 0)
        at = std::fmod(std::fmod(at, static_cast<double>(clipFrames)) + clipFrames, clipFrames);
    // Past the end a loop reads its start and other clips read silence, so the last frame has
    // something to blend towards.
    auto sample = [&](int64_t frame, int channel) -> float {
        if (frame >= clipFrames) {
            if (!loop || clipFrames == 0) return 0.0f;
            frame %= clipFrames;
        }
        return static_cast<float>(data[static_cast<size_t>(frame * channels + channel)]) / 32768.0f;
    };
    float* out = out_.data() + out_.size() - 2 * frames;
    size_t rendered = 0;
    for (size_t i = 0; i < count; ++i) {
        if (at >= static_cast<double>(clipFrames)) {
            if (!loop || clipFrames == 0) break;
            at -= static_cast<double>(clipFrames);
        }
        const int64_t f = static_cast<int64_t>(at);
        const float t = static_cast<float>(at - static_cast<double>(f));
        const float l0 = sample(f, 0), l1 = sample(f + 1, 0);
        // Mono feeds both sides; beyond two channels only the first two are heard.
        const float r0 = channels > 1 ? sample(f, 1) : l0, r1 = channels > 1 ? sample(f + 1, 1) : l1;
        // Using i + 1 lands the last frame on the new gain: over 4 frames k is 0.25, 0.5, 0.75, 1.
        const float k = count > 1 ? static_cast<float>(i + 1) / static_cast<float>(count) : 1.0f;
        const float gl = v.left + (left - v.left) * k, gr = v.right + (right - v.right) * k;
        out[2 * (first + i)] += (l0 + (l1 - l0) * t) * gl;
        out[2 * (first + i) + 1] += (r0 + (r1 - r0) * t) * gr;
        at += step;
        ++rendered;
    }
    v.left = left;
    v.right = right;
    // What the Doppler shift read beyond (or short of) what the engine advanced.
    const double renderedSeconds = static_cast<double>(rendered) * step / clip.frequency();
    const double engineSeconds = static_cast<double>(std::max<int64_t>(elapsed, 0)) / kNs * source.pitch();
    // With 10 ms elapsed at pitch 1 and a heard pitch of 1.1, 11 ms of clip is read and the drift
    // grows by 1 ms.
    v.drift = std::clamp(v.drift + renderedSeconds - engineSeconds, -kMaxDrift, kMaxDrift);
}

}  // namespace engine
