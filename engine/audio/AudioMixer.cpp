/*
 * Holds the process-wide audio state and works out what the listener hears. Sources put themselves
 * in the list through Join and Leave; once a frame Update measures the listener's velocity, has
 * each source measure its own, lets the output mix, then advances the voices. Heard combines those
 * velocities with the current transforms into volume, pan and pitch. Record feeds a bounded
 * journal that DumpSection writes out beside the state of the sources.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldCodec.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr float kSpeedOfSound = 343.0f;

struct State {
    std::vector<AudioSource*> sources;  // on, in creation order
    std::deque<AudioJournalEntry> journal;
    uint64_t dropped = 0;
    // The listener's motion over the last audio phase.
    uint64_t listenerId = 0;
    math::Vec3 listenerPos{0.0f};
    math::Vec3 listenerVelocity{0.0f};
    Nanos listenerClock = 0;
    AudioOutput* output = nullptr;
};
State& S() {
    static State s;
    return s;
}

using Json = nlohmann::ordered_json;

Json Num(float f) {
    return FieldCodec::FloatJson(f);
}

Json HeardJson(const HeardVoice& h) {
    return Json{{"volume", Num(h.volume)}, {"pan", Num(h.pan)}, {"pitch", Num(h.pitch)}};
}

}  // namespace

// Joining twice is harmless. The insert before the first higher instance ID keeps creation order
// even when an older source is switched on again.
void AudioMixer::Join(AudioSource& s) {
    auto& list = S().sources;
    if (std::find(list.begin(), list.end(), &s) != list.end()) return;
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const AudioSource* o) { return o->GetInstanceID() > s.GetInstanceID(); });
    list.insert(at, &s);
}

void AudioMixer::Leave(AudioSource& s) {
    auto& list = S().sources;
    list.erase(std::remove(list.begin(), list.end(), &s), list.end());
}

const std::vector<AudioSource*>& AudioMixer::sources() {
    return S().sources;
}

void AudioMixer::Update() {
    const Nanos now = Time::unscaledTimeNs();
    State& st = S();
    if (auto l = AudioListener::active()) {
        math::Vec3 p = l->transform().position();
        // Velocity needs two positions of the same listener at different times. A new listener
        // starts at zero, so the jump from the previous one's place makes no Doppler shift; if the
        // clock stood still, the last velocity stays.
        if (st.listenerId == l->GetInstanceID() && now > st.listenerClock)
            st.listenerVelocity = (p - st.listenerPos) / NanosToSeconds(now - st.listenerClock);
        else if (st.listenerId != l->GetInstanceID())
            st.listenerVelocity = math::Vec3(0.0f);
        st.listenerId = l->GetInstanceID();
        st.listenerPos = p;
        st.listenerClock = now;
    }
    // A snapshot: nothing here switches sources, but a backend reading them may.
    std::vector<AudioSource*> list = st.sources;
    // Tracking comes before the mix so that Heard sees this frame's source velocities.
    for (AudioSource* s : list) s->Track(s->transform().position(), now);
    // The output renders from the positions the voices had before this frame's advance.
    if (st.output) st.output->Mix(now);
    for (AudioSource* s : list) s->Advance(now);
}

void AudioMixer::SetOutput(AudioOutput* output) {
    S().output = output;
}

AudioOutput* AudioMixer::output() {
    return S().output;
}

HeardVoice AudioMixer::Heard(const AudioSource& s, float voiceVolume) {
    HeardVoice h;
    h.pitch = s.pitch();
    auto listener = AudioListener::active();
    // Without a listener, or muted, the voice has volume 0 but keeps the source's pitch.
    if (!listener || s.mute) return h;
    float volume = std::clamp(voiceVolume, 0.0f, 1.0f) * AudioListener::volume();
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        const Transform& lt = listener->transform();
        math::Vec3 offset = s.transform().position() - lt.position();
        float d = glm::length(offset);
        // The floors keep minD above zero and maxD no smaller than minD, so neither rolloff
        // divides by zero: when the two are equal, the first two linear cases cover every
        // distance.
        float minD = std::max(s.minDistance, 1e-4f), maxD = std::max(s.maxDistance, minD);
        float att = 1.0f;
        // With distances 2 and 10, a source at 4 gets (10 - 4) / 8 = 0.75 in linear mode and 2 / 4
        // = 0.5 otherwise. Past 10 linear is silent, while the other holds at 0.2.
        if (s.rolloffMode == AudioRolloffMode::Linear)
            att = d <= minD ? 1.0f : d >= maxD ? 0.0f : (maxD - d) / (maxD - minD);
        else
            att = minD / std::clamp(d, minD, maxD);
        volume *= (1.0f - blend) + blend * att;
        // At the listener's own position there is no direction to work out, so pan stays 0 and
        // pitch unshifted.
        if (d > 1e-5f) {
            math::Vec3 dir = offset / d;
            math::Vec3 local = glm::inverse(lt.rotation()) * dir;
            // Spread narrows the pan: 0 degrees gives width 1, 180 gives 0 (centred), 360 gives -1
            // (sides swapped).
            float width = std::cos(0.5f * std::clamp(s.spread, 0.0f, 360.0f) * math::kDeg2Rad);
            h.pan = std::clamp(local.x * width * blend, -1.0f, 1.0f);
            float level = std::clamp(s.dopplerLevel, 0.0f, 5.0f);
            float toward = glm::dot(S().listenerVelocity, dir);  // the listener moving toward the source
            float away = glm::dot(s.velocity(), dir);            // the source moving away
            // A source receding at 34.3 from a still listener with level 1 gives 343 / 377.3,
            // about 0.91. The floor of 1 keeps the divisor positive for a source approaching at
            // the speed of sound or faster.
            float shift = (kSpeedOfSound + level * toward) / std::max(kSpeedOfSound + level * away, 1.0f);
            shift = std::clamp(shift, 0.1f, 10.0f);
            h.pitch = s.pitch() * (1.0f + blend * (shift - 1.0f));
        }
    }
    h.volume = volume;
    return h;
}

const std::deque<AudioJournalEntry>& AudioMixer::journal() {
    return S().journal;
}

uint64_t AudioMixer::journalDropped() {
    return S().dropped;
}

void AudioMixer::Record(AudioJournalEntry e) {
    // Logged first, because the push below moves the entry's strings away.
    log::Debug("audio: frame {} {} '{}' clip '{}' volume {} pitch {} at {}", e.frame, e.event, e.source,
               e.clip, e.volume, e.pitch, e.time);
    auto& j = S().journal;
    j.push_back(std::move(e));
    while (j.size() > kJournalSize) {
        j.pop_front();
        ++S().dropped;
    }
}

Json AudioMixer::DumpSection() {
    Json out;
    auto listener = AudioListener::active();
    out["listener"] = listener ? Json(FieldCodec::ScenePath(listener->gameObject())) : Json(nullptr);
    Json sources = Json::array();
    for (const AudioSource* s : S().sources) {
        Json j;
        j["source"] = FieldCodec::ScenePath(s->gameObject());
        j["clip"] = s->clip() ? Json(s->clip()->path()) : Json(nullptr);
        j["playing"] = s->isClipPlaying();
        j["paused"] = s->isPaused();
        j["time"] = Num(s->time());
        j["loop"] = s->loop;
        j["volume"] = Num(s->volume());
        j["pitch"] = Num(s->pitch());
        j["heard"] = HeardJson(Heard(*s, s->volume()));
        Json shots = Json::array();
        for (auto& o : s->oneShots())
            shots.push_back(Json{{"clip", o.clip->path()},
                                 {"time", Num(NanosToSeconds(o.position))},
                                 {"volume", Num(s->volume() * o.volumeScale)}});
        j["oneShots"] = std::move(shots);
        sources.push_back(std::move(j));
    }
    out["sources"] = std::move(sources);
    Json journal = Json::array();
    for (auto& e : S().journal)
        journal.push_back(Json{{"frame", e.frame},
                               {"event", e.event},
                               {"source", e.source},
                               {"clip", e.clip},
                               {"volume", Num(e.volume)},
                               {"pitch", Num(e.pitch)},
                               {"time", Num(e.time)}});
    out["journal"] = std::move(journal);
    out["journalDropped"] = S().dropped;
    return out;
}

// Sources and the output stay registered; the journal and the listener's identity and velocity are
// cleared.
void AudioMixer::Reset() {
    State& st = S();
    st.journal.clear();
    st.dropped = 0;
    st.listenerId = 0;
    st.listenerVelocity = math::Vec3(0.0f);
}

}  // namespace engine
