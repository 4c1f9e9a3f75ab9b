// Particle systems on the simulated clock: bursts played once and done with their stop action,
// emission over time and loops, children, switching off and on, unscaled time, the dump.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Registry.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// A one-shot effect: a burst at the start, nothing after.
Ref<ParticleSystem> Burst(const char* name, int count, float lifetime, float duration,
                          ParticleStopAction action = ParticleStopAction::None, Transform* parent = nullptr) {
    // Builds the object and its system, sets the fields, then wipes whatever playing on awake has
    // begun. The caller gets a stopped, empty system and must call Play itself. With loop off and
    // the rate at zero, the burst is the sole source of particles, so their count is exact.
    auto g = GameObject::Create(name, parent);
    auto ps = g->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = duration;
    ps->rateOverTime = 0.0f;
    // Each entry is a time and a count; time 0 makes the burst come out on the first frame after
    // Play.
    ps->bursts = {{0.0f, static_cast<float>(count)}};
    ps->startLifetime = lifetime;
    ps->stopAction = action;
    ps->Stop();  // it played on awake with the defaults; start clean
    ps->Clear();
    return ps;
}

}  // namespace

TEST_F(RenderTest, AOneShotBurstIsDoneWhenItsLastParticleDiesAndThenItsStopActionRuns) {
    struct Case {
        ParticleStopAction action;
        bool activeAfter;
        bool aliveAfter;
    };
    for (const Case& c :
         {Case{ParticleStopAction::None, true, true}, Case{ParticleStopAction::Disable, false, true},
          Case{ParticleStopAction::Destroy, false, false}}) {
        // Every case begins again at frame 0 with a new runtime and clock, since the RunTo calls
        // below name absolute frames.
        Runtime::Get().Reset();
        clock_ = SimulatedClock();
        Frame();  // frame 0
        // Emission lasts 0.5 s, the particles 1 s: done at 1 s after Play, frame 80.
        auto ps = Burst("Hit", 12, 1.0f, 0.5f, c.action);
        // This handle tests false once the object is destroyed, which is how the Destroy case is
        // told from the Disable case.
        Ref<GameObject> g(&ps->gameObject());
        ps->Play();
        EXPECT_TRUE(ps->isPlaying());
        Frame();
        EXPECT_EQ(ps->particleCount(), 12);
        // 40 frames of 12.5 ms are 0.5 s, so emission is over, but the living particles keep
        // isPlaying true.
        RunTo(40);
        EXPECT_FALSE(ps->isEmitting());
        EXPECT_TRUE(ps->isPlaying());
        RunTo(79);
        EXPECT_EQ(ps->particleCount(), 12);
        EXPECT_TRUE(ps->isPlaying());
        Frame();
        // After a Destroy the system is gone with its object, so ps may be read only inside the
        // check on g.
        EXPECT_EQ(static_cast<bool>(g), c.aliveAfter);
        if (g) {
            EXPECT_EQ(g->activeSelf(), c.activeAfter);
            EXPECT_FALSE(ps->isPlaying());
            EXPECT_EQ(ps->particleCount(), 0);
        }
    }
}

TEST_F(RenderTest, EmissionRunsAtItsRateAndLoopsUntilStopped) {
    Frame();
    auto ps = GameObject::Create("Snow")->AddComponent<ParticleSystem>();  // plays on awake
    ps->Stop();
    ps->rateOverTime = 20.0f;
    ps->duration = 0.5f;
    ps->startLifetime = 10.0f;
    ps->stopAction = ParticleStopAction::Disable;
    ps->Play();
    // At 20 particles a second, 1 s gives 20. The 10 s lifetime means that none dies before the
    // count is taken.
    RunTo(80);  // 1 s: two cycles
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_TRUE(ps->isEmitting());
    // time() counts within the current cycle, so it stays below the 0.5 s duration even after a
    // full second.
    EXPECT_LT(ps->time(), 0.5f);

    // Stopping ends emission at once; the particles live on, and the stop action waits for them.
    ps->Stop();
    // An explicit Stop turns isPlaying off at once, even with particles alive. That differs from a
    // one-shot whose emission runs out, which counts as playing until its last particle dies.
    EXPECT_FALSE(ps->isPlaying());
    RunTo(120);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_TRUE(ps->gameObject().activeSelf());
    ps->Clear();
    Frame();
    EXPECT_FALSE(ps->gameObject().activeSelf());
}

