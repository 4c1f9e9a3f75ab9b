// The sound manager and the cue player on the null mixer: the switches in the preference store,
// music and its fades, the rolling loop, one-shots with their scales, the cues, later copies.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"
#include "game/core/Audio.h"
#include "game/core/AudioControl.h"
#include "game/core/Globals.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SoundFixture.h"

using game::Audio;
using sound_test::Clip;
using sound_test::Heard;

namespace {

// Most tests call Begin and then drive the manager through its static calls, reading the result
// from the sources, the preference store or the mixer's journal.
class AudioTest : public GameTest {
  protected:
    // A fresh run with an empty store, for tables of cases.
    void Restart() {
        // audio_ and cues_ still refer to the previous run after this, so a new manager must be
        // made before the helpers below are used.
        engine::Runtime::Get().Reset();
        engine::Preferences::DeleteAll();
    }
    // The manager (and the cue player), begun running; `stored` switches are written first.
    void Begin(std::optional<int> storedSound = {}, std::optional<int> storedMusic = {}) {
        // The switches must be in the store before the manager begins running, because that is
        // when it reads them. An argument left out leaves its key absent, which is the
        // first-launch case.
        if (storedSound) engine::Preferences::SetInt("isEnabledSound", *storedSound);
        if (storedMusic) engine::Preferences::SetInt("isEnabledMusic", *storedMusic);
        audio_ = sound_test::MakeAudio();
        // The scale has to be set before the first Frame, which builds the table of scales; a
        // later change has no effect on it. At 1 the menu music fades up to exactly 1.
        audio_->soundMusicMenuVolume = 1.0f;
        cues_ = sound_test::MakeCues();
        Frame();
    }
    // Both accessors dereference audio_, so they need a manager made earlier in the same run.
    engine::AudioSource& music() { return *audio_->sourceMusic; }
    engine::AudioSource& rolling() { return *audio_->sourceBallRolling; }
    // Frames until the music's fade has settled; returns how many it took.
    int FadeFrames() {
        int n = 0;
        // The exact comparison relies on the fade landing on its target instead of creeping toward
        // it. The cap of 1000 frames ends the loop if it never does.
        while (audio_->sourceMusic->volume() != Target() && n < 1000) {
            Frame();
            ++n;
        }
        return n;
    }
    // Half way after 0.25 s of unscaled time, full after 0.5 s: 2 units a second.
    void ExpectFadeIn() {
        // 20 frames make 0.25 s at 80 frames a second, and 0.25 s at 2 units a second is 0.5. The
        // music must be at volume 0 on entry, with a target of 1.
        Frames(20);
        EXPECT_NEAR(music().volume(), 0.5f, 1e-4f);
        Frames(20);
        EXPECT_NEAR(music().volume(), 1.0f, 1e-4f);
    }
    float Target() const {
        // The target is read by name through the registry, so renaming the field means changing
        // this string as well.
        return engine::Registry::Find("Audio")->FindField("musicVolumeTarget")->Get<float>(*audio_);
    }

    engine::Ref<Audio> audio_;
    engine::Ref<game::AudioControl> cues_;
};

// The stored numbers are the reverse of the switches: 0 means on and 1 means off.
TEST_F(AudioTest, FirstLaunchSwitchesBothOnAndStoresThem) {
    EXPECT_FALSE(Audio::isEnabledSound()) << "off until the manager begins running";
    Begin();
    EXPECT_TRUE(Audio::isEnabledSound());
    EXPECT_TRUE(Audio::isEnabledMusic());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Preferences::GetInt("isEnabledSound", -1), 0);
    EXPECT_EQ(engine::Preferences::GetInt("isEnabledMusic", -1), 0);
    // The changed name matters beyond this test: a later copy finds the first manager by it and
    // removes itself.
    EXPECT_EQ(audio_->gameObject().name, "Audio (indestructible)");
    EXPECT_EQ(audio_->gameObject().scene(), &engine::Runtime::Get().keptScene());
    // The listener and the three sources, in order: music (menu clip, silent, looping, not
    // started), the rolling loop (silent, looping), effects.
    auto sources = audio_->gameObject().GetComponents<engine::AudioSource>();
    // Asserted, because the three lines after it index the list.
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0], audio_->sourceMusic);
    EXPECT_EQ(sources[1], audio_->sourceBallRolling);
    EXPECT_EQ(sources[2], audio_->sourceFx);
    EXPECT_TRUE(audio_->listener && audio_->listener->enabled());
    EXPECT_EQ(music().clip(), audio_->soundMusicMenu);
    EXPECT_TRUE(music().loop && rolling().loop);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(music().volume(), 0.0f);
    EXPECT_EQ(rolling().volume(), 0.0f);
}

