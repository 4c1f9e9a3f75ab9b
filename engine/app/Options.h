#pragma once
// The command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/CivilTime.h"

namespace engine::app {

struct Options {
    bool headless = false;
    bool mute = false;  // windowed runs: no sound
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<uint64_t> seed;
    int screenWidth = 540;
    int screenHeight = 960;
    float dpi = 0;
    std::string dataDir;  // empty: $XDG_DATA_HOME/skyroll (or ~/.local/share/skyroll)
    std::string settingsFile;
    std::string scriptFile;
    std::string dumpFile;
    std::string logLevel = "info";
    std::string contentDir;  // empty: the packaged content folder
    std::optional<int> scene;
    // Runs on the simulated clock: the device's local date and time when the run starts (UTC
    // offset 0); the local clock then runs with the run's clock, so stamps and day changes repeat.
    device::Ticks localTime = kDefaultLocalTime;

    static constexpr device::Ticks kDefaultLocalTime = 638'530'020'000'000'000;  // 2024-06-03 09:00
    // The window (windowed runs): its starting size, and a screenshot of the frame at `at`
    // seconds of the unscaled clock, after which the run ends.
    int windowWidth = 540;
    int windowHeight = 960;
    bool screenSizeGiven = false;
    std::string screenshotFile;
    std::optional<double> screenshotAt;
};

// Ranges of the number options. A run is at most as long as the latest time a script may
// name (1e9 s), in frames at the default 80 per second.
inline constexpr int64_t kMaxFrames = 80'000'000'000;
inline constexpr double kMaxSeconds = 1e9;
inline constexpr double kMaxDpi = 10'000;
inline constexpr int kMaxScreenSide = 99'999;

// Number texts of the command line are plain decimals: digits, and for the fractional options
// one "." with digits on at least one side; no sign, no exponent, no base prefix ("010" is ten),
// no "inf" or "nan". nullopt when the text is anything else or above `max`.
std::optional<uint64_t> ParseWholeNumber(std::string_view text, uint64_t max);
std::optional<double> ParseDecimalNumber(std::string_view text, double max);

// Parses argv. On --help or a bad option, prints to stdout/stderr and returns the exit code
// to use in `exitCode` with nullopt. A bad number names the option, its range and the text.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

// "YYYY-MM-DDTHH:MM:SS" as local ticks; nullopt for another form or a date that does not exist.
std::optional<device::Ticks> ParseLocalTime(const std::string& text);

// Resolves the data folder from the options and the environment, creating it.
std::string ResolveDataDir(const Options& o);

}  // namespace engine::app
