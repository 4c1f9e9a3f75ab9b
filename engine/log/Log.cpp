/*
 * Holds one process-wide logger that writes to standard error and, after SetFile, to a file as
 * well. Each destination is a sink in the logger's list, with its own pattern; Capture adds a
 * further sink that stores raw message text for as long as it lives. The list is edited in place
 * without a lock here, so SetFile and the creation or destruction of a Capture belong at moments
 * when no other thread is logging.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <filesystem>

namespace engine::log {

namespace {
// Keeps the file sink apart from the logger's list, so that SetFile can find and remove exactly
// that one.
struct State {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> file;
};
State& St() {
    static State s = [] {
        State st;
        auto err = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        err->set_pattern("[%l] %v");
        st.logger = std::make_shared<spdlog::logger>("skyroll", err);
        st.logger->set_level(spdlog::level::info);
        // Lower levels may stay buffered; a warning or anything above it flushes the sinks at
        // once.
        st.logger->flush_on(spdlog::level::warn);
        return st;
    }();
    return s;
}
}  // namespace

spdlog::logger& Logger() {
    return *St().logger;
}

void SetFile(const std::string& path) {
    auto& s = St();
    auto& sinks = s.logger->sinks();
    // The old sink is dropped before the rename, so a repeated call with the same path moves a
    // file this logger no longer holds. If opening the new file throws, logging goes on with the
    // remaining sinks.
    if (s.file) sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
    s.file.reset();
    // The previous run's log moves aside rather than being truncated, so the log of a start that
    // failed is still there after the next one. Where it cannot move, the new run appends to it.
    std::error_code ec;
    bool truncate = true;
    if (std::filesystem::is_regular_file(path, ec)) {
        std::filesystem::rename(path, path + ".1", ec);
        truncate = !ec;
    }
    s.file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, truncate);
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    sinks.push_back(s.file);
    // Logged after the new sink is attached, so the warning also reaches the file being appended
    // to. ec still holds the rename's error.
    if (!truncate)
        Logger().warn("The previous log could not be kept as {}.1 ({}); appending to it", path, ec.message());
}

void SetLevel(spdlog::level::level_enum level) {
    Logger().set_level(level);
}

// The match is exact and case-sensitive; out is left untouched when nothing matches.
bool ParseLevel(const std::string& text, spdlog::level::level_enum& out) {
    static const std::pair<const char*, spdlog::level::level_enum> kLevels[] = {
        {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug}, {"info", spdlog::level::info},
        {"warn", spdlog::level::warn},   {"error", spdlog::level::err},   {"off", spdlog::level::off}};
    for (auto& [name, lvl] : kLevels) {
        if (text == name) {
            out = lvl;
            return true;
        }
    }
    return false;
}

struct Capture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<CapturedLine> lines;
    // Taken both by the logging side and by Capture's readers, so lines can be read while other
    // threads log.
    mutable std::mutex read;
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard<std::mutex> g(read);
        lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

Capture::Capture() : sink_(std::make_shared<Sink>()), previous_(Logger().level()) {
    Logger().sinks().push_back(sink_);
    // Lowers the threshold but does not raise it: info becomes debug, while trace stays trace.
    if (previous_ > spdlog::level::debug) Logger().set_level(spdlog::level::debug);
}

Capture::~Capture() {
    auto& sinks = Logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    // Restores the level seen at construction, which also undoes any SetLevel made meanwhile.
    // Nested captures therefore have to end in reverse order.
    Logger().set_level(previous_);
}

// Returns a copy made under the lock; the search and count methods walk such a copy, so they do
// not hold up logging.
std::vector<CapturedLine> Capture::Lines() const {
    std::lock_guard<std::mutex> g(sink_->read);
    return sink_->lines;
}

std::vector<std::string> Capture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : Lines()) out.push_back(l.text);
    return out;
}

bool Capture::Contains(const std::string& exactText) const {
    return Count(exactText) > 0;
}

bool Capture::ContainsSubstring(const std::string& part) const {
    for (auto& l : Lines())
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

size_t Capture::Count(const std::string& exactText) const {
    size_t n = 0;
    for (auto& l : Lines()) n += (l.text == exactText);
    return n;
}

size_t Capture::CountAtLeast(spdlog::level::level_enum level) const {
    size_t n = 0;
    // off ranks above every real severity, so it is excluded explicitly.
    for (auto& l : Lines()) n += (l.level >= level && l.level != spdlog::level::off);
    return n;
}

void Capture::Clear() {
    std::lock_guard<std::mutex> g(sink_->read);
    sink_->lines.clear();
}

}  // namespace engine::log
