#pragma once
// Scheduler: the invokes (methods called by name after a delay) and the routines of every
// behaviour. It owns every coroutine frame, keyed by its behaviour, and runs them from the frame
// loop's phases: Invokes, Routines, FixedRoutines and EndOfFrame.
//
// Invokes run on the scaled frame clock, in due order then creation order, and keep running
// while their behaviour is disabled or its object inactive; they die with the behaviour. A
// repeating invoke whose rate is <= 0 runs once, like a plain Invoke; one whose rate is shorter
// than a frame runs as many times in a frame as it fell due. Invokes made while the Invokes
// phase runs are first checked in the next frame's.
//
// Routines end when their object is deactivated or destroyed (not when the behaviour is
// disabled). Stopping a routine only marks it: its frame is freed at its next suspension if it
// is running, otherwise at the end of the phase or in the destruction phase, never while it
// executes. A routine that throws is logged with its object, component and "routine Name" and
// ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/time/Routine.h"
#include "engine/time/Wait.h"

namespace engine {

class Behaviour;

namespace detail {
struct RoutineState {
    uint64_t seq = 0;
    Behaviour* owner = nullptr;
    std::shared_ptr<ControlBlock> ownerCb;
    std::string method;         // the table name when started by name, else empty
    const char* function = "";  // the function the routine came from, as the compiler names it
    std::string label;          // "routine Name", for logs
    Routine::Handle root;
    Routine::Handle current;  // the innermost frame to resume
    WaitSpec wait;
    Nanos waitStart = 0;
    int64_t mark = 0;  // the frame or pass counter when it suspended
    bool running = false;
    bool stopped = false;

    bool live() const { return root && !stopped && ownerCb && ownerCb->alive && !root.done(); }
};
}  // namespace detail

class Scheduler {
  public:
    // Installs the frame-loop hooks and the reset hook (idempotent; done on first use as well).
    static void Install();

    // Invokes.
    static void Invoke(Behaviour& b, const std::string& method, float delay, float repeatRate, bool repeat);
    static bool IsInvoking(const Behaviour& b, const std::string* method);
    static void CancelInvoke(const Behaviour& b, const std::string* method);

    // Routines.
    static Coroutine Start(Behaviour& b, Routine routine, const std::string& method = {});
    static Coroutine StartByName(Behaviour& b, const std::string& method);
    static void Stop(const Behaviour& b, const Coroutine& c);
    static void StopByName(const Behaviour& b, const std::string& method);
    static void StopAll(const Behaviour& b);

    // Runtime notifications: the behaviour's object left the hierarchy (its routines end); the
    // destruction phase is about to free memory (frames of dead owners go first).
    static void OnDeactivated(const Behaviour& b);
    static void OnDestruction();

    // Counts for tests and the dump.
    static size_t routineCount();
    static size_t invokeCount();

    // The phases (installed as frame-loop hooks).
    static void RunInvokes();
    static void RunRoutines();
    static void RunFixedRoutines();
    static void RunEndOfFrame();
    static void Clear();
};

}  // namespace engine
