/*
 * Simulates particle systems on the CPU. A system joins a global list while it is live, and
 * UpdateAll steps each listed one: Update measures the time passed, Advance ages and moves the
 * particles and then emits new ones, and Finish runs the stop action once emission is over and the
 * last particle is gone. Times are whole nanoseconds. Stopping only ends emission, so state_,
 * emitting_ and stopPending_ together tell a system that is playing from one still fading out.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

// The systems that are on (alive and on an active object), in creation order.
std::vector<ParticleSystem*>& LiveSystems() {
    // Holds raw pointers, so a system must leave the list before it dies; its destructor sees to
    // that.
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Does nothing when the system is not listed, so callers need not check.
void Forget(ParticleSystem* s) {
    auto& list = LiveSystems();
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

}  // namespace

void ParticleSystem::RegisterType() {
    Registry::Enum<ParticleStopAction>("ParticleStopAction", {{"None", ParticleStopAction::None},
                                                              {"Disable", ParticleStopAction::Disable},
                                                              {"Destroy", ParticleStopAction::Destroy}});
    Registry::Enum<ParticleShapeType>("ParticleShapeType", {{"Sphere", ParticleShapeType::Sphere},
                                                            {"Hemisphere", ParticleShapeType::Hemisphere},
                                                            {"Cone", ParticleShapeType::Cone},
                                                            {"Box", ParticleShapeType::Box},
                                                            {"Circle", ParticleShapeType::Circle}});
    Registry::Enum<ParticleSimulationSpace>(
        "ParticleSimulationSpace",
        {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
    // Settings are plain (read at each emission); the play state is shown, never written.
    Registry::Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shapeEnabled", &ParticleSystem::shapeEnabled)
        .Field("shapeType", &ParticleSystem::shapeType)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapePosition", &ParticleSystem::shapePosition)
        .Field("shapeScale", &ParticleSystem::shapeScale)
        .ReadOnly("isPlaying", &ParticleSystem::isPlaying)
        .ReadOnly("isEmitting", &ParticleSystem::isEmitting)
        .ReadOnly("particleCount", &ParticleSystem::particleCount)
        .ReadOnly("time", &ParticleSystem::time);
}

// Mixing in the instance ID gives systems different random sequences.
ParticleSystem::ParticleSystem() : random_(0x9E3779B97F4A7C15ull ^ GetInstanceID()) {}

ParticleSystem::~ParticleSystem() {
    Forget(this);
}

void ParticleSystem::OnLiveChanged(bool live) {
    // Must be set before the Play call below, which skips systems that are not live.
    live_ = live;
    Forget(this);
    if (!live) {
        // Off: nothing left to show and nothing to finish.
        state_ = State::Stopped;
        emitting_ = false;
        stopPending_ = false;
        particles_.clear();
        return;
    }
    auto& list = LiveSystems();
    // Inserts before the first larger instance ID, so a system switched off and on returns to its
    // old place: 5 goes between 3 and 9.
    auto at = std::find_if(list.begin(), list.end(),
                           [this](const ParticleSystem* s) { return s->GetInstanceID() > GetInstanceID(); });
    list.insert(at, this);
    if (playOnAwake) Play(false);
}

std::vector<ParticleSystem*> ParticleSystem::WithChildren(bool withChildren) {
    std::vector<ParticleSystem*> out;
    if (!withChildren) {
        out.push_back(this);
        return out;
    }
    for (auto& r : gameObject().GetComponentsInChildren<ParticleSystem>(true)) out.push_back(r.get());
    return out;
}

Nanos ParticleSystem::Now() const {
    return useUnscaledTime ? Time::unscaledTimeNs() : Time::frameTimeNs();
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : WithChildren(withChildren)) {
        // A system already Playing is left alone, even one that has ended its emission and only
        // waits for its last particles.
        if (!s->live_ || s->state_ == State::Playing) continue;
        // Only a stopped system starts over; a paused one keeps its time, delay and emission debt.
        // Particles left from an earlier run stay, and clearing stopPending_ calls off a stop
        // action still waiting for them.
        if (s->state_ == State::Stopped) {
            s->time_ = 0;
            s->delayLeft_ = SecondsToNanos(s->startDelay);
            s->emitDebt_ = 0.0;
            s->burstDone_.assign(s->bursts.size(), false);
            s->emitting_ = true;
            s->stopPending_ = false;
        }
        s->state_ = State::Playing;
        s->lastClock_ = s->Now();
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* s : WithChildren(withChildren)) {
        // Comes before the state check so that a system already stopped but still fading can be
        // cleared too.
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s->particles_.clear();
        if (s->state_ == State::Stopped) continue;
        s->state_ = State::Stopped;
        s->emitting_ = false;
        // Leaves the stop action to Finish, which Update calls once no particles remain.
        s->stopPending_ = true;
    }
}

// Affects only a Playing system; the leftover particles of a stopped one keep moving.
void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : WithChildren(withChildren))
        if (s->state_ == State::Playing) s->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : WithChildren(withChildren)) s->particles_.clear();
}

// Works in any play state and ignores emissionEnabled, but maxParticles still applies. A count of
// zero or less emits nothing.
void ParticleSystem::Emit(int count) {
    if (!live_) return;
    for (int i = 0; i < count; ++i) EmitOne(0);
}

void ParticleSystem::EmitOne(Nanos age) {
    // At the cap the new particle is dropped, not postponed. A negative maxParticles counts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
    math::Vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    if (shapeEnabled) {
        switch (shapeType) {
            case ParticleShapeType::Sphere:
            case ParticleShapeType::Hemisphere: {
                pos = random_.InsideUnitSphere() * shapeRadius;
                // Folds the lower half of the sphere onto +Z.
                if (shapeType == ParticleShapeType::Hemisphere) pos.z = std::fabs(pos.z);
                // Particles fly outward from the centre. Close to it, or with a zero radius, there
                // is no usable direction to normalise, so a random one is taken.
                dir = glm::length(pos) > 1e-6f ? glm::normalize(pos) : random_.OnUnitSphere();
                if (shapeType == ParticleShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                break;
            }
            case ParticleShapeType::Cone: {
                math::Vec2 c = random_.InsideUnitCircle();
                // The lean grows with the distance from the axis. At 45 degrees spread is 1, so a
                // particle at the rim heads along (1, 0, 1) and one in the centre straight along
                // +Z. The clamp keeps the tangent finite.
                float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * math::kDeg2Rad);
                pos = math::Vec3(c * shapeRadius, 0.0f);
                dir = glm::normalize(math::Vec3(c * spread, 1.0f));
                break;
            }
            case ParticleShapeType::Box:
                // A unit cube, sized by shapeScale below; the direction stays +Z.
                pos = math::Vec3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f),
                                 random_.Range(-0.5f, 0.5f));
                break;
            case ParticleShapeType::Circle: {
                math::Vec2 c = random_.InsideUnitCircle();
                pos = math::Vec3(c * shapeRadius, 0.0f);
                dir = glm::length(c) > 1e-6f ? math::Vec3(glm::normalize(c), 0.0f) : math::Vec3(1, 0, 0);
                break;
            }
        }
        pos = pos * shapeScale + shapePosition;
        // The scale bends directions as well as positions. An axis scaled to 0 can cancel a
        // direction, as (1, 1, 0) does to +Z, and that particle then starts with no velocity.
        math::Vec3 scaled = dir * shapeScale;
        dir = glm::length(scaled) > 1e-6f ? glm::normalize(scaled) : math::Vec3(0.0f);
    }
    Particle p;
    p.velocity = dir * startSpeed;
    p.position = pos;
    // World particles take the transform once, at birth, so moving the object later does not carry
    // them along.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * startSpeed;
    }
    p.color = startColor;
    p.size = startSize;
    p.lifetime = SecondsToNanos(startLifetime);
    p.age = age;
    // Catches up on the part of the frame since birth: at 5 units a second, an age of 0.02 s moves
    // it 0.1 units.
    p.position += p.velocity * NanosToSeconds(age);
    // Drops a particle that has already outlived its lifetime, so a lifetime of 0 shows nothing.
    if (p.age < p.lifetime) particles_.push_back(p);
}

void ParticleSystem::Advance(Nanos d) {
    // Particles first, so that those emitted now start at age 0.
    const float dt = NanosToSeconds(d);
    math::Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Local particles are stored in the object's axes, so world-down is turned into them; an
    // object rolled by 180 degrees about Z sees gravity along its +Y.
    if (simulationSpace == ParticleSimulationSpace::Local)
        gravity = glm::inverse(transform().rotation()) * gravity;
    for (Particle& p : particles_) {
        p.age += d;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // Particles of a stopped system are moved above, but nothing new is emitted.
    if (state_ != State::Playing || !emitting_) return;

    Nanos left = d;
    // Time beyond the delay still counts for emission. With 0.2 s of delay left, a 0.3 s frame
    // emits for 0.1 s.
    if (delayLeft_ > 0) {
        Nanos used = std::min(delayLeft_, left);
        delayLeft_ -= used;
        left -= used;
        if (delayLeft_ > 0) return;
    }
    const Nanos cycle = SecondsToNanos(duration);
    // The flags are indexed alongside bursts, so a change in its size needs a fresh set.
    if (burstDone_.size() != bursts.size()) burstDone_.assign(bursts.size(), false);
    // One pass per cycle crossed, so a long frame still fires each cycle's bursts. A particle
    // emitted at some moment inside the frame is as old as the time since that moment.
    for (int guard = 0; guard < 1000; ++guard) {
        // With a 1 s cycle at 0.8 s, a 0.5 s frame takes a step of 0.2 s with 0.3 s after it, then
        // a second pass of 0.3 s.
        Nanos step = cycle > time_ ? std::min(left, cycle - time_) : 0;
        Nanos end = time_ + step;
        Nanos after = left - step;  // clock time left beyond this cycle's part
        if (emissionEnabled && rateOverTime > 0.0f) {
            const double rate = rateOverTime, before = emitDebt_;
            // Fractions of a particle carry over between frames. At 10 a second, a 0.25 s frame
            // from zero debt makes 2.5: two particles, due at 0.1 and 0.2 s and so aged 0.15 and
            // 0.05 s, with 0.5 kept for next time.
            emitDebt_ += rate * NanosToSecondsD(step);
            for (int k = 1; emitDebt_ >= 1.0; ++k) {
                emitDebt_ -= 1.0;
                double at = (k - before) / rate;  // seconds into the step
                EmitOne(step - std::min(step, SecondsToNanos(at)) + after);
            }
        }
        for (size_t i = 0; i < bursts.size(); ++i) {
            Nanos at = SecondsToNanos(bursts[i].x);
            // A burst at or past the cycle's end does not fire. The minimum of 1 ns lets a burst
            // at 0 fire in a cycle of no length.
            if (burstDone_[i] || at > end || at >= std::max<Nanos>(cycle, 1)) continue;
            // Marked before the emission check, so a burst that falls due while emission is off is
            // missed, not saved up.
            burstDone_[i] = true;
            if (!emissionEnabled) continue;
            // A burst at 0.5 s in a step from 0.4 to 0.6 s starts 0.1 s old, plus any time after
            // the step. One due before the step counts from the step's start.
            for (long n = std::lround(bursts[i].y); n > 0; --n) EmitOne(end - std::max(at, time_) + after);
        }
        time_ = end;
        left = after;
        if (time_ < cycle) return;
        if (!loop) {
            // state_ stays Playing until the last particle dies and Update calls Finish.
            emitting_ = false;
            stopPending_ = true;
            return;
        }
        // A new cycle: its bursts at 0 fire now, even when no time is left.
        time_ = 0;
        burstDone_.assign(bursts.size(), false);
        if (cycle <= 0) return;  // a cycle of no length emits its bursts once per frame
    }
}

void ParticleSystem::Update() {
    Nanos now = Now();
    // Clamped because now may come from the other clock if useUnscaledTime was switched since the
    // last update.
    Nanos d = std::max<Nanos>(now - lastClock_, 0);
    // Moved on even while paused, so the paused time is not simulated in one leap on resuming.
    lastClock_ = now;
    if (state_ == State::Paused) return;
    Advance(d);
    if (!emitting_ && particles_.empty() && (state_ == State::Playing || stopPending_)) Finish();
}

void ParticleSystem::Finish() {
    state_ = State::Stopped;
    if (!stopPending_) return;
    // Cleared before the action runs, so one stop triggers it only once.
    stopPending_ = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Object::Destroy(&gameObject());
            break;
    }
}

void ParticleSystem::UpdateAll() {
    // A snapshot: a stop action changes the list.
    std::vector<Ref<ParticleSystem>> systems;
    for (ParticleSystem* s : LiveSystems()) systems.emplace_back(s);
    for (auto& r : systems) {
        // An earlier system's stop action may have destroyed this one or switched it off since the
        // snapshot.
        if (!r || !r->live_) continue;
        Runtime::Guard(*r, "particle update", [&r] { r->Update(); });
    }
}

}  // namespace engine
