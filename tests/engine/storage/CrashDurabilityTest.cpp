// Kills a writer process at random points and checks that every write it reported as
// committed is in the store, and that the store always opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <optional>
#include <variant>

#include "CrashPlan.h"
#include "TempDir.h"
#include "engine/storage/PreferenceStore.h"

extern char** environ;

namespace {

using Value = std::variant<std::string, int, std::uint32_t>;  // float kept as its bits
using Model = std::map<std::string, Value>;

void Apply(Model& model, const storage_test::CrashOp& op) {
    using K = storage_test::CrashOp::Kind;
    switch (op.kind) {
        case K::SetString:
            model[op.key] = op.text;
            break;
        case K::SetInt:
            model[op.key] = op.integer;
            break;
        case K::SetFloat: {
            std::uint32_t bits;
            std::memcpy(&bits, &op.real, sizeof bits);
            model[op.key] = bits;
            break;
        }
        case K::Delete:
            model.erase(op.key);
            break;
    }
}

Model Snapshot(const engine::PreferenceStore& store) {
    Model m;
    for (const auto& e : store.Entries()) {
        if (const auto* f = std::get_if<float>(&e.value)) {
            std::uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            m[e.key] = bits;
        } else if (const auto* i = std::get_if<int>(&e.value)) {
            m[e.key] = *i;
        } else {
            m[e.key] = std::get<std::string>(e.value);
        }
    }
    return m;
}

// Starts the writer with its standard output on a pipe; returns its pid and the read end.
std::pair<pid_t, int> StartWriter(const std::string& store, std::uint64_t seed) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string seedText = std::to_string(seed);
    std::string program = STORAGE_CRASH_WRITER;
    char* argv[] = {program.data(), const_cast<char*>(store.c_str()), const_cast<char*>(seedText.c_str()),
                    nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    return {pid, fds[0]};
}

}  // namespace

TEST(PreferenceStoreCrash, EveryReportedWriteSurvivesAKill) {
    storage_test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    storage_test::CrashPlan killPoints(20240611);
    Model model;  // what the store must hold, across every run
    for (int run = 0; run < 100; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(run);
        const long killAfter = 1 + static_cast<long>(killPoints.Below(60));

        auto [pid, out] = StartWriter(path, seed);
        ASSERT_GT(pid, 0);
        // Count reported lines; kill at the chosen count, then drain what was already written.
        long reported = 0;
        bool killed = false;
        char buf[4096];
        ssize_t n;
        while ((n = read(out, buf, sizeof buf)) > 0) {
            for (ssize_t i = 0; i < n; ++i) reported += buf[i] == '\n';
            if (!killed && reported >= killAfter) {
                kill(pid, SIGKILL);
                killed = true;
            }
        }
        close(out);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(killed) << "writer ended by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        storage_test::CrashPlan plan(seed);
        for (long i = 0; i < reported; ++i) Apply(model, plan.Next());
        // The write after the last report may have committed before the kill, or not.
        Model withNext = model;
        Apply(withNext, plan.Next());

        engine::PreferenceStore store(path);
        const Model actual = Snapshot(store);
        if (actual == withNext) {
            model = withNext;
        } else {
            ASSERT_TRUE(actual == model) << "store differs from the committed writes after " << reported;
        }
    }
}
