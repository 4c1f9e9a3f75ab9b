/*
 * Drives a tween from its delay through its loops to its end. Advance turns a clock value into a
 * loop and a position, EnsureBegun runs Begin and OnStart the first time, and Finish shows the
 * final value for both a natural end and a completing Kill. Each ending goes through End.
 * Callbacks can kill the tween they belong to, so ended_ is tested again after they run.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr Nanos kForever = INT64_MAX / 4;

// loops * length without overflow: far beyond any run is "forever".
Nanos Span(Nanos length, int64_t loops) {
    if (length <= 0 || loops <= 0) return 0;
    // Dividing first avoids the overflow that the multiplication itself could cause.
    if (length > kForever / loops) return kForever;
    return length * loops;
}
}  // namespace

TweenCore::TweenCore()
    : startScaled(Time::frameTimeNs()),
      startUnscaled(Time::unscaledTimeNs()),
      createdFrame(Time::state().frame) {}

Nanos TweenCore::TotalLength() const {
    return std::min(kForever, delay + Span(LoopLength(), loops < 0 ? 1 : std::max(loops, 1)));
}

void TweenCore::EnsureBegun() {
    if (begun_) return;
    // Set before Begin runs, so a Kill from inside OnStart does not begin the tween again.
    begun_ = true;
    Guarded("Begin", [this] { Begin(); });
    if (ended_) return;
    Guarded(
        "OnStart", [this] { onStart(); }, onStart.owner());
}

// An endless tween has no last loop, so it ends in the one it is playing.
int64_t TweenCore::FinalLoop() const {
    return loops < 0 ? loop_ : std::max(loops, 1) - 1;
}

float TweenCore::EasedProgress(Nanos pos, int64_t loop) const {
    Nanos length = LoopLength();
    // A loop of no length counts as fully played, which avoids dividing by zero.
    double t = length > 0 ? static_cast<double>(pos) / static_cast<double>(length) : 1.0;
    // Two yoyo loops end in loop 1 at full length, where t = 1 turns into 0: the start value.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0 - t;
    return Evaluate(ease, static_cast<float>(t));
}

double TweenCore::Progress(Nanos pos, int64_t loop) const {
    double p = EasedProgress(pos, loop);
    if (loopType == LoopType::Incremental) p += static_cast<double>(loop);
    return p;
}

void TweenCore::Guarded(const char* what, const std::function<void()>& fn, const Object* receiver) {
    if (!receiver) receiver = target.get();
    if (receiver) {
        Runtime::Guard(receiver, what, fn);
        return;
    }
    std::string label = "tween '" + id + "' " + what;
    Runtime::Guard(nullptr, label.c_str(), fn);
}

void TweenCore::Advance(Nanos now, Nanos startClock) {
    if (ended_) return;
    if (TargetLost()) {
        StopSilently();
        return;
    }
    if (!IsDue(now, startClock, delay)) return;
    EnsureBegun();
    if (ended_) return;
    Nanos length = LoopLength();
    bool endless = loops < 0;
    Nanos total = Span(length, endless ? 1 : std::max(loops, 1));
    // A zero length ends here even for an endless tween, which also keeps the division and
    // remainder below valid.
    if (length <= 0 || (!endless && IsDue(now, startClock, delay + total))) {
        played_ = total;
        Finish();
        return;
    }
    // With start 100, delay 50, length 400 and three loops, now = 1050 gives played_ 900, loop 2
    // and pos 100.
    played_ = now - startClock - delay;
    loop_ = played_ / length;
    Nanos pos = played_ % length;
    Guarded("tween", [&] { Seek(pos, loop_); });
    if (ended_) return;
    Guarded(
        "OnUpdate", [this] { onUpdate(); }, onUpdate.owner());
}

void TweenCore::Finish() {
    loop_ = FinalLoop();
    Guarded("tween", [&] { Seek(LoopLength(), loop_); });
    if (ended_) return;
    Guarded(
        "OnUpdate", [this] { onUpdate(); }, onUpdate.owner());
    // OnUpdate may have ended the tween; going on would call End a second time.
    if (ended_) return;
    End(true);
}

void TweenCore::End(bool completedNow) {
    ended_ = true;
    completed_ = completedNow;
    // Marked ended first: OnComplete may start a tween with the same id.
    if (completedNow)
        Guarded(
            "OnComplete", [this] { onComplete(); }, onComplete.owner());
    if (completion_) completion_->Complete();
}

void TweenCore::Kill(bool complete) {
    if (ended_) return;
    if (!complete || TargetLost()) {
        StopSilently();
        return;
    }
    EnsureBegun();
    if (ended_) return;
    if (loops >= 0) played_ = Span(LoopLength(), std::max(loops, 1));
    Finish();
}

void TweenCore::StopSilently() {
    if (ended_) return;
    End(false);
}

// begun_ stays set, so a replayed tween keeps its captured start values and does not run OnStart
// again.
void TweenCore::Rewind() {
    if (!completed_) return;  // killed children stay dead
    ended_ = false;
    completed_ = false;
    played_ = 0;
    loop_ = 0;
}

// Created on first request; one asked for after the end is completed at once.
AsyncHandle TweenCore::Completion() {
    if (!completion_) {
        completion_ = std::make_shared<AsyncOperation>();
        if (ended_) completion_->Complete();
    }
    return completion_;
}

}  // namespace engine
