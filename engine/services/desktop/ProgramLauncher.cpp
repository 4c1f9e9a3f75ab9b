/*
 * Spawns a program from an argument vector on a worker thread, polls until it ends or the wait
 * limit passes, and hands the outcome to a callback on the main thread. The worker fills a shared
 * result that the callback reads once the job is ready. A generation counter ties each callback to
 * the period between resets in which it was started, and children that outlast the limit go on a
 * lock-guarded list that later launches sweep.
 */
#include "engine/services/desktop/ProgramLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/time/MainThread.h"
#include "engine/time/Time.h"

extern char** environ;

namespace engine::services::desktop {

namespace {

// Programs that outlived the wait limit: reaped by a later start so none stays a zombie.
std::mutex& StragglerLock() {
    static std::mutex m;
    return m;
}
std::vector<pid_t>& Stragglers() {
    static std::vector<pid_t> list;
    return list;
}

void ReapStragglers() {
    std::lock_guard<std::mutex> g(StragglerLock());
    auto& list = Stragglers();
    for (size_t i = 0; i < list.size();) {
        int status = 0;
        // Zero means still running, so the entry stays; a reaped pid and an error both drop it.
        if (waitpid(list[i], &status, WNOHANG) != 0)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

LaunchResult Run(const std::vector<std::string>& argv) {
    LaunchResult result;
    ReapStragglers();
    if (argv.empty() || argv[0].empty()) {
        result.error = "no program named";
        return result;
    }
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which must stay alive and unchanged until the spawn
    // call returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The program reads nothing and writes its output nowhere; its errors still reach stderr.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (rc != 0) {
        result.error = std::strerror(rc);
        return result;
    }
    result.started = true;

    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ProgramLauncher::kWaitLimitMs);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.exited = true;
            if (WIFEXITED(status))
                result.exitCode = WEXITSTATUS(status);
            else
                result.error = "ended by signal " + std::to_string(WTERMSIG(status));
            return result;
        }
        if (done < 0) {
            result.error = std::strerror(errno);
            return result;
        }
        // Tested only after waitpid, so a child found ended by this pass counts as exited even
        // past the deadline.
        if (std::chrono::steady_clock::now() >= deadline) {
            result.error = "still running after the wait limit";
            std::lock_guard<std::mutex> g(StragglerLock());
            Stragglers().push_back(pid);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

void ProgramLauncher::Start(std::vector<std::string> argv, std::function<void(const LaunchResult&)> done) {
    auto result = std::make_shared<LaunchResult>();
    auto ready = worker_.Run([result, argv = std::move(argv)] { *result = Run(argv); });
    uint64_t gen = generation_;
    MainThread::Expect(ready, Time::realtimeNs(), [this, gen, result, done = std::move(done)] {
        // A Reset() since the start has raised the generation, so the late result is dropped
        // without calling done.
        if (gen == generation_) done(*result);
    });
}

void ProgramLauncher::Reset() {
    // The worker is drained first, so earlier jobs have finished running before their callbacks go
    // stale.
    worker_.WaitIdle();
    ++generation_;
}

}  // namespace engine::services::desktop
