/*
 * Simulates an in-app review service: each call is journalled and queued as a task, and Update()
 * finishes it once its frame count and its latency have both passed. The delay and the error code
 * are read from the settings when the call is made, so later changes do not affect queued
 * operations. Update() must keep running for tasks to complete.
 */
#include "engine/services/desktop/Review.h"

#include <vector>

#include "engine/services/Settings.h"
#include "engine/services/desktop/Desktop.h"
#include "engine/time/Time.h"

namespace engine::services::desktop {

namespace {

constexpr const char* kService = "review";

struct Pending {
    ReviewHandle task;
    const char* what;
    int dueFrame;
    Nanos dueReal;
    int error;
    ReviewInfo info;
};

std::vector<Pending>& Queue() {
    static std::vector<Pending> q;
    return q;
}

ReviewHandle Issue(const char* what, int frames, int error, ReviewInfo info) {
    auto task = std::make_shared<ReviewTask>();
    Nanos latency = static_cast<Nanos>(Settings::Current().review.latencyMs) * 1'000'000;
    // Both limits must pass: with 2 frames and 50 ms asked for at frame 100, the task is due from
    // frame 102, but not before 50,000,000 ns have gone by.
    Queue().push_back(
        {task, what, Time::frameCount() + frames, Time::realtimeNs() + latency, error, std::move(info)});
    return task;
}

}  // namespace

void ReviewTask::Finish(int error, ReviewInfo info) {
    // A second finish is ignored, so the first outcome stands.
    if (isDone()) return;
    error_ = error;
    info_ = error == 0 ? std::move(info) : ReviewInfo{};
    Complete();
}

ReviewHandle ReviewManager::RequestReviewFlow() {
    const Settings::Review& r = Settings::Current().review;
    Desktop::record().Append(Call(kService, "requestReviewFlow"));
    return Issue("requestCompleted", r.requestFrames, r.requestError, ReviewInfo{r.token});
}

ReviewHandle ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    const Settings::Review& r = Settings::Current().review;
    nlohmann::ordered_json call = Call(kService, "launchReviewFlow");
    call["token"] = info.token;
    Desktop::record().Append(std::move(call));
    return Issue("launchCompleted", r.launchFrames, r.launchError, info);
}

void ReviewManager::Update() {
    auto& q = Queue();
    if (q.empty()) return;
    int frame = Time::frameCount();
    Nanos now = Time::realtimeNs();
    // Due entries leave the queue before any task finishes, so code run by a completion can queue
    // a new operation without invalidating the iterators of the loop.
    std::vector<Pending> due;
    for (auto it = q.begin(); it != q.end();) {
        if (frame >= it->dueFrame && now >= it->dueReal) {
            due.push_back(std::move(*it));
            it = q.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        nlohmann::ordered_json j = Happened(kService, p.what);
        j["error"] = p.error;
        if (p.error == 0) j["token"] = p.info.token;
        Desktop::record().Append(std::move(j));
        p.task->Finish(p.error, std::move(p.info));
    }
}

void ReviewManager::Reset() {
    Queue().clear();
}

}  // namespace engine::services::desktop
