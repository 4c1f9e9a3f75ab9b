#include "engine/time/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(Action a) {
    if (done_) {
        a();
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
    for (auto& a : list) a();
}

}  // namespace engine
