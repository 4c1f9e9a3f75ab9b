/*
 * Gives each physics test a freshly reset runtime, ways to advance simulated time, and short
 * builders for boxes, balls and their bodies. Time moves through the one clock_ member: Steps runs
 * whole frames until enough fixed time has passed, and Seconds turns a duration into steps. The
 * builders are public and static, so free helper functions in the test files can call them too.
 * ContactLog is a component a test adds to an object, then reads after stepping to see which
 * callbacks arrived and in what order.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/SimulatedClock.h"
#include "engine/time/Time.h"
#include "tests/support/CallbackFailures.h"

// A clean runtime and physics per test; frames on the simulated 80 fps clock, or whole physics
// steps (0.02 s by default).
class PhysicsTest : public ::testing::Test {
  public:
    using Vec3 = glm::vec3;

  protected:
    void SetUp() override {
        // The reset comes before the registration; tests that start another world midway repeat
        // the same pair.
        engine::Runtime::Get().Reset();
        engine::physics::RegisterComponents();
    }
    void TearDown() override {
        ExpectCallbackFailures();
        engine::Runtime::Get().Reset();
    }
    void Frame() { clock_.Frame(); }
    void Frames(int n) { clock_.Frames(n); }
    // Runs frames until `n` more physics steps have been taken.
    void Steps(int n) {
        // The target is fixed before any frame runs. At 80 fps a frame is 12.5 ms and a default
        // step 20 ms, so some frames take no step and the loop counts fixed time, not frames.
        engine::Nanos target = engine::Time::fixedTimeNs() + n * engine::Time::fixedStepNs();
        // A negative frame count forces one frame even for n = 0.
        if (engine::Time::state().frame < 0) Frame();
        while (engine::Time::fixedTimeNs() < target) Frame();
    }
    // Rounded rather than cut off, so 0.1 s at 0.02 s gives 5 steps even if the float quotient
    // falls just under 5.
    void Seconds(float s) { Steps(static_cast<int>(std::lround(s / engine::Time::fixedDeltaTime()))); }

  public:
    // Size is the full edge length, and no Rigidbody is added, so Body() needs one attached first.
    static engine::Ref<engine::GameObject> Box(const Vec3& pos, const Vec3& size, const char* name = "Box") {
        auto g = engine::GameObject::Create(name);
        g->transform().setPosition(pos);
        g->AddComponent<engine::BoxCollider>()->setSize(size);
        return g;
    }
    static engine::Ref<engine::GameObject> Ball(const Vec3& pos, float radius = 0.5f, float mass = 1.0f,
                                                const char* name = "Ball") {
        auto g = engine::GameObject::Create(name);
        g->transform().setPosition(pos);
        g->AddComponent<engine::SphereCollider>()->setRadius(radius);
        g->AddComponent<engine::Rigidbody>()->setMass(mass);
        return g;
    }
    static engine::Rigidbody& Body(const engine::Ref<engine::GameObject>& g) {
        return *g->GetComponent<engine::Rigidbody>();
    }

  protected:
    engine::SimulatedClock clock_;
};

// Counts the contact callbacks its object receives and keeps the last collision.
class ContactLog : public engine::Behaviour {
  public:
    int enter = 0, stay = 0, exit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    engine::Collision lastEnter;
    std::vector<std::string> events;
    glm::vec3 velocityAtEnter{0.0f};
    std::function<void(engine::Collider&)> onTriggerEnter;

    void OnCollisionEnter(const engine::Collision& c) override {
        ++enter;
        lastEnter = c;
        // Without a Rigidbody on this object the velocity keeps its last value.
        if (auto rb = GetComponent<engine::Rigidbody>()) velocityAtEnter = rb->velocity();
        events.push_back("CollisionEnter " + Name(c.gameObject));
    }
    void OnCollisionStay(const engine::Collision&) override { ++stay; }
    void OnCollisionExit(const engine::Collision& c) override {
        ++exit;
        events.push_back("CollisionExit " + Name(c.gameObject));
    }
    void OnTriggerEnter(engine::Collider& other) override {
        ++triggerEnter;
        events.push_back("TriggerEnter " + other.name());
        // Runs after the count and event are recorded, so the hook sees them; an empty
        // std::function would throw if called.
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(engine::Collider&) override { ++triggerStay; }
    void OnTriggerExit(engine::Collider& other) override {
        ++triggerExit;
        events.push_back("TriggerExit " + other.name());
    }

  private:
    static std::string Name(const engine::Ref<engine::GameObject>& g) {
        // The other object may already be gone when an exit arrives, so a null reference gets a
        // placeholder name.
        return g ? g->name : std::string("<gone>");
    }
};
