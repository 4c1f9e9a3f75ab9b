/*
 * Plays tween sequences frame by frame and checks when their children and callbacks run. Small
 * tweens and callbacks write their name and the current frame to one shared list, so a single
 * comparison covers both order and timing. A frame lasts 12.5 ms, which makes 0.1 s eight frames.
 * A timeline has to be built before its first frame, because a sequence that has started takes no
 * more items.
 */
#include "TweenFixture.h"

using namespace engine;

class Sequences : public TweenTest {
  protected:
    std::vector<std::string> events;
    // The text is captured by value because the callback runs long after this call returns. The
    // frame is read when the callback runs, so "a@8" means it ran on frame 8.
    Action Note(const std::string& what) {
        return Action::Unbound([this, what] { events.push_back(what + "@" + std::to_string(frame())); });
    }
    Tween Noted(const std::string& name, float duration) {
        return Tweens::Float(0, 1, duration, ActionOf<float>()).OnComplete(Note(name));
    }
};

TEST_F(Sequences, AppendJoinIntervalAndCallbacksRunInTimelineOrder) {
    auto seq = Tweens::Sequence();
    seq.AppendCallback(Note("begin"))
        .Append(Noted("a", 0.1f))                // 0.0 - 0.1
        .Append(Noted("b", 0.1f))                // 0.1 - 0.2
        .Join(Noted("c", 0.05f))                 // 0.1 - 0.15
        .AppendInterval(0.1f)                    // 0.2 - 0.3
        .AppendCallback(Note("x"))               // 0.3
        .AppendCallback(Note("y"))               // 0.3, after x
        .Join(Noted("d", 0.1f).SetDelay(0.05f))  // 0.35 - 0.45: a child's delay counts in its slot
        .Insert(0.025f, Noted("e", 0.0f));
    seq.OnComplete(Note("sequence"));
    // The joined d sets the length: it shares the slot at 0.3, waits 0.05 and plays 0.1, so the
    // end is 0.45 s, or frame 36.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.45f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // children are played by the sequence
    RunTo(40);
    EXPECT_EQ(events, (std::vector<std::string>{"begin@0", "e@2", "a@8", "c@12", "b@16", "x@24", "y@24",
                                                "d@36", "sequence@36"}));
}

TEST_F(Sequences, AppendedMovesStartWhereThePreviousEnded) {
    auto go = GameObject::Create("coin");
    Transform& t = go->transform();
    auto seq = Tweens::Sequence(go);
    seq.Append(Tweens::Move(&t, glm::vec3(4, 0, 0), 0.1f).SetEase(Ease::Linear))
        .Append(Tweens::Move(&t, glm::vec3(4, 8, 0), 0.1f).SetEase(Ease::Linear));
    // Frame 12 is 0.15 s, halfway through the second move. Had that move taken its start when it
    // was appended, at the origin, x would be 2 here and not 4.
    RunTo(12);
    EXPECT_NEAR(t.position().x, 4.0f, 1e-6f);
    EXPECT_NEAR(t.position().y, 4.0f, 1e-5f);
    RunTo(16);
    EXPECT_EQ(t.position(), glm::vec3(4, 8, 0));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, ASequenceDiesWithItsOwner) {
    auto owner = GameObject::Create("screen");
    auto seq = Tweens::Sequence(owner);
    seq.Append(Noted("a", 0.1f)).AppendCallback(Note("after"));
    seq.OnComplete(Note("sequence"));
    RunTo(4);
    Object::Destroy(owner);
    RunTo(20);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(seq.IsComplete());
}

TEST_F(Sequences, KillWithCompletionFinishesEveryChildAndCallbackInOrder) {
    auto seq = Tweens::Sequence();
    seq.Append(Noted("a", 0.1f)).AppendCallback(Note("cb")).Append(Noted("b", 0.2f));
    seq.OnComplete(Note("sequence"));
    RunTo(10);
    // Frame 10 is 0.125 s: a and cb have run, and b is 0.025 s into its 0.2 s. The kill ends b
    // first and the sequence after it, both on frame 10.
    seq.Kill(true);
    EXPECT_EQ(events, (std::vector<std::string>{"a@8", "cb@8", "b@10", "sequence@10"}));
    // Killing by id or target sees the sequence, not its children.
    auto go = GameObject::Create("g");
    auto inner = Tweens::MoveX(&go->transform(), 3, 0.1f);
    Tweens::Sequence().Append(inner);
    EXPECT_FALSE(Tweens::IsTweening(Ref<Object>(&go->transform())));
    EXPECT_TRUE(inner.IsActive());
}

TEST_F(Sequences, RestartLoopsReplayTheTimeline) {
    auto seq = Tweens::Sequence();
    // One pass lasts 0.1 s, or 8 frames, with the tick in its middle, so three passes tick on
    // frames 4, 12 and 20.
    seq.AppendInterval(0.05f).AppendCallback(Note("tick")).Append(Noted("a", 0.05f));
    seq.SetLoops(3);
    seq.OnComplete(Note("sequence"));
    RunTo(30);
    EXPECT_EQ(events, (std::vector<std::string>{"tick@4", "a@8", "tick@12", "a@16", "tick@20", "a@24",
                                                "sequence@24"}));
}

TEST_F(Sequences, ItemsAreRefusedOnceTheSequenceHasStarted) {
    auto seq = Tweens::Sequence();
    seq.Append(Noted("a", 0.1f));
    Frame();
    // Made after frame 0 while the clock still reads 0, so playing alone it also ends at 0.1 s, on
    // frame 8.
    auto late = Noted("late", 0.1f);
    seq.Append(late);
    EXPECT_TRUE(log_.ContainsSubstring("can no longer be added"));
    RunTo(8);
    // The refused tween plays on its own.
    EXPECT_EQ(events, (std::vector<std::string>{"a@8", "late@8"}));
}

TEST_F(Sequences, EmptySequenceCompletesOnItsFirstAdvance) {
    auto seq = Tweens::Sequence();
    seq.AppendCallback(Note("only"));
    seq.OnComplete(Note("sequence"));
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"only@0", "sequence@0"}));
}
