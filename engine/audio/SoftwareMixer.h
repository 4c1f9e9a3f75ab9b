#pragma once
// SoftwareMixer: renders what the listener hears into interleaved stereo samples (left, right;
// floats, 1.0 full scale) at a fixed rate: every voice of every source that is on (the clip and
// each one-shot), read from its clip with linear interpolation at its pitch (with the Doppler
// shift) and scaled and panned as AudioMixer::Heard says. The gains ramp over a frame, so a
// voice moving across the stereo field or fading with distance does not click.
//
// Installed as the mixer's output, it renders each audio phase the sound between the last phase
// and now from the positions the voices had before they advanced; the sound device (or a test)
// takes the samples. The engine keeps the play positions: the mixer follows them, drifting from
// them only by what the Doppler shift adds, and starts a voice over where its position jumps
// (a seek, a restart).
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioClip;
class AudioSource;

class SoftwareMixer final : public AudioOutput {
  public:
    explicit SoftwareMixer(int sampleRate);

    int sampleRate() const { return rate_; }
    void Mix(int64_t now) override;
    // The samples rendered since the last call, two per frame (left, right), clamped to -1..1.
    std::vector<float> Take();

  private:
    struct Voice {
        double drift = 0.0;               // seconds of clip ahead of the engine's position
        int64_t expected = 0;             // the engine's position at the next phase, when it goes on
        float left = 0.0f, right = 0.0f;  // the gains the last frame ended on
        bool seen = false;
    };
    using Key = std::pair<uint64_t, uint64_t>;  // source, 0 for its clip or a one-shot's serial
    void Render(const AudioSource& source, Key key, const AudioClip& clip, int64_t position, int64_t elapsed,
                bool loop, float volume, size_t frames);

    int rate_;
    int64_t last_ = -1;
    double carry_ = 0.0;  // fractions of an output frame not rendered yet
    std::vector<float> out_;
    std::map<Key, Voice> voices_;
};

}  // namespace engine
