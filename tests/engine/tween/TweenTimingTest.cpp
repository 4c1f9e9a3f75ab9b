/*
 * Pins down on which frame a tween starts, what it shows on the way and on which frame it ends.
 * Frame n runs at n * 12.5 ms, so a duration of 0.3 s ends on frame 24. Tweens made before the
 * first frame advance on frame 0 and show their start value there; those made later first advance
 * on the frame after. Many tests stop one frame before the expected end, check that nothing has
 * completed, then run one more.
 */
#include "TweenFixture.h"
#include "engine/core/Behaviour.h"

using namespace engine;

namespace {
// Starts a tween from inside its Update on a chosen frame.
struct Starter : Behaviour {
    int onFrame = 0;
    std::function<void()> start;
    // Update runs before the tween phase of the same frame, so a tween started here exists before
    // that phase but must not advance in it.
    void Update() override {
        if (Time::state().frame == onFrame && start) start();
    }
};
}  // namespace

class TweenTiming : public TweenTest {};

TEST_F(TweenTiming, ThreeTenthsOfASecondCompletesExactlyOnFrame24At80Fps) {
    Samples s;
    Recorded(s, 0.0f, 10.0f, 0.3f).SetEase(Ease::Linear);
    RunTo(23);
    EXPECT_TRUE(s.completed.empty());
    // On frame 23 the tween has played 23 of its 24 steps, which puts it at about 9.583.
    EXPECT_NEAR(s.last(), 10.0f * 23.0f / 24.0f, 1e-4f);
    Frame();
    ASSERT_EQ(s.completed, std::vector<int>{24});
    EXPECT_EQ(s.last(), 10.0f);       // exactly the end value
    EXPECT_EQ(s.values.size(), 25u);  // frames 0..24, one value each
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Frames(3);
    EXPECT_EQ(s.values.size(), 25u);
}

TEST_F(TweenTiming, FirstAdvanceIsOnTheFrameAfterCreation) {
    Samples s;
    auto starter = GameObject::Create("starter")->AddComponent<Starter>();
    starter->onFrame = 5;
    starter->start = [&] { Recorded(s, 0.0f, 1.0f, 0.1f).SetEase(Ease::Linear); };
    RunTo(5);
    EXPECT_TRUE(s.values.empty());  // created in frame 5's Update, before the tween phase
    Frame();
    ASSERT_EQ(s.values.size(), 1u);
    EXPECT_EQ(s.values[0].first, 6);
    EXPECT_NEAR(s.values[0].second, 0.125f, 1e-6f);  // one frame of eight already played
    RunTo(13);
    EXPECT_EQ(s.completed, std::vector<int>{13});  // created at 62.5 ms, due at 162.5 ms
}

TEST_F(TweenTiming, ZeroDurationCompletesOnItsFirstAdvance) {
    Frame();
    Samples s;
    Recorded(s, 3.0f, 7.0f, 0.0f);
    EXPECT_TRUE(s.values.empty());
    Frame();
    // Frame 0 has already run, so the first advance is on frame 1. It shows the end value only;
    // the start value 3 does not appear.
    EXPECT_EQ(s.values, (std::vector<std::pair<int, float>>{{1, 7.0f}}));
    EXPECT_EQ(s.completed, std::vector<int>{1});
}

TEST_F(TweenTiming, DelayWaitsThenPlaysTheFullDuration) {
    Samples s;
    Recorded(s, 0.0f, 1.0f, 0.2f).SetDelay(0.1f).SetEase(Ease::Linear);
    RunTo(7);
    EXPECT_TRUE(s.values.empty());  // nothing is shown while waiting
    Frame();
    // The delay of 0.1 s is over exactly on frame 8, so the start value is shown there with none
    // of the duration used up.
    EXPECT_EQ(s.values.back(), (std::pair<int, float>{8, 0.0f}));
    RunTo(16);
    EXPECT_NEAR(s.last(), 0.5f, 1e-6f);
    RunTo(24);
    EXPECT_EQ(s.completed, std::vector<int>{24});
    EXPECT_EQ(s.last(), 1.0f);
}

TEST_F(TweenTiming, DefaultEaseIsOutQuad) {
    Samples s;
    Recorded(s, 0.0f, 1.0f, 0.2f);
    RunTo(8);
    // Frame 8 is halfway: OutQuad gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give
    // 0.5.
    EXPECT_NEAR(s.last(), 0.75f, 1e-6f);
}

namespace {
// One row of the loop table. Frame 8 is where the types part: it already belongs to the second
// loop, so Restart shows 0 while Yoyo and Incremental show 1.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    // Values at frames 4, 8, 12 (0.1 s loops of a linear 0 -> 1) and the final value at frame 8 * loops.
    float at4, at8, at12, final;
};
}  // namespace

