// The ball visual driven through the ball's fields: the turn towards the rolling axis and the
// pivot's spin, the direct facing before the first touch, the shop's showcase, the drop-in, the
// skins from the pools, the board, the impact effects; and the small spinner.
#include "game/play/BallGiro.h"

#include <cmath>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "../SoundFixture.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/core/Audio.h"
#include "game/core/DataBallManager.h"
#include "game/core/GameManager.h"
#include "game/play/BallSpinner.h"
#include "game/play/BoardIndexRacing.h"

namespace {

using engine::math::Euler;
using engine::math::Quat;
using game::GameType;
using glm::vec3;

constexpr float kPi = 3.14159265f;

// The angle a normalised linear interpolation by `t` turns from a rotation towards one `total`
// degrees away about one axis.
float NlerpAngle(float t, float total) {
    // Half the angle in radians, because a quaternion holds half angles. With t = 0.25 and 90
    // degrees the result is 2 * atan2(0.177, 0.927), about 21.6 degrees and not the 22.5 of an
    // even turn, so the tests compare against this and not against t * total.
    const float half = total * kPi / 360.0f;
    return 2.0f * std::atan2(t * std::sin(half), (1.0f - t) + t * std::cos(half)) * 180.0f / kPi;
}

// Fixture for the visual: Make builds the scene and must come first in a test that uses the
// references below, Drive then writes the ball's motion, and the accessors reach the three nested
// transforms that turn separately: the visual itself, the pivot that spins and the model that the
// showcase and the drop-in move.
class BallGiroTest : public GameTest {
  protected:
    // The ball held still (its own physics-step work off), so the visual reads only what a test
    // puts in its fields; the visual with its mounts, the board and the manager of the play mode.
    void Make() {
        sound_test::MakeAudio();
        manager_ = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        ball_ = MakeBall(vec3(0.0f, 0.5f, 0.0f));
        giro_ = game::BallGiro::GetInstance();
        engine::Transform& pivot = giro_->rotationParent->transform();
        // The mounts are created as children of the pivot, so parts hung on them spin with it; the
        // lookups by name below depend on these same three names.
        for (const char* name : {"Core", "Body", "Tire"}) engine::GameObject::Create(name, &pivot);
        giro_->parentCore = engine::Ref<engine::Transform>(pivot.Find("Core"));
        giro_->parentBody = engine::Ref<engine::Transform>(pivot.Find("Body"));
        giro_->parentTire = engine::Ref<engine::Transform>(pivot.Find("Tire"));
        auto board = engine::GameObject::Create("Board");
        auto label = engine::GameObject::Create("Label", &board->transform());
        giro_->boardIndexRacing = board->AddComponent<game::BoardIndexRacing>();
        giro_->boardIndexRacing->textMesh = label->AddComponent<engine::TextMesh>();
        Frame();
        ball_->isActive = false;
        // With this flag set the visual would snap to the heading's right in every step; cleared,
        // it turns by interpolation, which most tests here measure.
        ball_->initState = false;
    }
    void Drive(vec3 velocity, vec3 angularVelocity, vec3 heading) {
        ball_->velocity = velocity;
        // The speed is a separate field on the ball, so it is written together with the velocity
        // to keep the two in agreement.
        ball_->velocityMagnitude = glm::length(velocity);
        ball_->angularVelocity = angularVelocity;
        ball_->heading = heading;
    }
    engine::Transform& Visual() { return giro_->transform(); }
    engine::Transform& Pivot() { return giro_->rotationParent->transform(); }
    engine::Transform& Model() { return *giro_->trsBall; }
    static float Degrees(const Quat& a, const Quat& b) { return engine::math::Angle(a, b); }

