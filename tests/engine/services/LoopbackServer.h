#pragma once
// An HTTP server on 127.0.0.1 with an ephemeral port, for one test. Its answers can be held on
// a latch: while held, every handler waits until Release (the destructor releases, so a held
// server never hangs the test's end).
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace services_test {

class LoopbackServer {
  public:
    LoopbackServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no loopback port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost, so wait for it to start.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        Release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& http() { return server_; }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void Hold() {
        std::lock_guard<std::mutex> g(lock_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> g(lock_);
            held_ = false;
        }
        cv_.notify_all();
    }
    // Handlers call this before answering.
    void WaitWhileHeld() {
        std::unique_lock<std::mutex> g(lock_);
        cv_.wait(g, [this] { return !held_; });
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable cv_;
    bool held_ = false;
};

}  // namespace services_test
