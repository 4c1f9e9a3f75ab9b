#pragma once
// A clean runtime and clean services per test, default settings, a fresh data folder, and
// frames stepped on the simulated 80 fps clock (real time follows the simulated clock).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/MainThread.h"
#include "engine/time/SimulatedClock.h"
#include "engine/time/Time.h"
#include "tests/support/CallbackFailures.h"

namespace services_test {

class ServicesTest : public ::testing::Test {
  public:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("skyroll-services-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        engine::Runtime::Get().Reset();
        engine::services::Settings::SetCurrent(engine::services::Settings::Defaults());
        engine::MainThread::SetBlockingArrival(true);
        engine::services::Install();
    }
    void TearDown() override {
        ExpectCallbackFailures();
        engine::Runtime::Get().Reset();
        engine::services::Settings::SetCurrent(engine::services::Settings::Defaults());
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Edits the settings in force.
    template <class F>
    void Configure(F&& edit) {
        engine::services::Settings s = engine::services::Settings::Current();
        edit(s);
        engine::services::Settings::SetCurrent(s);
    }
    void OpenDataDir() { engine::services::Services::SetDataDir(dir_.string()); }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    void Frame() { clock_.Frame(); }
    void Frames(int n) { clock_.Frames(n); }
    // Steps frames until `done` holds, at most `cap` frames; returns whether it held.
    template <class P>
    bool StepUntil(P&& done, int cap = 4000) {
        for (int i = 0; i < cap && !done(); ++i) Frame();
        return done();
    }

    engine::SimulatedClock clock_;
    std::filesystem::path dir_;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The lines of a JSON-lines file, parsed.
inline std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace services_test
