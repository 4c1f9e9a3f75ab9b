// The see-saws, hinged and vanishing platforms and trampolines of the course pieces, from their
// packaged prefabs on the simulated clock: the levelling motor and its wait, the rocking, freeze and
// world reset, the hinged platform's body, the fade, and the launch with its bounce and sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/core/EventManager.h"
#include "game/core/Game.h"
#include "game/play/PlatformBalance.h"
#include "game/play/PlatformHinge.h"
#include "game/play/PlatformTemporary.h"
#include "game/play/Trampoline.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SoundFixture.h"
#include "tests/support/VectorExpect.h"

using engine::Ref;
using engine::Rigidbody;
using game::EventManager;
using game::PlatformBalance;
using game::PlatformHinge;
using game::PlatformTemporary;
using game::Trampoline;

namespace {

// The turn of `q` from `from` about `axis`, in degrees.
float TurnAbout(const glm::quat& from, const glm::quat& q, const glm::vec3& axis) {
    // The turn that takes `from` to `q`, in world axes, so the axis must be a world direction of
    // unit length. Its vector part along the axis is the sine of half the angle and w the cosine:
    // a quarter turn gives 0.707 for both, atan2 gives 45 degrees, and doubling gives 90 with its
    // sign.
    const glm::quat d = q * glm::inverse(from);
    const float s = glm::dot(glm::vec3(d.x, d.y, d.z), axis);
    return 2.0f * std::atan2(s, d.w) * 180.0f / 3.14159265f;
}

// A quaternion and its negative are the same rotation, hence the absolute value. The tolerance is
// on the cosine of half the angle between them, so the default of 1e-4 accepts rotations up to
// about 1.6 degrees apart.
void ExpectNear(const glm::quat& a, const glm::quat& b, float tol = 1e-4f) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, tol) << "rotations apart";
}

void ExpectNear(const glm::vec4& a, const glm::vec4& b, float tol = 1e-4f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

}  // namespace

// Builds the course pieces from their prefabs and drives them step by step. The helpers line the
// frame clock up with a physics step, put a see-saw into a known lean and count the steps until
// something happens, so that the tests can state timings to the step.
class CoursePlatformsTest : public GameTest {
  protected:
    template <class T>
    Ref<T> Make(const char* prefab, const Vec3& at = Vec3(0)) {
        // The piece is placed before any frame or step has run on it, so its own start code finds
        // it at its final position.
        auto g = engine::Instantiate(engine::Resources::Load(prefab));
        g->transform().setPosition(at);
        return g->template GetComponent<T>();
    }
    // Puts the frame clock on a physics step, so that what is called next acts from the next step.
    void OnAStep() {
        // Runs at least one frame, then goes on until the two clocks are exactly equal. With
        // frames of 1/80 s and steps of 0.02 s they meet every 0.1 s, after 8 frames and 5 steps.
        Frame();
        while (engine::Time::state().fixed != engine::Time::state().scaled) Frame();
    }
    // A dynamic box of `mass` kg, 1 across, at `at`.
    static Ref<engine::GameObject> Crate(const Vec3& at, float mass = 1.0f) {
        auto g = Box("Crate", at, Vec3(1), "Default");
        g->AddComponent<Rigidbody>()->setMass(mass);
        return g;
    }
    // The player's ball at `at`, free to fall.
    Ref<game::BallBehaviour> FreeBall(const Vec3& at) {
        auto ball = MakeBall(at);
        Frame();
        ball->ResumeMovement();
        return ball;
    }
    // A see-saw set up on a step and its hinge built.
    Ref<PlatformBalance> TiltSeeSaw() {
        auto s = Make<PlatformBalance>("Prefabs/SeeSaw");
        OnAStep();
        s->Init();
        Steps(1);
        return s;
    }
    // Leans a tilting see-saw `degrees` about its right axis, at rest.
    static void Lean(PlatformBalance& s, float degrees) {
        // Turns the body and clears its spin, so that the lean is the only thing the motor has to
        // answer.
        s.rigidbody->setRotation(engine::math::AngleAxis(degrees, Vec3(1, 0, 0)));
        s.rigidbody->setAngularVelocity(Vec3(0));
    }
    // Steps until `done` holds, at most `limit`; how many it took (limit + 1 when it never held).
    template <class F>
    int StepsUntil(F done, int limit) {
        // The condition is tested after each step and never before the first, so the result is at
        // least 1. Callers compare it with their limit to tell success from running out.
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (done()) return i;
        }
        return limit + 1;
    }
};

