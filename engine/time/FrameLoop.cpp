/*
 * Advances the clocks in Time::State once per frame, then calls hooks and behaviours in a fixed
 * order. Hooks live in one list per phase, shared by the whole process, and run under
 * Runtime::Guard. RunFrame turns the scaled delta into zero or more fixed steps before the
 * per-frame update, so those steps see clocks already moved forward.
 */
#include "engine/time/FrameLoop.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/time/MainThread.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
struct Hook {
    std::string name;
    std::function<void()> fn;
    std::string label;  // for the guard's log line
};
// Built on first use, so hooks can be added during static initialisation.
std::array<std::vector<Hook>, static_cast<size_t>(Phase::Count)>& Hooks() {
    static std::array<std::vector<Hook>, static_cast<size_t>(Phase::Count)> hooks;
    return hooks;
}

bool g_inFrame = false;

void Run(Phase p) {
    // A copy: a hook may add or remove hooks.
    std::vector<Hook> list = Hooks()[static_cast<size_t>(p)];
    // Changes made by a hook take effect the next time this phase runs, which for a fixed-step
    // phase may be later in the same frame.
    for (auto& h : list) Runtime::Guard(nullptr, h.label.c_str(), h.fn);
}
}  // namespace

void FrameLoop::AddHook(Phase phase, const std::string& name, std::function<void()> fn) {
    auto& list = Hooks()[static_cast<size_t>(phase)];
    for (auto& h : list)
        if (h.name == name) {
            // Replacing in place keeps the hook's position in the order.
            h.fn = std::move(fn);
            return;
        }
    list.push_back({name, std::move(fn), "engine phase " + name});
}

void FrameLoop::RemoveHook(Phase phase, const std::string& name) {
    auto& list = Hooks()[static_cast<size_t>(phase)];
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Hook& h) { return h.name == name; }),
               list.end());
}

bool FrameLoop::InFrame() {
    return g_inFrame;
}

void FrameLoop::RunFrame(Nanos unscaledDelta, Nanos realNow) {
    struct InFrameScope {
        // Read before the constructor body sets the flag, so a nested RunFrame leaves it true for
        // the outer one.
        bool outer = g_inFrame;
        InFrameScope() { g_inFrame = true; }
        ~InFrameScope() { g_inFrame = outer; }
    } scope;
    Time::State& t = Time::state();
    Runtime& rt = Runtime::Get();
    ++t.frame;
    // maxDelta must not be negative. The cap also limits how many fixed steps a long stall can
    // cause.
    Nanos ud = std::clamp<Nanos>(unscaledDelta, 0, t.maxDelta);
    // Rounded to whole nanoseconds: 16666667 at scale 0.5 gives 8333334.
    Nanos sd = static_cast<Nanos>(std::llround(static_cast<double>(ud) * static_cast<double>(t.scale)));
    t.unscaledDelta = ud;
    t.delta = sd;
    t.unscaled += ud;
    t.scaled += sd;
    // Real time is neither capped nor scaled, and it never runs backwards.
    t.real = std::max(t.real, realNow);

    MainThread::Drain();
    Run(Phase::ServiceResults);
    Run(Phase::Input);
    Run(Phase::AppEvents);
    Run(Phase::UIEvents);

    // A step of 0 or a time scale of 0 runs nothing (and never hangs).
    if (t.fixedStep > 0 && t.scale > 0) {
        t.accumulator += sd;
        // With a 20 ms step and 50 ms accumulated, this runs twice and keeps 10 ms for the next
        // frame.
        while (t.accumulator >= t.fixedStep) {
            t.accumulator -= t.fixedStep;
            t.fixed += t.fixedStep;
            t.inFixed = true;
            rt.FlushStarts();
            rt.RunFixedUpdate();
            Run(Phase::Physics);
            Run(Phase::Contacts);
            Run(Phase::FixedRoutines);
            t.inFixed = false;
            // A callback may set the step to 0; the loop would then subtract nothing and never
            // end.
            if (t.fixedStep <= 0) break;
        }
    } else if (t.fixedStep <= 0) {
        // Turning fixed steps off drops the leftover time, whereas a time scale of 0 keeps it.
        t.accumulator = 0;
    }

    rt.FlushStarts();
    rt.RunUpdate();
    Run(Phase::Invokes);
    Run(Phase::Routines);
    Run(Phase::Tweens);
    Run(Phase::Animators);
    Run(Phase::Audio);
    rt.RunLateUpdate();
    Run(Phase::Render);
    Run(Phase::EndOfFrame);
    rt.RunDestruction();
    Run(Phase::SceneActivation);
}

}  // namespace engine