TEST_F(TweenTiming, LoopsRestartYoyoAndIncrement) {
    const LoopCase cases[] = {
        {"restart x2", 2, LoopType::Restart, 0.5f, 0.0f, 0.5f, 1.0f},
        {"yoyo x2", 2, LoopType::Yoyo, 0.5f, 1.0f, 0.5f, 0.0f},
        {"yoyo x3", 3, LoopType::Yoyo, 0.5f, 1.0f, 0.5f, 1.0f},
        {"incremental x3", 3, LoopType::Incremental, 0.5f, 1.0f, 1.5f, 3.0f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The table's frames count from 0, so each case needs a fresh runtime and clock. Otherwise
        // RunTo(4) would return at once from the second case on.
        Runtime::Get().Reset();
        clock_ = SimulatedClock();
        Samples s;
        Recorded(s, 0.0f, 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        RunTo(4);
        EXPECT_NEAR(s.last(), c.at4, 1e-6f);
        RunTo(8);
        EXPECT_NEAR(s.last(), c.at8, 1e-6f);
        RunTo(12);
        EXPECT_NEAR(s.last(), c.at12, 1e-6f);
        RunTo(8 * c.loops - 1);
        EXPECT_TRUE(s.completed.empty());
        Frame();
        EXPECT_EQ(s.completed, std::vector<int>{8 * c.loops});
        // The last loop ends on its own end value and does not wrap: Restart finishes at 1, though
        // it showed 0 at the earlier loop boundary. Yoyo ends at 0 after two loops and at 1 after
        // three.
        EXPECT_EQ(s.last(), c.final);
    }
}

TEST_F(TweenTiming, EndlessLoopsRunUntilKilledAndCompleteTheirCurrentLoop) {
    Samples s;
    auto t = Recorded(s, 0.0f, 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    RunTo(100);  // loop 12 (forwards), halfway
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(s.last(), 0.5f, 1e-6f);
    RunTo(104);  // loop 13 (backwards), at its start
    EXPECT_NEAR(s.last(), 1.0f, 1e-6f);
    RunTo(110);
    t.Kill(true);
    EXPECT_EQ(s.last(), 0.0f);  // the end of the backward loop
    EXPECT_EQ(s.completed, std::vector<int>{110});
    // Frame 110 is 1.375 s. The value jumps to the end of the loop, which is due at 1.4 s, but the
    // elapsed time stays at the moment of the kill.
    EXPECT_FLOAT_EQ(t.Elapsed(), 1.375f);
}

TEST_F(TweenTiming, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesStop) {
    Time::setTimeScale(0.0f);
    Samples scaled, unscaled;
    Recorded(scaled, 0.0f, 1.0f, 0.3f);
    Recorded(unscaled, 0.0f, 1.0f, 0.3f).SetUnscaled();
    RunTo(24);
    EXPECT_EQ(unscaled.completed, std::vector<int>{24});
    EXPECT_EQ(unscaled.last(), 1.0f);
    EXPECT_TRUE(scaled.completed.empty());
    // The scaled tween still advances each frame, by no time at all, and so keeps showing its
    // start value.
    EXPECT_EQ(scaled.last(), 0.0f);
    // Scaled time resumes from where it stood.
    Time::setTimeScale(1.0f);
    // Scaled time has stood at 0 up to frame 24, so the full 0.3 s is still to come and ends on
    // frame 48.
    RunTo(47);
    EXPECT_TRUE(scaled.completed.empty());
    Frame();
    EXPECT_EQ(scaled.completed, std::vector<int>{48});
}

TEST_F(TweenTiming, HalfTimeScaleTakesTwiceTheFrames) {
    // Each frame now adds 6.25 ms of scaled time, so 0.3 s take 48 frames.
    Time::setTimeScale(0.5f);
    Samples s;
    Recorded(s, 0.0f, 1.0f, 0.3f);
    RunTo(47);
    EXPECT_TRUE(s.completed.empty());
    Frame();
    EXPECT_EQ(s.completed, std::vector<int>{48});
}

TEST_F(TweenTiming, TweensAdvanceInCreationOrder) {
    std::vector<std::string> order;
    // The names are deliberately out of alphabetical order, so sorting by name could not produce
    // the expected list.
    for (const char* name : {"c", "a", "b"})
        Tweens::Float(0, 1, 0.1f, ActionOf<float>::Unbound([&order, name](float) { order.push_back(name); }));
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b", "c", "a", "b"}));
}