// ---- See-saw: tilt mode ----

TEST_F(CoursePlatformsTest, AFreeSeeSawIsDrivenLevelWithTheSquareOfItsLeanAndLetGoWithinHalfADegree) {
    struct Case {
        float lean;
        float force;  // 4 × |a|, at most 20
    };
    // a is read from the hinge, so the target is compared exactly: -a × |a|.
    const Case cases[] = {{10, 20}, {-3, 12}, {0.4f, 0}};
    // The lean of 10 would ask for a force of 40 and is capped at 20; the lean of -3 asks for 12.
    // The lean of 0.4 lies within half a degree, so the motor must be off with both its values at
    // zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lean);
        auto s = TiltSeeSaw();
        Lean(*s, c.lean);
        Steps(1);  // the lean reaches the solver
        // Read between the two steps, because the second step computes the motor from this very
        // angle. Reading it afterwards would give an angle that the motor has already changed.
        const float a = s->hingeJoint->angle();
        ASSERT_NEAR(std::abs(a), std::abs(c.lean), 0.05f);
        Steps(1);
        const engine::JointMotor m = s->hingeJoint->motor();
        EXPECT_EQ(s->hingeJoint->useMotor(), c.force > 0);
        // The product keeps the sign that a plain square would lose: an angle of 10 gives -100 and
        // one of -3 gives +9, so the motor always turns against the lean.
        EXPECT_FLOAT_EQ(m.targetVelocity, c.force > 0 ? -a * std::abs(a) : 0.0f);
        EXPECT_NEAR(m.force, c.force, 0.02f);
        engine::Object::Destroy(s->gameObject());
        Frame();
    }
    // The motor brings a 10 degree lean back and lets go.
    auto s = TiltSeeSaw();
    Lean(*s, 10);
    Steps(2);
    EXPECT_NEAR(s->hingeJoint->motor().targetVelocity, -100, 0.5f);
    EXPECT_EQ(s->hingeJoint->motor().force, 20.0f) << "4 × 10 is capped";
    // Up to 200 steps, 4 s, for the motor to switch itself off.
    const int settled = StepsUntil([&] { return !s->hingeJoint->useMotor(); }, 200);
    EXPECT_LE(settled, 200) << "levelled";
    // A little over the half degree at which the motor lets go, since the body may still turn
    // during that step.
    EXPECT_LE(std::abs(s->hingeJoint->angle()), 0.6f);
}

TEST_F(CoursePlatformsTest, TheMotorWaitsUntilEveryBodyHasLeftAndTenStepsHavePassed) {
    auto s = TiltSeeSaw();
    // A heavy crate near one end leans it onto its limit; a light one sits near the pivot.
    auto heavy = Crate(Vec3(0, 0.6f, 3), 3);
    // The crates stand on opposite sides of the pivot, but 3 kg at distance 3 far outweighs 1 kg
    // at distance 1, so the heavy one decides the lean.
    auto light = Crate(Vec3(0, 0.6f, -1), 1);
    Steps(60);
    ASSERT_EQ(s->contacts, 2);
    EXPECT_TRUE(s->activated);
    EXPECT_NEAR(std::abs(s->hingeJoint->angle()), 15, 1.5f) << "on its limit";
    EXPECT_FALSE(s->hingeJoint->useMotor()) << "switched off at the touch";

    // The light crate goes first, so that the see-saw is left with one contact. Thirty steps are
    // three times the motor's wait, so it would have come on if a single leave were enough.
    engine::Object::Destroy(light);
    Steps(30);
    EXPECT_EQ(s->contacts, 1);
    EXPECT_FALSE(s->hingeJoint->useMotor()) << "one body still on it";

    engine::Object::Destroy(heavy);
    // The step after the destruction reports the leave; the next one finds it free and counts 1.
    const int motorAt = StepsUntil([&] { return s->hingeJoint->useMotor(); }, 30);
    EXPECT_EQ(s->contacts, 0);
    // One step reports the leave, and the ten after it raise the wait from 1 to 10. The motor
    // comes on in the last of these, which makes eleven.
    EXPECT_EQ(motorAt, 11) << "the tenth step that finds it free";
    EXPECT_EQ(s->wait, 10);
}

