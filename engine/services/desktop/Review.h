#pragma once
// ReviewManager: the in-app review stand-in. Requesting the review flow completes after
// `review.requestFrames` frames (and not before `review.latencyMs`) with `review.requestError`
// (0 is none) and, on success, review information carrying `review.token`; launching the flow
// with that information completes likewise after `review.launchFrames` with `review.launchError`.
// Both are asynchronous operations that routines can await; every call and completion is
// journalled in the desktop journal.
#include <memory>
#include <string>

#include "engine/time/AsyncOperation.h"

namespace engine::services::desktop {

struct ReviewInfo {
    std::string token;
};

class ReviewTask : public AsyncOperation {
  public:
    // 0 when the operation succeeded.
    int error() const { return error_; }
    bool succeeded() const { return isDone() && error_ == 0; }
    // The review information of a successful request.
    const ReviewInfo& info() const { return info_; }

    void Finish(int error, ReviewInfo info);

  private:
    int error_ = 0;
    ReviewInfo info_;
};

using ReviewHandle = std::shared_ptr<ReviewTask>;

class ReviewManager {
  public:
    ReviewHandle RequestReviewFlow();
    ReviewHandle LaunchReviewFlow(const ReviewInfo& info);

    // The module's side: completes due operations each frame; forgets them (runtime reset).
    static void Update();
    static void Reset();
};

}  // namespace engine::services::desktop
