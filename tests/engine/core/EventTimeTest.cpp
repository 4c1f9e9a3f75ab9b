/*
 * Checks who gets called, in what order and what happens on a throw, for events, actions and
 * main-thread deliveries; then checks frame timing. Listeners record their calls in g_calls, and
 * the event tests compare that list whole, so order counts as much as presence. g_calls and
 * g_event are shared by the file, so the Events fixture empties both before each test. The timing
 * tests rest on the simulated clock's 12.5 ms frames, except the last, which hands a long frame to
 * the loop directly.
 */
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/log/Log.h"
#include "engine/time/AsyncOperation.h"
#include "engine/time/MainThread.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;
Event<int> g_event;

struct Listener : Behaviour {
    std::string id;
    std::function<void(Listener&)> onFire;
    // Records the call before running onFire, so a call whose hook throws is still in g_calls. The
    // hook runs inside the fire, which lets a test change the subscriptions or throw midway.
    void Handle(int v) {
        g_calls.push_back(id + ":" + std::to_string(v));
        if (onFire) onFire(*this);
    }
    void Other(int v) { g_calls.push_back(id + " other:" + std::to_string(v)); }
};

// The object and the listener share one name, so g_calls and the failure messages speak of the
// same receiver.
Ref<Listener> MakeListener(const std::string& id) {
    auto l = GameObject::Create(id)->AddComponent<Listener>();
    l->id = id;
    return l;
}
}  // namespace

class Events : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_calls.clear();
        g_event.Clear();
    }
};

