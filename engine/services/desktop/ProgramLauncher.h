#pragma once
// ProgramLauncher: starts a desktop program (notify-send, xdg-open) with an argument vector, found
// on PATH and never through a shell, on a worker thread that waits for it to end (at most
// kWaitLimit; one still running then is reaped later). The result comes back on the main thread,
// at the next frame's service-results phase (a headless run waits for it there).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/Worker.h"

namespace engine::services::desktop {

struct LaunchResult {
    bool started = false;  // false: not found on PATH or could not be started
    bool exited = false;   // ended within the wait limit
    int exitCode = -1;     // the exit status when it exited normally
    std::string error;     // why it did not start or end
};

class ProgramLauncher {
  public:
    static constexpr int kWaitLimitMs = 10'000;

    // `argv[0]` names the program. `done` runs on the main thread with the result.
    void Start(std::vector<std::string> argv, std::function<void(const LaunchResult&)> done);
    // Waits for every start and forgets pending results (runtime reset).
    void Reset();

  private:
    Worker worker_;
    uint64_t generation_ = 0;
};

}  // namespace engine::services::desktop