// Any stored number other than 0 reads as off, and it is written back as 1: here 7 becomes 1, and
// the toggle then stores 0.
TEST_F(AudioTest, StoredSwitchesAreInvertedAndNormalised) {
    Begin(7, 1);
    EXPECT_FALSE(Audio::isEnabledSound());
    EXPECT_FALSE(Audio::isEnabledMusic());
    EXPECT_EQ(engine::Preferences::GetInt("isEnabledSound"), 1);
    Audio::ToggleSound();
    EXPECT_TRUE(Audio::isEnabledSound());
    EXPECT_EQ(engine::Preferences::GetInt("isEnabledSound"), 0);
}

TEST_F(AudioTest, MusicOffAtLaunchWaitsForTheToggleWhichFadesTheMenuMusicInOnUnscaledTime) {
    Begin({}, 1);
    game::Globals::appState() = game::AppState::menu;
    // With music off this call starts nothing, so the clip that plays later is started by the
    // toggle.
    Audio::StartMusic(Audio::MusicMode::menu, 2.0f);
    Frame();
    EXPECT_FALSE(music().isPlaying());
    EXPECT_TRUE(Heard("loop").empty());

    // At time scale 0 a fade that ran on scaled time would stay at volume 0, so the fade below can
    // only pass on unscaled time.
    engine::Time::setTimeScale(0.0f);
    Audio::ToggleMusic();
    EXPECT_EQ(engine::Preferences::GetInt("isEnabledMusic", -1), 0);
    ASSERT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip(), audio_->soundMusicMenu);
    // Asserted before back() is called on the list, which would be undefined on an empty one.
    ASSERT_FALSE(Heard("loop", "soundMusicMenu").empty());
    EXPECT_EQ(Heard("loop", "soundMusicMenu").back().time, 0.0f);
    // 2 units a second of unscaled time: 0.5 s from 0 to 1, even at time scale 0.
    ExpectFadeIn();
}

TEST_F(AudioTest, GameMusicStartsAtOneOfTheFourSeekTimesAndIsNotRestartedWhenAskedAgain) {
    std::set<float> starts;
    // The seeds are fixed, so the same forty starts are drawn on each run and the set of times
    // does not vary between runs.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Restart();
        engine::math::Random::Seed(seed);
        Begin();
        Audio::StartMusic(Audio::MusicMode::menu, 2.0f);
        Frames(3);
        Audio::StartMusic(Audio::MusicMode::game, 2.0f);
        ASSERT_EQ(music().clip(), audio_->soundMusicGame);
        ASSERT_TRUE(music().isClipPlaying());
        // The time is read before another frame runs, so it is still the seek time itself. That
        // matters because the set below compares floats exactly.
        starts.insert(music().time());
    }
    EXPECT_EQ(starts, (std::set<float>{0.0f, 31.4f, 75.0f, 129.37f}));

    // From here on the test works with the run of the last seed, whose game music is still
    // playing.
    Frames(10);
    const float position = music().time();
    const size_t loops = Heard("loop").size();
    // No frame runs between this stop and the new start, so the position can be compared exactly
    // and the clip has not had time to fade out.
    audio_->DoStopMusic(2.0f);
    Audio::StartMusic(Audio::MusicMode::game, 2.0f);
    EXPECT_EQ(music().time(), position) << "no seek";
    EXPECT_EQ(Heard("loop").size(), loops) << "no restart";
    EXPECT_FLOAT_EQ(Target(), 1.0f) << "only the fade target is reset (to the clip's scale)";
}

TEST_F(AudioTest, MusicSwitchedOffPlaysOnSilentlyAndResumesWhereItGot) {
    Begin();
    game::Globals::appState() = game::AppState::game;
    // The change comes after Begin, so the fade at the end still climbs to 1 and not to 0.8.
    audio_->soundMusicGameVolume = 0.8f;  // read when the scales were built: still 1 here
    Audio::StartMusic(Audio::MusicMode::game, 2.0f);
    FadeFrames();
    Audio::ToggleMusic();
    FadeFrames();
    // Switching music off only fades the volume; the clip keeps running underneath, which is why
    // its position moves on while it is silent.
    EXPECT_TRUE(music().isClipPlaying());
    EXPECT_EQ(music().volume(), 0.0f);
    Audio::StartMusic(Audio::MusicMode::game, 2.0f);
    Audio::StopMusic(2.0f);
    Frame();
    EXPECT_EQ(Target(), 0.0f) << "StartMusic and StopMusic do nothing with music off";
    // Read just before the toggle with no frame between, so an equal position afterwards proves
    // that switching on neither seeks nor restarts.
    const float position = music().time();
    Audio::ToggleMusic();
    EXPECT_EQ(music().time(), position);
    ExpectFadeIn();
}

