/*
 * Turns seeds into mini-map numbers by running the game binary as a child process and reading its
 * JSON dump. FindSeeds hands seeds out in batches, one thread per seed; each thread calls
 * DrawnMiniMap, which works in a folder of its own and shares nothing writable with the others.
 * Results and error texts go into per-seed slots that are read only after every thread of the
 * batch has joined, so no lock is needed.
 */
#include "tools/autopilot/MiniMapSeeds.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/io/InputFile.h"
#include "engine/io/InputJson.h"

namespace fs = std::filesystem;

namespace autopilot {

namespace {

// The pointer returned points into the dump, so the caller must keep that document alive while
// using it. Null means the first scene has no such component.
const nlohmann::json* ManagerFields(const nlohmann::json& dump) {
    for (const nlohmann::json& o : dump["scenes"][0]["objects"]) {
        if (o.value("name", "") != "GameManager") continue;
        for (const nlohmann::json& c : o["components"])
            if (c["type"] == "GameManager") return &c["fields"];
    }
    return nullptr;
}

}  // namespace

int DrawnMiniMap(const SeedSearch& search, uint64_t seed) {
    const fs::path folder = search.work / ("seed-" + std::to_string(seed));
    const fs::path store = folder / "store", dump = folder / "dump.json";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(search.pristine, store, fs::copy_options::recursive);
    std::string cmd = "\"" + search.skyroll.string() + "\" --headless --log-level warn --seed " +
                      std::to_string(seed) + " --frames " + std::to_string(search.frames) + " --script \"" +
                      search.script.string() + "\" --data-dir \"" + store.string() + "\" --dump \"" +
                      dump.string() + "\"";
    if (!search.content.empty()) cmd += " --content \"" + search.content.string() + "\"";
    cmd += " > \"" + (folder / "run.log").string() + "\" 2>&1";
    if (std::system(cmd.c_str()) != 0)
        throw std::runtime_error("the short run with seed " + std::to_string(seed) + " failed: see " +
                                 (folder / "run.log").string());
    const nlohmann::json d = engine::io::ParseJson(engine::io::ReadFile(dump.string(), 256u << 20, "dump"));
    const nlohmann::json* fields = ManagerFields(d);
    int drawn = 0;
    // The stored index counts from 0 and the result from 1, so idsRnd 4 gives map 5, and 0 stays
    // free to mean no mini map.
    if (fields && (*fields)["gameType"] == "portal" && (*fields)["idsRnd"].is_number_integer())
        drawn = (*fields)["idsRnd"].get<int>() + 1;
    // Reached only after a successful read, so a failed run keeps its folder and the log that the
    // error names.
    fs::remove_all(folder);
    return drawn;
}

std::map<int, uint64_t> FindSeeds(const SeedSearch& search, const std::set<int>& wanted) {
    std::map<int, uint64_t> found;
    // At least one job, since a step of 0 would never advance the loop.
    const int jobs = std::max(1, search.jobs);
    for (uint64_t first = search.firstSeed; first <= search.lastSeed && found.size() < wanted.size();
         first += jobs) {
        // A batch of seeds at a time, read back in seed order, so each map gets its first seed.
        const uint64_t last = std::min(search.lastSeed, first + jobs - 1);
        std::vector<int> drawn(last - first + 1, 0);
        std::vector<std::string> errors(drawn.size());
        std::vector<std::thread> runs;
        for (uint64_t s = first; s <= last; ++s)
            runs.emplace_back([&, s] {
                try {
                    drawn[s - first] = DrawnMiniMap(search, s);
                } catch (const std::exception& e) {
                    // An exception leaving a thread's function would end the whole process, so its
                    // text is kept and thrown again after the join.
                    errors[s - first] = e.what();
                }
            });
        for (std::thread& t : runs) t.join();
        for (uint64_t s = first; s <= last; ++s) {
            if (!errors[s - first].empty()) throw std::runtime_error(errors[s - first]);
            const int k = drawn[s - first];
            if (wanted.contains(k) && !found.contains(k)) found[k] = s;
        }
    }
    return found;
}

}  // namespace autopilot
