#pragma once
// Worker: one background thread that runs a service's I/O jobs in the order given. Jobs touch
// nothing the main thread reads until their future is ready; results go back through
// MainThread::Expect. Destruction finishes the queued jobs and joins the thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace engine::services {

class Worker {
  public:
    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues a job (started on first use); the future is ready once the job has run.
    std::shared_future<void> Run(std::function<void()> job);
    // Blocks until every queued job has run.
    void WaitIdle();

  private:
    void Loop();

    struct Job {
        std::function<void()> fn;
        std::promise<void> done;
    };
    std::mutex lock_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine::services