TEST_F(RenderTest, StartDelayHoldsEmissionBack) {
    Frame();
    auto ps = Burst("Late", 5, 1.0f, 1.0f);
    ps->startDelay = 0.25f;
    ps->Play();
    // The delay of 0.25 s is 20 frames of 12.5 ms; frame 19 is at 0.2375 s, the last frame without
    // particles.
    RunTo(19);
    EXPECT_EQ(ps->particleCount(), 0);
    Frame();  // 0.25 s after Play
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(RenderTest, PlayStopAndClearReachTheChildrenWhenAsked) {
    Frame();
    auto parent = Burst("Checkpoint", 4, 1.0f, 1.0f);
    auto child = Burst("Sparks", 6, 1.0f, 1.0f, ParticleStopAction::None, &parent->transform());
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    // Play reaches the children by default, and does so here although the parent is already
    // playing.
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    Frame();
    EXPECT_EQ(child->particleCount(), 6);
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(RenderTest, ASystemThatPlaysOnAwakePlaysAgainEachTimeItsObjectIsActivated) {
    Frame();
    auto ps = Burst("Coin FX", 8, 0.25f, 0.25f, ParticleStopAction::Disable);
    ps->playOnAwake = true;
    ps->Play();
    // Emission and lifetime are both 0.25 s, or 20 frames, so by frame 25 the stop action has
    // switched the object off.
    RunTo(25);
    EXPECT_FALSE(ps->gameObject().activeSelf());
    // A pooled effect is reused by activating it.
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Frame();
    EXPECT_EQ(ps->particleCount(), 8);
    // Deactivated mid-play it holds nothing, and its stop action does not run.
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderTest, UnscaledSystemsRunWhileTimeStands) {
    Frame();
    auto scaled = Burst("Scaled", 1, 0.5f, 0.5f);
    auto unscaled = Burst("Unscaled", 1, 0.5f, 0.5f);
    unscaled->useUnscaledTime = true;
    scaled->Play();
    unscaled->Play();
    // Time stops before the first frame after Play. The 60 frames are 0.75 s of unscaled time,
    // enough to finish a 0.5 s effect.
    Time::setTimeScale(0.0f);
    Frames(60);
    EXPECT_TRUE(scaled->isPlaying());
    // The burst at time 0 comes out even though scaled time never advances, and its particle then
    // never ages.
    EXPECT_EQ(scaled->particleCount(), 1);
    EXPECT_FALSE(unscaled->isPlaying());
    Time::setTimeScale(1.0f);
}

TEST_F(RenderTest, WorldSpaceParticlesStartOnTheShapeAroundTheObject) {
    Frame();
    auto ps = Burst("Puff", 50, 1.0f, 1.0f);
    ps->transform().setPosition({10, 0, 0});
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->shapeType = ParticleShapeType::Box;
    ps->shapeScale = {2, 2, 2};
    // With no speed the particles stay where they were born, so a frame later they still lie on
    // the box. A scale of 2 reaches 1 to each side, hence x from 9 to 11.
    ps->startSpeed = 0.0f;
    ps->Play();
    Frame();
    ASSERT_EQ(ps->particleCount(), 50);
    for (const Particle& p : ps->particles()) {
        EXPECT_LE(std::fabs(p.position.x - 10.0f), 1.0f);
        EXPECT_LE(std::fabs(p.position.y), 1.0f);
    }
}

TEST_F(RenderTest, TheDumpShowsThePlayStateWhichTemplatesCannotWrite) {
    auto info = Registry::Find("ParticleSystem");
    ASSERT_TRUE(info);
    for (const char* f : {"isPlaying", "isEmitting", "particleCount", "time"}) {
        ASSERT_TRUE(info->FindField(f)) << f;
        EXPECT_TRUE(info->FindField(f)->readOnly) << f;
    }
    auto fx = Instantiate(Parse(R"({"name": "FX", "components": [{"type": "ParticleSystem",
        "fields": {"loop": false, "duration": 1, "rateOverTime": 0, "bursts": [[0, 3]], "stopAction": "Destroy",
                   "shapeScale": [1, 1, 4]}}]})"));
    auto ps = fx->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy);
    EXPECT_EQ(ps->shapeScale.z, 4.0f);
    // Instantiate has already started the system, before any frame has run; the burst of 3 needs
    // the frame that follows.
    EXPECT_TRUE(info->FindField("isPlaying")->Get<bool>(*ps));
    Frame();
    EXPECT_EQ(info->FindField("particleCount")->Get<int>(*ps), 3);
    try {
        Instantiate(Parse(
            R"({"name": "FX", "components": [{"type": "ParticleSystem", "fields": {"isPlaying": false}}]})"));
        // Reached only if Instantiate accepts the read-only field instead of throwing.
        ADD_FAILURE() << "a read-only field was written";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("'isPlaying' is read-only"), std::string::npos) << e.what();
    }
}
