// The object sound emitters on the null mixer: impacts at contacts and at sharp spin changes, the
// rolling loop's targets and its ease, freezes, the sound switch, a missing source, clip scales,
// and a body on a real floor to show what a contact measures.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collision.h"
#include "engine/time/Time.h"
#include "game/core/Audio.h"
#include "game/core/CollisionSoundEmitter.h"
#include "game/core/EventManager.h"
#include "game/core/Game.h"
#include "game/core/SoundEmitter.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SoundFixture.h"

using engine::Ref;
using game::CollisionSoundEmitter;
using game::GameState;
using game::SoundEmitter;
using sound_test::Clip;
using sound_test::Heard;

namespace {

constexpr float kPi = 3.14159265358979f;

// Records the body's velocity in every physics step (before the Bullet step) and at the first
// contact, beside the emitter on the same object.
class VelocityProbe : public engine::Behaviour {
  public:
    static void RegisterType() { engine::Registry::Register<VelocityProbe>("VelocityProbe"); }
    void FixedUpdate() override { beforeStep = body().velocity(); }
    void OnCollisionEnter(const engine::Collision&) override {
        if (!hit) atContact = body().velocity(), lastBeforeStep = beforeStep, hit = true;
    }
    engine::Rigidbody& body() { return *GetComponent<engine::Rigidbody>(); }
    glm::vec3 beforeStep{0.0f}, lastBeforeStep{0.0f}, atContact{0.0f};
    bool hit = false;
};

class SoundEmitterTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        VelocityProbe::RegisterType();
    }
    void TearDown() override {
        Game::SetGameState(GameState::NoGame);
        GameTest::TearDown();
    }
    using Game = game::Game;

    // The sound manager, begun running (sound on).
    void BeginAudio() {
        audio_ = sound_test::MakeAudio();
        Frame();
    }
    // "Thing", an emitter of either kind playing the "Knock" clip at `scale`, also on spin changes
    // when `onSpin`.
    engine::Behaviour* Knocker(bool collisionEmitter, float scale, bool onSpin) {
        const auto set = [&](auto& e) {
            e.sound = Clip("Knock");
            e.soundScale = scale;
            e.playOnAngularVelocityChange = onSpin;
        };
        if (collisionEmitter)
            return Make<CollisionSoundEmitter>("Thing", Vec3(0), [&](CollisionSoundEmitter& e) { set(e); })
                .get();
        return Make<SoundEmitter>("Thing", Vec3(0), [&](SoundEmitter& e) { set(e); }).get();
    }
    // A unit box body "name" at `at` carrying an emitter of type E, whose scene fields `set`
    // fills before it is created. No gravity, no drag, unless asked.
    template <class E>
    Ref<E> Make(const char* name, const Vec3& at, const std::function<void(E&)>& set = {},
                bool gravity = false, bool body = true) {
        auto g = engine::GameObject::CreateInactive(name);
        g->transform().setPosition(at);
        if (body) {
            auto b = g->AddComponent<engine::Rigidbody>();
            b->setUseGravity(gravity);
            b->setDrag(0.0f);
            b->setAngularDrag(0.0f);
        }
        g->AddComponent<engine::BoxCollider>();
        auto e = g->AddComponent<E>();
        if (set) set(*e);
        g->SetActive(true);
        return e;
    }
    static engine::Rigidbody& Body(const engine::Component& c) {
        return *c.GetComponent<engine::Rigidbody>();
    }
    // A registered field of the emitter (the state the dump shows).
    template <class T>
    static T Field(const engine::Component& c, const char* name) {
        return engine::Registry::Find(c.TypeName())->FindField(name)->Get<T>(c);
    }
    static engine::AudioSource& Source(const engine::Component& c, const char* name = "soundSource") {
        return *Field<Ref<engine::AudioSource>>(c, name);
    }
    // One-shots heard from the object `name`.
    static std::vector<engine::AudioJournalEntry> Shots(const std::string& name) {
        std::vector<engine::AudioJournalEntry> out;
        for (const auto& e : Heard("one-shot"))
            if (e.source == name) out.push_back(e);
        return out;
    }
    // A contact as the physics module delivers it (the tests that need no real floor).
    static void Touch(engine::Behaviour& e) { e.OnCollisionEnter(engine::Collision{}); }
    static void Leave(engine::Behaviour& e) { e.OnCollisionExit(engine::Collision{}); }

    Ref<game::Audio> audio_;
};