    engine::Ref<game::GameManager> manager_;
    engine::Ref<game::BallBehaviour> ball_;
    engine::Ref<game::BallGiro> giro_;
};

TEST_F(BallGiroTest, AtRestOnLevelGroundItFacesTheHeadingTurnedAQuarterRightWithoutSpinning) {
    Make();
    Drive(vec3(0.0f), vec3(0.0f), vec3(0, 0, 1));
    Steps(1);
    // The visual starts at identity, facing +Z, and its goal is +X, 90 degrees away; one step with
    // a share of 0.25 covers about 21.6 of them.
    EXPECT_NEAR(Degrees(Visual().rotation(), Quat(1, 0, 0, 0)), NlerpAngle(0.25f, 90.0f), 1e-3f)
        << "a quarter of the way in one step";
    // Each step leaves roughly three quarters of the remaining angle, so after 60 more the rest is
    // far below the tolerance.
    Steps(60);
    EXPECT_NEAR(glm::length(Visual().forward() - vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_TRUE(engine::math::ApproxEqual(Pivot().localRotation(), Quat(1, 0, 0, 0)));
}

TEST_F(BallGiroTest, TheShareOfTheTurnIsTheSquaredSpeedOnASlopeAndAQuarterOnLevelGround) {
    Make();
    struct Case {
        float slope;  // degrees below level along +Z
        float speed;
        float share;
    };
    // On a slope the share is the speed squared, capped at a quarter: 0.1 gives 0.01, 0.3 gives
    // 0.09 and 1.0 gives 0.25 instead of 1. Half a degree still counts as level and two degrees
    // already as a slope, so the same speed of 0.1 gives 0.25 in one case and 0.01 in the other.
    for (const Case c : {Case{30, 0.1f, 0.01f}, Case{0, 0.1f, 0.25f}, Case{0.5f, 0.1f, 0.25f},
                         Case{2, 0.1f, 0.01f}, Case{30, 0.3f, 0.09f}, Case{30, 1.0f, 0.25f}}) {
        SCOPED_TRACE("slope " + std::to_string(c.slope) + ", speed " + std::to_string(c.speed));
        // Starting each case from identity lets the angle after one step be read directly as that
        // case's turn, free of what earlier cases left behind.
        Visual().setRotation(Quat(1, 0, 0, 0));
        const float a = c.slope * kPi / 180.0f;
        // For 30 degrees this is (0, -0.5, 0.866): a unit vector, so multiplying it by the speed
        // keeps the length that the share depends on.
        const vec3 downhill(0.0f, -std::sin(a), std::cos(a));
        // Rolling along +Z spins about +X: the visual turns a quarter turn towards it.
        Drive(downhill * c.speed, vec3(4, 0, 0), downhill);
        Steps(1);
        EXPECT_NEAR(Degrees(Visual().rotation(), Quat(1, 0, 0, 0)), NlerpAngle(c.share, 90.0f), 1e-3f);
        EXPECT_NEAR(Visual().up().y, 1.0f, 1e-5f) << "it only ever turns about the vertical";
    }
}

TEST_F(BallGiroTest, BeforeTheFirstTouchItFacesTheHeadingsRightAtOnceEachStep) {
    Make();
    // Setting the flag again selects the direct facing: a single step must reach the goal within
    // 1e-5, where interpolation would cover a quarter of the way at most.
    ball_->initState = true;
    // A spin and a speed that would turn it elsewhere by interpolation.
    Drive(vec3(0, 0, 0.5f), vec3(0, 0, 8), vec3(0, 0, 1));
    Steps(1);
    EXPECT_NEAR(glm::length(Visual().forward() - vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(giro_->lookVelocity, vec3(1, 0, 0));
    // The right of a heading is world up crossed with it: +Z gives +X, and +X gives -Z.
    ball_->heading = vec3(1, 0, 0);
    Steps(1);
    EXPECT_NEAR(glm::length(Visual().forward() - vec3(0, 0, -1)), 0.0f, 1e-5f);
}

TEST_F(BallGiroTest, ThePivotSpinsByTheHorizontalAngularVelocityInDegreesPerStep) {
    Make();
    Drive(vec3(0, 0, 1), vec3(0, 0, 10), vec3(0, 0, 1));
    // The length of the horizontal part, 10, is taken as degrees per step, so three steps make 30.
    // The pivot turns about its own Z whatever the direction of the spin.
    Steps(3);
    EXPECT_TRUE(
        engine::math::ApproxEqual(Pivot().localRotation(), engine::math::AngleAxis(30, vec3(0, 0, 1))));
    // The vertical part does not count: sqrt(3² + 4²) = 5 more.
    Drive(vec3(0, 0, 1), vec3(3, 40, 4), vec3(0, 0, 1));
    Steps(1);
    EXPECT_TRUE(
        engine::math::ApproxEqual(Pivot().localRotation(), engine::math::AngleAxis(35, vec3(0, 0, 1))));

    // The reset drops the accumulated 35 degrees at once, without waiting for a step.
    giro_->CallResetZero();
    EXPECT_TRUE(engine::math::ApproxEqual(Pivot().localRotation(), Quat(1, 0, 0, 0)));
}

TEST_F(BallGiroTest, TheShowcaseLiftsAndTurnsTheModelEvenWhileFrozenAndItsEndPutsItBack) {
    Make();
    Drive(vec3(0, 0, 1), vec3(6, 0, 0), vec3(0, 0, 1));
    // A tilted pivot makes the reset inside ShowBall visible; from identity the check below would
    // pass without it.
    Pivot().setLocalRotation(Euler(0, 0, 40));
    game::EventManager::GameFreeze();
    // Taken after the freeze as the reference for the whole showcase: the model may turn, the
    // visual that carries it must not.
    const Quat facing = Visual().rotation();
    giro_->ShowBall();
    EXPECT_TRUE(giro_->isShowingBall);
    EXPECT_TRUE(engine::math::ApproxEqual(Pivot().localRotation(), Quat(1, 0, 0, 0)));
    // Half a second is enough for the lift to end at exactly 0.3, so the turn measured next is
    // taken at rest height.
    RunUntil(engine::Time::time() + 0.5f);
    EXPECT_FLOAT_EQ(Model().localPosition().y, 0.3f);

    const Quat before = Model().localRotation();
    Steps(5);
    EXPECT_NEAR(Degrees(before, Model().localRotation()), 10.0f, 1e-3f) << "2 degrees a step";
    EXPECT_NEAR(Model().up().y, 1.0f, 1e-5f);
    EXPECT_TRUE(engine::math::ApproxEqual(Visual().rotation(), facing)) << "nothing else turns";

    // The rotation returns at once, whereas the height needs time to come back down, which is why
    // it is checked only after another half second.
    giro_->CancelShowBall();
    EXPECT_FALSE(giro_->isShowingBall);
    EXPECT_TRUE(engine::math::ApproxEqual(Model().localRotation(), Quat(1, 0, 0, 0)));
    RunUntil(engine::Time::time() + 0.5f);
    EXPECT_FLOAT_EQ(Model().localPosition().y, 0.0f);
    // Still frozen, the visual neither turns nor follows; unfrozen it does both.
    ball_->transform().setPosition(vec3(3, 0.5f, 0));
    Steps(2);
    EXPECT_TRUE(engine::math::ApproxEqual(Visual().rotation(), facing));
    EXPECT_EQ(Visual().position(), vec3(0, 0.5f, 0));
    game::EventManager::GameUnfreeze();
    Steps(2);
    EXPECT_FALSE(engine::math::ApproxEqual(Visual().rotation(), facing));
    EXPECT_EQ(Visual().position(), vec3(3, 0.5f, 0));
}

TEST_F(BallGiroTest, TheDropInStartsAFrameLaterFromAboveAndSoundsWhenItHasLanded) {
    Make();
    giro_->ApperDelay(0.5f);
    // The call by itself moves nothing. The model is placed one unit up in the next frame, so the
    // clock for the drop is read after that frame.
    EXPECT_EQ(Model().localPosition(), vec3(0.0f));
    Frame();
    const float start = engine::Time::time();
    EXPECT_EQ(Model().localPosition(), vec3(0, 1, 0));
    // Halfway through the 0.5 seconds an in-sine ease has covered 1 - cos(45°) = 0.29 of the way,
    // leaving a height of about 0.71; a linear drop would be at 0.5 and fail the bound of 0.6.
    RunUntil(start + 0.25f);
    // An in-sine ease starts slowly: past the halfway mark of the time, not of the height.
    EXPECT_GT(Model().localPosition().y, 0.6f);
    // At 0.48 seconds the height is still about 0.06, so the pair of checks around the end ties
    // the sound to the landing and not to the start of the drop.
    RunUntil(start + 0.48f);
    EXPECT_GT(Model().localPosition().y, 0.0f);
    EXPECT_TRUE(sound_test::Heard("one-shot", "soundRespawn").empty());
    RunUntil(start + 0.5f);
    EXPECT_EQ(Model().localPosition(), vec3(0.0f));
    EXPECT_EQ(sound_test::Heard("one-shot", "soundRespawn").size(), 1u);
}

TEST_F(BallGiroTest, ChangeBallMountsThePartsAndGivesThePreviousOnesBackToTheirPools) {
    Make();
    auto balls = engine::GameObject::Create("DataBallManager")->AddComponent<game::DataBallManager>();
    game::BaseBall classic, ember;
    classic.namePath = "Classic";
    ember.id = 1;
    ember.namePath = "Ember";
    balls->baseBalls = {classic, ember};
    balls->Init();

    // The first skin's parts are kept in a local copy, because the visual's own references move on
    // to the second skin while the test still has to look at the old parts.
    const game::BallObject first = balls->PoolBall(0);
    giro_->ChangeBall(first);
    const std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::Transform>>> mounts = {
        {first.objTire, giro_->parentTire},
        {first.objBody, giro_->parentBody},
        {first.objCore, giro_->parentCore}};
    for (const auto& [part, mount] : mounts) {
        SCOPED_TRACE(part->name);
        EXPECT_EQ(part->transform().parent(), mount.get());
        EXPECT_EQ(part->transform().localPosition(), vec3(0.0f));
        // Parts are mounted a quarter turn to the left, which offsets the visual's habit of facing
        // the right of the heading.
        EXPECT_TRUE(engine::math::ApproxEqual(part->transform().localRotation(), Euler(0, -90, 0)));
        EXPECT_TRUE(part->activeSelf());
    }

    const game::BallObject second = balls->PoolBall(1);
    // Replacing a skin switches its parts off but does not reparent them, so an inactive part can
    // still hang under a mount. Code that walks the mounts' children has to expect both skins
    // there.
    giro_->ChangeBall(second);
    EXPECT_EQ(giro_->objBody, second.objBody);
    for (const auto& [part, mount] : mounts) {
        EXPECT_FALSE(part->activeSelf()) << part->name;
        EXPECT_EQ(part->transform().parent(), mount.get()) << "stays until the pool hands it out";
    }
    // The pool returns the very same objects, which shows that switching the parts off was enough
    // to make them available again.
    const game::BallObject again = balls->PoolBall(0);
    EXPECT_EQ(again.objBody, first.objBody);
    EXPECT_EQ(again.objCore, first.objCore);
    EXPECT_EQ(again.objTire, first.objTire);

    // The very parts already mounted: mounted still, but switched off.
    giro_->ChangeBall(second);
    EXPECT_EQ(second.objBody->transform().parent(), giro_->parentBody.get());
    EXPECT_FALSE(second.objBody->activeSelf());
    EXPECT_FALSE(second.objTire->activeSelf());

    // Missing parts are skipped one by one.
    giro_->ChangeBall(game::BallObject(again.objBody, {}, {}, 0));
    EXPECT_EQ(again.objBody->transform().parent(), giro_->parentBody.get());
    EXPECT_FALSE(giro_->objCore);
    EXPECT_FALSE(giro_->objTire);
}

TEST_F(BallGiroTest, ShowPutsTheBoardUpInARaceOnlyAndHideLeavesIt) {
    Make();
    engine::GameObject& board = giro_->boardIndexRacing->gameObject();
    struct Case {
        GameType mode;
        bool board;
    };
    // The modes alternate so that the board is on when the normal and banana cases begin. Since
    // Hide leaves it alone, Show itself has to switch it off there, not merely refrain from
    // switching it on.
    for (const Case c : {Case{GameType::racing, true}, Case{GameType::normal, false},
                         Case{GameType::racing, true}, Case{GameType::banana, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        manager_->gameType = c.mode;
        giro_->Hide();
        EXPECT_FALSE(Model().gameObject().activeSelf());
        giro_->Show();
        EXPECT_TRUE(Model().gameObject().activeSelf());
        EXPECT_EQ(board.activeSelf(), c.board);
        giro_->Hide();
        EXPECT_EQ(board.activeSelf(), c.board);
    }
    giro_->ChangeText("2nd");
    EXPECT_EQ(giro_->boardIndexRacing->textMesh->text, "2nd");
}

TEST_F(BallGiroTest, FollowingPutsTheVisualOnTheBallAndTheBoardBesideItFacingTheCamera) {
    Make();
    auto rig = MakeCamera(engine::Ref<engine::GameObject>(ball_->gameObject()));
    ball_->transform().setPosition(vec3(2, 1, 3));
    Frame();
    EXPECT_EQ(Visual().position(), vec3(2, 1, 3));
    engine::Transform& board = giro_->boardIndexRacing->transform();
    // The board stands at a fixed world offset of (0.39, 0.3, 0) from the ball: 2 + 0.39, 1 + 0.3
    // and 3.
    EXPECT_NEAR(glm::length(board.position() - vec3(2.39f, 1.3f, 3)), 0.0f, 1e-5f);
    // The rig moves after all per-frame work, so the board is turned here, where it stands now.
    giro_->boardIndexRacing->ChangePos(vec3(4, 1, 8));
    EXPECT_EQ(board.position(), vec3(4, 1, 8));
    // The direction is worked out from where the camera is at this moment; moving the board again
    // without another frame keeps both sides of the comparison in step.
    const vec3 toCamera = engine::math::Normalize(rig->transform().position() - board.position());
    EXPECT_NEAR(glm::length(board.forward() - toCamera), 0.0f, 1e-4f);
    EXPECT_NEAR(board.right().y, 0.0f, 1e-5f) << "world up as up: no roll";
}

TEST_F(BallGiroTest, ImpactEffectsComeHalfAUnitTowardsTheContactScaledByTheIntensity) {
    Make();
    giro_->particlesHit = engine::TemplateRef("Prefabs/Effects/BallHit");
    giro_->particlesPuff = engine::TemplateRef("Prefabs/Effects/BallPuff");
    const vec3 c = Visual().position();
    auto systemOf = [](const engine::Ref<engine::GameObject>& o) {
        return o->GetComponent<engine::ParticleSystem>();
    };
    struct Case {
        const char* what;
        vec3 offset;
        float intensity;
        bool puff;
        float k;
    };
    // The factors fit 0.2 + 0.8 * clamp(intensity / 1.25, 0, 1): 0.5 gives 0.2 + 0.8 * 0.4 = 0.52,
    // anything from 1.25 up gives 1, and zero or less stays at 0.2, so a weak hit remains visible.
    // A puff needs the contact below the centre and nearly under it: 0.05 aside passes, 0.2 does
    // not.
    for (const Case e : {Case{"under, a little aside", vec3(0, -0.5f, 0.05f), 1.25f, true, 1.0f},
                         Case{"under, stronger", vec3(0, -0.5f, 0), 3.0f, true, 1.0f},
                         Case{"at the side", vec3(0.5f, 0, 0), 0.0f, false, 0.2f},
                         Case{"too far aside to be under", vec3(0, -0.5f, 0.2f), 0.5f, false, 0.52f},
                         Case{"a negative intensity", vec3(0.05f, -0.3f, 0), -1.0f, true, 0.2f}}) {
        SCOPED_TRACE(e.what);
        engine::Collision collision;
        collision.contacts.push_back({c + e.offset});
        giro_->OnObjectCollision(collision, e.intensity);
        auto hit = engine::GameObject::Find("BallHit");
        auto puff = engine::GameObject::Find("BallPuff");
        ASSERT_TRUE(hit);
        EXPECT_EQ(static_cast<bool>(puff), e.puff);
        // The offset is normalised, so the effect appears half a unit from the centre even for the
        // last case, whose contact is only about 0.3 away.
        EXPECT_NEAR(glm::length(hit->transform().position() - (c + 0.5f * engine::math::Normalize(e.offset))),
                    0.0f, 1e-5f);
        // The constants are the template's own values; an intensity of 0.5 shrinks the size of
        // 0.12 to 0.0624.
        EXPECT_NEAR(systemOf(hit)->startSize, 0.12f * e.k, 1e-6f);
        EXPECT_NEAR(systemOf(hit)->startLifetime, 0.45f * e.k, 1e-6f);
        auto flash = engine::Ref<engine::GameObject>(hit->transform().Find("Flash")->gameObject());
        EXPECT_NEAR(systemOf(flash)->startSize, 0.6f * e.k, 1e-6f) << "every child system as well";
        EXPECT_NEAR(systemOf(flash)->startLifetime, 0.15f * e.k, 1e-6f);
        if (puff) {
            EXPECT_NEAR(systemOf(puff)->startSize, 0.35f * e.k, 1e-6f);
            engine::Object::Destroy(*puff);
        }
        // Effects are looked up by name, so each case removes its own before the next one
        // searches.
        engine::Object::Destroy(*hit);
    }

    // A contact without a point spawns nothing; a spawned effect plays once and is gone.
    giro_->OnObjectCollision(engine::Collision(), 1.0f);
    EXPECT_FALSE(engine::GameObject::Find("BallHit"));
    engine::Collision side;
    side.contacts.push_back({c + vec3(0.5f, 0, 0)});
    giro_->OnObjectCollision(side, 2.0f);
    Frames(2);
    ASSERT_TRUE(engine::GameObject::Find("BallHit"));
    EXPECT_GT(systemOf(engine::GameObject::Find("BallHit"))->particleCount(), 0);
    // At an intensity of 2 the factor is 1 and the longest particle lives 0.45 seconds, so the
    // wait outlasts the effect.
    RunUntil(engine::Time::time() + 0.5f);
    EXPECT_FALSE(engine::GameObject::Find("BallHit"));
}

// Make is not called, so the scene has no visual; the lookup must return an empty reference and
// not throw.
TEST_F(BallGiroTest, WithoutTheSceneObjectTheLookUpLogsAndFindsNone) {
    EXPECT_FALSE(game::BallGiro::GetInstance());
    EXPECT_TRUE(log_.Contains("WTF : no instance found for BallGiro"));
}

TEST_F(BallGiroTest, TheSpinnerTurns1000DegreesASecondAboutItsLocalX) {
    auto spinner = engine::GameObject::Create("Spinner")->AddComponent<game::BallSpinner>();
    Frames(9);  // the first frame lasts no time: eight frames of 1/80 s
    EXPECT_NEAR(spinner->speed, 0.1f, 1e-6f);
    // Eight frames of 1/80 s make 0.1 s, and 1000 degrees a second over that time is 100 degrees.
    EXPECT_TRUE(engine::math::ApproxEqual(spinner->transform().localRotation(), Euler(100, 0, 0)));
}

}  // namespace
