// The course benchmark world built with the engine's API: game objects, bodies, colliders, hinge
// joints and a behaviour that moves the kinematic platforms and pushes the ball every step,
// driven frame by frame through the frame loop at the physics step (one step a frame).
//
//   course_bench [--steps=N] [--variant flat|nested|toggle]   ->   steps=N wall_us=W us_per_step=X ball_z=Z
#include "bench/common/BenchLine.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

using namespace engine;
using glm::vec3;

namespace {

// `parent` (a course piece in the nested variant) or a root; `pos` is the world position either way.
Ref<GameObject> Box(const vec3& pos, const vec3& halfExtents, const char* name, Transform* parent = nullptr) {
    auto g = GameObject::Create(name, parent);
    g->transform().setPosition(pos);
    g->AddComponent<BoxCollider>()->setSize(2.0f * halfExtents);
    return g;
}

Ref<GameObject> Sphere(const vec3& pos, float radius, const char* name) {
    auto g = GameObject::Create(name);
    g->transform().setPosition(pos);
    g->AddComponent<SphereCollider>()->setRadius(radius);
    return g;
}

// Places the moving platforms and pushes the ball at the step's time t (the fixed clock).
class CourseDriver : public Behaviour {
  public:
    std::vector<Ref<Rigidbody>> movers;
    Ref<Rigidbody> ball;
    Ref<Collider> toggled;  // the toggle variant's pickup
    void FixedUpdate() override {
        if (toggled) toggled->setEnabled(!toggled->enabled());
        float t = Time::fixedTime();
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->MovePosition(vec3(6.0f + 3.0f * std::sin(t + static_cast<float>(i)), 0.0f, 20.0f * i));
        ball->AddForce(vec3(10.0f * std::sin(0.7f * t), 0.0f, 35.0f));
    }
};

// The nested variant's pieces: one every 40 m along z under a course root, each holding the static
// and moving platforms of its stretch. Their placements keep every platform's world position exact.
constexpr float kPieceLength = 40.0f;
std::vector<Transform*> BuildPieces() {
    auto course = GameObject::Create("Course");
    std::vector<Transform*> pieces;
    for (int k = 0; k < 20; ++k) {
        auto piece = GameObject::Create("Piece", &course->transform());
        piece->transform().setLocalPosition({0, 0, kPieceLength * k});
        pieces.push_back(&piece->transform());
    }
    return pieces;
}

Ref<GameObject> BuildCourse(bench::Variant variant) {
    std::vector<Transform*> pieces;
    if (variant == bench::Variant::Nested) pieces = BuildPieces();
    auto pieceAt = [&](float z) {
        return pieces.empty() ? nullptr : pieces[static_cast<size_t>(z / kPieceLength)];
    };
    for (int i = 0; i < 200; ++i)
        Box({(i % 5) * 0.5f, -0.05f * i, 4.0f * i}, {2, 0.25f, 2}, "Platform", pieceAt(4.0f * i));
    std::vector<Ref<Rigidbody>> movers;
    for (int i = 0; i < 40; ++i) {
        auto g = Box({6.0f + 3.0f * std::sin(static_cast<float>(i)), 0, 20.0f * i}, {1.5f, 0.25f, 1.5f},
                     "Mover", pieceAt(20.0f * i));
        auto rb = g->AddComponent<Rigidbody>();
        rb->setIsKinematic(true);
        movers.push_back(rb);
    }
    for (int i = 0; i < 20; ++i) {
        auto g = Box({-6, 0.3f, 40.0f * i}, {2, 0.1f, 0.6f}, "SeeSaw");
        g->AddComponent<Rigidbody>()->setMass(10);
        g->AddComponent<HingeJoint>()->setAxis({1, 0, 0});
    }
    Ref<Collider> toggled;
    for (int i = 0; i < 30; ++i) {
        auto pickup = Sphere({0, 0.8f, 25.0f * i + 3}, 0.4f, "Pickup")->GetComponent<Collider>();
        pickup->setIsTrigger(true);
        if (variant == bench::Variant::Toggle && i == bench::kToggledPickup) toggled = pickup;
    }
    for (int i = 0; i < 10; ++i)
        Sphere({1, 3, 70.0f * i + 10}, 0.8f, "Boulder")->AddComponent<Rigidbody>()->setMass(20);
    auto ball = Sphere({0, 1, 0}, 0.5f, "Ball");
    auto rb = ball->AddComponent<Rigidbody>();
    rb->setMass(5);
    rb->setDrag(0.2f);
    rb->setAngularDrag(0.6f);
    rb->setSleepThreshold(0);  // never sleeps

    auto driver = GameObject::Create("Driver")->AddComponent<CourseDriver>();
    driver->movers = std::move(movers);
    driver->ball = rb;
    driver->toggled = toggled;
    return ball;
}

}  // namespace

int main(int argc, char** argv) {
    long steps = 10000;
    bench::Variant variant = bench::Variant::Flat;
    if (!bench::ParseArgs(argc, argv, steps, variant)) return 2;
    physics::RegisterComponents();
    Time::setFixedDeltaTime(0.02f);
    Ref<GameObject> ball = BuildCourse(variant);

    const Nanos step = Time::fixedStepNs();
    Nanos real = 0;
    FrameLoop::RunFrame(0, real);  // frame 0: starts, no step
    auto start = std::chrono::steady_clock::now();
    for (long s = 0; s < steps; ++s) {
        real += step;
        FrameLoop::RunFrame(step, real);
    }
    auto end = std::chrono::steady_clock::now();
    long long wall = std::chrono::duration_cast<std::chrono::microseconds>(end - start).count();
    if (Time::fixedTimeNs() != steps * step) {
        std::fprintf(stderr, "ran %lld steps instead of %ld\n",
                     static_cast<long long>(Time::fixedTimeNs() / step), steps);
        return 1;
    }
    bench::PrintLine(steps, wall, ball->transform().position().z);
    Runtime::Get().Reset();
    return 0;
}
