/*
 * Passes the fluent setup and the queries on to the shared TweenCore. Copies of a handle point to
 * the same core, so a change through one shows in the others. Each call tests core_ first, which
 * lets chains run on an empty handle.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = SecondsToNanos(seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int n, LoopType type) {
    if (core_) {
        // Any negative count becomes -1 and 0 becomes 1, so SetLoops(-5) is endless.
        core_->loops = n < 0 ? -1 : std::max(n, 1);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (core_) core_->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    if (core_) core_->target = std::move(target);
    return *this;
}

Tween& Tween::OnStart(Action a) {
    if (core_) core_->onStart = std::move(a);
    return *this;
}

Tween& Tween::OnUpdate(Action a) {
    if (core_) core_->onUpdate = std::move(a);
    return *this;
}

Tween& Tween::OnComplete(Action a) {
    if (core_) core_->onComplete = std::move(a);
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}

float Tween::Elapsed() const {
    return core_ ? NanosToSeconds(core_->played()) : 0.0f;
}

float Tween::Duration() const {
    return core_ ? NanosToSeconds(core_->LoopLength()) : 0.0f;
}

// The fallback is static because a reference is returned and must outlive the call.
const std::string& Tween::Id() const {
    static const std::string kNone;
    return core_ ? core_->id : kNone;
}

// An empty handle returns an operation that is already complete, so a routine awaiting it is not
// left waiting.
AsyncHandle Tween::Completion() const {
    if (core_) return core_->Completion();
    auto done = std::make_shared<AsyncOperation>();
    done->Complete();
    return done;
}

}  // namespace engine
