/*
 * Checks when delayed and repeating method calls run, in what order, and what stops them. Probes
 * record the frame and phase of Mark and count Tick, while Frame and Frames move the clock in
 * steps of 12.5 ms. Most expectations are therefore frame numbers, obtained by dividing a delay by
 * 12.5 ms.
 */
#include <gtest/gtest.h>

#include "SchedulerFixture.h"

using namespace engine;
using namespace sched_test;

using Invokes = SchedulerTest;

// Frame 0 has delta 0 and each later frame adds 12.5 ms: a delay is due on the first frame whose
// scaled clock reaches it, in the Invokes phase (after Update) of that frame.
TEST_F(Invokes, DueOnTheFirstFrameAtOrPastTheDelay) {
    struct Row {
        float delay;
        int frame;
    };
    // 0.2 s is 16 steps of 12.5 ms. 0.0126 s is just past frame 1, so it waits for frame 2, and a
    // negative delay acts like zero.
    for (Row row :
         {Row{0.2f, 16}, Row{0.0f, 0}, Row{-1.0f, 0}, Row{0.0125f, 1}, Row{0.0126f, 2}, Row{0.1f, 8}}) {
        SCOPED_TRACE(row.delay);
        Restart();
        auto p = MakeProbe();
        p->onUpdate = [&](Probe& self) { self.Invoke("Mark", row.delay); };
        // Runs two frames beyond the due one, so a second call would show up in seen.
        Frames(row.frame + 3);
        EXPECT_EQ(p->seen, (std::vector<Where>{{row.frame, "after-update"}}));
        EXPECT_FALSE(p->IsInvoking());
    }
}

TEST_F(Invokes, GoOnWhileDisabledOrInactiveAndDieWithTheObject) {
    auto p = MakeProbe();
    Frame();
    p->InvokeRepeating("Tick", 0.05f, 0.05f);  // frames 4, 8, 12, ...
    // Runs frames 1 to 5, with one tick on frame 4. The next two groups of four frames reach 8 and
    // 12, so each adds one tick.
    Frames(5);
    EXPECT_EQ(p->ticks, 1);
    p->setEnabled(false);
    Frames(4);
    EXPECT_EQ(p->ticks, 2);
    p->gameObject().SetActive(false);
    Frames(4);
    EXPECT_EQ(p->ticks, 3);
    EXPECT_TRUE(p->IsInvoking("Tick"));
    // Taken before Destroy for the query right after it, while the object is only marked. It must
    // not be used once the next frame has run the destruction phase.
    Probe* raw = p.get();
    Object::Destroy(p->gameObject());
    EXPECT_FALSE(Scheduler::IsInvoking(*raw, nullptr));
    Frames(8);
    EXPECT_EQ(Scheduler::invokeCount(), 0u);
    EXPECT_EQ(Runtime::failures(), 0u);
}

TEST_F(Invokes, RunInDueOrderThenCreationOrderAndCatchUpWithinAFrame) {
    auto a = MakeProbe("a");
    auto b = MakeProbe("b");
    Frame();
    a->Invoke("Mark", 0.010f);
    b->Invoke("Mark", 0.005f);
    a->Invoke("Tick", 0.010f);
    b->Invoke("Tick", 0.010f);
    // A rate shorter than a frame runs as often as it fell due: at 0, 4, 8 and 12 ms.
    b->InvokeRepeating("Tick", 0.0f, 0.004f);
    Frame();  // 12.5 ms
    // By due time: b.Tick at 0 and 4 ms, b.Mark at 5, b.Tick at 8. Three calls tie at 10 ms and go
    // in creation order, a.Mark, a.Tick, b.Tick; the repeating b.Tick at 12 comes last.
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.Tick", "b.Tick", "b.Mark", "b.Tick", "a.Mark", "a.Tick",
                                               "b.Tick", "b.Tick"}));
    EXPECT_TRUE(b->IsInvoking("Tick"));
    EXPECT_FALSE(b->IsInvoking("Mark"));
    b->CancelInvoke("Tick");
    EXPECT_FALSE(b->IsInvoking());
    g_log.clear();
    Frames(3);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Invokes, PauseAtTimeScaleZeroAndANonPositiveRateRunsOnce) {
    auto p = MakeProbe();
    Frame();
    p->InvokeRepeating("Tick", 0.05f, 0.0f);
    p->InvokeRepeating("Mark", 0.05f, -1.0f);
    Time::setTimeScale(0.0f);
    Frames(10);
    EXPECT_EQ(p->ticks, 0);
    Time::setTimeScale(1.0f);
    // The ten frames at scale zero added nothing to the scaled clock, so the full 50 ms, four
    // frames, is still to go.
    Frames(4);
    EXPECT_EQ(p->ticks, 1);
    EXPECT_EQ(p->seen.size(), 1u);
    Frames(10);
    EXPECT_EQ(p->ticks, 1);
    EXPECT_FALSE(p->IsInvoking());
}

TEST_F(Invokes, AnInvokeMadeWhileInvokesRunWaitsForTheNextFrameAndCancelStopsAll) {
    Frame();
    // Tick re-invokes itself with no delay: once per frame, never a loop within the frame.
    struct Again : Probe {
        // A member function can't share its class's name, hence the underscore; Invoke finds it by
        // the name registered below.
        void Again_() {
            Tick();
            Invoke("Again", 0.0f);
        }
    };
    auto g = GameObject::Create("again");
    auto a = g->AddComponent<Again>();
    Registry::Register<Again>("Again").Base<Probe>().Method("Again", &Again::Again_);
    a->Invoke("Again", 0.0f);
    // Due after 80 frames. The 100 frames run after the cancel would reach it, so an empty seen
    // shows that it was cancelled too.
    a->Invoke("Mark", 1.0f);
    Frames(3);
    EXPECT_EQ(a->ticks, 3);
    a->CancelInvoke();
    EXPECT_FALSE(a->IsInvoking());
    Frames(100);
    EXPECT_EQ(a->ticks, 3);
    EXPECT_TRUE(a->seen.empty());
}

TEST_F(Invokes, AnUnknownOrNonVoidMethodLogsAnErrorAndSchedulesNothing) {
    auto p = MakeProbe();
    log::Capture capture;
    p->Invoke("Nope", 0.1f);
    // Say takes an argument and Loop returns a routine, so neither can be called as a plain void()
    // method.
    p->InvokeRepeating("Say", 0.1f, 0.1f);
    p->Invoke("Loop", 0.1f);
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Invoke: Probe has no method \"Nope\"",
                                                         "InvokeRepeating: Probe.Say is not a void() method",
                                                         "Invoke: Probe.Loop is not a void() method"}));
    EXPECT_FALSE(p->IsInvoking());
    EXPECT_EQ(Scheduler::invokeCount(), 0u);
}