// A rolling emitter with its own loop, touching something at `speed`.
std::function<void(SoundEmitter&)> Rolling(bool collision = false) {
    return [collision](SoundEmitter& e) {
        e.sound = Clip("Knock");
        e.soundRoll = Clip("Rumble", 2.0f);
        e.playRollSound = true;
        e.playOnCollision = collision;
    };
}

TEST_F(SoundEmitterTest, BothAddPositionalSourcesAndOnlyARollingEmitterStartsItsLoop) {
    BeginAudio();
    auto rolling = Make<SoundEmitter>("Boulder", Vec3(0), Rolling());
    auto plain = Make<SoundEmitter>("Rock", Vec3(5, 0, 0), [](SoundEmitter& e) { e.sound = Clip("Knock"); });
    auto debris = Make<CollisionSoundEmitter>("Debris", Vec3(10, 0, 0),
                                              [](CollisionSoundEmitter& e) { e.sound = Clip("Knock"); });
    EXPECT_FALSE(Field<Ref<engine::AudioSource>>(*debris, "soundSource")) << "added when it begins running";
    Frame();
    for (engine::AudioSource* s :
         {&Source(*rolling), &Source(*rolling, "soundSourceRoll"), &Source(*plain), &Source(*debris)}) {
        EXPECT_EQ(s->spatialBlend, 1.0f);
        EXPECT_EQ(s->rolloffMode, engine::AudioRolloffMode::Linear);
        EXPECT_EQ(s->spread, 360.0f);
        EXPECT_EQ(s->maxDistance, 30.0f);
        EXPECT_FLOAT_EQ(s->dopplerLevel, 0.1f);
    }
    EXPECT_EQ(Source(*rolling).clip()->path(), "Audio/Knock");
    EXPECT_FALSE(Source(*rolling).loop);
    engine::AudioSource& loop = Source(*rolling, "soundSourceRoll");
    EXPECT_EQ(loop.clip()->path(), "Audio/Rumble");
    EXPECT_TRUE(loop.loop);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_EQ(loop.volume(), 0.0f) << "nothing touched yet";
    EXPECT_FALSE(Source(*plain, "soundSourceRoll").isPlaying());
    EXPECT_EQ(Heard("loop").size(), 1u);

    // A rolling emitter without a loop clip takes the manager's floor loop.
    auto bare = Make<SoundEmitter>("Bare", Vec3(0, 5, 0), [](SoundEmitter& e) { e.playRollSound = true; });
    EXPECT_EQ(Source(*bare, "soundSourceRoll").clip()->path(), "Audio/soundRollingFloor");
    EXPECT_TRUE(Source(*bare, "soundSourceRoll").isPlaying());
}