TEST_F(Events, FireUsesTheListAsItStoodWhenTheFireBegan) {
    auto a = MakeListener("a");
    auto b = MakeListener("b");
    auto c = MakeListener("c");
    g_event.Subscribe(a.get(), &Listener::Handle);
    g_event.Subscribe(b.get(), &Listener::Handle);
    // a subscribes c and removes b while the fire runs: b still runs this time, c does not.
    a->onFire = [&](Listener&) {
        g_event.Subscribe(c.get(), &Listener::Handle);
        g_event.Unsubscribe(b.get(), &Listener::Handle);
    };
    g_event.Fire(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1"}));
    // Without this the second fire would subscribe c once more. That fire now shows the list the
    // first one left behind: a and c.
    a->onFire = nullptr;
    g_calls.clear();
    g_event.Fire(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2", "c:2"}));
}

TEST_F(Events, UnsubscribeRemovesTheLastEqualPairAndDeadReceiversAreSkipped) {
    auto a = MakeListener("a");
    auto b = MakeListener("b");
    g_event.Subscribe(a.get(), &Listener::Handle);
    g_event.Subscribe(a.get(), &Listener::Other);
    g_event.Subscribe(b.get(), &Listener::Handle);
    g_event.Subscribe(a.get(), &Listener::Handle);
    g_event.Unsubscribe(a.get(), &Listener::Handle);  // the last a.Handle goes
    // Receiver and method must both match: b is subscribed with Handle, and Other is subscribed
    // for a, but neither entry is this pair.
    g_event.Unsubscribe(b.get(), &Listener::Other);   // no such pair: nothing happens
    Object::Destroy(b->gameObject());
    g_event.Fire(3);
    // The order shows which entry went: had the first a.Handle been removed, "a other:3" would
    // come first. b is still subscribed, but its object is already destroyed, so it is skipped
    // before its memory goes.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:3", "a other:3"}));
    Frame();  // b's memory goes; its handler stays skipped
    g_calls.clear();
    g_event.Fire(4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:4", "a other:4"}));
}

TEST_F(Events, ActionIsSkippedOnceItsOwnerIsDead) {
    auto a = MakeListener("a");
    int runs = 0;
    Action act(a, [&] { ++runs; });
    // The returned bool tells whether the action ran, so a caller can tell a dead owner from a
    // completed call.
    EXPECT_TRUE(act());
    Object::Destroy(a->gameObject());
    EXPECT_FALSE(act());
    EXPECT_EQ(runs, 1);
    // An unbound action has no owner to check, so it runs even though a is gone.
    Action unbound = Action::Unbound([&] { ++runs; });
    EXPECT_TRUE(unbound());
}

TEST_F(Events, AThrowingHandlerActionOrDeliveryIsAFailureNamingItsReceiverAndTheRestRun) {
    // Each case hands two callables to one engine list: the first throws, the second must still
    // run, and the failure is logged by the runtime's guard (with the receiver when there is one)
    // and counted.
    struct Case {
        const char* name;
        std::function<void(Listener& thrower, std::function<void()> next)> run;
        const char* logged;
        size_t failures;
    };
    const Case cases[] = {
        {"event handler",
         [](Listener& thrower, std::function<void()> next) {
             thrower.onFire = [](Listener&) { throw std::runtime_error("boom"); };
             // The thrower is subscribed first, so next runs only if the fire carries on after the
             // exception.
             g_event.Subscribe(&thrower, &Listener::Handle);
             g_event.Subscribe([next](int) { next(); });
             g_event.Fire(1);
         },
         "Exception in thrower (Listener) event handler: boom", 1},
        {"completion action",
         [](Listener& thrower, std::function<void()> next) {
             AsyncOperation op;
             op.OnCompleted(Action(thrower, [] { throw std::runtime_error("boom"); }));
             op.OnCompleted(Action::Unbound(next));
             op.Complete();
         },
         "Exception in thrower (Listener) completion action: boom", 1},
        {"main-thread delivery",
         [this](Listener&, std::function<void()> next) {
             std::promise<void> done;
             // The future is fulfilled before it is handed over, so both Expect calls are ready
             // when Frame runs the deliveries. One throw comes through Expect and one through
             // Post, which makes two failures, and with no receiver the message names none.
             done.set_value();
             std::shared_future<void> ready = done.get_future().share();
             MainThread::Expect(ready, 0, [] { throw std::runtime_error("boom"); });
             MainThread::Post([] { throw std::runtime_error("boom"); });
             MainThread::Expect(ready, 0, next);
             Frame();
         },
         "Exception in main-thread delivery: boom", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the failure count at zero, so the number checked below belongs to this case
        // alone. g_event is cleared separately: the first case's handler refers to a nextRan that
        // ends with its loop pass and must not be fired again.
        Runtime::Get().Reset();
        g_event.Clear();
        auto thrower = MakeListener("thrower");
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        log::Capture capture;
        bool nextRan = false;
        c.run(*thrower, [&nextRan] { nextRan = true; });
        EXPECT_TRUE(nextRan);
        EXPECT_TRUE(capture.Contains(c.logged)) << ::testing::PrintToString(capture.Texts());
        EXPECT_EQ(Runtime::failures(), c.failures);
        // Assigned, not added up, because the Reset at the top drops the earlier counts; TearDown
        // sees only the last case's failures.
        expectedFailures_ = c.failures;
    }
}

namespace {
struct FixedCounter : Behaviour {
    int fixed = 0;
    int frames = 0;
    float fixedDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step deltaTime gives the step's length, not the frame's, and the test
        // below expects 0.02 here.
        fixedDelta = Time::deltaTime();
    }
    void Update() override { ++frames; }
};
}  // namespace

TEST_F(CoreTest, DueRuleAt80FpsPutsPointTwoSecondsOnFrame16) {
    const Nanos start = Time::timeNs();
    const Nanos dur = SecondsToNanos(0.2f);
    // As a float, 0.2 is slightly too large: taken literally it is about 200'000'003 ns. Frame 16
    // falls at 16 * 12.5 ms = 200'000'000 ns, so that excess would push the due frame to 17.
    EXPECT_EQ(dur, 200'000'000);
    int dueFrame = -1;
    // The limit of 30 frames ends the loop even if nothing comes due; dueFrame then stays -1 and
    // the check fails.
    for (int i = 0; i < 30 && dueFrame < 0; ++i) {
        Frame();
        if (IsDue(Time::timeNs(), start, dur)) dueFrame = Time::frameCount();
    }
    EXPECT_EQ(dueFrame, 16);
}

TEST_F(CoreTest, FixedStepsFollowScaledTimeAndStopAtScaleOrStepZero) {
    auto c = GameObject::Create("c")->AddComponent<FixedCounter>();
    Frames(1 + 80);  // frame 0 has no delta; then one second at 80 fps
    // One second in steps of 0.02 s gives 50. The 80 frames do not divide evenly into steps, so
    // some frames run one and others none.
    EXPECT_EQ(c->fixed, 50);
    EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);
    Time::setTimeScale(0);
    Frames(80);
    EXPECT_EQ(c->fixed, 50);
    // Update goes on at time scale 0: 81 frames before and 80 after make 161, while the fixed
    // count stands still.
    EXPECT_EQ(c->frames, 161);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
    // Scaled time has to flow again first, so that the zero step alone explains why the count
    // stays at 50.
    Time::setTimeScale(1);
    Time::setFixedDeltaTime(0);
    Frames(80);  // a step of 0 runs nothing and never hangs
    EXPECT_EQ(c->fixed, 50);
}

TEST_F(CoreTest, DeltaIsCappedAtAThirdOfASecond) {
    Frame();
    // The frame before this one is needed because frame 0 has no delta. This one jumps to five
    // seconds, and the delta must come out as a third of a second even on the unscaled clock.
    FrameLoop::RunFrame(5 * kNanosPerSecond, 5 * kNanosPerSecond);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 3.0f, 1e-6f);
}
