/*
 * Maps each mode to its names through one table, and finds seeds by playing short headless runs of
 * the game. DrawnMap is the core: it prepares a scratch folder, starts the binary with either a
 * generated tap script or the given road, waits for it to exit and takes the level name from the
 * dump. FindSeed calls it one seed after another and stops at the first match, while FindSeeds
 * runs batches of threads and collects several maps in one pass. A failed run surfaces as an
 * exception from either search.
 */
#include "tools/autopilot/ModeEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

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
// One row per mode; the lookups below all read this table, so a new mode needs a row here or Info
// throws for it.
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

// For the race this gives "4.500000 tap BtnRace" and a line break.
std::string ModeTapLine(Mode mode) {
    char line[64];
    std::snprintf(line, sizeof line, "%.6f tap %s\n", kModeTapSeconds, ModeButton(mode));
    return line;
}

// The folder name depends on the seed alone, so two searches running at the same time need
// different work folders, or one would delete the other's files.
std::string DrawnMap(const SeedSearch& s, uint64_t seed) {
    // Each try in its own folder, so that several can run at once.
    const fs::path work = s.work / ("seed-" + std::to_string(seed));
    const fs::path store = work / "store", dump = work / "entry.json";
    const fs::path script = s.road.empty() ? work / "entry.txt" : s.road;
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(s.store, store, fs::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    if (s.road.empty()) std::ofstream(script, std::ios::trunc) << ModeTapLine(s.mode);
    // With the tap, (4.5 + 0.75) * 80 gives 420 frames, which ends the run after the map is built.
    // A road brings its own frame count, since its length is not known here.
    const int64_t frames =
        s.road.empty() ? static_cast<int64_t>((kModeTapSeconds + kDrawSeconds) * kFps) : s.roadFrames;
    std::string cmd = Quoted(s.skyroll) + " --headless --seed " + std::to_string(seed) + " --frames " +
                      std::to_string(frames) + " --script " + Quoted(script) + " --data-dir " +
                      Quoted(store) + " --dump " + Quoted(dump) + " --log-level warn";
    if (!s.content.empty()) cmd += " --content " + Quoted(s.content);
    cmd += " > " + Quoted(work / "entry.log") + " 2>&1";
    // The call blocks until the game exits, so the dump is complete when it is read below.
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("the mode entry's run with seed " + std::to_string(seed) + " failed: see " +
                                 (work / "entry.log").string());
    const nlohmann::json doc = engine::io::ParseJson(engine::io::ReadFile(dump.string(), 256u << 20, "dump"));
    for (const nlohmann::json& o : doc["scenes"][0]["objects"]) {
        if (o.value("name", "") != "GameManager") continue;
        for (const nlohmann::json& c : o["components"]) {
            if (c["type"] != "GameManager") continue;
            const nlohmann::json& f = c["fields"];
            std::string drawn = f.value("currentLevel", "");
            // The two kinds of run treat a wrong game type differently: a road that misses the
            // portal is an ordinary result and returns an empty name, while a tap that does not
            // enter its mode means the setup is broken and stops the search.
            if (!s.road.empty()) {
                // The road may miss the entry with another seed: then nothing is drawn.
                if (f.value("gameType", "") != "portal") drawn.clear();
            } else if (f.value("gameType", "") != ModeGameType(s.mode)) {
                throw std::runtime_error(std::string("the tap of ") + ModeButton(s.mode) +
                                         " did not enter the mode (seed " + std::to_string(seed) + ")");
            }
            // Only a run that was read successfully is cleaned up; each throw above leaves the
            // script, dump and log in place.
            fs::remove_all(work);
            return drawn;
        }
    }
    throw std::runtime_error("the mode entry's dump has no GameManager");
}

std::optional<uint64_t> FindSeed(const SeedSearch& s) {
    for (uint64_t seed = s.firstSeed; seed <= s.lastSeed; ++seed)
        if (DrawnMap(s, seed) == s.map) return seed;
    return std::nullopt;
}

std::map<std::string, uint64_t> FindSeeds(const SeedSearch& s, const std::set<std::string>& maps, int jobs) {
    std::map<std::string, uint64_t> found;
    jobs = std::max(1, jobs);
    // Only wanted maps enter the result, so equal sizes mean that each one has its seed. The check
    // comes between batches, so a batch once started is always run to its end.
    for (uint64_t first = s.firstSeed; first <= s.lastSeed && found.size() < maps.size(); first += jobs) {
        // A batch of seeds at a time, read in seed order, so each map gets its first seed.
        const uint64_t last = std::min(s.lastSeed, first + jobs - 1);
        // Slot 0 belongs to the batch's first seed: with first 5 and 4 jobs, seed 7 writes slot 2.
        // The vectors are never resized while threads run, so each thread touches only its own
        // elements.
        std::vector<std::string> drawn(last - first + 1), errors(last - first + 1);
        std::vector<std::thread> runs;
        for (uint64_t seed = first; seed <= last; ++seed)
            runs.emplace_back([&, seed] {
                try {
                    drawn[seed - first] = DrawnMap(s, seed);
                } catch (const std::exception& e) {
                    errors[seed - first] = e.what();
                }
            });
        for (std::thread& t : runs) t.join();
        for (uint64_t seed = first; seed <= last; ++seed) {
            // Errors are met in seed order too, so the failure reported is the one with the lowest
            // seed in the batch, whichever thread ended first.
            if (!errors[seed - first].empty()) throw std::runtime_error(errors[seed - first]);
            const std::string& map = drawn[seed - first];
            if (maps.contains(map) && !found.contains(map)) found[map] = seed;
        }
    }
    return found;
}

}  // namespace autopilot