// Δv is the body's velocity at the contact against the one stored in the last physics step.
TEST_F(SoundEmitterTest, ContactVolumesFollowTheVelocityChange) {
    struct Case {
        const char* what;
        bool collisionEmitter;
        GameState state;
        float scale;
        float dv;
        float expected;  // < 0: nothing plays
    };
    const Case cases[] = {
        {"linear", false, GameState::ReadyToStart, 1.0f, 2.0f, 0.04f},
        {"linear, scaled", false, GameState::ReadyToStart, 0.5f, 2.0f, 0.02f},
        {"linear, larger change", false, GameState::Playing, 1.0f, 5.0f, 0.1f},
        {"squared, in play", true, GameState::Playing, 1.0f, 2.0f, 0.02f},
        {"squared, scaled", true, GameState::Playing, 3.0f, 2.0f, 0.06f},
        {"squared, larger change", true, GameState::Playing, 1.0f, 4.0f, 0.08f},
        {"squared, in the menu", true, GameState::ReadyToStart, 1.0f, 2.0f, -1.0f},
        {"squared, paused", true, GameState::Paused, 1.0f, 2.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Get().Reset();
        BeginAudio();
        Game::SetGameState(c.state);
        engine::Behaviour* emitter = Knocker(c.collisionEmitter, c.scale, false);
        Body(*emitter).setVelocity(Vec3(1, 0, 0));
        Steps(2);
        // The contact's step turned the velocity by c.dv.
        Body(*emitter).setVelocity(Vec3(1, c.dv, 0));
        Touch(*emitter);
        const auto shots = Shots("Thing");
        if (c.expected < 0) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(shots[0].volume, c.expected, 1e-5f);
        EXPECT_EQ(shots[0].clip, "Audio/Knock");
    }
}

TEST_F(SoundEmitterTest, SpinChangesAboveTheThresholdPlayWithTheVelocityChange) {
    struct Case {
        const char* what;
        bool collisionEmitter;
        GameState state;
        bool kinematic;  // spun by its moves instead
        float dw;
        float expected;  // < 0: nothing plays
    };
    const float dv = 2.0f, scale = 1.5f;
    const Case cases[] = {
        {"linear", false, GameState::ReadyToStart, false, 1.0f, dv * 0.02f * kPi * scale},
        {"linear, at the threshold", false, GameState::Playing, false, 0.79f, -1.0f},
        {"linear, kinematic", false, GameState::Playing, true, 5.0f, 0.0f},
        {"squared", true, GameState::Playing, false, 1.0f, dv * dv * 0.001f * kPi * scale},
        {"squared, at the threshold", true, GameState::Playing, false, 0.79f, -1.0f},
        {"squared, in the menu", true, GameState::ReadyToStart, false, 1.0f, -1.0f},
        {"squared, kinematic", true, GameState::Playing, true, 5.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Get().Reset();
        BeginAudio();
        Game::SetGameState(c.state);
        engine::Behaviour* emitter = Knocker(c.collisionEmitter, scale, true);
        engine::Rigidbody& body = Body(*emitter);
        body.setIsKinematic(c.kinematic);
        Steps(2);
        if (c.kinematic) {
            // A turn of dw × one step about Y, reached during the next step.
            body.MoveRotation(engine::math::AngleAxis(c.dw * 0.02f * engine::math::kRad2Deg, Vec3(0, 1, 0)));
            Steps(1);
            ASSERT_NEAR(body.angularVelocity().y, c.dw, 1e-2f);
        } else {
            body.setVelocity(Vec3(dv, 0, 0));
            body.setAngularVelocity(Vec3(0, c.dw, 0));
        }
        Steps(1);
        const auto shots = Shots("Thing");
        if (c.expected < 0) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(shots[0].volume, c.expected, 1e-5f);
        if (c.kinematic) continue;  // its spin ends with its move
        // The spin stays: the next steps hear nothing more.
        Steps(2);
        EXPECT_EQ(Shots("Thing").size(), 1u);
    }
}

TEST_F(SoundEmitterTest, LoopTargetsFollowContactsAndSpeed) {
    struct Case {
        float speed;
        int contacts;
        float volume, pitch;
    };
    const Case cases[] = {
        {0.0f, 1, 0.0f, 0.8f},  {5.0f, 1, 0.0625f, 0.9f}, {10.0f, 1, 0.25f, 1.0f}, {20.0f, 2, 1.0f, 1.0f},
        {35.0f, 1, 1.0f, 1.0f}, {20.0f, 0, 0.0f, 0.9f},  // no contact: silent, the pitch kept from the step
                                                         // before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", contacts " << c.contacts);
        engine::Runtime::Get().Reset();
        BeginAudio();
        auto e = Make<SoundEmitter>("Boulder", Vec3(0), Rolling());
        Touch(*e);
        Body(*e).setVelocity(Vec3(0, 0, 5));
        Steps(1);  // pitch 0.9 at speed 5
        for (int i = 1; i < c.contacts; ++i) Touch(*e);
        if (c.contacts == 0) Leave(*e);
        Body(*e).setVelocity(Vec3(0.6f, 0, 0.8f) * c.speed);
        Steps(1);
        EXPECT_EQ(Field<int>(*e, "contacts"), c.contacts);
        EXPECT_NEAR(Field<float>(*e, "soundRollVolume"), c.volume, 1e-5f);
        EXPECT_NEAR(Field<float>(*e, "soundRollPitch"), c.pitch, 1e-5f);
        EXPECT_TRUE(Shots("Boulder").empty()) << "contacts with playOnCollision off only count";
    }
}

TEST_F(SoundEmitterTest, LeavingEveryContactEasesTheLoopOutAndKeepsThePitch) {
    BeginAudio();
    auto e = Make<SoundEmitter>("Boulder", Vec3(0), Rolling());
    engine::AudioSource& loop = Source(*e, "soundSourceRoll");
    Touch(*e);
    Body(*e).setVelocity(Vec3(8, 0, 0));  // targets 0.16 and 0.96
    RunUntil(engine::Time::time() + 3.0f);
    ASSERT_NEAR(loop.volume(), 0.16f, 1e-3f);
    ASSERT_NEAR(loop.pitch(), 0.96f, 0.005f);
    const float pitch = loop.pitch();

    Leave(*e);
    Steps(1);
    ASSERT_EQ(Field<float>(*e, "soundRollVolume"), 0.0f);
    const float k = std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
    ASSERT_GT(k, 0.0f);
    for (int i = 0; i < 4; ++i) {
        const float before = loop.volume();
        Frame();
        EXPECT_NEAR(loop.volume(), before * (1.0f - k), 1e-5f) << "frame " << i;
    }
    EXPECT_NEAR(Field<float>(*e, "soundRollPitch"), 0.96f, 1e-5f);
    EXPECT_LT(loop.pitch(), pitch) << "the pitch goes on toward its kept target";
    EXPECT_GT(loop.pitch(), 0.96f);
    EXPECT_TRUE(loop.isPlaying());
}

TEST_F(SoundEmitterTest, AFreezeSilencesTheLoopAndSkipsBothStepsUntilTheUnfreeze) {
    BeginAudio();
    auto e = Make<SoundEmitter>("Boulder", Vec3(0), [](SoundEmitter& s) {
        Rolling()(s);
        s.playOnAngularVelocityChange = true;
    });
    engine::AudioSource& loop = Source(*e, "soundSourceRoll");
    Touch(*e);
    Body(*e).setVelocity(Vec3(20, 0, 0));
    RunUntil(engine::Time::time() + 2.0f);
    ASSERT_GT(loop.volume(), 0.9f);

    game::EventManager::GameFreeze();
    EXPECT_EQ(loop.volume(), 0.0f) << "at once";
    EXPECT_EQ(Field<float>(*e, "soundRollVolume"), 0.0f);
    // While frozen the spin changes and the body speeds up: nothing is measured or heard.
    Body(*e).setVelocity(Vec3(23, 0, 0));
    Body(*e).setAngularVelocity(Vec3(0, 2, 0));
    Steps(5);
    EXPECT_EQ(loop.volume(), 0.0f);
    EXPECT_TRUE(Shots("Boulder").empty());
    EXPECT_EQ(Field<Vec3>(*e, "prevVelocity"), Vec3(20, 0, 0));

    // The first spin test after the unfreeze compares with the velocity from before the freeze.
    game::EventManager::GameUnfreeze();
    Steps(1);
    const auto shots = Shots("Boulder");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0].volume, 3.0f * 0.02f * kPi, 1e-4f);
    // The loop eases back in from the contact's measurement.
    Frames(20);
    EXPECT_GT(loop.volume(), 0.5f);
}

