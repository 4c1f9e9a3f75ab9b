/*
 * Ends a task once, with its status and error set before Complete so that continuations can read
 * them.
 */
#include "engine/services/ServiceTask.h"

namespace engine::services {

void ServiceTask::Finish(TaskStatus status, std::string error) {
    if (isDone()) return;
    // Running is not an ending, so it is turned into Faulted.
    status_ = status == TaskStatus::Running ? TaskStatus::Faulted : status;
    error_ = std::move(error);
    Complete();
}

}  // namespace engine::services
