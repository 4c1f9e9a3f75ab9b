#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../core/CoreFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/time/Scheduler.h"

namespace sched_test {

// Where the frame is when a routine or an invoke runs, told apart by what already ran this frame.
struct Where {
    int frame = -1;
    std::string phase;
    friend bool operator==(const Where&, const Where&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Where& w) {
    return os << "frame " << w.frame << " " << w.phase;
}

inline int g_updated = -1;      // the frame whose Update ran
inline int g_lateUpdated = -1;  // the frame whose LateUpdate ran
inline bool g_afterPhysics = false;
inline std::vector<std::string> g_log;

inline Where Now() {
    Where w{engine::Time::frameCount(), ""};
    if (engine::Time::inFixedTimeStep())
        w.phase = g_afterPhysics ? "fixed-after-physics" : "fixed";
    else if (g_lateUpdated == w.frame)
        w.phase = "end-of-frame";
    else if (g_updated == w.frame)
        w.phase = "after-update";
    else
        w.phase = "before-update";
    return w;
}

// A behaviour with hooks for each per-frame call and a few methods for the table.
struct Probe : engine::Behaviour {
    std::function<void(Probe&)> onUpdate, onFixed;  // each runs once
    std::vector<Where> seen;
    int ticks = 0;

    void FixedUpdate() override {
        g_afterPhysics = false;
        Once(onFixed);
    }
    void Update() override {
        g_updated = engine::Time::frameCount();
        Once(onUpdate);
    }
    void LateUpdate() override { g_lateUpdated = engine::Time::frameCount(); }

    void Mark() {
        seen.push_back(Now());
        g_log.push_back(gameObject().name + ".Mark");
    }
    void Tick() {
        ++ticks;
        g_log.push_back(gameObject().name + ".Tick");
    }
    void Say(const std::string& what) { g_log.push_back(what); }

    engine::Routine Loop() {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    }

  private:
    void Once(std::function<void(Probe&)>& fn) {
        if (!fn) return;
        auto f = std::move(fn);
        fn = nullptr;
        f(*this);
    }
};

// A clean runtime with Probe registered and a physics hook that tells the fixed phases apart.
class SchedulerTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Registry::Register<Probe>("Probe")
            .Method("Mark", &Probe::Mark)
            .Method("Tick", &Probe::Tick)
            .Method("Say", &Probe::Say)
            .Routine("Loop", &Probe::Loop);
        engine::FrameLoop::AddHook(engine::Phase::Physics, "test.physics", [] { g_afterPhysics = true; });
        g_updated = g_lateUpdated = -1;
        g_afterPhysics = false;
        g_log.clear();
    }
    void TearDown() override {
        engine::FrameLoop::RemoveHook(engine::Phase::Physics, "test.physics");
        CoreTest::TearDown();
    }
    // Resets between the rows of a table.
    void Restart() {
        TearDown();
        SetUp();
    }
    engine::Ref<Probe> MakeProbe(const std::string& name = "probe") {
        return engine::GameObject::Create(name)->AddComponent<Probe>();
    }
};

}  // namespace sched_test