TEST_F(SoundEmitterTest, WithSoundOffTheLoopIsStoppedEveryFrame) {
    BeginAudio();
    auto e = Make<SoundEmitter>("Boulder", Vec3(0), Rolling(true));
    engine::AudioSource& loop = Source(*e, "soundSourceRoll");
    Touch(*e);
    Body(*e).setVelocity(Vec3(20, 0, 0));
    Frames(10);
    ASSERT_TRUE(loop.isPlaying());
    game::Audio::ToggleSound();
    Frame();
    EXPECT_FALSE(loop.isPlaying());
    loop.Play();
    Frame();
    EXPECT_FALSE(loop.isPlaying()) << "again on the next frame";
    const size_t shots = Shots("Boulder").size();
    Touch(*e);
    EXPECT_EQ(Shots("Boulder").size(), shots) << "no impact with sound off";

    // Back on: the loop starts again by itself.
    game::Audio::ToggleSound();
    Frame();
    EXPECT_TRUE(loop.isPlaying());
}

// With no sound manager the switch reads as off, so the frame step keeps the loop stopped.
TEST_F(SoundEmitterTest, WithoutAManagerTheLoopStaysStoppedAndNothingPlays) {
    auto e = Make<SoundEmitter>("Boulder", Vec3(0), Rolling(true));
    engine::AudioSource& loop = Source(*e, "soundSourceRoll");
    Frame();
    EXPECT_FALSE(loop.isPlaying());
    loop.Play();
    Frame();
    EXPECT_FALSE(loop.isPlaying());
    Body(*e).setVelocity(Vec3(2, 0, 0));
    Touch(*e);
    EXPECT_TRUE(Heard("one-shot").empty());
}

