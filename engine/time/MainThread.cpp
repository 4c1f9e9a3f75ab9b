/*
 * Holds work for the main thread in two lists: functions posted from any thread, and expectations
 * tied to a future and a due time. Drain runs the posted ones first, then the expectations that
 * have come due. Only the posted list is guarded by the mutex, so Expect, pending and Drain must
 * stay on one thread.
 */
#include "engine/time/MainThread.h"

#include <chrono>
#include <mutex>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
struct Expectation {
    std::shared_future<void> ready;
    Nanos due;
    std::function<void()> deliver;
};
struct Queue {
    std::mutex lock;
    std::vector<std::function<void()>> posted;
    std::vector<Expectation> expected;  // main thread only
    bool block = true;
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> g(Q().lock);
    Q().posted.push_back(std::move(fn));
}

void MainThread::Expect(std::shared_future<void> ready, Nanos dueRealNs, std::function<void()> deliver) {
    Q().expected.push_back({std::move(ready), dueRealNs, std::move(deliver)});
}

void MainThread::SetBlockingArrival(bool block) {
    Q().block = block;
}

void MainThread::Drain() {
    std::vector<std::function<void()>> posted;
    {
        // The lock covers only the swap, so a posted function can call Post without deadlock; its
        // work waits for the next Drain.
        std::lock_guard<std::mutex> g(Q().lock);
        posted.swap(Q().posted);
    }
    // A delivery that throws is a logged failure; the others still run.
    for (auto& fn : posted) Runtime::Guard(nullptr, "main-thread delivery", fn);

    // In issue order; a delivery may expect more, which waits for a later frame.
    Nanos now = Time::realtimeNs();
    // Due entries are moved out before any delivery runs, because a delivery that calls Expect
    // would change the list being walked.
    std::vector<Expectation> due;
    auto& list = Q().expected;
    for (size_t i = 0; i < list.size();) {
        Expectation& e = list[i];
        bool ready = e.ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        // With due at 50 ms and frames at 33 and 66 ms, the entry is taken at 66, or later if
        // blocking is off and the worker is still busy.
        if (now >= e.due && (ready || Q().block)) {
            due.push_back(std::move(e));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& e : due) {
        // Blocks only for an entry taken before it was ready. wait() doesn't rethrow a worker's
        // exception.
        e.ready.wait();
        Runtime::Guard(nullptr, "main-thread delivery", e.deliver);
    }
}

size_t MainThread::pending() {
    return Q().expected.size();
}

void MainThread::Clear() {
    std::lock_guard<std::mutex> g(Q().lock);
    Q().posted.clear();
    Q().expected.clear();
}

}  // namespace engine
