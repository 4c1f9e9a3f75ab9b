/*
 * Covers how tweens end or are stopped: through their handle, by id, by target, together, or
 * because their target was destroyed. A plain kill freezes the value and skips OnComplete, while a
 * kill with completion jumps to the final value and runs it once. Either way a routine awaiting
 * the tween's completion goes on. Recorded tweens store the values they show and their completion
 * frames, so the tests can tell a stopped tween from a finished one.
 */
#include "TweenFixture.h"
#include "engine/core/Behaviour.h"

using namespace engine;

class TweenControl : public TweenTest {};

TEST_F(TweenControl, KillWithoutCompletionStopsWhereItIs) {
    Samples s;
    auto t = Recorded(s, 0.0f, 1.0f, 0.3f).SetEase(Ease::Linear);
    bool awaited = false;
    t.Completion()->OnCompleted(Action::Unbound([&] { awaited = true; }));
    RunTo(12);
    t.Kill();
    // Frame 12 is 0.15 s, half of the 0.3 s duration.
    EXPECT_NEAR(s.last(), 0.5f, 1e-6f);
    EXPECT_TRUE(s.completed.empty());
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_TRUE(awaited);  // a routine awaiting it goes on
    size_t shown = s.values.size();
    Frames(20);
    EXPECT_EQ(s.values.size(), shown);
    t.Kill(true);  // already ended: nothing more
    EXPECT_TRUE(s.completed.empty());
}

TEST_F(TweenControl, KillWithCompletionJumpsToTheFinalValueOnce) {
    // Even before its first advance, and through all of its loops.
    Samples s;
    auto t = Recorded(s, 0.0f, 1.0f, 0.3f).SetLoops(3, LoopType::Incremental).SetDelay(1.0f);
    t.Kill(true);
    // Each incremental loop starts where the last one ended, so three loops of 0 to 1 finish at 3.
    // The delay of 1 s is skipped too.
    EXPECT_EQ(s.last(), 3.0f);
    EXPECT_EQ(s.completed.size(), 1u);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.Completion()->isDone());
    Frames(5);
    EXPECT_EQ(s.completed.size(), 1u);
}

TEST_F(TweenControl, IdsNeverReplaceAndKillByIdStopsEveryOne) {
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    Samples first, second, other;
    Recorded(first, 0, 1, 0.3f).SetId("txtCoin").SetTarget(a);
    Frames(2);
    // Same id on another target: the running one keeps going.
    Recorded(second, 0, 1, 0.3f).SetId("txtCoin").SetTarget(b);
    // This id begins with the other one. It must survive the kill below, which shows that ids are
    // compared whole and not by prefix.
    Recorded(other, 0, 1, 0.3f).SetId("txtCoinKey");
    Frames(2);
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    // The first tween has shown frames 0 to 3. The second, made after frame 1, has shown frames 2
    // and 3.
    EXPECT_EQ(first.values.size(), 4u);
    EXPECT_EQ(second.values.size(), 2u);
    EXPECT_TRUE(Tweens::IsTweening("txtCoin"));

    Tweens::Kill("txtCoin");
    EXPECT_FALSE(Tweens::IsTweening("txtCoin"));
    EXPECT_TRUE(Tweens::IsTweening("txtCoinKey"));
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Frames(30);
    EXPECT_EQ(first.values.size(), 4u);
    EXPECT_TRUE(first.completed.empty() && second.completed.empty());
    EXPECT_EQ(other.completed.size(), 1u);
}