TEST_F(SoundEmitterTest, AMissingImpactSourceLogsItsLineAndPlaysNothing) {
    BeginAudio();
    Game::SetGameState(GameState::Playing);
    auto e = Make<SoundEmitter>("Boulder", Vec3(0), [](SoundEmitter& s) { s.sound = Clip("Knock"); });
    auto d = Make<CollisionSoundEmitter>("Debris", Vec3(5, 0, 0),
                                         [](CollisionSoundEmitter& s) { s.sound = Clip("Knock"); });
    Frame();
    engine::Object::Destroy(Field<Ref<engine::AudioSource>>(*e, "soundSource"));
    engine::Object::Destroy(Field<Ref<engine::AudioSource>>(*d, "soundSource"));
    Frame();
    Touch(*e);
    Touch(*d);
    EXPECT_EQ(log_.Count("WTF: SoundEmitter soundSource = null"), 1u);
    EXPECT_EQ(log_.Count("WTF: CollisionSoundEmitter soundSource = null"), 1u);
    EXPECT_TRUE(Heard("one-shot").empty());
    EXPECT_EQ(Field<int>(*e, "contacts"), 1) << "it still counts";
    // Outside play the debris does not even look.
    Game::SetGameState(GameState::ReadyToStart);
    Touch(*d);
    EXPECT_EQ(log_.Count("WTF: CollisionSoundEmitter soundSource = null"), 1u);
}

TEST_F(SoundEmitterTest, OutsidePlayTheCollisionEmitterIsSilentButKeepsMeasuring) {
    BeginAudio();
    Game::SetGameState(GameState::ReadyToStart);
    auto d = Make<CollisionSoundEmitter>("Debris", Vec3(0), [](CollisionSoundEmitter& s) {
        s.sound = Clip("Knock");
        s.playOnAngularVelocityChange = true;
    });
    Body(*d).setVelocity(Vec3(2, 0, 0));
    Body(*d).setAngularVelocity(Vec3(0, 3, 0));
    Steps(2);
    Touch(*d);
    EXPECT_TRUE(Heard("one-shot").empty());
    EXPECT_EQ(Field<Vec3>(*d, "prevVelocity"), Vec3(2, 0, 0));

    // In play, the first contact hears only its own step's change (2 → 4), not the menu's.
    Game::SetGameState(GameState::Playing);
    Body(*d).setVelocity(Vec3(4, 0, 0));
    Touch(*d);
    const auto shots = Shots("Debris");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0].volume, 2.0f * 2.0f * 0.005f, 1e-5f);
}

TEST_F(SoundEmitterTest, AClipsVolumeScaleAppliesOnce) {
    audio_ = sound_test::MakeAudio();
    audio_->soundCollisionObjectVolume = 0.5f;
    audio_->soundRollingFloorVolume = 0.5f;
    Frame();
    // The emitter's clips share their names with two of the manager's.
    auto e = Make<SoundEmitter>("Boulder", Vec3(0), [](SoundEmitter& s) {
        s.sound = Clip("soundCollisionObject");
        s.soundRoll = Clip("soundRollingFloor", 2.0f);
        s.playRollSound = true;
    });
    Steps(1);
    Body(*e).setVelocity(Vec3(0, 0, 20));
    Touch(*e);
    const auto shots = Shots("Boulder");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0].volume, 0.5f * 0.4f, 1e-5f);
    // The loop settles at its scale times its target of 1, at any frame rate.
    for (int fps : {80, 40}) {
        engine::Time::setTargetFrameRate(fps);
        RunUntil(engine::Time::time() + 3.0f);
        EXPECT_NEAR(Source(*e, "soundSourceRoll").volume(), 0.5f, 1e-3f) << fps;
    }
    engine::Time::setTargetFrameRate(80);
}

