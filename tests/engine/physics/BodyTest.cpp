// Bodies against the analytic results: gravity, rolling, force modes, drag, the spin cap,
// kinematic moves and switches, sleeping.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "tests/support/VectorExpect.h"

using namespace engine;

namespace {
// Must equal the fixture's default downward gravity, since the closed forms for falling and
// rolling are built on it.
constexpr float kG = 9.81f;
}

TEST_F(PhysicsTest, FreeFallFollowsTheIntegrator) {
    auto ball = Ball({0, 100, 0});
    Body(ball).setAngularDrag(0);
    const int n = 50;
    Steps(n);
    float dt = Time::fixedDeltaTime(), t = n * dt;
    // Semi-implicit Euler: v_n = -g t, y_n = y0 - g dt^2 n (n + 1) / 2, which trails the
    // analytic y0 - g t^2 / 2 by g dt t / 2.
    EXPECT_NEAR(Body(ball).velocity().y, -kG * t, 1e-3f);
    float y = ball->transform().position().y;
    EXPECT_NEAR(y, 100.0f - kG * dt * dt * n * (n + 1) / 2.0f, 1e-3f);
    // With dt = 0.02 and n = 50, t is 1: the integrator falls 9.81 * 0.0004 * 1275 = 5.003 and the
    // analytic path 4.905. The gap of 0.098 is the tolerance's first term.
    EXPECT_NEAR(y, 100.0f - 0.5f * kG * t * t, 0.5f * kG * dt * t + 1e-3f);
    EXPECT_FLOAT_EQ(Body(ball).velocity().x, 0.0f);
}

TEST_F(PhysicsTest, GravityIsTheSettingAndCanBeSwitchedOff) {
    Physics::setGravity({0, -2, 0});
    auto a = Ball({0, 50, 0});
    // Placed 5 away so that the two balls cannot touch and each shows its own gravity setting.
    auto b = Ball({5, 50, 0});
    Body(b).setUseGravity(false);
    Steps(50);
    EXPECT_NEAR(Body(a).velocity().y, -2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Body(b).velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(b->transform().position().y, 50.0f);
}

// A solid sphere has inertia 2/5 m r^2, so rolling without slipping divides g sin(theta) by 1 +
// 2/5. At 20 degrees that is about 2.4, or 1.2 units in the first second.
TEST_F(PhysicsTest, SphereRollsDownAnInclineAtFiveSeventhsOfGSinTheta) {
    const float theta = 20.0f;
    auto ramp = Box({0, 0, 0}, {4, 1, 40}, "Ramp");
    ramp->transform().setRotation(math::Euler(theta, 0, 0));  // the slope falls toward +z
    // Start on the surface, a little up the slope.
    math::Quat q = ramp->transform().rotation();
    Vec3 up = q * Vec3(0, 1, 0), down = q * Vec3(0, 0, 1);
    // The ramp is 1 thick, so local y = 0.5 is its top face; adding the ball's radius along the
    // slope's normal makes the ball just touch it. A gap here would add a bounce and spoil the
    // distance.
    Vec3 start = q * Vec3(0, 0.5f, -10) + up * 0.5f;
    auto ball = Ball(start, 0.5f, 1.0f);
    // Angular drag would slow the roll and break the 5/7 ratio.
    Body(ball).setAngularDrag(0);

    // One second also keeps the spin, about 2.4 / 0.5 = 4.8, under the default cap of 7; a longer
    // run would reach the cap and the ball would stop rolling freely.
    Steps(50);
    float t = 50 * Time::fixedDeltaTime();
    float travelled = glm::dot(ball->transform().position() - start, down);
    float expected = 0.5f * (5.0f / 7.0f) * kG * std::sin(theta * math::kDeg2Rad) * t * t;
    EXPECT_NEAR(travelled, expected, 0.03f * expected);
    // Still on the surface: rolling, not sliding off or bouncing.
    EXPECT_NEAR(glm::dot(ball->transform().position() - q * Vec3(0, 0.5f, 0), up), 0.5f, 0.02f);
    float speed = glm::dot(Body(ball).velocity(), down);
    // Rolling without slipping ties the spin to speed / radius; a ball that merely slid would pass
    // the distance along the normal but fail here.
    EXPECT_NEAR(glm::length(Body(ball).angularVelocity()), speed / 0.5f, 0.05f * speed / 0.5f);
}

// One row of the mode table: the mode and the velocity and spin it must produce in a single step.
// The inertia is 2/5 * 2 * 0.5^2 = 0.2, so changing the ball's mass or radius in the test
// invalidates the numbers.
struct ForceCase {
    ForceMode mode;
    float linear;   // velocity change of (4, 0, 0) on 2 kg over one 0.02 s step
    float angular;  // spin change of (0, 0, 1) on the same ball (inertia 0.2)
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByTheMode) {
    const ForceCase& c = GetParam();
    auto ball = Ball({0, 0, 0}, 0.5f, 2.0f);
    Rigidbody& rb = Body(ball);
    rb.setUseGravity(false);
    rb.setAngularDrag(0);
    // Keeps the spin cap well clear of the largest expected spin, 5.
    rb.setMaxAngularVelocity(100);
    Steps(1);
    rb.AddForce({4, 0, 0}, c.mode);
    rb.AddTorque({0, 0, 1}, c.mode);
    EXPECT_FLOAT_EQ(rb.velocity().x, 0.0f) << "forces act at the next step";
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.linear, 1e-4f * std::max(1.0f, c.linear));
    EXPECT_NEAR(rb.angularVelocity().z, c.angular, 1e-4f * std::max(1.0f, c.angular));
    // A force that stayed queued would show here: in Force mode the velocity would grow from 0.04
    // to 0.12.
    Steps(2);  // acts once
    EXPECT_NEAR(rb.velocity().x, c.linear, 1e-4f * std::max(1.0f, c.linear));
}

