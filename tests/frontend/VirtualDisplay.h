#pragma once
// A virtual X display for the windowed tests: its own Xvfb on a display number the server picks
// itself (-displayfd), so parallel tests and a clean CI machine need nothing set up. Mesa's
// software GL (llvmpipe) draws in it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

class VirtualDisplay {
  public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number and a newline once it accepts connections.
        std::string number;
        char c;
        ssize_t n;
        while ((n = read(fds[0], &c, 1)) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop();
            throw std::runtime_error("Xvfb did not start (is it installed? scripts/install-deps.sh)");
        }
        display_ = ":" + number;
    }
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The environment a program needs to draw here, as a shell prefix. Under the sanitizers a
    // windowed program's leak check is off: the display and GL libraries keep allocations until
    // exit (D-Bus, Mesa's driver, which is unloaded before the check and so cannot be named in a
    // suppression). Our own code's leaks are checked by the unit tests and the headless runs.
    std::string Environment() const {
        std::string env = "env -u WAYLAND_DISPLAY DISPLAY=" + display_ + " LIBGL_ALWAYS_SOFTWARE=1 ";
        if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && *asan)
            env += "ASAN_OPTIONS='" + std::string(asan) + ":detect_leaks=0' ";
        return env;
    }

  private:
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string display_;
};
