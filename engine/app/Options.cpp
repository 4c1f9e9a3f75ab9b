/*
 * Turns the command line into an Options value and refuses malformed text instead of guessing. The
 * argument library splits argv, matches names and checks a few simple rules; number-like values
 * arrive as strings and go through strict parsers that take the whole text or nothing.
 * ParseOptions stops at the first bad value, prints what was expected, and reports through both
 * nullopt and exitCode. Finding the data folder is a separate step because it reads the
 * environment and creates directories.
 */
#include "engine/app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>

namespace engine::app {

std::optional<device::Ticks> ParseLocalTime(const std::string& text) {
    // Exactly "YYYY-MM-DDTHH:MM:SS": digits where the form has them, and nothing else.
    static const std::string form = "0000-00-00T00:00:00";
    // The equal length makes the indexing below valid for both strings, and already refuses
    // unpadded forms such as "2024-6-3T9:00:00".
    if (text.size() != form.size()) return std::nullopt;
    for (size_t i = 0; i < form.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the form stands for any digit; every other character must match exactly, so a
        // sign or a space in a number's place fails.
        if (form[i] == '0' ? !digit : text[i] != form[i]) return std::nullopt;
    }
    // std::stoi cannot throw here, since each slice is two or four characters already checked to
    // be digits.
    auto number = [&](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
    device::CivilTime civil{
        number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2), 0};
    // The form alone lets "2024-02-30T00:00:00" through; the conversion to ticks is what refuses a
    // date that does not exist.
    return device::TryToTicks(civil);
}

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "--frames: expected a whole number from 0 to 80000000000, got '1e3'"
std::nullopt_t BadNumber(const char* option, const std::string& range, const std::string& text) {
    std::cerr << option << ": expected " << range << ", got '" << text << "'\n";
    return std::nullopt;
}

std::string WholeRange(uint64_t max) {
    return "a whole number from 0 to " + std::to_string(max);
}

// "WxH" with whole numbers from 1 to kMaxScreenSide.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first 'x', so "540x960x2" leaves "960x2" as the second side, which then fails
    // the digit test.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto side = static_cast<uint64_t>(kMaxScreenSide);
    auto w = ParseWholeNumber(text.substr(0, x), side);
    auto h = ParseWholeNumber(text.substr(x + 1), side);
    // Zero needs its own test because ParseWholeNumber accepts it.
    if (!w || !h || *w == 0 || *h == 0) return false;
    // The outputs are written only after both sides passed, so a failed parse leaves the caller's
    // sizes unchanged.
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

std::string SizeRange() {
    return "WxH with whole numbers from 1 to " + std::to_string(kMaxScreenSide);
}

std::string DecimalRange(double max) {
    char buf[32];
    // Fixed format prints 1e9 as "1000000000", a form the option itself accepts. std::to_chars
    // writes no terminator, so the string's end comes from r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, max, std::chars_format::fixed);
    return "a decimal number from 0 to " + std::string(buf, r.ptr);
}

}  // namespace