// Force divides by mass and multiplies by the step: 4 / 2 * 0.02 = 0.04 and 1 / 0.2 * 0.02 = 0.1.
// Acceleration leaves out the mass: 4 * 0.02 = 0.08. Impulse leaves out the step: 4 / 2 = 2 and 1
// / 0.2 = 5. VelocityChange leaves out both.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 0.04f, 0.1f},
                                           ForceCase{ForceMode::Acceleration, 0.08f, 0.02f},
                                           ForceCase{ForceMode::Impulse, 2.0f, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, 4.0f, 1.0f}));

TEST_F(PhysicsTest, RelativeForceAndForceAtPositionUseTheBodyFrame) {
    auto ball = Ball({0, 0, 0}, 0.5f, 1.0f);
    Rigidbody& rb = Body(ball);
    rb.setUseGravity(false);
    rb.setAngularDrag(0);
    ball->transform().setRotation(math::Euler(0, 90, 0));  // local +z is world +x
    Steps(1);
    rb.AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    // An impulse off the centre spins the ball: r x F = (0, 0.5, 0) x (1, 0, 0) = (0, 0, -0.5).
    rb.AddForceAtPosition({1, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse);
    Steps(1);
    // Both pushes add up along x: 1 from the relative velocity change, turned from local z, and 1
    // from the impulse on a mass of 1. The spin below divides by the inertia 2/5 * 1 * 0.5^2 =
    // 0.1, giving -5.
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().z, -0.5f / 0.1f, 1e-3f);
}

TEST_F(PhysicsTest, DragPerSecondDoesNotDependOnTheStep) {
    for (float step : {0.02f, 0.01f}) {
        // Each pass starts from a reset runtime, so the second ball does not share the world with
        // the first; the step length is set after the reset.
        Runtime::Get().Reset();
        Time::setFixedDeltaTime(step);
        auto ball = Ball({0, 0, 0});
        Rigidbody& rb = Body(ball);
        rb.setUseGravity(false);
        rb.setDrag(0.5f);
        rb.setAngularDrag(2.0f);
        rb.setVelocity({10, 0, 0});
        rb.setAngularVelocity({0, 4, 0});
        Seconds(1.0f);
        // The decay must be exponential: 10 * exp(-0.5) = 6.065 at either step. A plain factor of
        // 1 - drag * dt would give 6.050 at 0.02 and 6.058 at 0.01, both outside the tolerance.
        EXPECT_NEAR(rb.velocity().x, 10.0f * std::exp(-0.5f), 1e-3f) << "step " << step;
        EXPECT_NEAR(rb.angularVelocity().y, 4.0f * std::exp(-2.0f), 1e-3f) << "step " << step;
    }
}

