// Launchers on the simulated clock: the shared firing grid (delay, interval, half-step tolerance,
// random offsets without drift), the world reset, the boulder's slide, push, shrink and removal,
// the projectile's flight, axis, spin, sound and deferred release, and debris bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/core/Audio.h"
#include "game/core/EventManager.h"
#include "game/core/Game.h"
#include "game/play/BulletBall.h"
#include "game/play/BulletBallSpawner2.h"
#include "game/play/DestroyFollowVelocity.h"
#include "game/play/Launcher.h"
#include "game/play/RollingBall.h"
#include "game/play/RollingBallSpawner.h"
#include "tests/game/GameFixture.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/VectorExpect.h"

using engine::GameObject;
using engine::Object;
using engine::Ref;
using game::BulletBall;
using game::BulletBallSpawner2;
using game::RollingBall;
using game::RollingBallSpawner;

namespace {

// Steps launchers through simulated time and compares what they fire, and when, with values worked
// out by hand. A bare recorder built on the launcher base checks the schedule by itself; the other
// tests build real boulder and projectile launchers, adjust their fields, call Init and then find
// the shots as children of the launcher object. That parent link is how shots are counted and how
// a reset is seen to clear them. Several tolerances below are fractions or multiples of this
// physics step.
constexpr float kStep = 0.02f;

// The shared schedule alone: it notes the time of every physics step it sees and of every shot.
class ShotRecorder : public game::Launcher {
  public:
    // The step is noted before the base class runs, so the first entry is the step in which the
    // schedule starts, and a shot fired in that same step carries an equal time. Inactive steps
    // are left out.
    void FixedUpdate() override {
        if (isActive) steps.push_back(engine::Time::time());
        Launcher::FixedUpdate();
    }
    void Shot() override { shots.push_back(engine::Time::time()); }
    std::vector<float> steps;
    std::vector<float> shots;
};

// The children of `parent` that carry T, alive.
template <class T>
std::vector<Ref<T>> Launched(const GameObject& parent) {
    std::vector<Ref<T>> out;
    for (const auto& c : parent.GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
}

}  // namespace

class LaunchersTest : public GameTest {
  protected:
    // The recorder is handed over without being switched on: the caller sets isActive itself,
    // which makes the first step after that the origin of the schedule.
    Ref<ShotRecorder> Recorder(float delay, float interval, float variation) {
        auto r = GameObject::Create("Launcher")->AddComponent<ShotRecorder>();
        r->delay = delay;
        r->interval = interval;
        r->intervalVariation = variation;
        return r;
    }
    // A boulder launcher at `at`, turned by `yaw`, on nothing.
    Ref<RollingBallSpawner> Boulders(const Vec3& at, float yaw = 0, const char* boulder = "Prefabs/Boulder") {
        // Init is left to the caller, so a test can still change the delay, interval or speed
        // before firing is enabled.
        auto g = GameObject::Create("Boulders");
        g->transform().SetPositionAndRotation(at, engine::math::Euler(0, yaw, 0));
        auto s = g->AddComponent<RollingBallSpawner>();
        s->rollingBall = engine::TemplateRef(boulder);
        return s;
    }
    // `from` and `to` are in the launcher's own space, so `yaw` turns the whole flight line: with
    // a yaw of 90, a line along local +Z runs along world +X.
    Ref<BulletBallSpawner2> Bullets(const Vec3& at, float yaw, const Vec3& from, const Vec3& to) {
        auto g = GameObject::Create("Bullets");
        g->transform().SetPositionAndRotation(at, engine::math::Euler(0, yaw, 0));
        auto s = g->AddComponent<BulletBallSpawner2>();
        s->bulletBall = engine::TemplateRef("Prefabs/Bullet");
        s->bulletStartLocal = from;
        s->bulletEndLocal = to;
        return s;
    }
    // Frames until `shots` boulders or projectiles of type T hang under `launcher`.
    template <class T>
    Ref<T> UntilShot(const GameObject& launcher, size_t shots = 1, int maxSteps = 1000) {
        // The children are looked at before time moves, so a shot that already hangs there is
        // returned without a step. The default limit of 1000 steps is 20 s of simulated time.
        for (int i = 0; i < maxSteps; ++i) {
            auto all = Launched<T>(launcher);
            if (all.size() >= shots) return all.back();
            Steps(1);
        }
        // ADD_FAILURE is used because the fatal ASSERT macros need a function that returns void.
        // The test goes on with an empty Ref, so a caller must check it before relying on it.
        ADD_FAILURE() << "no shot";
        return {};
    }
};

TEST_F(LaunchersTest, ShotsComeInTheStepNearestTheirGridTimeFromTheEndOfTheDelay) {
    struct Case {
        const char* name;
        float delay, interval;
        std::vector<float> shots;  // after the first active step
    };
    // The half-step tolerance is 0.01 s. In the last case 3.009 is fired at 3.00, being 0.009
    // early, but 4.012 would be 0.012 early at 4.00 and so waits for 4.02.
    const Case cases[] = {
        {"on the step grid", 1.5f, 1.0f, {1.5f, 2.5f, 3.5f, 4.5f}},
        // 1.505 is nearer the step at 1.50: the delay ends there, half a step early, and the grid
        // runs from there.
        {"a delay half a step off", 1.505f, 1.0f, {1.5f, 2.5f, 3.5f}},
        // 1.003, 2.006, 3.009, 4.012 after the delay's end: each in the nearest step, never drifting.
        {"an interval off the step grid", 0.0f, 1.003f, {0.0f, 1.0f, 2.0f, 3.0f, 4.02f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Recorder(c.delay, c.interval, 0);
        Frame();
        r->isActive = true;
        // Half a second past the last expected shot is less than an interval, so no further shot
        // is due and the count below can be exact. In the first case the run ends at 5.0, before
        // the shot at 5.5.
        RunUntil(engine::Time::time() + c.shots.back() + 0.5f);
        ASSERT_FALSE(r->steps.empty());
        const float first = r->steps.front();
        EXPECT_EQ(r->startTime, first);
        ASSERT_EQ(r->shots.size(), c.shots.size());
        for (size_t k = 0; k < c.shots.size(); ++k) EXPECT_NEAR(r->shots[k] - first, c.shots[k], 1e-4f) << k;
        Object::Destroy(r->gameObject());
    }
}

TEST_F(LaunchersTest, OffsetsVaryEachShotAroundAFixedGridWithoutDrifting) {
    auto r = Recorder(0.5f, 1.0f, 0.3f);
    Frame();
    r->isActive = true;
    // startTime is taken in the first active step, so it must not be read before this one has run.
    Steps(1);
    const float t0 = r->startTime + 0.5f;
    while (r->shots.size() < 101) Frame();
    // These starting values lie outside what the samples can give, so the first sample replaces
    // them.
    float least = 10, most = 0, low = 1, high = -1;
    for (size_t k = 0; k < r->shots.size(); ++k) {
        // Shot 0 comes where the delay ends; each later one within the variation (and the
        // half-step tolerance) of its grid time.
        const float off = r->shots[k] - (t0 + static_cast<float>(k));
        // The allowance does not grow with k: shot 100 must be as near to t0 + 100 as shot 1 is to
        // t0 + 1. Offsets added to the previous shot instead of the grid would wander out of it.
        EXPECT_LE(std::abs(off), 0.3f + kStep / 2 + 1e-3f) << k;
        low = std::min(low, off);
        high = std::max(high, off);
        if (k == 0) continue;
        const float gap = r->shots[k] - r->shots[k - 1];
        // Neighbouring shots can be offset towards or away from each other by 0.3 each, so the gap
        // lies between 1 - 0.6 and 1 + 0.6. The extra step covers half a step of rounding at both
        // ends.
        EXPECT_GE(gap, 0.4f - kStep) << k;
        EXPECT_LE(gap, 1.6f + kStep) << k;
        least = std::min(least, gap);
        most = std::max(most, gap);
    }
    EXPECT_LT(low, -0.2f) << "offsets drawn below the grid";
    EXPECT_GT(high, 0.2f) << "and above it";
    EXPECT_LT(least, 0.8f);
    EXPECT_GT(most, 1.2f);
    // At most one shot per step.
    EXPECT_TRUE(std::adjacent_find(r->shots.begin(), r->shots.end()) == r->shots.end());
}

TEST_F(LaunchersTest, AWorldResetRemovesWhatFliesAndWaitsTheFullDelayAgain) {
    struct Case {
        const char* name;
        float resetAt;  // after activation
        // The counts expected at the moment of the reset. At 3.3 s boulders have come at 1, 2 and
        // 3 s, and projectiles at 1 and 3 s; the first projectile would fly until 3.67 s, so both
        // are still there.
        size_t boulders, bullets;
    };
    // Boulders every 1 s and projectiles every 2 s, both from 1 s; a projectile flies 2.67 s.
    const Case cases[] = {{"during the delay", 0.7f, 0, 0}, {"while firing", 3.3f, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame();
        auto boulders = Boulders({0, 0, 0});
        boulders->delay = 1.0f;
        boulders->interval = 1.0f;
        auto bullets = Bullets({10, 0, 0}, 0, {0, 0, 0}, {0, 0, 40});
        bullets->delay = 1.0f;
        bullets->interval = 2.0f;
        boulders->Init();
        bullets->Init();
        const float t = engine::Time::time();
        RunUntil(t + c.resetAt);
        // Boulders fall from nowhere and are removed 100 below: none is gone yet.
        EXPECT_EQ(Launched<RollingBall>(boulders->gameObject()).size(), c.boulders);
        EXPECT_EQ(Launched<BulletBall>(bullets->gameObject()).size(), c.bullets);

        game::EventManager::WorldReset();
        // Checked with no frame in between: the shots must be gone by the time WorldReset returns.
        EXPECT_TRUE(Launched<RollingBall>(boulders->gameObject()).empty());
        EXPECT_TRUE(Launched<BulletBall>(bullets->gameObject()).empty());
        EXPECT_TRUE(boulders->isActive) << "firing stays enabled";
        // The two flags part here: isActive survives the reset while running is cleared, and the
        // next step takes a new startTime.
        EXPECT_FALSE(boulders->running);

        // The delay starts again at the next step and runs in full.
        Steps(1);
        const float restart = boulders->startTime;
        EXPECT_EQ(bullets->startTime, restart);
        // This stops a step and a half short of the delay's end. The half-step tolerance allows a
        // shot from 0.99 s on, so none may be there yet, and the two steps that follow carry both
        // launchers across it.
        RunUntil(restart + 1.0f - 0.03f);
        EXPECT_TRUE(Launched<RollingBall>(boulders->gameObject()).empty());
        EXPECT_TRUE(Launched<BulletBall>(bullets->gameObject()).empty());
        Steps(2);
        EXPECT_EQ(Launched<RollingBall>(boulders->gameObject()).size(), 1u);
        EXPECT_EQ(Launched<BulletBall>(bullets->gameObject()).size(), 1u);
        Object::Destroy(boulders->gameObject());
        Object::Destroy(bullets->gameObject());
        Frame();
    }
}

TEST_F(LaunchersTest, ABoulderSlidesOutTurnedByItsTemplateInTheLaunchersAxesThenIsPushed) {
    // A boulder template turned a quarter right, in a launcher turned a quarter right: it slides
    // and rolls along world -Z.
    const char* turned = R"({"name": "Boulder", "layer": "Projectile",
      "transform": {"position": [5, 5, 5], "rotation": [0, 90, 0]},
      "components": [{"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
                     {"type": "SphereCollider", "fields": {"radius": 0.5}},
                     {"type": "MeshRenderer", "fields": {"castShadows": false}},
                     {"type": "RollingBall"}]})";
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's files.
    testing_support::ContentFolder content(
        std::filesystem::temp_directory_path() / ("skyroll-boulder-" + std::to_string(getpid())),
        {{"Test/TurnedBoulder", turned}});
    engine::Resources::SetRoot(content.root().string());
    Frame();
    // The launcher's 90 degrees and the template's 90 add up to a half turn, which makes the
    // boulder's forward world -Z. The template's position of (5, 5, 5) must not show: the boulder
    // appears at the launcher.
    auto launcher = Boulders({2, 3, 4}, 90, "Test/TurnedBoulder");
    launcher->speedMove = 4.0f;
    launcher->Init();
    auto ball = UntilShot<RollingBall>(launcher->gameObject());
    ASSERT_TRUE(ball);
    const Vec3 p(2, 3, 4), forward(0, 0, -1);
    ExpectNear(ball->transform().forward(), forward);
    EXPECT_EQ(&*ball->transform().parent(), &launcher->transform());
    ExpectNear(ball->transform().position(), p);
    // The limit is an offset from the starting height and not a world height, so the launcher's y
    // of 3 does not enter into it.
    EXPECT_EQ(ball->destroyYLimit, -100.0f);
    EXPECT_TRUE(ball->rigidbody->isKinematic());
    EXPECT_EQ(ball->rigidbody->maxAngularVelocity(), 20.0f);

    // The slide starts after the next frame's end, eases in along the sine, covers 1.1 in 0.3 s.
    while (!ball->moveTween.IsActive()) Frame();
    // Guards the check inside the loop: if no frame fell in the window from 0.1 to 0.2 s, the
    // easing would go untested without notice.
    bool checkedMiddle = false;
    while (ball->moveTween.IsActive()) {
        Frame();
        const float along = glm::dot(ball->transform().position() - p, forward);
        const float e = ball->moveTween.Elapsed();
        if (ball->moveTween.IsActive() && e > 0.1f && e < 0.2f) {
            // A sine ease-in is slow at first: at 0.15 s, half the time, the boulder has covered
            // 1.1 * (1 - cos 45°), about 0.32, and not 0.55.
            EXPECT_NEAR(along, 1.1f * (1 - std::cos(e / 0.3f * static_cast<float>(M_PI) / 2)), 1e-3f);
            checkedMiddle = true;
        }
        // Asked again after the frame, because the frame that ends the slide also releases the
        // boulder, and these two conditions no longer hold then.
        if (ball->moveTween.IsActive()) {
            EXPECT_TRUE(ball->rigidbody->isKinematic());
            EXPECT_FALSE(ball->renderer->castShadows);
        }
    }
    EXPECT_TRUE(checkedMiddle);
    ExpectNear(ball->currentPosition, p + 1.1f * forward);
    ExpectNear(ball->transform().position(), p + 1.1f * forward);
    // Released: shadows on, dynamic, the push along its forward.
    EXPECT_TRUE(ball->renderer->castShadows);
    EXPECT_FALSE(ball->rigidbody->isKinematic());
    // The push shows up in the body's velocity once a physics step has run.
    Steps(1);
    ExpectNear(ball->rigidbody->velocity(), 4.0f * forward, 1e-3f);
}

TEST_F(LaunchersTest, ABoulderThatGoesMidSlideStopsItsSlide) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "world reset" : "destroyed");
        Frame();
        auto launcher = Boulders({0, 0, 0});
        launcher->Init();
        auto ball = UntilShot<RollingBall>(launcher->gameObject());
        while (!ball->moveTween.IsActive()) Frame();
        Frames(5);
        // A copy of the handle is kept because the boulder that holds the original is about to go,
        // and the tween has to be questioned after that.
        const engine::Tween slide = ball->moveTween;
        ASSERT_TRUE(slide.IsActive());
        auto renderer = ball->renderer;
        if (reset) {
            game::EventManager::WorldReset();
        } else {
            Object::Destroy(ball->gameObject());
        }
        // The Ref reads as empty at once, in both ways of removal, before another frame has run.
        EXPECT_FALSE(ball);
        Frame();
        EXPECT_FALSE(slide.IsActive());
        Frames(30);  // the frames in which the slide would have gone on
        // Inactive alone would also be true of a slide that ran to its end. Not complete shows
        // that it was cut off.
        EXPECT_FALSE(slide.IsComplete());
        Object::Destroy(launcher->gameObject());
        Frame();
    }
}

