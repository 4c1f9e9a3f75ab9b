/*
 * Keeps delayed method calls and routines in two lists and advances them from four frame-loop
 * phases. RunInvokes repeatedly picks the earliest due call, while Pass tests each routine's
 * recorded wait and resumes the ready ones through Step. A resumed routine runs until an awaiter
 * calls Park with its next wait, or until it ends. Stop and cancel requests only set flags;
 * entries leave the lists at the end of a phase or in OnDestruction, so user code can make such
 * requests while a list is being walked.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

using detail::RoutineState;

struct InvokeEntry {
    uint64_t seq = 0;
    Behaviour* owner = nullptr;
    // Shared ownership keeps the block readable after the behaviour is gone, so live() must be
    // checked before owner is used.
    std::shared_ptr<ControlBlock> ownerCb;
    std::string method;
    std::function<void(Component&, const MethodArg&)> call;
    Nanos start = 0, duration = 0, rate = 0;
    bool repeat = false;
    bool cancelled = false;

    bool live() const { return !cancelled && ownerCb->alive; }
    Nanos due() const { return start + duration; }
};

struct Data {
    bool installed = false;
    std::vector<InvokeEntry> invokes;
    uint64_t invokeSeq = 0;
    std::vector<std::shared_ptr<RoutineState>> routines;
    uint64_t routineSeq = 0;
    int64_t fixedPass = 0;  // FixedRoutines phases run so far
    int64_t endPass = 0;    // EndOfFrame phases run so far

    ~Data() { DropAll(); }
    void DropAll() {
        // The list is emptied first, because destroying a frame runs the destructors of its
        // locals, and those may call back into the scheduler. Clearing the handles before
        // destroy() likewise makes a nested attempt to free the same frame do nothing.
        auto all = std::move(routines);
        routines.clear();
        for (auto& s : all)
            if (s->root) {
                auto h = s->root;
                s->root = s->current = {};
                s->stopped = true;
                h.destroy();
            }
    }
};

Data& D() {
    static Data d;
    return d;
}

// Compares control blocks, not behaviour addresses: an entry keeps its block allocated, so a new
// behaviour at a reused address cannot match an old entry.
bool SameOwner(const std::shared_ptr<ControlBlock>& cb, const Behaviour& b) {
    return cb == b.controlBlock();
}

// The method of `b`'s registered type called `name`, or an error naming both.
const MethodInfo* Lookup(const Behaviour& b, const std::string& name, MethodKind kind, const char* verb) {
    const TypeInfo* ti = Registry::Of(b);
    const MethodInfo* mi = ti ? ti->FindMethod(name) : nullptr;
    if (!mi) {
        log::Error("{}: {} has no method \"{}\"", verb, b.TypeName(), name);
        return nullptr;
    }
    // A routine entry without a factory is rejected too, which lets StartByName call mi->routine
    // without testing it.
    if (mi->kind != kind || (kind == MethodKind::Routine && !mi->routine)) {
        log::Error("{}: {}.{} is not a {} method", verb, b.TypeName(), name,
                   kind == MethodKind::Routine ? "routine" : "void()");
        return nullptr;
    }
    return mi;
}

// Logs the exception a routine ended with, like any failed callback.
void Report(RoutineState& s, std::exception_ptr error) {
    // Anything not derived from std::exception is replaced by a runtime_error, so the guarded call
    // throws only standard exceptions.
    auto rethrow = [&] {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception&) {
            throw;
        } catch (...) {
            throw std::runtime_error("unknown exception");
        }
    };
    // The owner is dereferenced only while its block still points to an object; the label belongs
    // to the state and can be logged either way.
    if (s.ownerCb->object)
        Runtime::Guard(*s.owner, s.label.c_str(), rethrow);
    else
        log::Error("Exception in a freed object's {}", s.label);
}

// Destroys the root frame once; later calls see a null root and return. The handles are cleared
// before destroy() because destructors in the frame may re-enter the scheduler. Nested routines
// held by the frame are destroyed along with it.
void FreeFrame(RoutineState& s) {
    if (!s.root) return;
    auto h = s.root;
    s.root = s.current = {};
    s.stopped = true;
    h.destroy();
}

// After a step: a finished, stopped or orphaned routine is freed now that it no longer runs.
void AfterStep(RoutineState& s) {
    if (!s.root) return;
    // The done test comes before the stopped test, so a routine that was stopped but then ended
    // with an exception is still reported. The error is read first because it lives in the frame.
    if (s.root.done()) {
        if (auto error = s.root.promise().error) Report(s, error);
        FreeFrame(s);
    } else if (s.stopped || !s.ownerCb->alive) {
        FreeFrame(s);
    }
}

// Needs a live, suspended routine. While running is set, Pass will not resume it again and Sweep
// will not free it, even if the routine's own code triggers them. Resuming current enters the
// innermost frame; outer frames continue as the nested ones end.
void Step(RoutineState& s) {
    s.running = true;
    s.current.resume();  // exceptions stay in the promise
    s.running = false;
    AfterStep(s);
}

bool Finished(const RoutineState& s) {
    return !s.running && (!s.root || s.stopped || !s.ownerCb->alive || s.root.done());
}

// Frees every routine that has ended and is not executing.
void Sweep() {
    Data& d = D();
    // Holds the states past the erase below. A coroutine handle owns nothing, so dropping a state
    // without FreeFrame would leak its frame. No user code runs between the two Finished tests, so
    // both select the same routines.
    std::vector<std::shared_ptr<RoutineState>> drop;
    for (auto& s : d.routines)
        if (Finished(*s)) drop.push_back(s);
    if (drop.empty()) return;
    std::erase_if(d.routines, [](const std::shared_ptr<RoutineState>& s) { return Finished(*s); });
    for (auto& s : drop) FreeFrame(*s);  // a frame's destructors may schedule again: the list is settled
}

// Evaluates a WaitUntil/WaitWhile predicate; one that throws ends its routine.
bool Check(RoutineState& s, bool until) {
    // ok is set last, so it stays false if the predicate throws, and the routine is then marked
    // stopped. An empty predicate counts as true, which lets WaitUntil go on at the first check.
    bool ok = false, value = false;
    Runtime::Guard(*s.owner, s.label.c_str(), [&] {
        value = s.wait.predicate ? s.wait.predicate() : true;
        ok = true;
    });
    if (!ok) {
        s.stopped = true;
        return false;
    }
    return until ? value : !value;
}

bool ReadyInRoutines(RoutineState& s) {
    const WaitSpec& w = s.wait;
    switch (w.kind) {
        case WaitKind::Seconds:
            return IsDue(Time::frameTimeNs(), s.waitStart, w.duration);
        case WaitKind::Realtime:
            return IsDue(Time::unscaledTimeNs(), s.waitStart, w.duration);
        case WaitKind::NextFrame:
            // The counter must have moved on: a routine that suspends in frame 5 before this phase
            // is not ready in frame 5, but is in frame 6.
            return Time::state().frame > s.mark;
        case WaitKind::Until:
            return Check(s, true);
        case WaitKind::While:
            return Check(s, false);
        case WaitKind::Async:
            return !w.operation || w.operation->isDone();
        case WaitKind::Started:
            // Also ready when the awaited state has already been swept, since running() is false
            // for an expired pointer.
            return !w.started.running();
        case WaitKind::FixedUpdate:
        case WaitKind::EndOfFrame:
            // These two waits are resolved by RunFixedRoutines and RunEndOfFrame, so this phase
            // leaves them parked.
            return false;
    }
    return false;
}

template <class Ready>
void Pass(Ready&& ready) {
    // A snapshot: routines started during the pass wait for the next one, and each routine
    // takes at most one step per pass.
    auto snapshot = D().routines;
    for (auto& s : snapshot) {
        if (!s->live() || s->running) continue;
        if (!ready(*s)) continue;
        // Checked again because ready may run a predicate that stops this routine or throws.
        if (s->live()) Step(*s);
    }
    Sweep();
}

}  // namespace

namespace detail {
void Park(Routine::promise_type& p, WaitSpec spec) {
    RoutineState* s = p.state;
    if (!s) {
        log::Error("A routine awaited outside the scheduler; start it with StartCoroutine");
        return;
    }
    // The suspending frame can be a nested one, so the scheduler must resume this frame rather
    // than the root.
    s->current = Routine::Handle::from_promise(p);
    s->wait = std::move(spec);
    Data& d = D();
    switch (s->wait.kind) {
        case WaitKind::Seconds:
            // frameTimeNs keeps to the scaled frame clock even inside a fixed step, matching the
            // clock ReadyInRoutines compares with; timeNs would mix in the fixed clock.
            s->waitStart = Time::frameTimeNs();
            break;
        case WaitKind::Realtime:
            s->waitStart = Time::unscaledTimeNs();
            break;
        case WaitKind::NextFrame:
            s->mark = Time::state().frame;
            break;
        case WaitKind::FixedUpdate:
            // With fixedPass at 3, a wait made in FixedUpdate stores 3; RunFixedRoutines raises
            // the counter to 4 and resumes it in the same step. A wait made during that pass
            // stores 4 and is resumed at 5.
            s->mark = d.fixedPass;
            break;
        case WaitKind::EndOfFrame:
            s->mark = d.endPass;
            break;
        default:
            break;
    }
}
}  // namespace detail

void Scheduler::Install() {
    Data& d = D();
    if (d.installed) return;
    d.installed = true;
    FrameLoop::AddHook(Phase::FixedRoutines, "scheduler.fixed", RunFixedRoutines);
    FrameLoop::AddHook(Phase::Invokes, "scheduler.invokes", RunInvokes);
    FrameLoop::AddHook(Phase::Routines, "scheduler.routines", RunRoutines);
    FrameLoop::AddHook(Phase::EndOfFrame, "scheduler.endOfFrame", RunEndOfFrame);
    Runtime::AddResetHook(Clear);
}

void Scheduler::Invoke(Behaviour& b, const std::string& method, float delay, float repeatRate, bool repeat) {
    Install();
    if (!b.IsAlive()) return;
    const MethodInfo* mi = Lookup(b, method, MethodKind::Void, repeat ? "InvokeRepeating" : "Invoke");
    if (!mi) return;
    Data& d = D();
    InvokeEntry e;
    e.seq = d.invokeSeq++;
    e.owner = &b;
    e.ownerCb = b.controlBlock();
    e.method = method;
    e.call = mi->call;
    e.start = Time::frameTimeNs();
    e.duration = SecondsToNanos(delay);
    e.rate = SecondsToNanos(repeatRate);
    // A rate of 0 ns must not repeat: the entry would be due again at the same instant and the
    // loop in RunInvokes would never finish.
    e.repeat = repeat && e.rate > 0;
    d.invokes.push_back(std::move(e));
}

bool Scheduler::IsInvoking(const Behaviour& b, const std::string* method) {
    for (const InvokeEntry& e : D().invokes)
        if (e.live() && SameOwner(e.ownerCb, b) && (!method || e.method == *method)) return true;
    return false;
}

void Scheduler::CancelInvoke(const Behaviour& b, const std::string* method) {
    for (InvokeEntry& e : D().invokes)
        if (SameOwner(e.ownerCb, b) && (!method || e.method == *method)) e.cancelled = true;
}

void Scheduler::RunInvokes() {
    Data& d = D();
    const uint64_t limit = d.invokeSeq;  // invokes made during this phase wait for the next frame
    const Nanos now = Time::frameTimeNs();
    // Searches afresh after every call, since the method may add, cancel or stop anything. The
    // strict comparison of due times keeps the lower index on a tie, and entries are appended, so
    // ties run in creation order.
    for (;;) {
        size_t best = d.invokes.size();
        for (size_t i = 0; i < d.invokes.size(); ++i) {
            const InvokeEntry& e = d.invokes[i];
            if (e.seq >= limit || !e.live() || !IsDue(now, e.start, e.duration)) continue;
            if (best == d.invokes.size() || e.due() < d.invokes[best].due()) best = i;
        }
        if (best == d.invokes.size()) break;
        // The entry may move while the method runs (it may invoke again): copy what the call needs.
        InvokeEntry& e = d.invokes[best];
        auto call = e.call;
        Behaviour* owner = e.owner;
        std::string label = "Invoke " + e.method;
        if (e.repeat) {
            // Advances from the due time, not from now, so no repeats are lost. With a delay of 1
            // s, a rate of 0.25 s and now at 1.6 s, it runs for 1.0, 1.25 and 1.5, then waits for
            // 1.75. start must be updated before duration, because due() uses both.
            e.start = e.due();
            e.duration = e.rate;
        } else {
            // Marked before the call, so IsInvoking no longer counts this entry inside its own
            // method.
            e.cancelled = true;
        }
        Runtime::Guard(*owner, label.c_str(), [&] { call(*owner, MethodArg{}); });
    }
    std::erase_if(d.invokes, [](const InvokeEntry& e) { return !e.live(); });
}

Coroutine Scheduler::Start(Behaviour& b, Routine routine, const std::string& method) {
    Install();
    if (!routine.valid() || !b.IsAlive()) return {};
    std::string name = method.empty() ? routine.FunctionName() : method;
    if (!b.gameObject().activeInHierarchy()) {
        log::Error("StartCoroutine: {} is inactive, routine {} not started", b.DebugName(), name);
        return {};  // `routine` frees the frame
    }
    Data& d = D();
    auto s = std::make_shared<RoutineState>();
    s->seq = d.routineSeq++;
    s->owner = &b;
    s->ownerCb = b.controlBlock();
    s->method = method;
    s->label = "routine " + name;
    s->function = routine.valid() ? routine.Function() : "";
    s->root = s->current = routine.Release();
    // Must be set before the first Step, because Park reads it at the first wait; nested frames
    // copy it from their parent. The pointer is raw, and the shared state stays alive until its
    // frame is freed.
    s->root.promise().state = s.get();
    // Listed before it runs, so a StopAll made during the first step finds it.
    d.routines.push_back(s);
    // Runs inside the caller. A routine that never suspends is already freed on return, and its
    // handle reports not running.
    Step(*s);  // to the first suspension
    return Coroutine(s);
}

Coroutine Scheduler::StartByName(Behaviour& b, const std::string& method) {
    Install();
    if (!b.IsAlive()) return {};
    const MethodInfo* mi = Lookup(b, method, MethodKind::Routine, "StartCoroutine");
    if (!mi) return {};
    return Start(b, mi->routine(b), method);
}

void Scheduler::Stop(const Behaviour& b, const Coroutine& c) {
    // Does nothing once the state has been swept, or when the handle belongs to another behaviour.
    auto s = c.state().lock();
    if (s && SameOwner(s->ownerCb, b)) s->stopped = true;
}

void Scheduler::StopByName(const Behaviour& b, const std::string& method) {
    // Every routine of `b` that came from that method, however it was started: by name, or by
    // calling the method and handing its routine over. The method's function is learnt from a
    // routine made through the table and never started (a routine runs nothing until resumed);
    // a name the table does not list matches the routines' own function names.
    std::string function;
    const TypeInfo* ti = Registry::Of(b);
    const MethodInfo* mi = ti ? ti->FindMethod(method) : nullptr;
    // The temporary routine frees its unstarted frame at the end of the statement, after the name
    // has been copied into function.
    if (mi && mi->kind == MethodKind::Routine && mi->routine)
        function = mi->routine(const_cast<Behaviour&>(b)).Function();
    for (auto& s : D().routines) {
        if (!SameOwner(s->ownerCb, b)) continue;
        // Compares text, not pointers. Without a table entry, "engine::Routine Ball::Spin(float)"
        // is shortened to "Spin" and compared with the requested name.
        bool same = s->method == method ||
                    (function.empty() ? Routine::ShortName(s->function) == method : function == s->function);
        if (same) s->stopped = true;
    }
}

void Scheduler::StopAll(const Behaviour& b) {
    for (auto& s : D().routines)
        if (SameOwner(s->ownerCb, b)) s->stopped = true;
}

void Scheduler::OnDeactivated(const Behaviour& b) {
    StopAll(b);
}

void Scheduler::OnDestruction() {
    // Frames go while their dead owners' memory still exists, so destructors of frame locals can
    // still reach it.
    Sweep();
    std::erase_if(D().invokes, [](const InvokeEntry& e) { return !e.live(); });
}

size_t Scheduler::routineCount() {
    return std::count_if(D().routines.begin(), D().routines.end(), [](auto& s) { return s->live(); });
}

size_t Scheduler::invokeCount() {
    return std::count_if(D().invokes.begin(), D().invokes.end(), [](auto& e) { return e.live(); });
}

void Scheduler::RunRoutines() {
    Pass(ReadyInRoutines);
}

void Scheduler::RunFixedRoutines() {
    Data& d = D();
    // Raised before the pass, so waits parked earlier hold a smaller mark and qualify.
    ++d.fixedPass;
    Pass([&d](RoutineState& s) { return s.wait.kind == WaitKind::FixedUpdate && d.fixedPass > s.mark; });
}

void Scheduler::RunEndOfFrame() {
    Data& d = D();
    ++d.endPass;
    Pass([&d](RoutineState& s) { return s.wait.kind == WaitKind::EndOfFrame && d.endPass > s.mark; });
}

// Leaves installed set, so the hooks are not added a second time. Frames go before the invokes, so
// an invoke made by a frame's destructor is cleared too.
void Scheduler::Clear() {
    Data& d = D();
    d.DropAll();
    d.invokes.clear();
    d.invokeSeq = 0;
    d.routineSeq = 0;
    d.fixedPass = 0;
    d.endPass = 0;
}

// ---- Behaviour's scheduling members ----

void Behaviour::Invoke(const std::string& method, float seconds) {
    Scheduler::Invoke(*this, method, seconds, 0.0f, false);
}
void Behaviour::InvokeRepeating(const std::string& method, float time, float repeatRate) {
    Scheduler::Invoke(*this, method, time, repeatRate, true);
}
bool Behaviour::IsInvoking() const {
    return Scheduler::IsInvoking(*this, nullptr);
}
bool Behaviour::IsInvoking(const std::string& method) const {
    return Scheduler::IsInvoking(*this, &method);
}
void Behaviour::CancelInvoke() {
    Scheduler::CancelInvoke(*this, nullptr);
}
void Behaviour::CancelInvoke(const std::string& method) {
    Scheduler::CancelInvoke(*this, &method);
}
Coroutine Behaviour::StartCoroutine(Routine routine) {
    // Passes no method name, so StopCoroutine by name finds this routine through its function
    // instead.
    return Scheduler::Start(*this, std::move(routine));
}
Coroutine Behaviour::StartCoroutine(const std::string& method) {
    return Scheduler::StartByName(*this, method);
}
void Behaviour::StopCoroutine(const std::string& method) {
    Scheduler::StopByName(*this, method);
}
void Behaviour::StopCoroutine(const Coroutine& routine) {
    Scheduler::Stop(*this, routine);
}
void Behaviour::StopAllCoroutines() {
    Scheduler::StopAll(*this);
}

}  // namespace engine