// The engine's step order: behaviours' physics steps, the Bullet step, then contacts. So what a
// contact hears is the velocity the step ended with against the one the step began with.
TEST_F(SoundEmitterTest, OnAFloorAContactHearsItsStepsVelocityChangeThenRestsSilentLow) {
    BeginAudio();
    Game::SetGameState(GameState::Playing);
    Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    auto e = Make<SoundEmitter>(
        "Boulder", Vec3(-3, 1.5f, 0),
        [](SoundEmitter& s) {
            Rolling(true)(s);
            s.gameObject().AddComponent<VelocityProbe>();
        },
        true);
    auto d = Make<CollisionSoundEmitter>(
        "Debris", Vec3(3, 1.5f, 0),
        [](CollisionSoundEmitter& s) {
            s.sound = Clip("Knock");
            s.gameObject().AddComponent<VelocityProbe>();
        },
        true);
    Body(*e).setVelocity(Vec3(0, -2, 0));
    Body(*d).setVelocity(Vec3(0, -2, 0));
    for (int i = 0; i < 100 && Shots("Boulder").empty(); ++i) Steps(1);
    for (auto* c : {static_cast<engine::Component*>(e.get()), static_cast<engine::Component*>(d.get())}) {
        auto& probe = *c->GetComponent<VelocityProbe>();
        ASSERT_TRUE(probe.hit);
        EXPECT_LT(probe.lastBeforeStep.y, -2.0f) << "falling when its last step began";
        EXPECT_NEAR(probe.atContact.y, 0.0f, 0.1f) << "stopped by the floor when the contact is heard";
    }
    const auto& pe = *e->GetComponent<VelocityProbe>();
    const auto& pd = *d->GetComponent<VelocityProbe>();
    const float dvE = glm::length(pe.atContact - pe.lastBeforeStep);
    const float dvD = glm::length(pd.atContact - pd.lastBeforeStep);
    ASSERT_EQ(Shots("Boulder").size(), 1u);
    EXPECT_NEAR(Shots("Boulder")[0].volume, dvE * 0.02f, 1e-5f);
    ASSERT_EQ(Shots("Debris").size(), 1u);
    EXPECT_NEAR(Shots("Debris")[0].volume, dvD * dvD * 0.005f, 1e-5f);

    // At rest with one contact: the loop aims at silence and its lowest pitch.
    Steps(25);
    EXPECT_EQ(Field<int>(*e, "contacts"), 1);
    EXPECT_NEAR(Field<float>(*e, "soundRollVolume"), 0.0f, 1e-4f);
    EXPECT_NEAR(Field<float>(*e, "soundRollPitch"), 0.8f, 1e-3f);
    // Lifted clear of the floor: the contact ends.
    Body(*e).setPosition(Vec3(-3, 10, 0));
    Steps(2);
    EXPECT_EQ(Field<int>(*e, "contacts"), 0);
}

TEST_F(SoundEmitterTest, AContactOnAnObjectWithoutABodyCountsAndPlaysNothing) {
    BeginAudio();
    auto e = Make<SoundEmitter>(
        "Post", Vec3(0), [](SoundEmitter& s) { s.sound = Clip("Knock"); }, false, false);
    auto g = engine::GameObject::Create("Ball");
    g->transform().setPosition(Vec3(0, 1.2f, 0));
    g->AddComponent<engine::Rigidbody>()->setVelocity(Vec3(0, -3, 0));
    g->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
    for (int i = 0; i < 50 && Field<int>(*e, "contacts") == 0; ++i) Steps(1);
    EXPECT_EQ(Field<int>(*e, "contacts"), 1);
    EXPECT_TRUE(Heard("one-shot").empty());
    Steps(5);  // no physics step work without a body
    EXPECT_EQ(Field<Vec3>(*e, "prevVelocity"), Vec3(0));
}

}  // namespace