TEST_F(CoursePlatformsTest, AStepShorterThanAMillisecondDoesNothing) {
    auto s = TiltSeeSaw();
    const float clock = s->myTime;
    const int wait = s->wait;
    // Half a millisecond, so the three frames hold dozens of steps, all of which must leave the
    // clock and the wait as they were.
    engine::Time::setFixedDeltaTime(0.0005f);
    Frames(3);
    EXPECT_EQ(s->myTime, clock);
    EXPECT_EQ(s->wait, wait);
    // The step length is global, so it is put back both for the check that normal steps count
    // again and for the tests that follow.
    engine::Time::setFixedDeltaTime(0.02f);
    Steps(1);
    EXPECT_NEAR(s->myTime, clock + 0.02f, 1e-6f);
    EXPECT_EQ(s->wait, wait + 1);
}

TEST_F(CoursePlatformsTest, TheOwnClockReadsZeroAtItsFirstStep) {
    auto s = Make<PlatformBalance>("Prefabs/SeeSaw");
    // The large negative value marks a clock that has not started. The first step replaces it with
    // zero rather than adding to it, so delays count from that step.
    EXPECT_EQ(s->myTime, -9999.0f);
    Steps(1);
    EXPECT_EQ(s->myTime, 0.0f);
    Steps(1);
    EXPECT_NEAR(s->myTime, 0.02f, 1e-7f);
}

// A contact that began while the see-saw was still kinematic and unhinged ends after the hinge
// came: it was never counted, so it is not counted off, and the see-saw levels again.
TEST_F(CoursePlatformsTest, AContactFromBeforeTheHingeDoesNotTakeTheCountBelowZero) {
    auto s = Make<PlatformBalance>("Prefabs/SeeSaw");
    auto crate = Crate(Vec3(0, 0.6f, 3), 2);
    Steps(40);
    // The crate is already lying on the see-saw here, so its contact began before Init and will
    // only end after it.
    ASSERT_EQ(s->contacts, 0) << "not counted: no hinge yet";
    s->Init();
    Steps(40);
    EXPECT_GT(std::abs(s->hingeJoint->angle()), 3) << "leaning under the crate it did not count";
    engine::Object::Destroy(crate);
    Steps(5);
    EXPECT_EQ(s->contacts, 0);
    // The number of steps is not kept, as the two checks below tell whether it levelled or ran out
    // of steps.
    StepsUntil([&] { return std::abs(s->hingeJoint->angle()) <= 0.5f && !s->hingeJoint->useMotor(); }, 300);
    EXPECT_LE(std::abs(s->hingeJoint->angle()), 0.6f) << "levelled again";
    EXPECT_FALSE(s->hingeJoint->useMotor());
}

// ---- See-saw: automatic mode ----

TEST_F(CoursePlatformsTest, TheRockingRunsJustPastEachLimitWithAPeriodOfSixSeconds) {
    auto s = Make<PlatformBalance>("Prefabs/SeeSawRocking");
    OnAStep();
    s->Init();
    EXPECT_TRUE(s->rigidbody->isKinematic());
    float high = 0, low = 0;
    int upwardZero = -1;  // the step where it next passes level going up
    float before = 0;
    // 320 steps are 6.4 s, a little more than one full period, so both limits and the next upward
    // pass through level fall within the loop.
    for (int i = 1; i <= 320; ++i) {
        Steps(1);
        high = std::max(high, s->currentAngle);
        low = std::min(low, s->currentAngle);
        // The first steps are skipped because the rocking starts at level. After that an upward
        // pass is a negative angle followed by one of zero or more, and only the first is kept.
        if (upwardZero < 0 && i > 10 && before < 0 && s->currentAngle >= 0) upwardZero = i;
        before = s->currentAngle;
    }
    // The angle moves 0.2 degrees a step and turns round once it is past 15, so it overshoots by
    // at most one step. A full period covers 60 degrees, which takes 300 steps of 0.02 s, the 6 s
    // checked below.
    EXPECT_GT(high, 15);
    EXPECT_LE(high, 15 + 0.2f + 1e-4f) << "at most one step past";
    EXPECT_LT(low, -15);
    EXPECT_GE(low, -15 - 0.2f - 1e-4f);
    EXPECT_NEAR(upwardZero * 0.02f, 6.0f, 0.1f);
    // The body follows the angle kinematically, about the right axis it had when activated.
    EXPECT_NEAR(TurnAbout(s->inititalRotation, s->transform().rotation(), Vec3(1, 0, 0)), s->currentAngle,
                0.25f);
    EXPECT_TRUE(s->rigidbody->isKinematic());
}

