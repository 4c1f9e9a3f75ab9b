#pragma once
// ParticleSystem: particles emitted from a shape and simulated for their lifetime, every frame in
// the animators-and-particles phase on the scaled clock (or the unscaled one).
//
// Playing: Play starts emission from the system's time 0 (after startDelay); emission runs at
// rateOverTime plus the bursts (each [time, count] within a cycle of `duration`). A looping
// system starts its cycle again; a non-looping one stops emitting at `duration` and is done once
// its last particle has died: then isPlaying turns false and the stop action runs (deactivate or
// destroy its object). Stop ends emission at once (its particles live on unless cleared), and the
// stop action follows when they are gone. "Played once and done" is thus visible headless:
// isPlaying, particleCount and the object's activity tell it.
//
// Play, Stop, Pause and Clear act on the system and, with `withChildren`, on every particle
// system below it. A system off (its object inactive) plays nothing and holds no particles; one
// with playOnAwake plays each time its object becomes active.
//
// Shapes emit in the system's own space, scaled by shapeScale and offset by shapePosition:
// Sphere and Hemisphere (+Z half) outward from the centre, Cone from a disc of shapeRadius in XY
// spreading by shapeAngle about +Z, Box from the unit box along +Z, Circle from a disc in XY
// outward in that plane. Particles move in world space (simulationSpace World: they stay where
// they were emitted when the system moves) or in the system's own space (Local). Randomness comes
// from the system's own source, so particles never change the game's random sequence.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/RandomSource.h"
#include "engine/math/Types.h"
#include "engine/time/Clock.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleShapeType { Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    math::Vec3 position{0.0f};  // in the simulation space
    math::Vec3 velocity{0.0f};
    math::Vec4 color{1.0f};
    float size = 1.0f;
    Nanos age = 0;
    Nanos lifetime = 0;
};

class ParticleSystem final : public Component {
  public:
    ParticleSystem();
    ~ParticleSystem() override;
    // Registers the type with its reflected fields.
    static void RegisterType();

    // Main settings.
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;  // seconds
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    math::Vec4 startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 downwards
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;      // particles per second
    std::vector<math::Vec2> bursts;  // [time in the cycle, count]
    // Shape.
    bool shapeEnabled = true;  // off: every particle starts at the centre heading +Z
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;  // degrees, cones
    math::Vec3 shapePosition{0.0f};
    math::Vec3 shapeScale{1.0f};

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (while the system is on, playing or not).
    void Emit(int count);

    // From Play until done (see above) or Stop; true while paused as well.
    bool isPlaying() const { return state_ != State::Stopped; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return NanosToSeconds(time_); }
    const std::vector<Particle>& particles() const { return particles_; }

    // The frame loop's particle pass: every system that is on, in creation order.
    static void UpdateAll();

  protected:
    void OnLiveChanged(bool live) override;

  private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> WithChildren(bool withChildren);
    Nanos Now() const;
    void Update();
    void Advance(Nanos d);
    void EmitOne(Nanos age);
    void Finish();

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool stopPending_ = false;  // the stop action runs once the last particle is gone
    bool live_ = false;
    Nanos time_ = 0;
    Nanos delayLeft_ = 0;
    Nanos lastClock_ = 0;
    double emitDebt_ = 0.0;
    std::vector<bool> burstDone_;
    std::vector<Particle> particles_;
    math::RandomSource random_;
};

}  // namespace engine
