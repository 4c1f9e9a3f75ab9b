// Audio sources on the null mixer: play positions on the unscaled clock, looping, seeking,
// pausing, overlapping one-shots, switching off, how a source is heard, the journal and the dump.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

Ref<AudioSource> Source(const char* name, const char* clip = "Audio/Tone") {
    auto s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->setClipName(clip);
    return s;
}

std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (auto& e : AudioMixer::journal())
        out.push_back(std::to_string(e.frame) + " " + e.event + " " + e.source + " " + e.clip);
    return out;
}

}  // namespace

TEST_F(AudioTest, PositionsAdvanceOnTheUnscaledClockAndAClipStopsAtItsEnd) {
    auto music = Source("Music");
    music->Play();
    RunTo(40);
    EXPECT_FLOAT_EQ(music->time(), 0.5f);
    // Sound goes on while the game is paused.
    Time::setTimeScale(0.0f);
    RunTo(60);
    Time::setTimeScale(1.0f);
    EXPECT_FLOAT_EQ(music->time(), 0.75f);
    RunTo(79);
    EXPECT_TRUE(music->isPlaying());
    RunTo(80);  // 1 s: the clip's end
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->time(), 0.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"0 play Music Audio/Tone"}));
}

TEST_F(AudioTest, LoopingWrapsAndPitchScalesTheAdvance) {
    auto rolling = Source("Rolling");
    rolling->loop = true;
    rolling->setPitch(2.0f);
    rolling->Play();
    RunTo(60);  // 0.75 s at double speed: 1.5 s into a 1 s loop
    EXPECT_TRUE(rolling->isPlaying());
    EXPECT_FLOAT_EQ(rolling->time(), 0.5f);
    rolling->setPitch(9.0f);
    EXPECT_EQ(rolling->pitch(), 3.0f);
    rolling->setVolume(-1.0f);
    EXPECT_EQ(rolling->volume(), 0.0f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"0 loop Rolling Audio/Tone"}));
}

TEST_F(AudioTest, SeekingPausingAndPlayingAgain) {
    auto music = Source("Music");
    music->setTime(0.5f);  // the game music starts at a chosen position
    music->Play();
    RunTo(8);
    EXPECT_FLOAT_EQ(music->time(), 0.6f);
    music->Pause();
    RunTo(30);
    EXPECT_FLOAT_EQ(music->time(), 0.6f);
    EXPECT_FALSE(music->isPlaying());
    music->UnPause();
    RunTo(38);
    EXPECT_FLOAT_EQ(music->time(), 0.7f);
    music->Play();  // playing: from the start again
    EXPECT_EQ(music->time(), 0.0f);
    RunTo(46);
    EXPECT_FLOAT_EQ(music->time(), 0.1f);
    // A new clip stops the old one; the same clip changes nothing.
    music->setClipName("Audio/Tone");
    EXPECT_TRUE(music->isPlaying());
    music->setClipName("Audio/Blip");
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->time(), 0.0f);
    music->setTime(5.0f);
    EXPECT_FLOAT_EQ(music->time(), 0.25f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"0 play Music Audio/Tone", "8 pause Music Audio/Tone",
                                                  "30 resume Music Audio/Tone", "38 play Music Audio/Tone",
                                                  "46 stop Music Audio/Tone"}));
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClipAndEndByThemselves) {
    auto fx = Source("Fx");
    auto blip = Clip("Audio/Blip");
    fx->loop = true;
    fx->Play();
    fx->PlayOneShot(blip, 0.5f);
    fx->PlayOneShot(blip);
    RunTo(10);
    fx->PlayOneShot(blip);
    ASSERT_EQ(fx->oneShots().size(), 3u);
    EXPECT_FLOAT_EQ(NanosToSeconds(fx->oneShots()[0].position), 0.125f);
    EXPECT_EQ(fx->oneShots()[2].position, 0);
    RunTo(20);  // the first two end at 0.25 s
    ASSERT_EQ(fx->oneShots().size(), 1u);
    RunTo(30);
    EXPECT_TRUE(fx->oneShots().empty());
    EXPECT_FLOAT_EQ(fx->time(), 0.375f);  // the clip went on meanwhile

    // A one-shot alone keeps the source playing; Stop ends every voice.
    auto cue = Source("Cue", "");
    cue->PlayOneShot(blip);
    cue->PlayOneShot(blip);
    EXPECT_TRUE(cue->isPlaying());
    cue->Stop();
    EXPECT_FALSE(cue->isPlaying());
    EXPECT_TRUE(cue->oneShots().empty());
    auto& j = AudioMixer::journal();
    ASSERT_EQ(j.size(), 7u);
    EXPECT_EQ(j[1].event, "one-shot");
    EXPECT_FLOAT_EQ(j[1].volume, 0.5f);
    EXPECT_EQ(j[6].event, "stop");
    EXPECT_EQ(j[6].source, "Cue");
}

TEST_F(AudioTest, ASourceSwitchedOffStopsAndPlayOnAwakeStartsIt) {
    auto holder = GameObject::CreateInactive("Emitter");
    auto s = holder->AddComponent<AudioSource>();
    s->setClipName("Audio/Tone");
    s->loop = true;  // playOnAwake is on by default
    EXPECT_FALSE(s->isPlaying());
    holder->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    RunTo(5);
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // off: nothing
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log_.ContainsSubstring("is off; Play does nothing"));
    Object::Destroy(holder);
    EXPECT_EQ(Events(), (std::vector<std::string>{"0 loop Emitter Audio/Tone", "5 stop Emitter Audio/Tone"}));
}