TEST_F(LaunchersTest, ABoulderKeepsItsSizeTo75BelowItsStartThenShrinksWithoutColliderAndGoesAt100) {
    Frame();
    auto launcher = Boulders({0, 50, 0});
    launcher->delay = 0;
    launcher->Init();
    auto ball = UntilShot<RollingBall>(launcher->gameObject());
    const Vec3 full = ball->transform().localScale();
    ASSERT_GT(full.x, 0);
    Ref<engine::Collider> collider = ball->collider;
    bool sawShrink = false;
    float lastD = 0;
    // It falls from the launcher, on nothing.
    while (ball) {
        Frame();
        // The boulder can be removed inside Frame, so the Ref is tested again before it is used.
        if (!ball) break;
        // Depth is measured from the launcher's height of 50, so a d of -75 is a world height of
        // -25.
        const float d = ball->transform().position().y - 50;
        lastD = d;
        const float scale = ball->transform().localScale().x;
        if (d >= -75) {
            EXPECT_EQ(scale, full.x) << d;
            EXPECT_TRUE(collider->enabled()) << d;
        } else {
            EXPECT_FALSE(collider->enabled()) << d;
            // The scale falls in a straight line from full at -75 to nothing at -100. At -90 the
            // factor is -10 / -25, or 0.4 of the full size.
            EXPECT_NEAR(scale, full.x * (-100 - d) / -25, 1e-3f) << d;
            sawShrink = true;
        }
    }
    EXPECT_TRUE(sawShrink);
    EXPECT_GT(lastD, -100) << "removed in the frame that took it below 100";
    // The last depth seen must also be close to the limit, so a boulder removed much too early
    // fails here.
    EXPECT_LT(lastD, -95);
}

