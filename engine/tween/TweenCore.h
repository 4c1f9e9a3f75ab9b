#pragma once
// TweenCore: the shared state behind a Tween handle, and the base of every tween kind. A kind
// says how long one loop lasts (LoopLength), what to capture when it starts playing (Begin) and
// how to show a position within a loop (Seek); the timing, loops, callbacks and ending live here.
//
// Timing: a tween started at clock `start` waits `delay`, then plays its loops; it is due to
// complete at the first clock at or past start + delay + loops * loop length (IsDue), where it
// shows its exact final value and runs OnUpdate, then OnComplete. OnStart runs once, right after
// the start values are captured.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/time/AsyncOperation.h"
#include "engine/time/Clock.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop plays from the start value
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop starts where the last one ended
};

class TweenCore {
  public:
    TweenCore();
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Setup, written through the Tween handle.
    Nanos delay = 0;
    Ease ease = kDefaultEase;
    int loops = 1;  // < 0: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::string id;
    Ref<Object> target;  // empty: none; once dead, the tween stops silently
    Action onStart;
    Action onUpdate;
    Action onComplete;

    // Set at creation: both clocks (the handle may switch to unscaled time later) and the frame.
    Nanos startScaled = 0;
    Nanos startUnscaled = 0;
    int createdFrame = 0;
    // Owned by a sequence: the engine no longer advances it on its own.
    bool nested = false;

    Nanos start() const { return unscaled ? startUnscaled : startScaled; }
    bool ended() const { return ended_; }
    bool completed() const { return completed_; }
    bool begun() const { return begun_; }
    // Time played after the delay, loops included.
    Nanos played() const { return played_; }
    bool TargetLost() const { return !target.empty() && !target.alive(); }

    // One loop; a sequence's timeline.
    virtual Nanos LoopLength() const = 0;
    // Delay plus every loop (an endless tween counts one loop).
    Nanos TotalLength() const;

    // Advances to clock `now` for a tween whose clock started at `start`.
    void Advance(Nanos now, Nanos start);
    // Ends the tween; with `complete`, first shows its final value and runs OnUpdate and
    // OnComplete (an endless tween ends its current loop). Nothing runs for a lost target.
    void Kill(bool complete);
    // Ends without any callback (lost target, engine reset).
    void StopSilently();
    // Completed when the tween ends in any way.
    AsyncHandle Completion();

    // A sequence replays a finished child on its next loop.
    void Rewind();

  protected:
    // Called once, when the delay has passed (or on Kill with completion): capture start values.
    virtual void Begin() {}
    // Shows position `pos` (0..LoopLength()) of loop `loop` (0-based).
    virtual void Seek(Nanos pos, int64_t loop) = 0;
    // Eased progress of a loop position, yoyo applied: 0 at the start value, 1 at the end value.
    float EasedProgress(Nanos pos, int64_t loop) const;
    // As EasedProgress, plus the loop index for incremental loops.
    double Progress(Nanos pos, int64_t loop) const;
    // Runs engine-held code for this tween through the runtime's guard: an exception is a logged
    // failure of `receiver` (an action's owner), else of the target, else of the tween's id.
    void Guarded(const char* what, const std::function<void()>& fn, const Object* receiver = nullptr);

  private:
    void EnsureBegun();
    int64_t FinalLoop() const;
    void Finish();
    void End(bool completed);

    bool begun_ = false;
    bool ended_ = false;
    bool completed_ = false;
    Nanos played_ = 0;
    int64_t loop_ = 0;
    AsyncHandle completion_;
};

}  // namespace engine
