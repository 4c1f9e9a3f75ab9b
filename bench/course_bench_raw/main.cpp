// The course benchmark world in raw Bullet: the baseline that course_bench is measured against.
// Bullet is set up as the engine sets it up (materials averaged, resting slop, thin box margins,
// drag as damping, sleep thresholds, the spin cap of 7), so both simulate the same world and the
// difference in time is the engine's layer. Bullet knows no hierarchy, so the nested variant is the
// flat world here; the toggle variant takes one pickup out of the world and puts it back, one change
// every step.
//
//   course_bench_raw [--steps=N] [--variant flat|nested|toggle]   ->   steps=N wall_us=W us_per_step=X
//   ball_z=Z
#include <btBulletDynamicsCommon.h>

#include "bench/common/BenchLine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr float kSleep = 0.1f;  // sqrt(2 * 0.005): the engine's default sleep threshold
constexpr float kSpinCap = 7.0f;

btScalar Average(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

float Damping(float drag) {
    return 1.0f - std::exp(-drag);
}

struct Course {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<btRigidBody*> movers;
    std::vector<btRigidBody*> dynamic;
    btRigidBody* ball = nullptr;
    btCollisionObject* toggled = nullptr;  // the toggle variant's pickup
    bool toggledIn = true;

    btCollisionShape* Box(const btVector3& half) {
        auto box = std::make_unique<btBoxShape>(half);
        box->setMargin(std::min(0.001f, 0.5f * half.minAxis()));
        shapes.push_back(std::move(box));
        return shapes.back().get();
    }
    btCollisionShape* Sphere(float r) {
        shapes.push_back(std::make_unique<btSphereShape>(r));
        return shapes.back().get();
    }
    btCollisionObject* Static(btCollisionShape* shape, const btVector3& pos, bool trigger, bool join = true) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setFriction(0.6f);
        o->setRestitution(0.0f);
        o->forceActivationState(ISLAND_SLEEPING);
        if (join) AddStatic(o.get());
        statics.push_back(std::move(o));
        return statics.back().get();
    }
    void AddStatic(btCollisionObject* o) {
        world.addCollisionObject(o, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    btRigidBody* Body(btCollisionShape* shape, const btVector3& pos, float mass, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (!kinematic) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape, inertia);
        auto b = std::make_unique<btRigidBody>(info);
        b->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), pos));
        b->setFriction(0.6f);
        b->setRestitution(0.0f);
        b->setDamping(0.0f, Damping(0.05f));
        b->setSleepingThresholds(kSleep, kSleep);
        if (kinematic) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            dynamic.push_back(b.get());
        }
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return bodies.back().get();
    }

    explicit Course(bench::Variant variant) {
        gCalculateCombinedFrictionCallback = &Average;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_linearSlop = 0.001f;

        // In the order the engine hands them to Bullet: static colliders, triggers, then bodies.
        for (int i = 0; i < 200; ++i)
            Static(Box({2, 0.25f, 2}), btVector3((i % 5) * 0.5f, -0.05f * i, 4.0f * i), false);
        for (int i = 0; i < 30; ++i) {
            // The engine's toggled pickup is switched off before its first step, so it first enters
            // Bullet at step 2, behind the bodies.
            bool toggles = variant == bench::Variant::Toggle && i == bench::kToggledPickup;
            btCollisionObject* o = Static(Sphere(0.4f), btVector3(0, 0.8f, 25.0f * i + 3), true, !toggles);
            if (toggles) {
                toggled = o;
                toggledIn = false;
            }
        }
        for (int i = 0; i < 40; ++i)
            movers.push_back(Body(Box({1.5f, 0.25f, 1.5f}),
                                  btVector3(6.0f + 3.0f * std::sin(static_cast<float>(i)), 0, 20.0f * i), 0,
                                  true));
        for (int i = 0; i < 20; ++i) {
            btRigidBody* saw = Body(Box({2, 0.1f, 0.6f}), btVector3(-6, 0.3f, 40.0f * i), 10, false);
            btVector3 axis(1, 0, 0), x, y;
            btPlaneSpace1(axis, x, y);
            btTransform frame(
                btMatrix3x3(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z()),
                btVector3(0, 0, 0));
            joints.push_back(std::make_unique<btHingeConstraint>(*saw, frame, false));
            world.addConstraint(joints.back().get(), true);
        }
        for (int i = 0; i < 10; ++i) Body(Sphere(0.8f), btVector3(1, 3, 70.0f * i + 10), 20, false);
        ball = Body(Sphere(0.5f), btVector3(0, 1, 0), 5, false);
        ball->setDamping(Damping(0.2f), Damping(0.6f));
        ball->forceActivationState(DISABLE_DEACTIVATION);
    }
    ~Course() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics)
            if (o.get() != toggled || toggledIn) world.removeCollisionObject(o.get());
    }

    void Step(long s) {
        if (toggled) {  // off before odd steps, on before even ones
            bool on = s % 2 == 0;
            if (toggledIn && !on) world.removeCollisionObject(toggled);
            if (!toggledIn && on) AddStatic(toggled);
            toggledIn = on;
        }
        // t as the engine's fixed clock gives it: whole nanoseconds read as float seconds.
        float t = static_cast<float>(static_cast<double>(s * 20'000'000LL) / 1e9);
        for (size_t i = 0; i < movers.size(); ++i) {
            btTransform T = movers[i]->getWorldTransform();
            T.setOrigin(btVector3(6.0f + 3.0f * std::sin(t + static_cast<float>(i)), 0.0f, 20.0f * i));
            movers[i]->setWorldTransform(T);
        }
        ball->applyCentralForce(btVector3(10.0f * std::sin(0.7f * t), 0.0f, 35.0f));
        world.stepSimulation(kStep, 0, kStep);
        for (btRigidBody* b : dynamic) {
            if (!b->isActive()) continue;
            btVector3 w = b->getAngularVelocity();
            btScalar len = w.length();
            if (len > kSpinCap) b->setAngularVelocity(w * (kSpinCap / len));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    long steps = 10000;
    bench::Variant variant = bench::Variant::Flat;
    if (!bench::ParseArgs(argc, argv, steps, variant)) return 2;
    auto course = std::make_unique<Course>(variant);
    auto start = std::chrono::steady_clock::now();
    for (long s = 1; s <= steps; ++s) course->Step(s);
    auto end = std::chrono::steady_clock::now();
    long long wall = std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
    bench::PrintLine(steps, wall, course->ball->getWorldTransform().getOrigin().z());
    return 0;
}
