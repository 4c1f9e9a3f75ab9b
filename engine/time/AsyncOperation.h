#pragma once
// AsyncOperation: the main-thread face of work that finishes later (a resource or scene load,
// a service call). Completion happens on the main thread only; routines can await it and
// callers can attach owner-bound completion actions.
#include <memory>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    // Runs at completion (or at once if already complete), skipped if its owner died.
    void OnCompleted(Action a);

    // Main thread only.
    void SetProgress(float p) { progress_ = p; }
    void Complete();

  private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<Action> completed_;
};

using AsyncHandle = std::shared_ptr<AsyncOperation>;

}  // namespace engine