TEST_F(LaunchersTest, AProjectileFliesItsLineAtConstantSpeedAndGoesAtItsEndAtFullSize) {
    Frame();
    // Launcher space (0, 0, 0) to (0, 0, 12): from (3, 1, 5) along world +X.
    auto launcher = Bullets({3, 1, 5}, 90, {0, 0, 0}, {0, 0, 12});
    launcher->Init();
    ExpectNear(launcher->bulletStart, {3, 1, 5});
    ExpectNear(launcher->bulletEnd, {15, 1, 5});
    // One shot by hand, between two frames.
    launcher->isActive = false;
    // With isActive off the schedule adds no shots of its own, so the projectile fetched next is
    // the one made by this call.
    launcher->Shot();
    auto bullet = Launched<BulletBall>(launcher->gameObject()).at(0);
    // Flight is timed on the physics clock, since the loop below advances by physics steps.
    const float shotAt = engine::Time::fixedTime();
    EXPECT_FALSE(bullet->finalShrink);
    EXPECT_EQ(bullet->speed, 15.0f);
    ExpectNear(bullet->direction, {1, 0, 0});
    EXPECT_NEAR(bullet->distanceTotal, 12.0f, 1e-5f);
    // Turned a quarter back about the launcher's x axis; spinning about the point one unit up
    // where it was made (the template stands at the origin: its up, times its scale of 0.5).
    const engine::math::Quat turn =
        launcher->transform().rotation() * engine::math::AngleAxis(-90, Vec3(1, 0, 0));
    EXPECT_TRUE(engine::math::ApproxEqual(bullet->transform().rotation(), turn));
    const Vec3 up = engine::math::Up(turn) * 0.5f;
    const Vec3 spin = bullet->rigidbody->angularVelocity();
    // The spin has the direction of `up` and a varying strength, so its length is divided by that
    // of `up` and only the range from 3 to 6 is checked.
    const float factor = glm::length(spin) / glm::length(up);
    EXPECT_GE(factor, 3.0f - 1e-4f);
    EXPECT_LE(factor, 6.0f + 1e-4f);
    ExpectNear(glm::normalize(spin), glm::normalize(up), 1e-4f);

    const Vec3 scale = bullet->transform().localScale();
    float goneAt = -1;
    while (goneAt < 0) {
        Steps(1);
        if (!bullet) {
            goneAt = engine::Time::fixedTime();
            break;
        }
        // Exact equality is meant: with finalShrink off, the scale must not be touched at any step
        // of the flight.
        EXPECT_EQ(bullet->transform().localScale(), scale);
        const Vec3 at = bullet->transform().position();
        EXPECT_NEAR(at.y, 1, 1e-4f);
        EXPECT_NEAR(at.z, 5, 1e-4f);
        // This also bounds the loop: a projectile that did not end would stop the test after 2 s
        // instead of hanging it.
        ASSERT_LT(engine::Time::fixedTime() - shotAt, 2.0f);
    }
    // 12 units at a speed of 15 take 0.8 s, and the removal can fall up to a step to either side.
    EXPECT_NEAR(goneAt - shotAt, 0.8f, kStep + 1e-4f);
}