struct RollingCase {
    const char* name;
    // A null pointer means that no mode was set before the call under test, so the source has no
    // clip yet.
    const char* clipBefore;  // none, "floor" or "pipe"
    Audio::RollingMode mode;
    bool soundOn;
    const char* clipAfter;
    bool playing;
};

// Each case runs on a fresh manager with an empty store, so no clip or switch carries over from
// the case before.
TEST_F(AudioTest, RollingModeChoosesTheClipAndStartsOrStopsTheLoop) {
    const RollingCase cases[] = {
        {"floor", nullptr, Audio::RollingMode::floor, true, "floor", true},
        {"pipe over floor", "floor", Audio::RollingMode::pipe, true, "pipe", true},
        {"previous keeps the pipe", "pipe", Audio::RollingMode::previousMode, true, "pipe", true},
        {"no clip gives the floor clip", nullptr, Audio::RollingMode::previousMode, true, "floor", true},
        {"sound off stops it", "floor", Audio::RollingMode::pipe, false, "pipe", false},
    };
    for (const RollingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Begin();
        auto clip = [&](const char* which) {
            return std::string(which) == "floor" ? audio_->soundRollingFloor : audio_->soundRollingPipe;
        };
        if (c.clipBefore) {
            Audio::SetRollingSoundMode(std::string(c.clipBefore) == "floor" ? Audio::RollingMode::floor
                                                                            : Audio::RollingMode::pipe);
            ASSERT_TRUE(rolling().isPlaying());
        }
        // The switch is set only after the first mode call, which needs sound on to get the loop
        // playing.
        Audio::setIsEnabledSound(c.soundOn);
        Audio::SetRollingSoundMode(c.mode);
        // The clip is checked apart from the playing state because with sound off the mode call
        // still swaps floor for pipe while it stops the loop.
        EXPECT_EQ(rolling().clip(), clip(c.clipAfter));
        EXPECT_EQ(rolling().isPlaying(), c.playing);
    }
}

TEST_F(AudioTest, RollingValuesNeedSoundAndAPlayingLoop) {
    Begin();
    // A stopped loop ignores the values, so the mode has to be set first; the same call takes
    // effect once the loop plays.
    Audio::SetRollingSoundValues(0.5f, 1.2f);
    EXPECT_EQ(rolling().volume(), 0.0f) << "stopped";
    Audio::SetRollingSoundMode(Audio::RollingMode::floor);
    Audio::SetRollingSoundValues(0.5f, 1.2f);
    EXPECT_FLOAT_EQ(rolling().volume(), 0.5f);
    EXPECT_FLOAT_EQ(Audio::rollingSoundPitch(), 1.2f);
    // Sound switched off: the loop keeps its volume until its next mode call stops it.
    Audio::ToggleSound();
    // The 0.9 is dropped because sound is off, and the volume stays at the 0.5 set earlier.
    Audio::SetRollingSoundValues(0.9f, 1.0f);
    EXPECT_FLOAT_EQ(rolling().volume(), 0.5f);
    EXPECT_TRUE(rolling().isPlaying());
    Audio::SetRollingSoundMode(Audio::RollingMode::previousMode);
    EXPECT_FALSE(rolling().isPlaying());
    Audio::StopRollingSound();
    EXPECT_EQ(rolling().volume(), 0.0f);
    EXPECT_EQ(Audio::rollingSoundVolume(), 0.0f);
}

