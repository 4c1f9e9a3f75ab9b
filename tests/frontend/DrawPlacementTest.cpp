// Rigid bodies are drawn between their last two physics steps, with what hangs under them; the
// state stays where physics put it.
#include "frontend/DrawPlacement.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/SimulatedClock.h"
#include "engine/time/Time.h"

using namespace engine;
using frontend::DrawPlacement;

namespace {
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
