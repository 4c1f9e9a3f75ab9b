#pragma once
// What a routine can co_await, and the phase of the frame in which it goes on:
//
//   WaitForSeconds(s)          Routines phase, once the scaled frame clock is at or past its start
//                              + s (IsDue; start = the scaled clock when the routine suspended). It
//                              is the same clock inside a fixed step, and it stops at time scale 0.
//   WaitForSecondsRealtime(s)  Routines phase, on the unscaled clock: it goes on at time scale 0.
//   NextFrame()                the next frame's Routines phase.
//   WaitForFixedUpdate()       FixedRoutines phase, after the next fixed step's physics (awaited
//                              inside FixedUpdate: after this step's physics).
//   WaitForEndOfFrame()        EndOfFrame phase, after LateUpdate and rendering.
//   WaitUntil(pred)            Routines phase, checked once per frame until pred() is true.
//   WaitWhile(pred)            Routines phase, checked once per frame until pred() is false.
//   an AsyncHandle             Routines phase, the first one after the operation completed (the
//                              same frame when its result landed in the service-results phase);
//                              no wait at all when it is already done or empty.
//   a Coroutine handle         Routines phase, the first one after that routine ended.
//   a Routine                  see Routine.h: it runs at once, nested, and the awaiting routine
//                              goes on when it ends.
//
// Every wait is checked at most once per phase, so a routine moves one step per phase at most.
#include <functional>

#include "engine/time/AsyncOperation.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

namespace engine {

enum class WaitKind { Seconds, Realtime, NextFrame, FixedUpdate, EndOfFrame, Until, While, Async, Started };

struct WaitSpec {
    WaitKind kind = WaitKind::NextFrame;
    Nanos duration = 0;
    std::function<bool()> predicate;
    AsyncHandle operation;
    Coroutine started;
};

namespace detail {
// Records the wait of the routine whose frame `p` is and parks it with the scheduler.
void Park(Routine::promise_type& p, WaitSpec spec);
}  // namespace detail

// The common shape of the waits: always suspend, park with the scheduler, resume with nothing.
class WaitAwaiter {
  public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::Park(h.promise(), std::move(spec_)); }
    void await_resume() const noexcept {}

  protected:
    explicit WaitAwaiter(WaitSpec spec) : spec_(std::move(spec)) {}

  private:
    WaitSpec spec_;
};

class WaitForSeconds : public WaitAwaiter {
  public:
    explicit WaitForSeconds(float seconds) : WaitAwaiter({WaitKind::Seconds, SecondsToNanos(seconds)}) {}
};

class WaitForSecondsRealtime : public WaitAwaiter {
  public:
    explicit WaitForSecondsRealtime(float seconds)
        : WaitAwaiter({WaitKind::Realtime, SecondsToNanos(seconds)}) {}
};

class NextFrame : public WaitAwaiter {
  public:
    NextFrame() : WaitAwaiter({WaitKind::NextFrame}) {}
};

class WaitForFixedUpdate : public WaitAwaiter {
  public:
    WaitForFixedUpdate() : WaitAwaiter({WaitKind::FixedUpdate}) {}
};

class WaitForEndOfFrame : public WaitAwaiter {
  public:
    WaitForEndOfFrame() : WaitAwaiter({WaitKind::EndOfFrame}) {}
};

class WaitUntil : public WaitAwaiter {
  public:
    explicit WaitUntil(std::function<bool()> pred) : WaitAwaiter({WaitKind::Until, 0, std::move(pred)}) {}
};

class WaitWhile : public WaitAwaiter {
  public:
    explicit WaitWhile(std::function<bool()> pred) : WaitAwaiter({WaitKind::While, 0, std::move(pred)}) {}
};

class WaitAsync {
  public:
    explicit WaitAsync(AsyncHandle op) : op_(std::move(op)) {}
    bool await_ready() const noexcept { return !op_ || op_->isDone(); }
    void await_suspend(Routine::Handle h) { detail::Park(h.promise(), {WaitKind::Async, 0, {}, op_}); }
    void await_resume() const noexcept {}

  private:
    AsyncHandle op_;
};

class WaitStarted {
  public:
    explicit WaitStarted(Coroutine c) : c_(std::move(c)) {}
    bool await_ready() const { return !c_.running(); }
    void await_suspend(Routine::Handle h) { detail::Park(h.promise(), {WaitKind::Started, 0, {}, {}, c_}); }
    void await_resume() const noexcept {}

  private:
    Coroutine c_;
};

inline WaitAsync operator co_await(AsyncHandle op) {
    return WaitAsync(std::move(op));
}
inline WaitStarted operator co_await(Coroutine c) {
    return WaitStarted(std::move(c));
}

}  // namespace engine