TEST_F(PhysicsTest, SpinIsCappedAfterEachStep) {
    auto ball = Ball({0, 0, 0});
    Rigidbody& rb = Body(ball);
    rb.setUseGravity(false);
    EXPECT_FLOAT_EQ(rb.maxAngularVelocity(), 7.0f);
    rb.AddTorque({0, 500, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 7.0f, 1e-4f);
    rb.setMaxAngularVelocity(53);
    // The cap works on the length of the whole spin vector: this change alone has length 424, and
    // it must come down to 53 rather than to 53 on each axis.
    rb.AddTorque({300, 0, 300}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 53.0f, 1e-3f);
    // The settings' default applies to new bodies.
    Physics::setDefaultMaxAngularVelocity(12.5f);
    auto other = Ball({5, 0, 0});
    EXPECT_FLOAT_EQ(Body(other).maxAngularVelocity(), 12.5f);
}

// Moves its kinematic body along `direction` at unit speed from t = 1 on.
class Slider : public Behaviour {
  public:
    glm::vec3 origin{0.0f};
    glm::vec3 direction{1, 0, 0};
    // Records the placed position as the base of the motion; a test may overwrite it later to
    // restart the path from elsewhere.
    void Start() override { origin = transform().position(); }
    void FixedUpdate() override {
        // Clamped at 0 so that the target stays at the origin for the first second, which gives
        // resting bodies time to settle.
        float t = std::max(Time::time() - 1.0f, 0.0f);
        // The target comes from the absolute time, not from the last position, so no error builds
        // up, but changing the direction midway also needs a new origin.
        GetComponent<Rigidbody>()->MovePosition(origin + direction * t);
    }
};

TEST_F(PhysicsTest, KinematicPlatformCarriesARestingBall) {
    auto platform = Box({0, 0, 0}, {8, 0.5f, 8}, "Platform");
    Rigidbody& prb = *platform->AddComponent<Rigidbody>();
    prb.setIsKinematic(true);
    // The platform's top is at 0.25, so a ball of radius 0.5 rests at 0.75; it starts 0.01 above
    // that and drops into contact.
    auto ball = Ball({0, 0.76f, 0});
    Body(ball).setAngularDrag(0);
    auto& slider = *platform->AddComponent<Slider>();
    Seconds(1.0f);  // the ball settles; the platform starts moving at t = 1
    EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.01f);
    Seconds(2.0f);
    float px = platform->transform().position().x;
    EXPECT_NEAR(px, 2.0f, 0.03f);
    EXPECT_NEAR(prb.velocity().x, 1.0f, 1e-3f) << "a moved kinematic body reports its velocity";
    // Friction at the contact rolls a free ball along at 2/7 of the floor's motion.
    EXPECT_NEAR(ball->transform().position().x, px * 2.0f / 7.0f, 0.03f);
    // A friction impulse J changes the centre's speed by J / m and the contact point's by 7/2 of
    // that, spin included. Slipping ends when the contact point matches the platform's speed of 1,
    // with the centre at 2/7.
    EXPECT_NEAR(Body(ball).velocity().x, 2.0f / 7.0f, 0.02f);
    EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.01f);
    // Lifted, it rides on top.
    slider.origin = platform->transform().position() - Vec3(0, Time::time() - 1.0f, 0);
    // The slider still multiplies by the full time since t = 1, so the origin was lowered by that
    // amount. At t = 3 the target is origin + 2 upward, which is where the platform already
    // stands; without the shift it would jump 2 units.
    slider.direction = {0, 1, 0};
    Seconds(1.0f);
    float py = platform->transform().position().y;
    EXPECT_NEAR(py, 1.0f, 0.03f);
    EXPECT_NEAR(ball->transform().position().y, py + 0.75f, 0.02f);
    EXPECT_NEAR(Body(ball).velocity().y, 1.0f, 0.05f);
}

// A body hung under a moved kinematic body moves with it, through the transform hierarchy, and
// Bullet follows: a ray from above finds it where its transform is.
TEST_F(PhysicsTest, BodyUnderAMovedBodyFollowsIt) {
    auto cart = Box({0, 0, 0}, {1, 1, 1}, "Cart");
    Rigidbody& crb = *cart->AddComponent<Rigidbody>();
    crb.setIsKinematic(true);
    auto rider = Box({0, 3, 0}, {1, 1, 1}, "Rider");
    rider->transform().SetParent(&cart->transform(), true);
    // Kinematic, so gravity does not pull the rider away and its motion comes from the cart alone.
    rider->AddComponent<Rigidbody>()->setIsKinematic(true);
    Steps(1);
    // Two moves of 2 units each, more than the box's width, so a collider left behind at an
    // earlier place would be missed by the ray.
    for (float x : {2.0f, 4.0f}) {
        crb.MovePosition({x, 0, 0});
        Steps(2);
        ExpectNear(rider->transform().position(), {x, 3, 0});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit));
        // The ray comes down from y = 10 and meets the rider's top at 3 + 0.5 before it could
        // reach the cart below.
        EXPECT_EQ(hit.collider, rider->GetComponent<Collider>());
        EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    }
}