TEST_F(TweenControl, KillByIdWithCompletionLetsTheCallbackStartAReplacement) {
    // The counter-roll pattern: kill the id (completing), then start a new tween with it.
    Samples s;
    Tween next;
    Recorded(s, 0, 5, 0.3f).SetId("txtCoin");
    Frames(3);
    // The end value is shown and the id is free again by the time this returns, so the next tween
    // can take the same id at once.
    Tweens::Kill("txtCoin", true);
    EXPECT_EQ(s.last(), 5.0f);
    EXPECT_FALSE(Tweens::IsTweening("txtCoin"));
    next = Recorded(s, 5, 9, 0.3f).SetId("txtCoin");
    EXPECT_TRUE(Tweens::IsTweening("txtCoin"));
    // The new tween starts from the current clock, so its 0.3 s end exactly 24 frames after the
    // current frame.
    RunTo(frame() + 24);
    EXPECT_EQ(s.last(), 9.0f);
    EXPECT_EQ(s.completed.size(), 2u);
}

TEST_F(TweenControl, KillByTargetStopsOnlyThatTargetsTweens) {
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    auto ta = Tweens::MoveX(&a->transform(), 5, 0.3f);
    auto sa = Tweens::Scale(&a->transform(), 2.0f, 0.3f);
    auto tb = Tweens::MoveX(&b->transform(), 5, 0.3f);
    Frames(4);
    EXPECT_TRUE(Tweens::IsTweening(&a->transform()));
    // Tweens made on a transform have that transform as their target, so this one call finishes
    // both the move and the scale of a and leaves b alone.
    Tweens::Kill(&a->transform(), true);
    EXPECT_FALSE(ta.IsActive() || sa.IsActive());
    EXPECT_EQ(a->transform().position().x, 5.0f);
    EXPECT_EQ(a->transform().localScale(), glm::vec3(2.0f));
    EXPECT_TRUE(tb.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(Ref<Object>(&a->transform())));
    EXPECT_TRUE(Tweens::IsTweening(Ref<Object>(&b->transform())));
    // The object itself is another target.
    Tweens::Kill(b);
    EXPECT_TRUE(tb.IsActive());
}

namespace {
// A component for tweens to write to. It is destroyed along with its GameObject, which gives the
// tests a target or an action owner that can die.
struct Counter : Behaviour {
    float shown = 0;
    int completions = 0;
};
}  // namespace

TEST_F(TweenControl, TweenOnADestroyedTargetStopsSilently) {
    auto go = GameObject::Create("coin");
    auto counter = go->AddComponent<Counter>();
    // Here the counter is the tween's target, so the tween dies with it. A counter that only owns
    // the setter action does not stop its tween, as the next test shows.
    auto value = Tweens::Float(0, 10, 0.3f, counter, [counter](float v) { counter->shown = v; });
    value.OnComplete(Action(counter, [counter] { ++counter->completions; }));
    auto move = Tweens::Move(&go->transform(), glm::vec3(1, 2, 3), 0.3f);
    int unboundCompletions = 0;
    move.OnComplete(Action::Unbound([&] { ++unboundCompletions; }));
    bool awaited = false;
    move.Completion()->OnCompleted(Action::Unbound([&] { awaited = true; }));
    Frames(10);
    EXPECT_GT(counter->shown, 0.0f);
    Object::Destroy(go);
    Frames(30);
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsComplete());
    EXPECT_EQ(unboundCompletions, 0);  // no callbacks, even unbound ones
    EXPECT_TRUE(awaited);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Killing a dead target's tween with completion does nothing either (and logs nothing).
    move.Kill(true);
    EXPECT_EQ(unboundCompletions, 0);
}