std::optional<uint64_t> ParseWholeNumber(std::string_view text, uint64_t max) {
    if (!AllDigits(text)) return std::nullopt;
    uint64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Digits alone do not rule out overflow: 18446744073709551616 is one past the 64-bit range and
    // comes back as an error in r.ec, before the comparison with max could be misled.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

// Each side of the first point is checked by itself: "2.5", ".5" and "5." pass, "." has no digits
// at all, and "1.2.3" leaves "2.3" as its fraction, which is not all digits.
std::optional<double> ParseDecimalNumber(std::string_view text, double max) {
    const size_t point = text.find('.');
    // Without a point, the length is npos and whole becomes the entire text.
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if ((!whole.empty() && !AllDigits(whole)) || (!fraction.empty() && !AllDigits(fraction)))
        return std::nullopt;
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // Written as !(value <= max) so that a NaN would be refused as well, which value > max would
    // let through.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !(value <= max)) return std::nullopt;
    return value;
}

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Skyroll: roll the ball along floating courses."};
    cli.set_version_flag("--version", "skyroll 0.1.0");
    // Numbers are taken as text and read here, strictly: the library's own conversion accepts
    // octal, hexadecimal, signs wrapping to huge seeds, and non-finite values.
    std::string screen, frames, seconds, seed, dpi, scene;
    std::string localTime;
    cli.add_flag("--headless", o.headless, "Run without a window on the simulated clock");
    cli.add_flag("--mute", o.mute, "Play without sound (windowed runs)");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of game clock");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source (headless runs)");
    cli.add_option("--screen", screen, "Headless screen size WxH (default 540x960)");
    auto* dpiOpt = cli.add_option("--dpi", dpi, "Headless screen density (default 0)");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves, journals and the log");
    cli.add_option("--settings", o.settingsFile, "Settings file (default: settings.json in the data folder)");
    cli.add_option("--script", o.scriptFile, "Input script to play");
    cli.add_option("--dump", o.dumpFile, "Write the final state as JSON to FILE");
    cli.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.add_option("--content", o.contentDir, "Packaged content folder");
    auto* sceneOpt = cli.add_option("--scene", scene, "Start at scene N of the build list");
    std::string window, at;
    cli.add_option("--local-time", localTime,
                   "Runs on the simulated clock: the device's local time at the start, YYYY-MM-DDTHH:MM:SS "
                   "(default 2024-06-03T09:00:00)");
    cli.add_option("--window", window, "Window size WxH (default 540x960)");
    auto* shotOpt = cli.add_option("--screenshot", o.screenshotFile,
                                   "Save the frame at --at seconds as a PNG to FILE, then exit (windowed)");
    auto* atOpt = cli.add_option("--at", at, "Time of the screenshot on the simulated clock, in seconds");
    // The two options need each other, so giving just one of them is a parse error.
    shotOpt->needs(atOpt);
    atOpt->needs(shotOpt);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive here as exceptions; cli.exit prints the fitting
        // text and returns the code, which is 0 for those two.
        exitCode = cli.exit(e);
        return std::nullopt;
    }
    // Each early return below is a bad value, so the failing code is set in advance and cleared
    // only at the end. A new check needs just a message and nullopt.
    exitCode = 2;
    // count() tells an option that was given from one left out, so an empty number text is refused
    // instead of being taken as absent.
    if (framesOpt->count()) {
        auto n = ParseWholeNumber(frames, static_cast<uint64_t>(kMaxFrames));
        if (!n) return BadNumber("--frames", WholeRange(kMaxFrames), frames);
        o.frames = static_cast<int64_t>(*n);
    }
    if (secondsOpt->count()) {
        o.seconds = ParseDecimalNumber(seconds, kMaxSeconds);
        if (!o.seconds) return BadNumber("--seconds", DecimalRange(kMaxSeconds), seconds);
    }
    if (seedOpt->count()) {
        const uint64_t max = std::numeric_limits<uint64_t>::max();
        o.seed = ParseWholeNumber(seed, max);
        if (!o.seed) return BadNumber("--seed", WholeRange(max), seed);
    }
    if (dpiOpt->count()) {
        auto d = ParseDecimalNumber(dpi, kMaxDpi);
        if (!d) return BadNumber("--dpi", DecimalRange(kMaxDpi), dpi);
        o.dpi = static_cast<float>(*d);
    }
    if (sceneOpt->count()) {
        // Limiting the value to the range of int keeps the cast below from changing it.
        const auto max = static_cast<uint64_t>(std::numeric_limits<int>::max());
        auto n = ParseWholeNumber(scene, max);
        if (!n) return BadNumber("--scene", WholeRange(max), scene);
        o.scene = static_cast<int>(*n);
    }
    // An empty text counts as not given here, and the default start time stays.
    if (!localTime.empty()) {
        std::optional<device::Ticks> ticks = ParseLocalTime(localTime);
        if (!ticks) {
            std::cerr << "--local-time: expected YYYY-MM-DDTHH:MM:SS, a valid date, got '" << localTime
                      << "'\n";
            return std::nullopt;
        }
        o.localTime = *ticks;
    }
    if (!screen.empty()) {
        if (!ParseSize(screen, o.screenWidth, o.screenHeight))
            return BadNumber("--screen", SizeRange(), screen);
        // Records that a size was asked for, since an explicit 540x960 looks the same as the
        // default.
        o.screenSizeGiven = true;
    }
    if (!window.empty() && !ParseSize(window, o.windowWidth, o.windowHeight))
        return BadNumber("--window", SizeRange(), window);
    if (atOpt->count()) {
        o.screenshotAt = ParseDecimalNumber(at, kMaxSeconds);
        if (!o.screenshotAt) return BadNumber("--at", DecimalRange(kMaxSeconds), at);
    }
    exitCode = 0;
    return o;
}

// An explicit folder wins, then XDG_DATA_HOME, then HOME, and last a folder under the current
// directory. A variable that is set but empty is passed over like an unset one.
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
    // Creates missing parents too and accepts a folder that already exists; a failure throws
    // std::filesystem::filesystem_error.
    fs::create_directories(dir);
    return dir.string();
}

}  // namespace engine::app
