/*
 * Checks the life of coroutine routines: when each kind of wait resumes, how nesting, errors and
 * stopping behave, and when a routine's frame is freed. The routines below write to g_log through
 * Note, or to a Probe through Mark, and the tests advance frames and compare the order. A routine
 * runs at once up to its first unfinished wait, and the scheduler resumes it from there.
 * FrameWitness adds the moment of destruction to the same log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "SchedulerFixture.h"
#include "engine/time/MainThread.h"

using namespace engine;
using namespace sched_test;

using Routines = SchedulerTest;

namespace {

// The frame number goes into the text, so one comparison of g_log checks both order and timing.
// Entries from Mark carry no number; their frame is in seen.
void Note(const std::string& what) {
    g_log.push_back(std::to_string(Time::frameCount()) + " " + what);
}

// Lives in a routine's frame and tells when the frame goes, and whether its object's memory was
// still there at that moment.
struct FrameWitness {
    // Shares the control block, not the object, so it can be read after the object is gone without
    // keeping the object alive.
    std::shared_ptr<ControlBlock> owner;
    ~FrameWitness() {
        Note(owner->object ? "frame freed before the object" : "frame freed after the object");
    }
};

Routine Child(Probe*) {
    Note("child starts");
    co_await NextFrame();
    Note("child ends");
}

Routine Parent(Probe* p) {
    Note("parent starts");
    // The child runs inside this expression up to its own wait. Started on frame 0, it ends on
    // frame 1, the parent goes on in that same frame, and Mark follows on frame 2.
    co_await Child(p);
    Note("parent goes on");
    co_await NextFrame();
    p->Mark();
}

Routine AwaitStarted(Probe* p, Coroutine other) {
    // Waits for a routine that was started separately and is run by the scheduler in its own
    // right, unlike the nested call in Parent.
    co_await other;
    Note("other ended");
    p->Mark();
}

Routine Throws(Probe*) {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Routine CatchesChild(Probe* p) {
    try {
        // An exception that leaves the child comes out of this co_await, so the parent can handle
        // it like one from an ordinary call.
        co_await Throws(p);
    } catch (const std::exception& e) {
        Note(std::string("caught ") + e.what());
    }
}

Routine BadPredicate(Probe*) {
    // The exception is raised while the condition is being tested, and it must end the routine
    // just as one thrown in its body does.
    co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
    Note("never");
}

Routine AwaitOperation(Probe* p, AsyncHandle op) {
    co_await op;
    p->Mark();
}

Routine DestroysItsObject(Probe* p) {
    // A local before the first wait, so it lives in the coroutine frame and its destructor reports
    // when that frame is destroyed, even if the body never reaches its end.
    FrameWitness witness{p->controlBlock()};
    co_await NextFrame();
    Object::Destroy(p->gameObject());
    p->ticks = 42;  // the object is only marked: its memory stays until the destruction phase
    Note("destroyed its object");
    co_await NextFrame();
    Note("never");
}

Routine NestedDestroy(Probe* p) {
    FrameWitness witness{p->controlBlock()};
    // Two frames are alive when the object is destroyed, each with its own witness, so two "freed"
    // lines are expected.
    co_await DestroysItsObject(p);
    Note("never");
}

Routine StopsItself(Probe* p) {
    FrameWitness witness{p->controlBlock()};
    co_await NextFrame();
    // The routine is executing here, so its frame can't be freed yet. It carries on to the next
    // co_await and is dropped there.
    p->StopAllCoroutines();
    Note("stopped itself");
    co_await WaitForEndOfFrame();
    Note("never");
}

Routine DeactivatesItsObject(Probe* p) {
    FrameWitness witness{p->controlBlock()};
    co_await NextFrame();
    p->gameObject().SetActive(false);
    Note("deactivated its object");
    co_await NextFrame();
    Note("never");
}

Routine WaitsLong(Probe* p) {
    FrameWitness witness{p->controlBlock()};
    // 800 frames at 12.5 ms, more than the tests run, so it ends only by being stopped or by
    // losing its object.
    co_await WaitForSeconds(10.0f);
    Note("never");
}

}  // namespace

// Each wait resumes in its own phase on its own frame. Fixed steps of 20 ms at 12.5 ms frames run
// on frames 2, 4, 5, 7, ...; "after-update" is the Routines phase.
TEST_F(Routines, EveryWaitResumesInItsPhaseOnItsFrame) {
    using Make = Routine (*)(Probe*);
    struct Row {
        const char* name;
        bool fromFixedUpdate;
        Make make;
        Where expected;
    };
    const Row rows[] = {
        {"seconds",
         false,
         [](Probe* p) -> Routine {
             co_await WaitForSeconds(0.2f);
             p->Mark();
         },
         {16, "after-update"}},
        {"zero seconds",
         false,
         [](Probe* p) -> Routine {
             // Even a zero wait suspends: the routine starts in Update and resumes in the Routines
             // phase of the same frame.
             co_await WaitForSeconds(0.0f);
             p->Mark();
         },
         {0, "after-update"}},
        {"realtime",
         false,
         [](Probe* p) -> Routine {
             co_await WaitForSecondsRealtime(0.2f);
             p->Mark();
         },
         {16, "after-update"}},
        {"next frame",
         false,
         [](Probe* p) -> Routine {
             co_await NextFrame();
             p->Mark();
         },
         {1, "after-update"}},
        {"fixed update",
         false,
         [](Probe* p) -> Routine {
             // The first fixed step comes on frame 2, when the clock reaches 25 ms and passes 20
             // ms.
             co_await WaitForFixedUpdate();
             p->Mark();
         },
         {2, "fixed-after-physics"}},
        {"end of frame",
         false,
         [](Probe* p) -> Routine {
             co_await WaitForEndOfFrame();
             p->Mark();
         },
         {0, "end-of-frame"}},
        {"until",
         false,
         [](Probe* p) -> Routine {
             co_await WaitUntil([] { return Time::frameCount() >= 5; });
             p->Mark();
         },
         {5, "after-update"}},
        {"while",
         false,
         [](Probe* p) -> Routine {
             co_await WaitWhile([] { return Time::frameCount() < 5; });
             p->Mark();
         },
         {5, "after-update"}},
        {"nested routine", false, Parent, {2, "after-update"}},
        // Started in the first fixed step (frame 2, scaled clock 25 ms): the same scaled frame clock.
        {"seconds from FixedUpdate",
         true,
         [](Probe* p) -> Routine {
             // 25 ms at the start plus 200 ms makes 225 ms, which is frame 18.
             co_await WaitForSeconds(0.2f);
             p->Mark();
         },
         {18, "after-update"}},
        {"fixed update from FixedUpdate",
         true,
         [](Probe* p) -> Routine {
             // Started inside FixedUpdate, it resumes in that same step once physics has run, not
             // in the next step.
             co_await WaitForFixedUpdate();
             p->Mark();
         },
         {2, "fixed-after-physics"}},
        {"next frame from FixedUpdate",
         true,
         [](Probe* p) -> Routine {
             co_await NextFrame();
             p->Mark();
         },
         {3, "after-update"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        auto p = MakeProbe();
        // The probe clears a hook before calling it, so each row starts exactly one routine and
        // seen must hold exactly one entry.
        auto start = [&row](Probe& self) { self.StartCoroutine(row.make(&self)); };
        (row.fromFixedUpdate ? p->onFixed : p->onUpdate) = start;
        Frames(row.expected.frame + 3);
        EXPECT_EQ(p->seen, (std::vector<Where>{row.expected}));
        EXPECT_EQ(Scheduler::routineCount(), 0u);
    }
}

TEST_F(Routines, TimeScaleZeroPausesScaledWaitsButNotRealtimeOnes) {
    auto p = MakeProbe();
    Frame();
    Time::setTimeScale(0.0f);
    // A lambda coroutine must not capture: the closure dies at the end of this statement while the
    // routine lives on. Parameters are copied into the coroutine frame, so the probe would be
    // passed that way.
    p->StartCoroutine([](Probe*) -> Routine {
        co_await WaitForSeconds(0.1f);
        Note("scaled");
    }(p.get()));
    p->StartCoroutine([](Probe*) -> Routine {
        co_await WaitForSecondsRealtime(0.1f);
        Note("realtime");
    }(p.get()));
    Frames(20);
    Time::setTimeScale(1.0f);
    Frames(10);
    // 0.1 s is 8 frames. Real time counts from frame 0 and ends on frame 8; scaled time stands
    // still through frame 20 and ends on frame 28.
    EXPECT_EQ(g_log, (std::vector<std::string>{"8 realtime", "28 scaled"}));
}

TEST_F(Routines, EndWhenTheObjectIsDeactivatedButNotWhenTheBehaviourIsDisabled) {
    auto p = MakeProbe();
    Frame();
    Coroutine loop = p->StartCoroutine(p->Loop());
    Frames(3);
    EXPECT_EQ(p->ticks, 3);
    p->setEnabled(false);
    Frames(2);
    EXPECT_EQ(p->ticks, 5);
    EXPECT_TRUE(loop.running());
    p->gameObject().SetActive(false);
    EXPECT_FALSE(loop.running());
    // Reactivating the object does not bring back a routine that deactivation ended, so ticks
    // stays at 5.
    p->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(p->ticks, 5);
    EXPECT_EQ(Scheduler::routineCount(), 0u);

    // An inactive object starts nothing.
    p->gameObject().SetActive(false);
    log::Capture capture;
    EXPECT_FALSE(p->StartCoroutine(p->Loop()).running());
    EXPECT_EQ(
        capture.Texts(),
        (std::vector<std::string>{"StartCoroutine: probe (Probe) is inactive, routine Loop not started"}));
}

TEST_F(Routines, StartedAndStoppedByNameOrHandle) {
    auto p = MakeProbe();
    auto q = MakeProbe("q");
    Frame();
    Coroutine byName1 = p->StartCoroutine("Loop");
    Coroutine byName2 = p->StartCoroutine("Loop");
    Coroutine byCall = p->StartCoroutine(p->Loop());
    Coroutine elsewhere = p->StartCoroutine(WaitsLong(p.get()));
    Coroutine other = q->StartCoroutine("Loop");
    Frame();
    // Three loops run on p, so one frame adds three ticks.
    EXPECT_EQ(p->ticks, 3);
    // By name: every routine of this behaviour that came from that method, however it was
    // started; none of another method or of another behaviour.
    p->StopCoroutine("Loop");
    EXPECT_FALSE(byName1.running());
    EXPECT_FALSE(byName2.running());
    EXPECT_FALSE(byCall.running());
    EXPECT_TRUE(elsewhere.running());
    EXPECT_TRUE(other.running());
    Frame();
    EXPECT_EQ(p->ticks, 3);
    p->StopCoroutine(elsewhere);
    Coroutine direct = p->StartCoroutine(p->Loop());
    Frame();
    EXPECT_EQ(p->ticks, 4);
    // A handle stops its routine only through the behaviour that runs it.
    q->StopCoroutine(direct);
    EXPECT_TRUE(direct.running());
    p->StopCoroutine(direct);
    EXPECT_FALSE(direct.running());
    // Calling a routine method through the table (a button, an animation event) starts it.
    Registry::Of<Probe>()->FindMethod("Loop")->call(*p, MethodArg{});
    Frame();
    EXPECT_EQ(p->ticks, 5);
    p->StopAllCoroutines();
    Frame();
    EXPECT_EQ(p->ticks, 5);
    EXPECT_EQ(Scheduler::routineCount(), 1u);  // q's
    // q's loop ran through all five frames, untouched by the stops made on p.
    EXPECT_EQ(q->ticks, 5);

    log::Capture capture;
    EXPECT_FALSE(p->StartCoroutine("Nope").running());
    // Tick is in the table, but as a plain method, so it gets a different message from an unknown
    // name.
    EXPECT_FALSE(p->StartCoroutine("Tick").running());
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"StartCoroutine: Probe has no method \"Nope\"",
                                        "StartCoroutine: Probe.Tick is not a routine method"}));
}

TEST_F(Routines, AnAwaitedRoutineRunsAtOnceAndItsParentGoesOnWhenItEnds) {
    auto p = MakeProbe();
    Frame();
    p->StartCoroutine(Parent(p.get()));
    Note("StartCoroutine returned");
    Coroutine child = p->StartCoroutine(Child(p.get()));
    p->StartCoroutine(AwaitStarted(p.get(), child));
    Frames(3);
    // On frame 1 the nested child ends and its parent goes on before the separately started child
    // gets its turn. AwaitStarted then marks on frame 1, while Parent still has a frame to wait,
    // so the first Mark is not Parent's.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"0 parent starts", "0 child starts", "0 StartCoroutine returned",
                                        "0 child starts", "1 child ends", "1 parent goes on", "1 child ends",
                                        "1 other ended", "probe.Mark", "probe.Mark"}));
    EXPECT_EQ(p->seen, (std::vector<Where>{{1, "after-update"}, {2, "after-update"}}));
}

TEST_F(Routines, AThrowingRoutineIsLoggedAndEnds) {
    auto p = MakeProbe();
    Frame();
    log::Capture capture;
    Coroutine throws = p->StartCoroutine(Throws(p.get()));
    p->StartCoroutine(CatchesChild(p.get()));
    Coroutine bad = p->StartCoroutine(BadPredicate(p.get()));
    Frames(3);
    EXPECT_FALSE(throws.running());
    EXPECT_FALSE(bad.running());
    // In start order, on frame 1.
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"Exception in probe (Probe) routine Throws: boom",
                                        "Exception in probe (Probe) routine BadPredicate: bad predicate"}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"1 caught boom"}));
    EXPECT_EQ(Scheduler::routineCount(), 0u);
    // Two routines let an exception escape. The one caught in CatchesChild is neither logged nor
    // counted.
    expectedFailures_ = 2;
}

TEST_F(Routines, AwaitAnAsynchronousOperation) {
    auto p = MakeProbe();
    Frame();
    // Completed between frames: goes on in the next frame's Routines phase.
    auto op = std::make_shared<AsyncOperation>();
    p->StartCoroutine(AwaitOperation(p.get(), op));
    Frames(3);
    EXPECT_TRUE(p->seen.empty());
    op->Complete();
    Frame();
    EXPECT_EQ(p->seen, (std::vector<Where>{{4, "after-update"}}));
    // Its result landing in the service-results phase: the Routines phase of that same frame.
    auto landed = std::make_shared<AsyncOperation>();
    p->StartCoroutine(AwaitOperation(p.get(), landed));
    // The posted function completes the operation during frame 5, before the Routines phase, so no
    // extra frame is lost.
    MainThread::Post([landed] { landed->Complete(); });
    Frame();
    EXPECT_EQ(p->seen.back(), (Where{5, "after-update"}));
    // Already complete (or empty): no wait at all.
    p->StartCoroutine(AwaitOperation(p.get(), op));
    p->StartCoroutine(AwaitOperation(p.get(), nullptr));
    // Both routines ran to their end inside StartCoroutine: seen grows from 2 to 4 without a frame
    // being run.
    EXPECT_EQ(p->seen.size(), 4u);
}

// Run under ASan: frames are freed at their next suspension or in the destruction phase, always
// before their object's memory, never while they execute.
TEST_F(Routines, ARoutineEndingItselfOrItsObjectIsFreedSafely) {
    struct Case {
        const char* name;
        Routine (*make)(Probe*);
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"destroys its object",
         DestroysItsObject,
         {"1 destroyed its object", "1 frame freed before the object"}},
        {"destroys its object from a nested routine",
         NestedDestroy,
         {"1 destroyed its object", "1 frame freed before the object", "1 frame freed before the object"}},
        {"stops itself", StopsItself, {"1 stopped itself", "1 frame freed before the object"}},
        {"deactivates its object",
         DeactivatesItsObject,
         {"1 deactivated its object", "1 frame freed before the object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        auto p = MakeProbe();
        Frame();
        // Started after frame 0, so the first wait ends on frame 1, where both the action and the
        // freeing must happen.
        p->StartCoroutine(c.make(p.get()));
        Frames(4);
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(Scheduler::routineCount(), 0u);
    }

    // Destroyed by someone else while it waits: freed in that frame's destruction phase.
    Restart();
    auto p = MakeProbe();
    Frame();
    p->StartCoroutine(WaitsLong(p.get()));
    Frame();
    // Destroyed between frames, so the log stays empty until frame 2 reaches its destruction
    // phase.
    Object::Destroy(p->gameObject());
    EXPECT_TRUE(g_log.empty());
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"2 frame freed before the object"}));
    EXPECT_EQ(Runtime::failures(), 0u);
}
