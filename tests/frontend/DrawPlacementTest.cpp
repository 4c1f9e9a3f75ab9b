// Rigid bodies are drawn between their last two physics steps, with what hangs under them; the
// state stays where physics put it.
#include "frontend/DrawPlacement.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/time/SimulatedClock.h"
#include "engine/time/Time.h"

using namespace engine;
using frontend::DrawPlacement;

namespace {
// Puts its object at the target's state every frame, as a follow camera does.
struct Follow : Behaviour {
    Ref<GameObject> target;
    glm::vec3 offset{0.0f};
    void LateUpdate() override { transform().setPosition(target->transform().position() + offset); }
};

class DrawPlacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Get().Reset();
        physics::RegisterComponents();
        ball_ = GameObject::Create("Ball");
        ball_->transform().setPosition({0, 10, 0});
        ball_->AddComponent<SphereCollider>();
        ball_->AddComponent<Rigidbody>();
        mark_ = GameObject::Create("Mark", &ball_->transform());
        mark_->transform().setLocalPosition({0, 1, 0});
    }
    void TearDown() override { Runtime::Get().Reset(); }
    // Runs frames until a frame ends part-way into a step.
    void UntilBetweenSteps() {
        do clock_.Frame();
        while (DrawPlacement::CurrentFraction() < 0.2f || DrawPlacement::CurrentFraction() > 0.8f);
    }
    glm::vec3 DrawnAt(const GameObject& g, float fraction) {
        glm::mat4 correction(1.0f);
        for (const GameObject* o : {ball_.get(), mark_.get()}) {
            correction = DrawPlacement::Correction(*o, correction, fraction);
            if (o == &g) break;
        }
        return glm::vec3(DrawPlacement::Matrix(g, correction)[3]);
    }

    SimulatedClock clock_;
    Ref<GameObject> ball_, mark_;
};
}  // namespace

TEST_F(DrawPlacementTest, ABodyAndItsChildrenAreDrawnBetweenTheLastTwoSteps) {
    clock_.Frames(20);
    UntilBetweenSteps();
    const float t = DrawPlacement::CurrentFraction();
    const glm::vec3 now = ball_->transform().position();
    // One step earlier, the ball was this much higher (it falls faster every step).
    const float dt = Time::fixedDeltaTime();
    const float v = ball_->GetComponent<Rigidbody>()->velocity().y;
    const float before = now.y - v * dt;
    EXPECT_NEAR(DrawnAt(*ball_, t).y, before + (now.y - before) * t, 1e-3);
    EXPECT_NEAR(DrawnAt(*ball_, 1.0f).y, now.y, 1e-5);
    EXPECT_NEAR(DrawnAt(*mark_, t).y - DrawnAt(*ball_, t).y, 1.0f, 1e-5);
    // Drawing changed nothing.
    EXPECT_EQ(ball_->transform().position(), now);
}

TEST_F(DrawPlacementTest, ABodyMovedSinceItsStepIsDrawnWhereItWasPut) {
    clock_.Frames(20);
    UntilBetweenSteps();
    ball_->transform().setPosition({5, 2, 0});
    EXPECT_EQ(DrawnAt(*ball_, DrawPlacement::CurrentFraction()), glm::vec3(5, 2, 0));
    EXPECT_EQ(DrawnAt(*mark_, DrawPlacement::CurrentFraction()), glm::vec3(5, 3, 0));
}

TEST_F(DrawPlacementTest, ACameraFollowingABodyIsDrawnAsSmoothlyAsTheBody) {
    auto body = ball_->GetComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, 10});
    auto camera = GameObject::Create("Camera");
    camera->AddComponent<Camera>();
    auto follow = camera->AddComponent<Follow>();
    follow->target = ball_;
    follow->offset = {0, 2, -6};
    // Another body off to the side is not the one followed.
    auto other = GameObject::Create("Other");
    other->transform().setPosition({30, 10, 0});
    other->AddComponent<SphereCollider>();
    other->AddComponent<Rigidbody>()->setUseGravity(false);
    other->GetComponent<Rigidbody>()->setVelocity({0, 0, -10});
    clock_.Frames(10);

    std::vector<float> drawnCamera, drawnGap, stateCamera;
    for (int i = 0; i < 16; ++i) {
        clock_.Frame();
        const float f = DrawPlacement::CurrentFraction();
        std::vector<DrawPlacement::Body> bodies;
        for (const GameObject* g : {ball_.get(), other.get()}) {
            DrawPlacement::Body b;
            if (DrawPlacement::DynamicBody(*g, DrawPlacement::Correction(*g, glm::mat4(1.0f), f), b))
                bodies.push_back(b);
        }
        ASSERT_EQ(bodies.size(), 2u);
        const float cameraZ = camera->transform().position().z +
                              DrawPlacement::CameraShift(*camera->GetComponent<Camera>(), bodies).z;
        drawnCamera.push_back(cameraZ);
        drawnGap.push_back(DrawnAt(*ball_, f).z - cameraZ);
        stateCamera.push_back(camera->transform().position().z);
    }
    // The state hops 0, 1 or 2 steps a frame; the drawing moves 10 / 80 every frame, the ball
    // standing still in the view.
    bool hops = false;
    for (size_t i = 1; i < drawnCamera.size(); ++i) {
        EXPECT_NEAR(drawnCamera[i] - drawnCamera[i - 1], 0.125f, 1e-3) << i;
        EXPECT_NEAR(drawnGap[i], 6.0f, 1e-3) << i;
        hops = hops || std::abs(stateCamera[i] - stateCamera[i - 1] - 0.125f) > 0.05f;
    }
    EXPECT_TRUE(hops);
}
