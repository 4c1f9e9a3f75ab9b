/*
 * Forwards each call to the shared SequenceCore, converting seconds to Nanos, and returns the
 * handle for chaining; an empty handle ignores the call.
 */
#include "engine/tween/Sequence.h"

namespace engine {

// The core's bool result is dropped, so the chain carries on after a refused tween.
Sequence& Sequence::Append(const Tween& t) {
    if (seq_) seq_->Append(t.core());
    return *this;
}
Sequence& Sequence::Join(const Tween& t) {
    if (seq_) seq_->Join(t.core());
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, const Tween& t) {
    if (seq_) seq_->Insert(SecondsToNanos(atSeconds), t.core());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (seq_) seq_->AppendInterval(SecondsToNanos(seconds));
    return *this;
}
Sequence& Sequence::AppendCallback(Action a) {
    if (seq_) seq_->AppendCallback(std::move(a));
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, Action a) {
    if (seq_) seq_->InsertCallback(SecondsToNanos(atSeconds), std::move(a));
    return *this;
}

}  // namespace engine
