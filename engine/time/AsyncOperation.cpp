#include "engine/time/AsyncOperation.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// A completion action that throws is a logged failure of its owner; the others still run.
void Run(const Action& a) {
    Runtime::Guard(a.owner(), "completion action", [&a] { a(); });
}
}  // namespace

void AsyncOperation::OnCompleted(Action a) {
    if (done_) {
        Run(a);
        return;
    }
    completed_.push_back(std::move(a));
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    auto list = std::move(completed_);
    completed_.clear();
    for (auto& a : list) Run(a);
}

}  // namespace engine