TEST_F(CoursePlatformsTest, AStartDelayStartsTheRockingThatLongAfterActivation) {
    auto s = Make<PlatformBalance>("Prefabs/SeeSawRocking");
    s->autoMovementStartDelay = 2;
    Steps(25);  // its clock has been running for half a second
    OnAStep();
    s->Init();
    const int started = StepsUntil([&] { return s->autoRunning; }, 200);
    // A delay of 2 s is 100 steps, with one step allowed for where the comparison falls. Counting
    // from the clock's own start instead would give about 75, as 25 steps had passed before Init.
    EXPECT_NEAR(started * 0.02f, 2.0f, 0.021f);
    EXPECT_GT(s->currentAngle, 0.0f) << "and it moves in that step";
}

TEST_F(CoursePlatformsTest, ARockingSeeSawActivatedBeforeItsFirstStepWaitsItsDelay) {
    // Built and activated in one frame (a restart builds the piece afresh): its delay counts
    // from its first step, not from the clock's unset value.
    auto s = Make<PlatformBalance>("Prefabs/SeeSawRocking");
    // One second is 50 steps, so the rocking must still be waiting after 40 and be running after
    // 60. Measured against the unset -9999 the delay would have passed at once.
    s->autoMovementStartDelay = 1;
    s->Init();
    Steps(40);
    EXPECT_FALSE(s->autoRunning);
    EXPECT_EQ(s->currentAngle, 0.0f);
    Steps(20);
    EXPECT_TRUE(s->autoRunning);
}

// ---- See-saw: freeze and world reset ----

