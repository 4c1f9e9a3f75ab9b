#pragma once
// Tween: a cheap, copyable handle on a running tween. Setup is fluent and is meant to follow
// creation in the same frame:
//   Tweens::Move(t, to, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete({*this, [this] {...}});
// A default-constructed handle is empty; every call on it does nothing.
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/time/AsyncOperation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    // Seconds to wait before playing (taken to the microsecond).
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // n loops (-1: endless; 0 counts as 1).
    Tween& SetLoops(int n, LoopType type = LoopType::Restart);
    // Plays on the unscaled clock: runs while the time scale is 0.
    Tween& SetUnscaled(bool unscaled = true);
    // Ids are global; a new tween never replaces a running one with its id (kill it first).
    Tween& SetId(std::string id);
    // The object animated: its death stops the tween silently; Tweens::Kill(target) finds it.
    Tween& SetTarget(Ref<Object> target);
    // Once, when the delay has passed and the tween begins playing (before its first value), or
    // on Kill with completion if it never began.
    Tween& OnStart(Action a);
    // After every value the tween shows (including the final one).
    Tween& OnUpdate(Action a);
    // Once, after the final value; not on a kill without completion or a lost target.
    Tween& OnComplete(Action a);

    // Stops the tween; with `complete`, it first jumps to its final value (the end of the last
    // loop; for endless loops, of the current one) and runs OnUpdate and OnComplete.
    void Kill(bool complete = false);

    bool IsActive() const { return core_ && !core_->ended(); }
    // Ended by reaching its end (or by Kill with completion).
    bool IsComplete() const { return core_ && core_->completed(); }
    // Seconds played after the delay, loops included.
    float Elapsed() const;
    // Seconds of one loop (for a sequence, its timeline), delay excluded.
    float Duration() const;
    const std::string& Id() const;
    // Completed when the tween ends in any way (completion, kill, lost target): routines await it.
    AsyncHandle Completion() const;

    bool valid() const { return core_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::shared_ptr<TweenCore>& core() const { return core_; }
    friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

  protected:
    std::shared_ptr<TweenCore> core_;
};

}  // namespace engine