TEST_F(AudioTest, TheListenerHearsBySpatialSettings) {
    auto ears = GameObject::Create("Ears");
    auto src = Source("Emitter");
    EXPECT_EQ(AudioMixer::Heard(*src, 1.0f).volume, 0.0f);  // nobody listens
    ears->AddComponent<AudioListener>();
    struct Case {
        float blend;
        AudioRolloffMode mode;
        glm::vec3 at;
        float spread;
        bool mute;
        float volume;
        float pan;
    };
    const auto Log = AudioRolloffMode::Logarithmic, Lin = AudioRolloffMode::Linear;
    for (const Case& c : {
             Case{0.0f, Lin, {100, 0, 0}, 0, false, 0.8f, 0.0f},   // 2D: distance does not matter
             Case{1.0f, Lin, {6, 0, 0}, 0, false, 0.4f, 1.0f},     // half way from 1 to 11, to the right
             Case{1.0f, Lin, {-20, 0, 0}, 0, false, 0.0f, -1.0f},  // beyond the maximum distance
             Case{1.0f, Log, {0, 0, 4}, 0, false, 0.2f, 0.0f},     // min / distance, straight ahead
             Case{0.5f, Lin, {6, 0, 0}, 0, false, 0.6f, 0.5f},     // half 3D
             Case{1.0f, Lin, {6, 0, 0}, 180, false, 0.4f, 0.0f},   // spread over the stereo field
             Case{1.0f, Lin, {6, 0, 0}, 360, false, 0.4f, -1.0f},  // mirrored
             Case{0.0f, Lin, {0, 0, 0}, 0, true, 0.0f, 0.0f},      // muted
         }) {
        src->spatialBlend = c.blend;
        src->rolloffMode = c.mode;
        src->minDistance = 1.0f;
        src->maxDistance = 11.0f;
        src->spread = c.spread;
        src->mute = c.mute;
        src->transform().setPosition(c.at);
        HeardVoice h = AudioMixer::Heard(*src, 0.8f);
        EXPECT_NEAR(h.volume, c.volume, 1e-5f) << c.at.x << " " << c.at.z;
        EXPECT_NEAR(h.pan, c.pan, 1e-5f) << c.at.x << " spread " << c.spread;
    }
    AudioListener::setVolume(0.5f);
    src->mute = false;
    src->spatialBlend = 0.0f;
    EXPECT_NEAR(AudioMixer::Heard(*src, 0.8f).volume, 0.4f, 1e-6f);

    // A source moving away sounds lower, in proportion to its Doppler level.
    src->spatialBlend = 1.0f;
    src->transform().setPosition({0, 0, 5});
    Frame();
    src->transform().setPosition({0, 0, 5.5f});  // 40 units per second away
    Frame();
    EXPECT_NEAR(AudioMixer::Heard(*src, 1.0f).pitch, 343.0f / (343.0f + 40.0f), 1e-3f);
    src->dopplerLevel = 0.0f;
    EXPECT_EQ(AudioMixer::Heard(*src, 1.0f).pitch, 1.0f);
}

TEST_F(AudioTest, TheJournalGoesToTheDebugLogAndTheDumpShowsEverySource) {
    auto ears = GameObject::Create("Audio (indestructible)");
    ears->AddComponent<AudioListener>();
    auto music = ears->AddComponent<AudioSource>();
    music->setClipName("Audio/Tone");
    music->loop = true;
    music->setVolume(0.5f);
    music->Play();
    music->PlayOneShot(Clip("Audio/Blip"), 0.5f);
    EXPECT_TRUE(log_.Contains(
        "audio: frame 0 loop 'Audio (indestructible)' clip 'Audio/Tone' volume 0.5 pitch 1 at 0"));
    EXPECT_TRUE(log_.Contains(
        "audio: frame 0 one-shot 'Audio (indestructible)' clip 'Audio/Blip' volume 0.25 pitch 1 at 0"));
    RunTo(4);

    auto dump = AudioMixer::DumpSection();
    EXPECT_EQ(dump["listener"], "Audio (indestructible)");
    ASSERT_EQ(dump["sources"].size(), 1u);
    auto& s = dump["sources"][0];
    EXPECT_EQ(s["clip"], "Audio/Tone");
    EXPECT_EQ(s["playing"], true);
    EXPECT_EQ(s["time"], 0.05);
    EXPECT_EQ(s["heard"]["volume"], 0.5);
    ASSERT_EQ(s["oneShots"].size(), 1u);
    EXPECT_EQ(s["oneShots"][0]["clip"], "Audio/Blip");
    EXPECT_EQ(s["oneShots"][0]["volume"], 0.25);
    ASSERT_EQ(dump["journal"].size(), 2u);
    EXPECT_EQ(dump["journal"][1]["event"], "one-shot");

    // The registry shows the state too, and refuses writes to what only the source changes.
    const TypeInfo* type = Registry::Find("AudioSource");
    EXPECT_TRUE(type->FindField("isPlaying")->Get<bool>(*music));
    EXPECT_THROW(type->FindField("isPlaying")->Set<bool>(*music, false), std::logic_error);
    type->FindField("time")->Set<float>(*music, 0.5f);
    EXPECT_FLOAT_EQ(music->time(), 0.5f);
}