TEST_F(CoursePlatformsTest, FreezeHoldsATiltingSeeSawAndUnfreezeFreesItOnlyOnItsHinge) {
    struct Case {
        const char* name;
        const char* prefab;
        bool init;
        bool worldReset;
        bool dynamicAfter;
    };
    const Case cases[] = {
        {"tilting, set up: held, then free again", "Prefabs/SeeSaw", true, false, true},
        {"tilting, piece not current yet: stays kinematic", "Prefabs/SeeSaw", false, false, false},
        {"tilting, idle after a world reset: stays kinematic", "Prefabs/SeeSaw", true, true, false},
        {"rocking: ignores both", "Prefabs/SeeSawRocking", true, false, false},
        {"tilting, set up while frozen: held, then free", "Prefabs/SeeSaw", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placed at a height of 5 with nothing beneath it, so a see-saw that became dynamic
        // without a hinge to hold it would fall and fail the height check.
        auto s = Make<PlatformBalance>(c.prefab, Vec3(0, 5, 0));
        if (c.init) s->Init();
        if (c.worldReset) EventManager::WorldReset();
        Steps(1);
        EventManager::GameFreeze();
        EXPECT_TRUE(s->rigidbody->isKinematic());
        // The one row that is not set up in advance yet must end up dynamic. Its Init comes during
        // the freeze, which has to hold it until the unfreeze and then release it.
        if (!c.init && c.dynamicAfter) {
            s->Init();
            EXPECT_TRUE(s->rigidbody->isKinematic()) << "held while frozen";
        }
        Steps(5);
        EventManager::GameUnfreeze();
        EXPECT_EQ(s->rigidbody->isKinematic(), !c.dynamicAfter);
        // One second after the unfreeze, time enough for a body that nothing holds to drop well
        // below 5.
        Steps(50);
        EXPECT_NEAR(s->transform().position().y, 5.0f, 1e-3f) << "on the course";
        engine::Object::Destroy(s->gameObject());
        Frame();
    }
}

TEST_F(CoursePlatformsTest, AWorldResetLeavesASeeSawIdleAndKinematicInItsSetUpRotationUntilTheNextInit) {
    // A yaw that is not zero, so that going back to the set-up rotation cannot be confused with
    // going back to no rotation at all.
    const glm::quat setUp = engine::math::Euler(0, 30, 0);
    for (const char* prefab : {"Prefabs/SeeSaw", "Prefabs/SeeSawRocking"}) {
        SCOPED_TRACE(prefab);
        auto s = Make<PlatformBalance>(prefab);
        s->transform().setRotation(setUp);
        OnAStep();
        s->Init();
        auto crate = Crate(Vec3(0, 0.6f, 3), 3);
        Steps(100);
        // The see-saw must really have turned away, by load or by rocking, before the reset is
        // asked to bring it back.
        ASSERT_GT(std::abs(TurnAbout(setUp, s->transform().rotation(), s->rotateDirection)), 5);
        // Kept so that the check after the reset can see the hinge itself destroyed and not just
        // the see-saw's own field cleared.
        Ref<engine::HingeJoint> hinge = s->hingeJoint;

        EventManager::WorldReset();
        EXPECT_TRUE(s->init);
        EXPECT_TRUE(s->rigidbody->isKinematic());
        EXPECT_FALSE(hinge) << "removed at once";
        EXPECT_FALSE(s->GetComponent<engine::HingeJoint>());
        EXPECT_FALSE(s->autoRunning);
        EXPECT_EQ(s->contacts, 0);
        EXPECT_EQ(s->wait, 0);
        EXPECT_EQ(s->direction, 1.0f);
        ExpectNear(s->transform().rotation(), setUp);
        const float angle = s->currentAngle;
        // The crate is still there during this second, so the see-saw must stay put under a load
        // as well.
        Steps(50);
        ExpectNear(s->transform().rotation(), setUp);
        EXPECT_EQ(s->currentAngle, angle) << "idle";

        s->Init();
        EXPECT_FALSE(s->init);
        // Only the tilting kind has a hinge and a dynamic body. The rocking kind is set up without
        // a hinge and stays kinematic.
        EXPECT_EQ(static_cast<bool>(s->hingeJoint), !s->autoMovement);
        EXPECT_EQ(s->rigidbody->isKinematic(), s->autoMovement);
        engine::Object::Destroy(crate);
        engine::Object::Destroy(s->gameObject());
        Frame();
    }
}

// ---- Hinged platform ----

TEST_F(CoursePlatformsTest, AHingedPlatformGetsItsBodyAndFreeHingeWhenItsPieceIsCurrent) {
    auto h = Make<PlatformHinge>("Prefabs/HingedPlatform");
    // Set before OnLevelReady, which builds the body: the mass of 6 checked below is this width of
    // 3 times the length of 2.
    h->width = 3;
    h->platformLenght = 2;
    Steps(5);
    EXPECT_FALSE(h->GetComponent<Rigidbody>()) << "fixed until then";
    h->OnLevelReady();
    ASSERT_TRUE(h->rigidbody_);
    EXPECT_FLOAT_EQ(h->rigidbody_->mass(), 6);
    EXPECT_FLOAT_EQ(h->rigidbody_->maxAngularVelocity(), 6.25f);
    EXPECT_FALSE(h->rigidbody_->isKinematic());
    ASSERT_TRUE(h->joint_);
    EXPECT_FALSE(h->joint_->useLimits());
    EXPECT_TRUE(h->joint_->enableCollision());
    ExpectNear(h->joint_->axis(), Vec3(1, 0, 0));
    ExpectNear(h->joint_->anchor(), Vec3(0));
}

TEST_F(CoursePlatformsTest, AWorldResetRebuildsTheHingedPlatformLevelAndFree) {
    auto h = Make<PlatformHinge>("Prefabs/HingedPlatform", Vec3(0, 2, 0));
    EventManager::WorldReset();  // before it is dynamic: nothing to do
    EXPECT_FALSE(h->rigidbody_);
    h->OnLevelReady();
    auto crate = Crate(Vec3(0, 2.6f, 1.5f), 4);
    Steps(30);
    ASSERT_GT(std::abs(TurnAbout(glm::quat(1, 0, 0, 0), h->transform().rotation(), Vec3(1, 0, 0))), 5);
    // The references to the old body and hinge are kept to show that the reset destroys them and
    // builds new ones, instead of moving the old ones back.
    Ref<Rigidbody> body = h->rigidbody_;
    Ref<engine::HingeJoint> joint = h->joint_;
    // Taken away before the reset, so that nothing is left to tilt the rebuilt platform while it
    // is checked for staying level.
    engine::Object::Destroy(crate);

    EventManager::WorldReset();
    EXPECT_FALSE(body) << "the old body is gone";
    EXPECT_FALSE(joint);
    ASSERT_TRUE(h->rigidbody_);
    ASSERT_TRUE(h->joint_);
    EXPECT_FALSE(h->rigidbody_->isKinematic());
    ExpectNear(h->transform().position(), Vec3(0, 2, 0));
    ExpectNear(h->transform().rotation(), glm::quat(1, 0, 0, 0));
    Steps(20);
    ExpectNear(h->transform().position(), Vec3(0, 2, 0), 1e-3f);
    EXPECT_NEAR(std::abs(TurnAbout(glm::quat(1, 0, 0, 0), h->transform().rotation(), Vec3(1, 0, 0))), 0, 0.1f)
        << "level, with nothing on it";
    // And free: a load turns it again.
    auto again = Crate(Vec3(0, 2.6f, -1.5f), 4);
    Steps(30);
    EXPECT_GT(std::abs(TurnAbout(glm::quat(1, 0, 0, 0), h->transform().rotation(), Vec3(1, 0, 0))), 5);
    engine::Object::Destroy(again);
}

// ---- Vanishing platform ----

class VanishingPlatformTest : public CoursePlatformsTest {
  protected:
    // One frame runs before the renderer is read from the platform, so the platform's start code
    // has had its turn.
    void SetUp() override {
        CoursePlatformsTest::SetUp();
        p_ = Make<PlatformTemporary>("Prefabs/VanishingPlatform");
        Frame();
        renderer_ = p_->theRenderer;
    }
    // Read from the material the renderer actually draws with, so the checks see the fade as it
    // appears on screen.
    float Saturation() const { return renderer_->drawnMaterial(0)->GetFloat("_Saturation"); }
    glm::vec4 Color() const { return renderer_->drawnMaterial(0)->GetColor("_Color"); }
    // The player's ball dropped onto the platform; steps until the touch.
    void Touch() {
        // A failed ASSERT here ends only this helper, not the test that called it, and it is
        // allowed because the helper returns void.
        ball_ = FreeBall(Vec3(0, 1.0f, 0));
        ASSERT_LE(StepsUntil([&] { return p_->running; }, 50), 50);
    }
    Ref<PlatformTemporary> p_;
    Ref<engine::Renderer> renderer_;
    Ref<game::BallBehaviour> ball_;
};

TEST_F(VanishingPlatformTest, TouchedByTheBallItGreysOutAndIsGoneAfterItsFadeTime) {
    ASSERT_TRUE(p_->theCollider);
    ASSERT_TRUE(renderer_);
    const glm::vec4 original = Color();
    ASSERT_EQ(p_->originalColors.size(), 1u);
    EXPECT_EQ(p_->originalColors[0], original);
    ExpectNear(p_->finalColor, glm::vec4(0.28f, 0.28f, 0.28f, 1));
    Touch();
    const float touched = p_->startTime;
    EXPECT_EQ(touched, p_->myTime);
    // The small margin keeps rounding in the summed steps from putting the check one step late,
    // which would be past the middle of the 2 s fade.
    StepsUntil([&] { return p_->myTime - touched >= 1.0f - 1e-4f; }, 60);
    EXPECT_NEAR(Saturation(), 0.625f, 1e-3f);
    // Colour and saturation are driven by the same factor. A channel that started at 1 would now
    // be 0.28 + 0.72 × 0.625 = 0.73.
    ExpectNear(Color(), p_->finalColor + (original - p_->finalColor) * 0.625f, 1e-3f);
    EXPECT_TRUE(p_->theCollider->enabled());

    StepsUntil([&] { return !p_->running; }, 60);
    EXPECT_NEAR(p_->myTime - touched, 2.0f, 0.021f) << "in the step its clock passes 2 s";
    EXPECT_FALSE(p_->theCollider->enabled());
    EXPECT_FALSE(renderer_->enabled());
    Steps(30);
    EXPECT_LT(ball_->transform().position().y, -0.5f) << "the ball falls through";
}

TEST_F(VanishingPlatformTest, AnotherBodyDoesNotStartIt) {
    Crate(Vec3(0, 1, 0));
    // Three seconds, longer than the fade of 2 s, so a platform that had been started by the crate
    // would be gone by now.
    Steps(150);
    EXPECT_FALSE(p_->running);
    EXPECT_TRUE(p_->theCollider->enabled());
    EXPECT_EQ(Saturation(), 1.0f);
}

TEST_F(VanishingPlatformTest, ItDoesNotFadeWhileALevelLoads) {
    auto game = engine::GameObject::Create("_GAME_")->AddComponent<game::Game>();
    const engine::FieldInfo* loading = engine::Registry::Of(*game)->FindField("levelLoading");
    loading->Set(*game, true);
    Touch();
    // The touch still marks the platform as running, but for these 3 s the loading level must keep
    // it whole and solid.
    Steps(150);
    EXPECT_TRUE(p_->running);
    EXPECT_EQ(Saturation(), 1.0f);
    EXPECT_TRUE(p_->theCollider->enabled());
    loading->Set(*game, false);
    Steps(1);
    EXPECT_FALSE(p_->theCollider->enabled()) << "its clock ran on: past its fade time at once";
}

TEST_F(VanishingPlatformTest, TheBallsResetAndAWorldResetMakeItWholeAgain) {
    const glm::vec4 original = Color();
    for (const char* reset : {"ball", "world"}) {
        SCOPED_TRACE(reset);
        p_->Activate();
        // 1.5 s into the 2 s fade, so the ball's reset catches the platform half faded. The world
        // reset comes 50 steps later, at 2.5 s, when the platform has already gone.
        Steps(75);
        ASSERT_LT(Saturation(), 1.0f);
        if (std::string(reset) == "ball") {
            game::BallBehaviour::BallResetEvent().Fire();
        } else {
            Steps(50);
            ASSERT_FALSE(p_->theCollider->enabled());
            EventManager::WorldReset();
        }
        EXPECT_FALSE(p_->running);
        EXPECT_TRUE(p_->theCollider->enabled());
        EXPECT_TRUE(renderer_->enabled());
        EXPECT_EQ(Saturation(), 1.0f);
        EXPECT_EQ(Color(), original);
        // Ten more steps show that the fade was really stopped, since one that was still running
        // would lower the saturation again.
        Steps(10);
        EXPECT_EQ(Saturation(), 1.0f) << "and stays so";
    }
    p_->SetFadeTime(0.5f);
    EXPECT_EQ(p_->fadeTime, 0.5f);
}

// ---- Trampoline ----

TEST_F(CoursePlatformsTest, TheTrampolineRemovesItsOwnBoxAtStart) {
    auto t = Make<Trampoline>("Prefabs/Trampoline");
    EXPECT_TRUE(t->GetComponent<engine::MeshRenderer>());
    // The box's renderer and filter are removed in the first frame, so they are looked for on both
    // sides of it.
    Frame();
    EXPECT_FALSE(t->GetComponent<engine::MeshRenderer>());
    EXPECT_FALSE(t->GetComponent<engine::MeshFilter>());
    EXPECT_TRUE(t->trampoline->GetComponent<engine::MeshRenderer>()) << "the pad stays visible";
}

TEST_F(CoursePlatformsTest, TheBallLeavesAtTheForceAlongTheUpAxisKeepingItsSpeedAcross) {
    sound_test::MakeAudio();
    struct Case {
        const char* name;
        glm::quat turn;
        Vec3 across;  // the ball's speed across the trampoline before, in world axes
    };
    const glm::quat tilted = engine::math::Euler(0, 0, 20);
    // Each speed across is at right angles to that row's up axis, so adding the fall along the
    // axis leaves it unchanged.
    const Case cases[] = {
        {"flat", glm::quat(1, 0, 0, 0), Vec3(2, 0, 1)},
        {"tilted 20 degrees", tilted, tilted * Vec3(0, 0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Make<Trampoline>("Prefabs/Trampoline");
        t->transform().setRotation(c.turn);
        const Vec3 up = c.turn * Vec3(0, 1, 0);
        // Starts 2.5 units out along the trampoline's own axis. At 15 units a second it covers 0.3
        // a step, so the 20 steps allowed are more than twice what it needs.
        auto ball = FreeBall(up * 2.5f);
        // Without drag or gravity its speed across is exactly what it brings.
        ball->rigidbody->setDrag(0);
        ball->rigidbody->setUseGravity(false);
        Steps(1);
        ball->rigidbody->setVelocity(c.across - up * 15.0f);
        Vec3 before(0);
        const int at = StepsUntil(
            [&] {
                // A positive speed along the axis means that the launch has happened. Until then
                // each velocity is stored, so `before` ends up as the last one the ball had on its
                // way in.
                const Vec3 v = ball->rigidbody->velocity();
                if (glm::dot(v, up) > 0) return true;
                before = v;
                return false;
            },
            20);
        ASSERT_LE(at, 20) << "launched";
        const Vec3 v = ball->rigidbody->velocity();
        EXPECT_NEAR(glm::dot(v, up), 10.0f, 1e-4f) << "exactly the force, whatever it came in at";
        // Taking away the part along the axis on both sides leaves the speed across, which the
        // launch must not touch.
        ExpectNear(v - up * glm::dot(v, up), before - up * glm::dot(before, up), 1e-4f);
        auto source = t->GetComponent<engine::AudioSource>();
        EXPECT_EQ(source->spatialBlend, 1.0f);
        EXPECT_EQ(source->spread, 360.0f);
        // Ball and trampoline are both removed, so that the next row has just its own pair at the
        // origin.
        engine::Object::Destroy(ball->gameObject());
        engine::Object::Destroy(t->gameObject());
        Frame();
    }
    Frame();
    // One sound for each of the two launches, so a launch that set off its sound twice would be
    // noticed.
    EXPECT_EQ(sound_test::Heard("one-shot", "soundTrampoline").size(), 2u);
}

TEST_F(CoursePlatformsTest, AnotherObjectFallsThroughTheTrampolineUntouched) {
    auto t = Make<Trampoline>("Prefabs/Trampoline");
    FreeBall(Vec3(10, 5, 0));  // the player's ball is elsewhere
    auto crate = Crate(Vec3(0, 1.5f, 0));
    Steps(1);
    crate->GetComponent<Rigidbody>()->setVelocity(Vec3(0, -15, 0));
    Steps(10);
    // Gravity alone makes the crate faster than the -15 it was given. A launch would have turned
    // its speed upward, and a landing would have slowed it.
    EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().y, -15.0f);
    EXPECT_TRUE(t->firstTime) << "no bounce";
}

TEST_F(CoursePlatformsTest, ASecondEntryRestartsTheBounceFromThePadsRestingHeight) {
    auto t = Make<Trampoline>("Prefabs/Trampoline");
    Frame();
    engine::Transform& pad = t->trampoline->transform();
    const float rest = pad.localPosition().y;
    t->DoAnimation();
    EXPECT_EQ(t->trampolineInitialY, rest);
    EXPECT_FALSE(t->firstTime);
    // Stops while the pad is still raised, so that the second call finds it away from its resting
    // height.
    RunUntil(engine::Time::time() + 0.06f);
    const float high = pad.localPosition().y;
    EXPECT_GT(high, rest + 0.2f);
    EXPECT_LE(high, rest + 0.4f + 1e-4f);

    t->DoAnimation();
    EXPECT_EQ(t->trampolineInitialY, rest) << "the rest height, not where the pad stood";
    float top = 0;
    // Twenty frames are enough for the restarted bounce to rise and settle. The highest point must
    // again be 0.4 above the rest height; a bounce counted from the raised pad would go higher and
    // come back to the wrong place.
    for (int i = 0; i < 20; ++i) {
        Frame();
        top = std::max(top, pad.localPosition().y);
    }
    EXPECT_NEAR(top, rest + 0.4f, 0.02f);
    EXPECT_FLOAT_EQ(pad.localPosition().y, rest) << "back at rest";
    EXPECT_FALSE(t->animationSeq.IsActive());
}