TEST_F(PhysicsTest, KinematicPlatformPushesABallInItsWay) {
    Box({0, -0.5f, 0}, {40, 1, 40}, "Floor");
    auto pusher = Box({-2, 0.5f, 0}, {1, 1, 1}, "Pusher");
    pusher->AddComponent<Rigidbody>()->setIsKinematic(true);
    pusher->AddComponent<Slider>();
    auto ball = Ball({0, 0.5f, 0});
    // The pusher starts at t = 1 with a gap of 1 to the ball, touches it at about t = 2 and pushes
    // for the last second, ending at x = 0.
    Seconds(3.0f);
    // In contact the centres are 0.5 + 0.5 = 1 apart; 0.9 leaves room for slight overlap.
    EXPECT_GT(ball->transform().position().x, pusher->transform().position().x + 0.9f);
    EXPECT_GT(ball->transform().position().x, 0.9f);
}

TEST_F(PhysicsTest, SwitchingKinematicKeepsGravitySettingAndCap) {
    auto ball = Ball({0, 10, 0});
    Rigidbody& rb = Body(ball);
    rb.setUseGravity(false);
    rb.setMaxAngularVelocity(3);
    rb.setIsKinematic(true);
    Steps(5);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 10.0f);
    rb.setIsKinematic(false);
    // The getters alone could pass while the simulated body had lost its settings, so the cap and
    // the missing gravity are also proved by stepping after the switch back.
    rb.AddTorque({0, 50, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 3.0f, 1e-4f);
    Steps(4);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 10.0f) << "still without gravity";
    EXPECT_FALSE(rb.useGravity());
    EXPECT_FLOAT_EQ(rb.maxAngularVelocity(), 3.0f);
    rb.setUseGravity(true);
    // Gravity switched on again must act on a body that has been hanging still.
    Steps(5);
    EXPECT_LT(ball->transform().position().y, 10.0f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndForces) {
    auto ball = Ball({0, 10, 0});
    Rigidbody& rb = Body(ball);
    rb.setIsKinematic(true);
    rb.AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Steps(10);
    // Compared exactly: neither gravity nor the queued velocity change may move the body at all.
    EXPECT_EQ(ball->transform().position(), Vec3(0, 10, 0));
    rb.MovePosition({1, 10, 0});
    Steps(1);
    EXPECT_EQ(ball->transform().position(), Vec3(1, 10, 0));
    // The velocity is derived from the move, 1 unit in one 0.02 step = 50, and falls back to 0 in
    // the next step without a move.
    EXPECT_NEAR(rb.velocity().x, 1.0f / Time::fixedDeltaTime(), 1e-2f);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-4f) << "no move, no velocity";
}

TEST_F(PhysicsTest, TransformWritesTeleportAndKeepVelocity) {
    auto ball = Ball({0, 0, 0});
    Rigidbody& rb = Body(ball);
    rb.setUseGravity(false);
    rb.setVelocity({1, 0, 0});
    Steps(1);
    ball->transform().setPosition({10, 5, 0});
    Steps(1);
    // The write places the body and the step then integrates from there: 10 + 1 * 0.02. The jump
    // itself must not be read as motion, or the velocity would be in the hundreds.
    EXPECT_NEAR(ball->transform().position().x, 10.0f + Time::fixedDeltaTime(), 1e-4f);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 5.0f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
    rb.MovePosition({-3, 0, 0});  // a dynamic body is placed at the next step
    Steps(1);
    // The placement comes before the integration, so the body ends one step's travel past -3.
    EXPECT_NEAR(ball->transform().position().x, -3.0f + Time::fixedDeltaTime(), 1e-4f);
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
    auto ball = Ball({0, 10, 0});
    Rigidbody& rb = Body(ball);
    // Gravity stays on, so the frozen y axis has to hold the ball up by itself, while x is left
    // free to show that the body still moves.
    rb.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    rb.AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 10.0f);
    // Ten steps at speed 1 cover about 0.2, so 0.1 leaves room for drag.
    EXPECT_GT(ball->transform().position().x, 0.1f);
    EXPECT_EQ(glm::length(rb.angularVelocity()), 0.0f);
}

