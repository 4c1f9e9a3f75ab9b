#include "engine/app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace engine::app {

std::optional<device::Ticks> ParseLocalTime(const std::string& text) {
    // Exactly "YYYY-MM-DDTHH:MM:SS": digits where the form has them, and nothing else.
    static const std::string form = "0000-00-00T00:00:00";
    if (text.size() != form.size()) return std::nullopt;
    for (size_t i = 0; i < form.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (form[i] == '0' ? !digit : text[i] != form[i]) return std::nullopt;
    }
    auto number = [&](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
    device::CivilTime civil{
        number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2), 0};
    return device::TryToTicks(civil);
}

namespace {
// "WxH" with whole numbers from 1 to 99999; false for anything else.
bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 5 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    std::string w = x == std::string::npos ? "" : text.substr(0, x);
    std::string h = x == std::string::npos ? "" : text.substr(x + 1);
    if (!digits(w) || !digits(h) || std::stoi(w) == 0 || std::stoi(h) == 0) return false;
    width = std::stoi(w);
    height = std::stoi(h);
    return true;
}

// A plain decimal: digits with at most one "." (no sign, exponent, "inf" or "nan"), at most 1e9.
bool ParseSeconds(const std::string& text, double& seconds) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    auto digits = [](const std::string& t) { return t.find_first_not_of("0123456789") == std::string::npos; };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction)) return false;
    seconds = std::strtod(text.c_str(), nullptr);
    return seconds <= 1e9;
}
}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Skyroll: roll the ball along floating courses."};
    cli.set_version_flag("--version", "skyroll 0.1.0");
    std::string screen;
    int64_t frames = -1;
    double seconds = -1;
    uint64_t seed = 0;
    int scene = -1;
    std::string localTime;
    std::string window, at;
    cli.add_flag("--headless", o.headless, "Run without a window on the simulated clock");
    cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", seconds, "Stop after S seconds of game clock")->check(CLI::NonNegativeNumber);
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source (headless runs)");
    cli.add_option("--screen", screen, "Headless screen size WxH (default 540x960)");
    cli.add_option("--dpi", o.dpi, "Headless screen density (default 0)")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", o.dataDir, "Folder for saves, journals and the log");
    cli.add_option("--settings", o.settingsFile, "Settings file (default: settings.json in the data folder)");
    cli.add_option("--script", o.scriptFile, "Input script to play");
    cli.add_option("--dump", o.dumpFile, "Write the final state as JSON to FILE");
    cli.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.add_option("--content", o.contentDir, "Packaged content folder");
    cli.add_option("--scene", scene, "Start at scene N of the build list")->check(CLI::NonNegativeNumber);
    cli.add_option("--local-time", localTime,
                   "Runs on the simulated clock: the device's local time at the start, YYYY-MM-DDTHH:MM:SS "
                   "(default 2024-06-03T09:00:00)");
    cli.add_option("--window", window, "Window size WxH (default 540x960)");
    auto* shotOpt = cli.add_option("--screenshot", o.screenshotFile,
                                   "Save the frame at --at seconds as a PNG to FILE, then exit (windowed)");
    auto* atOpt = cli.add_option("--at", at, "Time of the screenshot on the simulated clock, in seconds");
    shotOpt->needs(atOpt);
    atOpt->needs(shotOpt);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    }
    if (frames >= 0) o.frames = frames;
    if (seconds >= 0) o.seconds = seconds;
    if (seedOpt->count()) o.seed = seed;
    if (scene >= 0) o.scene = scene;
    if (!localTime.empty()) {
        std::optional<device::Ticks> ticks = ParseLocalTime(localTime);
        if (!ticks) {
            std::cerr << "--local-time: expected YYYY-MM-DDTHH:MM:SS, a valid date, got '" << localTime
                      << "'\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.localTime = *ticks;
    }
    if (!screen.empty()) {
        if (!ParseSize(screen, o.screenWidth, o.screenHeight)) {
            std::cerr << "--screen: expected WxH with positive integers, got '" << screen << "'\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.screenSizeGiven = true;
    }
    if (!window.empty()) {
        if (!ParseSize(window, o.windowWidth, o.windowHeight)) {
            std::cerr << "--window: expected WxH with positive integers, got '" << window << "'\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    if (atOpt->count()) {
        double seconds = 0;
        if (!ParseSeconds(at, seconds)) {
            std::cerr << "--at: expected a decimal number of seconds from 0 to 1000000000, got '" << at
                      << "'\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.screenshotAt = seconds;
    }
    return o;
}

std::string ResolveDataDir(const Options& o) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (!o.dataDir.empty()) {
        dir = o.dataDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "skyroll";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "skyroll";
    } else {
        dir = fs::current_path() / "skyroll-data";
    }
    fs::create_directories(dir);
    return dir.string();
}

}  // namespace engine::app