TEST_F(TweenControl, DeadOwnersActionsAreSkippedButTheTweenRuns) {
    // A setter bound to a dead owner is skipped; without a target the tween itself goes on.
    auto go = GameObject::Create("label");
    auto counter = go->AddComponent<Counter>();
    int completions = 0;
    // The counter is bound to the setter only and the tween has no target. After the object is
    // gone the setter is skipped, but time runs on and the unbound completion arrives on frame 8.
    auto t = Tweens::Float(0, 1, 0.1f, ActionOf<float>(counter, [counter](float v) { counter->shown = v; }));
    t.OnComplete(Action::Unbound([&] { ++completions; }));
    Frame();
    Object::Destroy(go);
    RunTo(8);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenControl, ExceptionsInCallbacksAreLoggedAndOtherTweensGoOn) {
    auto go = GameObject::Create("thrower");
    Ref<GameObject> missing = GameObject::Create("missing");
    Object::Destroy(missing);
    Samples s;
    // The captured reference is already destroyed, so the setter throws on each of frames 0 to 8.
    // The target go supplies the name "thrower" in the log line.
    Tweens::Float(0, 1, 0.1f, go, [missing](float) { missing->name = "x"; });
    Recorded(s, 0, 1, 0.1f);
    RunTo(8);
    EXPECT_EQ(s.completed, std::vector<int>{8});
    expectedFailures_ = 9;  // one per frame of the throwing setter
    EXPECT_TRUE(log_.ContainsSubstring("MissingReference in thrower"));
    // TearDown fails the test on any captured error line, so the capture has to be emptied once
    // the expected message has been checked.
    log_.Clear();
}

TEST_F(TweenControl, KillAllAndRuntimeResetClearEveryTween) {
    Samples s;
    Recorded(s, 0, 1, 0.3f);
    Recorded(s, 0, 1, 0.3f);
    Tweens::Sequence().AppendInterval(1.0f);
    // The sequence counts as one tween beside the two recorded ones.
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    Tweens::KillAll();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    auto t = Recorded(s, 0, 1, 0.3f);
    Runtime::Get().Reset();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FALSE(t.IsActive());
    // The recorder is shared by the tweens of this test, so the empty list shows that neither
    // KillAll nor Reset ran a completion.
    EXPECT_TRUE(s.completed.empty());
}

TEST_F(TweenControl, HandleReportsDurationElapsedAndIdAndEmptyHandlesDoNothing) {
    auto t = Tweens::Float(0, 1, 0.3f, ActionOf<float>()).SetId("fill").SetDelay(0.1f);
    // Neither Duration nor Elapsed includes the delay.
    EXPECT_FLOAT_EQ(t.Duration(), 0.3f);
    EXPECT_EQ(t.Id(), "fill");
    RunTo(16);  // 0.2 s: 0.1 s played after the delay
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.1f);

    Tween empty;
    // Setters on an empty handle can still be chained, and the kill at the end has nothing to act
    // on.
    empty.SetEase(Ease::InBack).SetLoops(3).Kill(true);
    EXPECT_FALSE(empty.IsActive());
    // The completion of an empty handle is already done, so a routine awaiting it is not left
    // hanging.
    EXPECT_TRUE(empty.Completion()->isDone());
}

TEST_F(TweenControl, OnStartRunsOnceWhenTheDelayHasPassedBeforeTheFirstValue) {
    Samples s;
    std::vector<std::pair<int, size_t>> started;  // (frame, values shown before it)
    auto t = Recorded(s, 0.0f, 1.0f, 0.1f).SetDelay(0.05f);
    // The count of values is taken inside the callback. Zero there means OnStart ran before the
    // setter on the same frame.
    t.OnStart(Action::Unbound([&] { started.push_back({frame(), s.values.size()}); }));
    RunTo(3);
    EXPECT_TRUE(started.empty());
    RunTo(20);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::pair<int, size_t>{4, 0u}));  // 0.05 s is frame 4

    // A kill with completion starts a tween that never began; a plain kill does not.
    int quick = 0, killed = 0;
    Tweens::Float(0.0f, 1.0f, 1.0f, ActionOf<float>::Unbound([](float) {}))
        .OnStart(Action::Unbound([&] { ++quick; }))
        .Kill(true);
    Tweens::Float(0.0f, 1.0f, 1.0f, ActionOf<float>::Unbound([](float) {}))
        .OnStart(Action::Unbound([&] { ++killed; }))
        .Kill();
    Frames(3);
    // The first tween was killed with completion before any frame ran, so its OnStart came from
    // the kill itself.
    EXPECT_EQ(quick, 1);
    EXPECT_EQ(killed, 0);
}
