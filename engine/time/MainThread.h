#pragma once
// MainThread: where results of other threads come back to game code, at the start of a frame
// (the service-results phase).
//
// Deterministic arrival: a result expected at `due` on the real clock lands at the first frame
// whose real clock is at or past `due` (issue time + the service's latency). Until then frames
// run as usual; at that frame a headless run waits for the worker, so runs repeat exactly; a
// windowed run delivers it at the first such frame on which the worker has finished.
#include <functional>
#include <future>

#include "engine/time/Clock.h"

namespace engine {

class MainThread {
  public:
    // Thread-safe: runs `fn` on the main thread at the next service-results phase.
    static void Post(std::function<void()> fn);

    // Main thread: delivers `deliver` at the frame the result is due and ready (see above).
    static void Expect(std::shared_future<void> ready, Nanos dueRealNs, std::function<void()> deliver);

    // Headless runs wait for due results; windowed runs never block the frame.
    static void SetBlockingArrival(bool block);

    // Runs posted functions and due expectations; installed in the service-results phase.
    static void Drain();
    // Outstanding expectations (tests and the driver's end-of-run).
    static size_t pending();
    // Drops everything queued (reset between tests).
    static void Clear();
};

}  // namespace engine