// The ball eases its loop toward a target from the volume it reads back, every frame.
TEST_F(AudioTest, AScaledLoopSettlesAtItsScaleTimesTheTargetAtAnyFrameRate) {
    // The two rates give easing steps of 10/80 = 0.125 and 10/40 = 0.25 a frame. The result must
    // be the same for both.
    for (int fps : {80, 40}) {
        SCOPED_TRACE(fps);
        Restart();
        engine::Time::setTargetFrameRate(fps);
        // Begin is not used here because its Frame would build the scales before the 0.5 below is
        // set.
        audio_ = sound_test::MakeAudio();
        audio_->soundRollingFloorVolume = 0.5f;
        Frame();
        Audio::SetRollingSoundMode(Audio::RollingMode::floor);
        const float target = 0.8f;
        // Four seconds are ample: the distance left is 0.875 to the power 320, or 0.75 to the
        // power 160, both far below the tolerance.
        for (int i = 0; i < 4 * fps; ++i) {
            const float v = Audio::rollingSoundVolume();
            const float dt = engine::Time::deltaTime();
            // The volume read back must be the one before scaling. If it came back halved, the
            // value passed in would settle near 0.18 at 80 frames a second and at 0.32 at 40,
            // instead of 0.8. The min keeps a frame longer than 0.1 s from overshooting.
            Audio::SetRollingSoundValues(v + (target - v) * std::min(10.0f * dt, 1.0f), 1.0f);
            Frame();
        }
        // The source holds 0.5 times 0.8, that is 0.4, while the manager still reports 0.8.
        EXPECT_NEAR(rolling().volume(), 0.5f * target, 1e-4f);
        EXPECT_NEAR(Audio::rollingSoundVolume(), target, 1e-4f);
    }
    engine::Time::setTargetFrameRate(80);
}

// The manager is made by hand so that clips and scales can be changed before the Frame that builds
// the table.
TEST_F(AudioTest, OneShotsOverlapAtTheScaleOfTheirClipsName) {
    engine::Preferences::SetInt("isEnabledSound", 0);
    audio_ = sound_test::MakeAudio();
    audio_->soundPointVolume = 0.5f;
    // Two clips of one name: the later one's scale wins for both.
    audio_->soundLife = Clip("Twin");
    audio_->soundLifeVolume = 0.9f;
    audio_->soundLifeMinus = Clip("Twin");
    audio_->soundLifeMinusVolume = 0.3f;
    Frame();
    Audio::PlaySoundPoint();
    Audio::PlaySoundPoint();
    // The volume asked for is multiplied by the clip's scale: 0.5 at scale 1 stays 0.5, while the
    // Twin shot below asks for 1 and plays at 0.3.
    Audio::PlaySoundCollisionFloor(0.5f);
    Audio::PlayShotSound(Clip("Twin"), 1.0f);
    Audio::PlayShotSound(Clip("Emitter"), 0.7f);
    EXPECT_EQ(audio_->sourceFx->oneShots().size(), 5u) << "they overlap";
    const auto shots = Heard("one-shot");
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(shots[2].volume, 0.5f);
    EXPECT_FLOAT_EQ(shots[3].volume, 0.3f);
    EXPECT_FLOAT_EQ(shots[4].volume, 0.7f) << "a clip outside the twenty plays at 1";
    EXPECT_FLOAT_EQ(Audio::GetClipVolumeScale(Clip("Twin")), 0.3f);

    // A given source takes the one-shot instead of the effects source.
    Audio::PlaySoundTrampoline(audio_->sourceMusic);
    EXPECT_EQ(audio_->sourceMusic->oneShots().size(), 1u);
}

// The switch is tested before the clip: the second call with the same null clip adds no line to
// the log once sound is off.
TEST_F(AudioTest, AMissingClipIsLoggedOnlyWhileSoundIsOn) {
    Begin();
    audio_->soundRespawn = nullptr;
    Audio::PlaySoundRespawn();
    EXPECT_EQ(log_.Count("WTF: Audio clip is NULL"), 1u);
    Audio::ToggleSound();
    Audio::PlaySoundRespawn();
    // This clip is present, so its silence comes from the switch alone.
    Audio::PlaySoundPoint();
    EXPECT_EQ(log_.Count("WTF: Audio clip is NULL"), 1u);
    EXPECT_TRUE(Heard("one-shot").empty()) << "nothing plays with sound off";
}

// No manager is made, so the static calls have nothing to act on. They must not crash, and the
// getters answer with neutral values: volume 0, pitch 1, scale 1.
TEST_F(AudioTest, WithoutAManagerEverythingIsSilentAndTheLookupIsLogged) {
    Audio::StartMusic(Audio::MusicMode::menu, 2.0f);
    Audio::PlaySoundPoint();
    Audio::SetRollingSoundMode(Audio::RollingMode::floor);
    EXPECT_TRUE(log_.Contains("NO AUDIO !"));
    EXPECT_EQ(Audio::rollingSoundVolume(), 0.0f);
    EXPECT_EQ(Audio::rollingSoundPitch(), 1.0f);
    EXPECT_EQ(Audio::GetClipVolumeScale(Clip("soundPoint")), 1.0f);
    // Without a manager the toggles neither turn the switches on nor write the store, so a later
    // first launch still finds no key.
    Audio::ToggleSound();
    Audio::ToggleMusic();
    EXPECT_FALSE(Audio::isEnabledSound() || Audio::isEnabledMusic());
    EXPECT_FALSE(engine::Preferences::HasKey("isEnabledSound"));
    EXPECT_TRUE(engine::AudioMixer::journal().empty());
}

