/*
 * Runs queued jobs one at a time on a thread that the first Run starts; lock_ guards the queue and
 * flags but is released while a job runs, so a job may itself queue another.
 */
#include "engine/services/Worker.h"

namespace engine::services {

Worker::~Worker() {
    {
        std::lock_guard<std::mutex> g(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::shared_future<void> Worker::Run(std::function<void()> job) {
    std::lock_guard<std::mutex> g(lock_);
    Job j{std::move(job), {}};
    std::shared_future<void> f = j.done.get_future().share();
    jobs_.push_back(std::move(j));
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    wake_.notify_one();
    return f;
}

void Worker::WaitIdle() {
    std::unique_lock<std::mutex> g(lock_);
    idle_.wait(g, [this] { return jobs_.empty() && !busy_; });
}

void Worker::Loop() {
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
        wake_.wait(g, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping with nothing left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The running job has already left jobs_, so this flag is what keeps WaitIdle waiting for
        // it.
        busy_ = true;
        g.unlock();
        try {
            job.fn();
        } catch (...) {
            // A job reports its own failures in its result; nothing may escape the thread.
        }
        // Set even when the job threw, so a ready future says the job ended, not that it
        // succeeded.
        job.done.set_value();
        g.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace engine::services