TEST_F(PhysicsTest, RestingBodySleepsAndForcesOrVelocityWritesWakeIt) {
    Box({0, -0.5f, 0}, {10, 1, 10}, "Floor");
    auto ball = Ball({0, 0.5f, 0});
    Rigidbody& rb = Body(ball);
    Seconds(4.0f);
    EXPECT_TRUE(rb.IsSleeping());
    rb.AddForce({1, 0, 0});
    // Checked before any step: the call itself must wake the body, not the next simulation step.
    EXPECT_FALSE(rb.IsSleeping());
    Seconds(4.0f);
    // Stops the test if the ball is still awake, since the wake-up check after the velocity write
    // would then prove nothing.
    ASSERT_TRUE(rb.IsSleeping());
    rb.setVelocity({0, 0, 1});
    EXPECT_FALSE(rb.IsSleeping());
    Steps(5);
    // Five steps at speed 1 cover 0.1; friction turning the slide into a roll can take up to 2/7
    // of the speed, which still leaves more than 0.05.
    EXPECT_GT(ball->transform().position().z, 0.05f);
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(rb.velocity(), Vec3(0.0f));
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
    rb.setSleepThreshold(0);
    // The same wait that let the ball fall asleep twice above.
    Seconds(4.0f);
    EXPECT_FALSE(rb.IsSleeping()) << "a zero threshold never sleeps";
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesAStaticCollider) {
    Box({0, -0.5f, 0}, {10, 1, 10}, "Floor");
    auto ball = Ball({0, 5, 0});
    Steps(10);
    float y = ball->transform().position().y;
    // Makes sure the ball was really falling, so that standing still after the removal means
    // something.
    ASSERT_LT(y, 5.0f);
    // Takes away the body but leaves the collider, which must stay in the world as a static one at
    // the height reached.
    Object::Destroy(ball->GetComponent<Rigidbody>());
    Steps(10);
    EXPECT_FLOAT_EQ(ball->transform().position().y, y);
    // And a body falling onto it lands on it.
    auto other = Ball({0, y + 3, 0}, 0.5f, 1.0f, "Other");
    Seconds(2.0f);
    // Two balls of radius 0.5, one straight above the other, rest with their centres 1 apart.
    EXPECT_NEAR(other->transform().position().y, y + 1.0f, 0.02f);
}

TEST_F(PhysicsTest, ChildCollidersFormOneCompoundBody) {
    Box({0, -0.5f, 0}, {20, 1, 20}, "Floor");
    auto dumbbell = GameObject::Create("Dumbbell");
    dumbbell->transform().setPosition({0, 3, 0});
    auto rb = dumbbell->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        auto end = GameObject::Create("End", &dumbbell->transform());
        end->transform().setLocalPosition({x, 0, 0});
        // The ends have no body of their own and join the one on the parent, which was added
        // before them, so the compound has to grow as colliders arrive.
        end->AddComponent<SphereCollider>()->setRadius(0.5f);
    }
    Seconds(2.0f);
    EXPECT_NEAR(dumbbell->transform().position().y, 0.5f, 0.02f) << "both ends rest on the floor";
    EXPECT_NEAR(dumbbell->transform().position().x, 0.0f, 0.02f);
    EXPECT_EQ(
        dumbbell->transform().GetChild(0).gameObject().GetComponent<SphereCollider>()->attachedRigidbody(),
        rb);
}

TEST_F(PhysicsTest, ScaleResizesColliders) {
    Box({0, -0.5f, 0}, {20, 1, 20}, "Floor");
    auto ball = Ball({0, 3, 0}, 0.5f);
    ball->transform().setLocalScale({2, 2, 2});
    Seconds(2.0f);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
    // The radius becomes 0.5 * 4 = 2 while the centre is at 1, so the ball is suddenly 1 deep in
    // the floor and has to be pushed out to rest at 2.
    ball->transform().setLocalScale({4, 1, 1});  // a sphere takes its largest axis
    Seconds(1.0f);
    EXPECT_NEAR(ball->transform().position().y, 2.0f, 0.03f);
}

TEST_F(PhysicsTest, CollidersOnKeptObjectsAreAnError) {
    // Must exist before the calls below, so that their messages are caught.
    log::Capture capture;
    auto kept = Ball({0, 0, 0}, 0.5f, 1.0f, "Kept");
    DontDestroyOnLoad(kept);
    Steps(1);
    EXPECT_TRUE(capture.ContainsSubstring("Kept (SphereCollider): a collider moved out of its scene"));
    auto born = GameObject::Create("Born");
    DontDestroyOnLoad(born);
    // The other order: the object is kept first and gets its collider afterwards. No step follows,
    // so the error has to come from adding the component.
    born->AddComponent<SphereCollider>();
    EXPECT_TRUE(capture.Contains("Born: objects kept across scene loads carry no colliders or bodies"));
}
