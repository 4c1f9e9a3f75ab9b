#pragma once
// ServiceTask: the main-thread handle of a service call (a dependency check, a fetch, an
// activation). It ends once, on the main thread, as completed, cancelled or faulted; the owner-
// bound actions attached with OnCompleted/ContinueWith run then, at the service-results phase.
#include <memory>
#include <string>

#include "engine/time/AsyncOperation.h"

namespace engine::services {

enum class TaskStatus { Running, Completed, Canceled, Faulted };

class ServiceTask : public AsyncOperation {
  public:
    TaskStatus status() const { return status_; }
    bool isCompleted() const { return status_ == TaskStatus::Completed; }
    bool isCanceled() const { return status_ == TaskStatus::Canceled; }
    bool isFaulted() const { return status_ == TaskStatus::Faulted; }
    // Why a faulted task failed (for the debug log).
    const std::string& error() const { return error_; }

    // Main thread: ends the task and runs its continuations. Ending twice does nothing.
    void Finish(TaskStatus status, std::string error = {});

  private:
    TaskStatus status_ = TaskStatus::Running;
    std::string error_;
};

// A task with a result, valid once it has completed.
template <class T>
class ResultTask : public ServiceTask {
  public:
    const T& result() const { return result_; }
    void Succeed(T value) {
        result_ = std::move(value);
        Finish(TaskStatus::Completed);
    }

  private:
    T result_{};
};

using TaskHandle = std::shared_ptr<ServiceTask>;
template <class T>
using ResultHandle = std::shared_ptr<ResultTask<T>>;

}  // namespace engine::services