TEST_F(AudioTest, CuesRestartTheirSourcesWhileSoundIsOn) {
    Begin();
    cues_->PlayWin();
    // The frames between put the second call at a later time while the win sounds are still
    // playing, so it has to restart them.
    Frames(2);
    cues_->PlayWin();
    const auto win1 = Heard("play", "audiWin1"), win2 = Heard("play", "audiWin2");
    ASSERT_EQ(win1.size(), 2u);
    ASSERT_EQ(win2.size(), 2u);
    EXPECT_EQ(win1[1].frame, win2[1].frame) << "both layers in one frame";
    // Only the second call logs a stop, because the first one found the source idle.
    EXPECT_EQ(Heard("stop", "audiWin1").size(), 1u) << "the playing layer was stopped and restarted";

    Audio::ToggleSound();
    cues_->PlayCoin();
    EXPECT_TRUE(Heard("play", "audiCoin").empty());
    // The countdown ignores the switch.
    cues_->PlayCooldown(0);
    ASSERT_EQ(Heard("one-shot", "Tick5").size(), 1u);
    cues_->PlayCooldown(4);
    EXPECT_EQ(Heard("one-shot", "Tick1").size(), 1u);
    cues_->PlayCooldown(5);
    EXPECT_EQ(Heard("one-shot").size(), 2u) << "past the five clips nothing plays";
}

TEST_F(AudioTest, LaterCopiesRemoveThemselves) {
    Begin();
    auto audioCopy = engine::GameObject::Create("Audio")->AddComponent<Audio>();
    auto cuesCopy = engine::GameObject::Create("AudioControl")->AddComponent<game::AudioControl>();
    // Checked before any frame runs: the copy is already gone when AddComponent returns, and its
    // object with it.
    EXPECT_FALSE(audioCopy) << "an object named \"Audio (indestructible)\" exists";
    EXPECT_FALSE(cuesCopy);
    EXPECT_FALSE(engine::GameObject::Find("Audio"));
    Frame();
    EXPECT_EQ(Audio::GetInstance(), audio_);
    EXPECT_EQ(game::AudioControl::Instance(), cues_);
}

// The packaged prefabs, placed by the start-up scene and again by the game scene: the second
// pair removes itself and the first plays on.
TEST_F(AudioTest, ThePackagedPrefabsPlacedTwiceLeaveOneManagerAndOneCuePlayer) {
    auto cues = engine::Instantiate(engine::Resources::Load("Prefabs/AudioControl"));
    auto audio = engine::Instantiate(engine::Resources::Load("Prefabs/Audio"));
    Frame();
    // The first frame has renamed the object. The second pair must be placed after that, because
    // the name is what its manager looks for.
    ASSERT_EQ(audio->name, "Audio (indestructible)");
    Audio::StartMusic(Audio::MusicMode::menu, 2.0f);
    EXPECT_EQ(audio->GetComponent<Audio>()->sourceMusic->clip()->path(), "Audio/MusicMenu");
    EXPECT_FLOAT_EQ(Audio::GetClipVolumeScale(audio->GetComponent<Audio>()->soundMusicGame), 0.5f);

    auto cuesCopy = engine::Instantiate(engine::Resources::Load("Prefabs/AudioControl"));
    auto audioCopy = engine::Instantiate(engine::Resources::Load("Prefabs/Audio"));
    EXPECT_FALSE(cuesCopy);
    EXPECT_FALSE(audioCopy);
    Frames(2);
    EXPECT_EQ(Audio::GetInstance(), audio->GetComponent<Audio>());
    EXPECT_EQ(game::AudioControl::Instance(), cues->GetComponent<game::AudioControl>());
    // One start leaves two loop entries in the journal, so a restart by the second prefab would
    // push the count above two.
    EXPECT_EQ(Heard("loop", "MusicMenu").size(), 2u) << "started once (played, then set to its start)";
    // One entry from one call shows that a single cue player answers.
    game::AudioControl::Instance()->PlayCoin();
    EXPECT_EQ(Heard("play", "CueCoin").size(), 1u);
}

}  // namespace
