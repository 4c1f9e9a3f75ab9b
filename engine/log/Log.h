#pragma once
// The one logger of the game and the engine ("skyroll"): standard error, an optional log
// file, and capture sinks that tests use to read each message exactly as written.
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::log {

spdlog::logger& Logger();

// Adds a file sink (the data folder's log file); replaces an earlier one. A file already at
// `path` is kept as `path.1` (replacing an older copy) before the new log starts. Throws
// spdlog::spdlog_ex naming the path when the file cannot be opened.
void SetFile(const std::string& path);
void SetLevel(spdlog::level::level_enum level);
// Parses "trace", "debug", "info", "warn", "error", "off"; false when unknown.
bool ParseLevel(const std::string& text, spdlog::level::level_enum& out);

template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
    Logger().debug(f, std::forward<A>(a)...);
}
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Logger().info(f, std::forward<A>(a)...);
}
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
    Logger().warn(f, std::forward<A>(a)...);
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Logger().error(f, std::forward<A>(a)...);
}
// A game debug line given as finished text (no format braces interpreted).
inline void DebugText(const std::string& text) {
    Logger().debug("{}", text);
}
// Whether debug lines are written at all: test it before building a costly debug text.
inline bool DebugEnabled() {
    return Logger().should_log(spdlog::level::debug);
}

struct CapturedLine {
    spdlog::level::level_enum level;
    std::string text;
};

// While alive, records every message the logger emits (at any level it lets through;
// the capture lowers the logger to debug for its lifetime and restores it after).
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<CapturedLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(const std::string& exactText) const;
    bool ContainsSubstring(const std::string& part) const;
    size_t Count(const std::string& exactText) const;
    size_t CountAtLeast(spdlog::level::level_enum level) const;
    void Clear();

  private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
    spdlog::level::level_enum previous_;
};

}  // namespace engine::log