TEST_F(LaunchersTest, AProjectilePushedOffItsLauncherAxisIsPutBackOnIt) {
    Frame();
    auto launcher = Bullets({0, 2, 0}, 0, {0, 0, 0}, {0, 0, 30});
    launcher->Init();
    auto bullet = UntilShot<BulletBall>(launcher->gameObject());
    Steps(5);
    // The launcher is not turned, so this world offset is a pure sideways shift in its space and
    // leaves the progress along z alone.
    bullet->rigidbody->setPosition(bullet->rigidbody->position() + Vec3(0.6f, -0.3f, 0));
    Steps(3);
    const Vec3 local = launcher->transform().InverseTransformPoint(bullet->transform().position());
    EXPECT_NEAR(local.x, 0, 0.01f);
    EXPECT_NEAR(local.y, 0, 0.01f);
    // Eight steps at a speed of 15 make 2.4 units, so the correction must not cost the projectile
    // its progress along the line.
    EXPECT_GT(local.z, 2.0f);
    ExpectNear(bullet->rigidbody->velocity(), {0, 0, 15}, 1e-3f);
}

TEST_F(LaunchersTest, AProjectileContactPlaysItsSoundAtItsSpeedOnItsOwnSource) {
    auto audio = engine::Instantiate(engine::Resources::Load("Prefabs/Audio"));
    Frame();
    ASSERT_TRUE(game::Audio::isEnabledSound());
    auto launcher = Bullets({0, 0.5f, 0}, 0, {0, 0, 0}, {0, 0, 20});
    launcher->bulletSpeed = 9.0f;
    Box("Wall", {0, 0.5f, 6}, {4, 4, 0.2f});
    launcher->Init();
    auto bullet = UntilShot<BulletBall>(launcher->gameObject());
    Ref<engine::AudioSource> source = bullet->soundSource;
    ASSERT_TRUE(source);
    EXPECT_EQ(source->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_EQ(source->spatialBlend, 1.0f);
    EXPECT_EQ(source->spread, 360.0f);
    EXPECT_EQ(source->maxDistance, 30.0f);
    EXPECT_EQ(source->dopplerLevel, 0.1f);
    EXPECT_FALSE(source->loop);
    EXPECT_TRUE(source->oneShots().empty());
    // Sixty steps are 1.2 s, in which a projectile at a speed of 9 could cover 10.8 units, well
    // beyond the wall at 6.
    for (int i = 0; i < 60 && source->oneShots().empty(); ++i) Steps(1);
    ASSERT_EQ(source->oneShots().size(), 1u);
    EXPECT_EQ(source->oneShots()[0].clip->path(), "Audio/Shot");
    // Volume is scaled by speed over 15, so at 9 the shot plays at 0.6 of the clip's own volume
    // scale.
    EXPECT_NEAR(source->oneShots()[0].volumeScale,
                game::Audio::GetClipVolumeScale(source->oneShots()[0].clip) * 9.0f / 15.0f, 1e-5f);
}

TEST_F(LaunchersTest, ManyFinishedProjectilesArmOneReleaseThatRunsMoreThan300FramesLater) {
    GameObject::Create("_GAME_")->AddComponent<game::Game>();
    Frame();
    // At a speed of 15 the 3 units take 0.2 s, and with a shot every 0.1 s projectiles keep ending
    // throughout the wait.
    auto launcher = Bullets({0, 0, 0}, 0, {0, 0, 0}, {0, 0, 3});
    launcher->interval = 0.1f;
    launcher->Init();
    // The frame in which the first projectile reaches its end.
    auto firstBullet = UntilShot<BulletBall>(launcher->gameObject());
    engine::Resources::Load("Prefabs/Ramp");  // held by the cache alone
    // Counted after the ramp is loaded, so that letting go of it can show as a drop.
    const size_t cached = engine::Resources::cachedCount();
    while (firstBullet) Frame();
    const int first = engine::Time::frameCount();
    // More end within the next 200 frames; none moves the release.
    int ended = 0;
    while (engine::Time::frameCount() < first + 299) {
        const size_t before = Launched<BulletBall>(launcher->gameObject()).size();
        if (engine::Time::frameCount() == first + 200) launcher->isActive = false;
        Frame();
        // Adds one for a frame in which the number of children fell. A frame with both an end and
        // a new shot cancels out, so the total is a lower bound.
        ended += Launched<BulletBall>(launcher->gameObject()).size() < before;
    }
    EXPECT_GT(ended, 5);
    // Frame first + 299 still has the full cache, and the next one does not. Had a later
    // projectile restarted the wait, the cache would stay full beyond that.
    EXPECT_EQ(engine::Resources::cachedCount(), cached);
    Frame();
    EXPECT_LT(engine::Resources::cachedCount(), cached) << "released in frame " << first + 300;
}

TEST_F(LaunchersTest, DebrisTakesItsMassAndSpinCapAtActivationAndGoesWhenFallingAt70) {
    struct Case {
        const char* name;
        // A value of -1 leaves the body's own setting as it is.
        float mass, maxAngular;
        float massAfter, spinAfter;  // the body's own: 1 and the project's 7
    };
    const Case cases[] = {
        {"both left", -1, -1, 1, 7},
        {"mass per unit of x scale", 2, -1, 6, 7},
        {"spin cap", -1, 4, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = engine::Instantiate(engine::Resources::Load("Prefabs/Debris"));
        // The x scale of 3 is what turns a mass of 2 into 6 on activation.
        g->transform().setLocalScale({3, 1, 1});
        auto d = g->GetComponent<game::DestroyFollowVelocity>();
        auto body = g->GetComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        d->mass = c.mass;
        d->maxAngular = c.maxAngular;
        EXPECT_FALSE(d->enabled()) << "off until its piece is current";
        // Faster than the fall that removes debris, so surviving the next frame shows that the
        // speed is not watched before Init.
        body->setVelocity({0, -80, 0});
        Frame();
        ASSERT_TRUE(g) << "nothing happens before activation";
        EXPECT_EQ(body->mass(), 1.0f);
        d->Init();
        EXPECT_TRUE(d->enabled());
        // Read straight after Init with no frame between, since the body still falls at 80 and
        // would now be removed.
        EXPECT_EQ(body->mass(), c.massAfter);
        EXPECT_EQ(body->maxAngularVelocity(), c.spinAfter);
        Object::Destroy(g.get());
        Frame();
    }

    // The fall that is survived and the one that is not.
    for (const float vy : {-69.0f, -70.0f}) {
        SCOPED_TRACE(vy);
        auto g = engine::Instantiate(engine::Resources::Load("Prefabs/Debris"));
        auto body = g->GetComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        auto d = g->GetComponent<game::DestroyFollowVelocity>();
        // The reference is emptied so that Init has to look the body up on its own object.
        d->rig = {};
        d->Init();
        EXPECT_EQ(d->rig, body) << "its own body, found";
        body->setVelocity({0, vy, 0});
        Frames(3);
        // The limit is inclusive: falling at exactly 70 removes the piece, while 69 leaves it
        // alone.
        EXPECT_EQ(static_cast<bool>(g), vy > -70.0f);
        if (g) Object::Destroy(g.get());
        Frame();
    }
}
