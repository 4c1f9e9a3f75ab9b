#include "tools/autopilot/ModeEntry.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/io/InputFile.h"
#include "engine/io/InputJson.h"

namespace fs = std::filesystem;

namespace autopilot {

namespace {

// The game's frame rate; the short run is counted in its frames.
constexpr int kFps = 80;
// How long after the tap the short run reads the draw: the curtain closes and the mode's map is
// built 0.3 s after the tap.
constexpr double kDrawSeconds = 0.75;

struct ModeInfo {
    Mode mode;
    const char* name;
    const char* button;
    const char* gameType;
};
constexpr ModeInfo kModes[] = {{Mode::Normal, "normal", "BtnPlay", "normal"},
                               {Mode::Race, "race", "BtnRace", "racing"},
                               {Mode::Banana, "banana", "BtnBanana", "banana"},
                               {Mode::SuperBonus, "super-bonus", "BtnSuperBonus", "super_bonus"}};

const ModeInfo& Info(Mode mode) {
    for (const ModeInfo& m : kModes)
        if (m.mode == mode) return m;
    throw std::logic_error("an unknown mode");
}

std::string Quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

}  // namespace

std::optional<Mode> ParseMode(const std::string& name) {
    for (const ModeInfo& m : kModes)
        if (name == m.name) return m.mode;
    return std::nullopt;
}

const char* ModeName(Mode mode) {
    return Info(mode).name;
}

const char* ModeButton(Mode mode) {
    return Info(mode).button;
}

const char* ModeGameType(Mode mode) {
    return Info(mode).gameType;
}

std::string ModeTapLine(Mode mode) {
    char line[64];
    std::snprintf(line, sizeof line, "%.6f tap %s\n", kModeTapSeconds, ModeButton(mode));
    return line;
}

std::string DrawnMap(const SeedSearch& s, uint64_t seed) {
    const fs::path store = s.work / "store", script = s.work / "entry.txt", dump = s.work / "entry.json";
    fs::create_directories(s.work);
    fs::remove_all(store);
    fs::copy(s.store, store, fs::copy_options::recursive);
    std::ofstream(script, std::ios::trunc) << ModeTapLine(s.mode);
    const int frames = static_cast<int>((kModeTapSeconds + kDrawSeconds) * kFps);
    std::string cmd = Quoted(s.skyroll) + " --headless --seed " + std::to_string(seed) + " --frames " +
                      std::to_string(frames) + " --script " + Quoted(script) + " --data-dir " +
                      Quoted(store) + " --dump " + Quoted(dump) + " --log-level warn";
    if (!s.content.empty()) cmd += " --content " + Quoted(s.content);
    cmd += " > " + Quoted(s.work / "entry.log") + " 2>&1";
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("the mode entry's run with seed " + std::to_string(seed) + " failed: see " +
                                 (s.work / "entry.log").string());
    const nlohmann::json doc = engine::io::ParseJson(engine::io::ReadFile(dump.string(), 256u << 20, "dump"));
    for (const nlohmann::json& o : doc["scenes"][0]["objects"]) {
        if (o.value("name", "") != "GameManager") continue;
        for (const nlohmann::json& c : o["components"]) {
            if (c["type"] != "GameManager") continue;
            const nlohmann::json& f = c["fields"];
            if (f.value("gameType", "") != ModeGameType(s.mode))
                throw std::runtime_error(std::string("the tap of ") + ModeButton(s.mode) +
                                         " did not enter the mode (seed " + std::to_string(seed) + ")");
            return f.value("currentLevel", "");
        }
    }
    throw std::runtime_error("the mode entry's dump has no GameManager");
}

std::optional<uint64_t> FindSeed(const SeedSearch& s) {
    for (uint64_t seed = s.firstSeed; seed <= s.lastSeed; ++seed)
        if (DrawnMap(s, seed) == s.map) return seed;
    return std::nullopt;
}

}  // namespace autopilot
