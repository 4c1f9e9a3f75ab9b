// The real-clock driver on a clock the test moves: pacing, late frames, minimise as pause,
// closing the window, and service results that never block a frame.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/RealClockDriver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/MainThread.h"
#include "engine/time/SimulatedClock.h"
#include "engine/time/Time.h"

using namespace engine;
using engine::app::RealClockDriver;

namespace {

constexpr Nanos kFrame = 12'500'000;  // 1/80 s
constexpr Nanos kMs = 1'000'000;

// Time moves only when the driver sleeps or a frame "works".
struct TestClock final : app::RealClock {
    Nanos now = 1'000 * kMs;
    std::vector<Nanos> sleeps;
    Nanos Now() override { return now; }
    void SleepUntil(Nanos t) override {
        sleeps.push_back(t);
        if (t > now) now = t;
    }
};

// A window whose events and drawing cost the test scripts per frame (1-based).
struct TestWindow final : app::Frontend {
    TestClock& clock;
    int frame = 0;
    std::map<int, Nanos> drawCost;
    std::map<int, std::function<void(ScriptSink&)>> events;
    // While paused: what the next wait brings, after how long.
    std::function<void(ScriptSink&)> onWait;
    Nanos waitTime = 0;
    int draws = 0, waits = 0;
    std::vector<Nanos> unscaledDeltas;

    explicit TestWindow(TestClock& c) : clock(c) {}
    int pixelWidth() const override { return 540; }
    int pixelHeight() const override { return 960; }
    float dpi() const override { return 0; }
    void PollEvents(ScriptSink& sink, bool takeInput) override {
        EXPECT_TRUE(takeInput);
        ++frame;
        unscaledDeltas.push_back(Time::unscaledDeltaNs());
        if (auto it = events.find(frame); it != events.end()) it->second(sink);
    }
    void WaitEvents(ScriptSink& sink, bool) override {
        ++waits;
        clock.now += waitTime;
        if (onWait) onWait(sink);
    }
    void Draw() override {
        ++draws;
        if (auto it = drawCost.find(frame); it != drawCost.end()) clock.now += it->second;
    }
    void SaveScreenshot(const std::string&) override {}
    void Present() override {}
};

struct AppProbe : Behaviour {
    std::vector<std::string>* log = nullptr;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { log->push_back(focused ? "focus" : "focus-lost"); }
};

class RealClockDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Time::Reset();
        MainThread::Clear();
        Application::ResetQuit();
        probe_ = GameObject::Create("Probe")->AddComponent<AppProbe>();
        probe_->log = &log_;
    }
    void TearDown() override {
        Runtime::Get().Reset();
        Time::Reset();
        MainThread::Clear();
        MainThread::SetBlockingArrival(true);
    }
    void Run(int frames) {
        RealClockDriver driver(window_, clock_);
        driver.Install();
        driver.Run(frames, std::nullopt);
    }

    TestClock clock_;
    TestWindow window_{clock_};
    Ref<AppProbe> probe_;
    std::vector<std::string> log_;
};

}  // namespace

TEST_F(RealClockDriverTest, FramesKeepPaceAndStepPhysicsAsHeadless) {
    const Nanos start = clock_.now;
    Run(80);
    EXPECT_EQ(window_.draws, 80);
    // Every frame after the first lasts exactly one period, and waits for its deadline.
    for (size_t i = 1; i < window_.unscaledDeltas.size(); ++i)
        ASSERT_EQ(window_.unscaledDeltas[i], kFrame) << i;
    for (size_t i = 0; i < clock_.sleeps.size(); ++i)
        ASSERT_EQ(clock_.sleeps[i], start + static_cast<Nanos>(i + 1) * kFrame) << i;
    const Nanos unscaled = Time::unscaledTimeNs(), fixed = Time::fixedTimeNs();
    const int steps = probe_->fixedSteps;

    // The same frames on the headless clock.
    Runtime::Get().Reset();
    Time::Reset();
    auto headless = GameObject::Create("Probe")->AddComponent<AppProbe>();
    SimulatedClock simulated;
    simulated.Frames(80);
    EXPECT_EQ(unscaled, Time::unscaledTimeNs());
    EXPECT_EQ(fixed, Time::fixedTimeNs());
    EXPECT_EQ(steps, headless->fixedSteps);
}

TEST_F(RealClockDriverTest, ALateFrameLastsAsLongAsItTookWithoutABurstAfter) {
    window_.drawCost[5] = 50 * kMs;   // far behind: the next frame takes the time it took
    window_.drawCost[10] = 5 * kMs;   // within the period: no change
    window_.drawCost[15] = 20 * kMs;  // behind by less than a whole period: caught up on the next
    Run(20);
    const auto& d = window_.unscaledDeltas;  // d[i] is frame i + 1's
    EXPECT_EQ(d[5], 50 * kMs);
    EXPECT_EQ(d[6], kFrame);
    EXPECT_EQ(d[10], kFrame);
    EXPECT_EQ(d[15], kFrame);
    EXPECT_EQ(d[16], kFrame);
    // Game time never runs ahead of the wall clock.
    EXPECT_LE(Time::unscaledTimeNs(), Time::realtimeNs());
}

TEST_F(RealClockDriverTest, MinimisingPausesAndNoFrameRunsUntilTheWindowComesBack) {
    window_.events[3] = [](ScriptSink& s) {
        s.OnScriptFocus(false);
        s.OnScriptPause();
    };
    window_.waitTime = 5'000 * kMs;
    int wakeups = 0;
    window_.onWait = [&wakeups](ScriptSink& s) {
        if (++wakeups < 2) return;  // a first event that is not the restore
        s.OnScriptResume();
        s.OnScriptFocus(true);
    };
    Run(6);
    EXPECT_EQ(log_, (std::vector<std::string>{"focus-lost", "pause", "resume", "focus"}));
    EXPECT_EQ(window_.waits, 2);
    EXPECT_EQ(window_.draws, 6);
    // The game clocks go on from where they were; the real clock shows the gap.
    EXPECT_EQ(window_.unscaledDeltas[3], kFrame);
    EXPECT_EQ(Time::unscaledTimeNs(), 5 * kFrame);
    EXPECT_GE(Time::realtimeNs(), 10'000 * kMs);
}

TEST_F(RealClockDriverTest, ClosingTheWindowEndsTheRun) {
    window_.events[4] = [](ScriptSink& s) { s.OnScriptQuit(); };
    Run(100);
    EXPECT_EQ(window_.draws, 4);
}

TEST_F(RealClockDriverTest, AServiceResultNeverHoldsUpAFrame) {
    // Due at once but ready only on frame 3: frames 1 and 2 run, the result lands on frame 4.
    std::promise<void> ready;
    int deliveredAt = 0;
    MainThread::Expect(ready.get_future().share(), 0, [&deliveredAt] { deliveredAt = Time::frameCount(); });
    window_.events[3] = [&ready](ScriptSink&) { ready.set_value(); };
    Run(5);
    EXPECT_EQ(deliveredAt, 3);  // frame counts start at 0
}
