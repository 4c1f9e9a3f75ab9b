// The software mixer that plays the sources aloud in a window: levels by distance (linear roll-off
// between the minimum and maximum distance), panning, a loop going on past its clip's end, and
// one-shots overlapping. Clips of one constant sample value make every level exact.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoftwareMixer.h"

using namespace engine;

namespace {

constexpr int kRate = 8000;
constexpr float kLevel = 8192.0f / 32768.0f;  // the clips' one sample value

// A mono 16-bit clip of `frames` frames at 8 kHz, every sample 8192.
std::string ConstantWav(int frames) {
    std::string data;
    for (int f = 0; f < frames; ++f) data += Le(8192, 2);
    std::string fmt =
        "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(kRate, 4) + Le(kRate * 2, 4) + Le(2, 2) + Le(16, 2);
    std::string body = "WAVE" + fmt + "data" + Le(static_cast<uint32_t>(data.size()), 4) + data;
    return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

struct Level {
    float left = 0.0f, right = 0.0f;
};

class SoftwareMixerTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        Write("Audio/Long.wav", ConstantWav(kRate * 2));   // 2 s
        Write("Audio/Short.wav", ConstantWav(kRate / 4));  // 0.25 s
        ears_ = GameObject::Create("Ears");
        ears_->AddComponent<AudioListener>();
        AudioMixer::SetOutput(&mixer_);
    }
    void TearDown() override {
        AudioMixer::SetOutput(nullptr);
        AudioTest::TearDown();
    }
    // Renders `frames` game frames and gives the mean level of each channel over the last one.
    Level Render(int frames) {
        std::vector<float> last;
        for (int i = 0; i < frames; ++i) {
            Frame();
            last = mixer_.Take();
        }
        Level l;
        for (size_t i = 0; i + 1 < last.size(); i += 2) {
            l.left += last[i];
            l.right += last[i + 1];
        }
        const float n = static_cast<float>(last.size() / 2);
        return n > 0 ? Level{l.left / n, l.right / n} : Level{};
    }
    Ref<AudioSource> Source(const char* clip, glm::vec3 at) {
        auto g = GameObject::Create("Source");
        g->transform().setPosition(at);
        auto s = g->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->setClipName(clip);
        return s;
    }
    SoftwareMixer mixer_{kRate};
    Ref<GameObject> ears_;
};

}  // namespace

TEST_F(SoftwareMixerTest, ASpatialSourceFadesLinearlyBetweenItsMinimumAndMaximumDistance) {
    struct Case {
        float distance;
        float gain;
    };
    // Minimum 2, maximum 10: full up to 2, half at 6, silent from 10 on.
    for (const Case c :
         {Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{6.0f, 0.5f}, Case{10.0f, 0.0f}, Case{14.0f, 0.0f}}) {
        auto s = Source("Audio/Long", glm::vec3(0.0f, 0.0f, c.distance));  // straight ahead
        s->spatialBlend = 1.0f;
        s->rolloffMode = AudioRolloffMode::Linear;
        s->minDistance = 2.0f;
        s->maxDistance = 10.0f;
        s->Play();
        const Level l = Render(8);
        EXPECT_NEAR(l.left, kLevel * c.gain, 1e-4f) << c.distance;
        EXPECT_NEAR(l.right, kLevel * c.gain, 1e-4f) << c.distance;
        Object::Destroy(&s->gameObject());
        Render(1);
    }
}

TEST_F(SoftwareMixerTest, ASourceToTheRightIsHeardOnTheRightAndSpreadCentresIt) {
    auto s = Source("Audio/Long", glm::vec3(3.0f, 0.0f, 0.0f));
    s->spatialBlend = 1.0f;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->minDistance = 5.0f;
    s->Play();
    Level l = Render(8);
    EXPECT_NEAR(l.right, kLevel, 1e-4f);
    EXPECT_NEAR(l.left, 0.0f, 1e-4f);
    s->spread = 180.0f;
    l = Render(8);
    EXPECT_NEAR(l.left, kLevel, 1e-4f);
    EXPECT_NEAR(l.right, kLevel, 1e-4f);
}

TEST_F(SoftwareMixerTest, ALoopGoesOnPastItsClipAndAClipThatDoesNotLoopFallsSilent) {
    auto looping = Source("Audio/Short", glm::vec3(0.0f));
    looping->loop = true;
    looping->Play();
    EXPECT_NEAR(Render(10).left, kLevel, 1e-4f);
    EXPECT_NEAR(Render(60).left, kLevel, 1e-4f);  // 0.875 s: the 0.25 s clip three times over
    looping->loop = false;
    looping->Stop();
    looping->Play();
    EXPECT_NEAR(Render(10).left, kLevel, 1e-4f);
    EXPECT_EQ(Render(30).left, 0.0f);
}

TEST_F(SoftwareMixerTest, OneShotsOverlapAndEndByThemselves) {
    auto s = Source("Audio/Long", glm::vec3(0.0f));
    const auto shot = Clip("Audio/Short");
    s->PlayOneShot(shot);
    EXPECT_NEAR(Render(8).left, kLevel, 1e-4f);
    s->PlayOneShot(shot, 0.5f);  // 0.1 s later, at half volume
    EXPECT_NEAR(Render(8).left, 1.5f * kLevel, 1e-4f);
    // The first ended at 0.25 s; the second goes on to 0.35 s.
    EXPECT_NEAR(Render(6).left, 0.5f * kLevel, 1e-4f);
    EXPECT_EQ(Render(10).left, 0.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoftwareMixerTest, WithoutAListenerNothingIsHeard) {
    auto s = Source("Audio/Long", glm::vec3(0.0f));
    s->Play();
    EXPECT_NEAR(Render(4).left, kLevel, 1e-4f);
    Object::Destroy(ears_.get());
    EXPECT_EQ(Render(4).left, 0.0f);
}
