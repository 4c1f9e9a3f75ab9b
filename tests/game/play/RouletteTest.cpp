// The super-bonus roulette, on the packaged wheel: the ball dropped onto a turning segment ends the
// run with its coins multiplied, the caption, the blink, the burst under the hit segment and the
// wheel stopped.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/device/Culture.h"
#include "engine/math/Rotation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/play/RotateControl.h"
#include "game/play/ValueEndGameSuperBonus.h"
#include "game/screens/UIControl.h"
#include "tests/game/GameFixture.h"
#include "tests/support/VectorExpect.h"

using engine::GameObject;
using engine::Ref;
using game::ValueEndGameSuperBonus;

// Puts a ball and a packaged wheel under a manager in super-bonus mode. A hit ends the run and
// stops the wheel, so a test that needs several hits calls Fresh between them.
class RouletteTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject::Create("Canvas")->AddComponent<game::UIControl>();
        manager_ = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        // The manager stays disabled; the tests need only its mode and its coins, which they set
        // by hand.
        manager_->setEnabled(false);
        manager_->gameType = game::GameType::super_bonus;
        Fresh();
    }
    // A new wheel, turned a little, and a new ball high above it.
    void Fresh() {
        // The references are empty on the first call, from SetUp. The ball's visual is an object
        // of its own and would stay behind if only the ball were destroyed.
        if (wheel_) engine::Object::Destroy(wheel_->gameObject());
        if (ball_) {
            engine::Object::Destroy(ball_->ballGiro->gameObject());
            engine::Object::Destroy(ball_->gameObject());
        }
        wheel_ = engine::Instantiate(engine::Resources::Load("Prefabs/Roulette"))
                     ->GetComponent<game::RotateControl>();
        ball_ = MakeBall(Vec3(0, 50, 0));
        // Ten frames let the new objects start and the wheel turn away from its first pose, while
        // the ball is still far above it.
        Frames(10);
    }
    Ref<ValueEndGameSuperBonus> Segment(int n) {
        return wheel_->transform()
            .Find("Segment" + std::to_string(n))
            ->gameObject()
            .GetComponent<ValueEndGameSuperBonus>();
    }
    // The ball released just above the middle of segment `n`; frames until the run has ended.
    void DropOn(int n) {
        // The position is read at the moment of the drop, because the segment moves with the
        // turning wheel.
        const Vec3 top = Segment(n)->transform().position();
        ball_->transform().setPosition(top + Vec3(0, 0.52f, 0));
        ball_->ResumeMovement();
        // The loop ends when the hit clears isPlaying, so the caller must have set it to true or
        // no frame is run. Forty frames bound the wait if the ball misses.
        for (int i = 0; i < 40 && ball_->isPlaying; ++i) Frame();
    }

    Ref<game::GameManager> manager_;
    Ref<game::RotateControl> wheel_;
    Ref<game::BallBehaviour> ball_;
};

TEST_F(RouletteTest, TheHitSegmentMultipliesTheRunsCoinsAndShowsItsCaption) {
    struct Case {
        int segment;
        float value;
        int coins, after;
        const char* caption;
        const char* culture;
    };
    // The multiplied coins are cut to a whole number; the caption is in the player's culture.
    size_t ends = 0;
    // In the second case 33 * 1.5 = 49.5 is cut to 49. The third gives 20 * 1.5 = 30 and writes
    // its caption with a decimal comma.
    for (const Case& c : {Case{2, 3, 40, 120, "x3", ""}, Case{1, 1.5f, 33, 49, "x1.5", ""},
                          Case{4, 1.5f, 20, 30, "x1,5", "de-DE"}}) {
        SCOPED_TRACE(c.caption);
        Fresh();
        // The culture holds until the end of this pass, so it is in force when the hit builds the
        // caption.
        engine::device::Culture::Scope culture(engine::device::Culture::FromName(c.culture));
        // Replaces the packaged factor on this segment alone, before the ball can reach it.
        Segment(c.segment)->value = c.value;
        manager_->coin = c.coins;
        ball_->isPlaying = true;
        DropOn(c.segment);
        EXPECT_FALSE(ball_->isPlaying) << "the run ended";
        EXPECT_EQ(manager_->coin, c.after);
        EXPECT_TRUE(log_.Contains(std::string("UIControl.InitxtBonus(") + c.caption + ")"));
        EXPECT_EQ(log_.Count("UIControl.CallEndGame()"), ++ends);
    }
}

TEST_F(RouletteTest, TheSegmentBlinksEightTimesTheBurstPlaysUnderItAndTheWheelStops) {
    const Ref<ValueEndGameSuperBonus> hit = Segment(3);
    const Ref<engine::MeshRenderer> mesh = hit->meshRenderer;
    ASSERT_TRUE(mesh && hit->par && hit->snapPoint);
    EXPECT_EQ(hit->par->transform().parent(), &wheel_->transform()) << "the burst starts on the wheel";
    EXPECT_EQ(hit->rotateObj, wheel_);
    const bool shown = mesh->enabled();

    // The ball is released here and not through DropOn, which would run the frames up to the hit
    // without watching the mesh.
    ball_->isPlaying = true;
    const Vec3 top = hit->transform().position();
    ball_->transform().setPosition(top + Vec3(0, 0.52f, 0));
    ball_->ResumeMovement();
    // The frame of the hit is the first on which the wheel holds still.
    float hitAt = -1;
    int toggles = 0;
    float lastToggle = -1;
    bool state = shown;
    int burst = 0;
    // 320 frames are four seconds at 80 frames per second, enough for the fall and the 2.1 seconds
    // of blinking, with time left to notice a ninth toggle.
    for (int i = 0; i < 80 * 4; ++i) {
        Frame();
        if (hitAt < 0 && !ball_->isPlaying) {
            hitAt = engine::Time::time();
            // Counted on the frame of the hit, before the particles can age and vanish.
            burst = hit->par->particleCount();
        }
        // Each change against the last seen state counts once, so eight toggles are four times
        // away and back, and the mesh ends in the state it had.
        if (mesh->enabled() != state) {
            state = mesh->enabled();
            ++toggles;
            lastToggle = engine::Time::time();
        }
    }
    ASSERT_GE(hitAt, 0.0f) << "never hit";
    EXPECT_EQ(toggles, 8);
    // The allowance is just over one frame, 1 / 80 = 0.0125 seconds, since both times are only
    // seen at frame ends.
    EXPECT_NEAR(lastToggle - hitAt, 2.1f, 0.0126f);
    EXPECT_EQ(mesh->enabled(), shown) << "ends as it began";

    // The burst has been moved from the wheel to the hit segment and lies at its snap point
    // without a turn of its own.
    EXPECT_EQ(hit->par->transform().parent(), &hit->transform());
    ExpectNear(hit->par->transform().localPosition(), hit->snapPoint->localPosition(), 1e-5f);
    EXPECT_EQ(hit->par->transform().localRotation(), engine::math::IdentityQuat());
    EXPECT_EQ(burst, 40) << "played at the hit";

    EXPECT_EQ(wheel_->angle, 0.0f);
    // The rotation is compared exactly over 40 frames, so even a slow drift after the stop would
    // fail.
    const auto held = wheel_->transform().rotation();
    Frames(40);
    EXPECT_EQ(wheel_->transform().rotation(), held);
    for (int n : {1, 2, 4}) EXPECT_TRUE(Segment(n)->meshRenderer->enabled()) << "only the hit segment blinks";
}
