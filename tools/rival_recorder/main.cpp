// The rival recorder: makes the packaged recordings that the rival balls of the race and banana
// modes replay. Every recording is one run of the real game in its own process, entered as a
// player enters the mode, steered by the autopilot's pilot in one style, and saved by the game's
// own recorder (tools/rival_recorder/RivalRun.h).
//
//   rival_recorder search --skyroll BIN --content DIR --routes DIR [--routes DIR] --manifest FILE --out DIR
//   rival_recorder make   --content DIR --routes DIR [--routes DIR] --manifest FILE --out DIR
//   rival_recorder check  --skyroll BIN --content DIR --routes DIR [--routes DIR] --manifest FILE --built DIR
//   rival_recorder run    --mode race|banana --map N --seed S --style K --content DIR
//                         --routes DIR --work DIR --out FILE
//
// search finds each map's seed with the mode entry's seed search (the first seed whose draw names
// the map, tools/autopilot/ModeEntry.h), then tries the map's styles in order until five runs are
// kept (a run with a death, or without a finish in time, is dropped) and writes the recordings
// below --out and the manifest; make runs the manifest's styles again into --out (the build step);
// check fails, naming `make rival-recordings`, when the manifest's input hashes are stale or a
// seed no longer names its map, and makes the first recording again and compares it byte for
// byte with the one in --built. Every option but --skyroll and --work has a default or is named
// in its line; --work (a scratch folder) defaults to one in the temporary folder.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Options.h"
#include "engine/io/InputFile.h"
#include "engine/io/InputJson.h"
#include "tools/autopilot/ModeEntry.h"
#include "tools/autopilot/Route.h"
#include "tools/autopilot/ToolOptions.h"
#include "tools/rival_recorder/Manifest.h"
#include "tools/rival_recorder/RivalRun.h"
#include "tools/rival_recorder/Style.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using rivals::Mode;

// Recordings kept per map, and the game seconds a run may take from the mode's button.
constexpr int kPerMap = 5;
constexpr double kRaceLimit = 90.0;
constexpr double kBananaLimit = 60.0;
// Seeds tried for a map before the search gives up.
constexpr uint64_t kMaxSeed = 200;
constexpr std::uint64_t kMaxSceneBytes = 16u << 20;
// Below the output folder: what `make` wrote, read by `check`.
constexpr const char* kMadeFile = "Recordings/.rivals-made";

struct Args {
    std::string command;
    fs::path content, manifest, out, built, work, skyroll;
    // The runs' content, already prepared (PrepareContent) by the parent of a child run.
    fs::path runContent;
    std::vector<fs::path> routes;
    Mode mode = Mode::race;
    int map = 1;
    uint64_t seed = 1;
    int style = 0;
    int jobs = 3;
};

Args Parse(int argc, char** argv) {
    if (argc < 2) throw std::runtime_error("a command is needed: search, make, check, run or map");
    Args a;
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string k = argv[i];
        if (i + 1 >= argc) throw std::runtime_error("missing value after " + k);
        const std::string v = argv[++i];
        auto whole = [&](uint64_t max) { return autopilot::WholeOption(k, v, max); };
        if (k == "--content")
            a.content = v;
        else if (k == "--routes")
            a.routes.push_back(v);
        else if (k == "--manifest")
            a.manifest = v;
        else if (k == "--out")
            a.out = v;
        else if (k == "--built")
            a.built = v;
        else if (k == "--work")
            a.work = v;
        else if (k == "--skyroll")
            a.skyroll = v;
        else if (k == "--run-content")
            a.runContent = v;
        else if (k == "--mode")
            a.mode = rivals::ParseMode(v);
        else if (k == "--map")
            a.map = static_cast<int>(whole(999));
        else if (k == "--seed")
            a.seed = whole(~0ull);
        else if (k == "--style")
            a.style = static_cast<int>(whole(999));
        else if (k == "--jobs")
            a.jobs = static_cast<int>(std::max<uint64_t>(1, whole(64)));
        else
            throw std::runtime_error("unknown option " + k);
    }
    if (a.content.empty()) a.content = SKYROLL_CONTENT_DIR;
    return a;
}

json ReadJson(const fs::path& file) {
    return engine::io::ParseJson(engine::io::ReadFile(file.string(), kMaxSceneBytes, "content file"));
}

// Empties every rival manager's lists of recordings in a scene, children included; each map keeps
// its (now empty) entry, so every map number still has one.
bool StripRecordings(json& objects) {
    bool changed = false;
    for (json& o : objects) {
        if (o.contains("components") && o["components"].is_array())
            for (json& c : o["components"]) {
                const std::string type = c.value("type", "");
                if ((type != "RacingControl" && type != "BananaModeMananger") || !c.contains("fields") ||
                    !c["fields"].contains("listMaps") || !c["fields"]["listMaps"].is_array())
                    continue;
                for (json& map : c["fields"]["listMaps"]) map = json{{"data", json::array()}};
                changed = true;
            }
        if (o.contains("children") && o["children"].is_array()) changed |= StripRecordings(o["children"]);
    }
    return changed;
}

// The run's content: the packaged content without the rival recordings and with a game scene
// that lists none, so no rival is on the course while a run records.
fs::path PrepareContent(const fs::path& content, const fs::path& work) {
    const fs::path dst = work / "content";
    fs::remove_all(dst);
    fs::create_directories(dst);
    for (const auto& entry : fs::directory_iterator(content)) {
        if (entry.path().filename() == "Recordings") continue;
        fs::copy(entry.path(), dst / entry.path().filename(), fs::copy_options::recursive);
    }
    // The recordings that are not the rivals' (the replayer's) stay.
    fs::create_directories(dst / "Recordings");
    if (fs::is_directory(content / "Recordings"))
        for (const auto& entry : fs::directory_iterator(content / "Recordings"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dst / "Recordings" / entry.path().filename());
    json scene = ReadJson(dst / "Scenes/Game.json");
    if (scene.contains("objects") && StripRecordings(scene["objects"]))
        std::ofstream(dst / "Scenes/Game.json", std::ios::trunc) << scene.dump(1) << "\n";
    return dst;
}

// How many maps the game scene gives each mode.
int MapCount(const fs::path& content, Mode mode) {
    const json scene = ReadJson(content / "Scenes/Game.json");
    for (const json& o : scene.value("objects", json::array()))
        for (const json& c : o.value("components", json::array()))
            if (c.value("type", "") == "GameManager") {
                const json fields = c.value("fields", json::object());
                return fields.value(mode == Mode::race ? "countRacingLevel" : "countBananaLevel",
                                    mode == Mode::race ? 8 : 4);
            }
    throw std::runtime_error("the game scene has no GameManager");
}

std::string RootOf(const fs::path& content, Mode mode, int map) {
    return ReadJson(content / rivals::MapTemplate(mode, map)).value("name", "");
}

std::map<std::string, autopilot::Route> AllRoutes(const std::vector<fs::path>& dirs) {
    std::map<std::string, autopilot::Route> all;
    for (const fs::path& d : dirs)
        for (auto& [root, route] : autopilot::LoadRoutes(d.string())) all[root] = route;
    return all;
}

// The route the pilot follows on a map, in a style.
autopilot::Route RouteFor(const Args& a, Mode mode, int map, const rivals::Style& style,
                          const std::map<std::string, autopilot::Route>& routes) {
    const std::string root = RootOf(a.content, mode, map);
    auto it = routes.find(root);
    if (it == routes.end()) throw std::runtime_error("no route for the map " + root);
    if (mode == Mode::banana)
        return rivals::BananaRoute(a.content / rivals::MapTemplate(mode, map), it->second, style);
    return rivals::ShapeRace(it->second, style);
}

const autopilot::Route* BaseRoute(const Args& a, Mode mode, int map,
                                  const std::map<std::string, autopilot::Route>& routes) {
    auto it = routes.find(RootOf(a.content, mode, map));
    return it == routes.end() ? nullptr : &it->second;
}

// --- The commands that play one run in this process -------------------------------------------

int Run(const Args& a, const rivals::Style& style) {
    const auto routes = AllRoutes(a.routes);
    rivals::RunRequest r;
    r.mode = a.mode;
    r.map = a.map;
    r.seed = a.seed;
    r.style = style;
    r.work = a.work;
    r.out = a.out;
    r.mapRoot = RootOf(a.content, a.mode, a.map);
    const autopilot::Route route = RouteFor(a, a.mode, a.map, style, routes);
    r.routes[route.root] = route;
    r.limitSeconds = a.mode == Mode::race ? kRaceLimit : kBananaLimit;
    r.content = a.runContent.empty() ? PrepareContent(a.content, a.work) : a.runContent;
    const rivals::RunResult res = rivals::RecordRun(r);
    if (!res.recorded) {
        std::cout << "dropped: " << res.why << "\n";
        return 3;
    }
    std::cout << "recorded " << res.frames << " frames\n";
    return 0;
}

// --- The commands that run the game in child processes ---------------------------------------

struct Child {
    int code = 0;
    std::string output;
};

fs::path Self() {
    return fs::read_symlink("/proc/self/exe");
}

// A path as one word of the shell's command line.
std::string Quote(const fs::path& p) {
    std::string q = "'";
    for (char c : p.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Child Spawn(const std::string& args, const fs::path& work) {
    fs::create_directories(work);
    const fs::path log = work / "child.log";
    const std::string cmd = Quote(Self()) + " " + args + " > " + Quote(log) + " 2>&1";
    const int status = std::system(cmd.c_str());
    Child c;
    c.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    c.output = ss.str();
    return c;
}

std::string CommonArgs(const Args& a) {
    std::string s = "--content " + Quote(a.content);
    if (!a.runContent.empty()) s += " --run-content " + Quote(a.runContent);
    for (const fs::path& r : a.routes) s += " --routes " + Quote(r);
    return s;
}

std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const size_t at = t.rfind('\n');
    return at == std::string::npos ? t : t.substr(at + 1);
}

Child RunChild(const Args& a, Mode mode, int map, uint64_t seed, const rivals::Style& s, const fs::path& out,
               const fs::path& work) {
    return Spawn("run " + CommonArgs(a) + " --mode " + rivals::ModeName(mode) + " --map " +
                     std::to_string(map) + " --seed " + std::to_string(seed) + " --style " +
                     std::to_string(s.index) + " --work " + Quote(work) + " --out " + Quote(out),
                 work);
}

// The mode entry's seed search, on the content the runs play (the entry taps the mode's button
// at the moment the pilot does, on a fresh store with the developer tools on, as a run has them).
autopilot::SeedSearch EntrySearch(const Args& a, Mode mode, int map, const fs::path& work) {
    autopilot::SeedSearch s;
    s.skyroll = a.skyroll;
    s.work = work / "entry";
    s.store = work / "entry-store";
    fs::remove_all(s.store);
    fs::create_directories(s.store);
    std::ofstream(s.store / "settings.json") << "{\"developerTools\": true}\n";
    s.content = a.runContent.empty() ? PrepareContent(a.content, work / "entry-content") : a.runContent;
    s.mode = mode == Mode::race ? autopilot::Mode::Race : autopilot::Mode::Banana;
    s.map = RootOf(a.content, mode, map);
    s.lastSeed = kMaxSeed;
    return s;
}

uint64_t FirstSeedNaming(const Args& a, Mode mode, int map, const fs::path& work) {
    const auto seed = autopilot::FindSeed(EntrySearch(a, mode, map, work));
    if (!seed)
        throw std::runtime_error("no seed up to " + std::to_string(kMaxSeed) + " names " +
                                 RootOf(a.content, mode, map));
    return *seed;
}

std::vector<std::pair<Mode, int>> AllMaps(const Args& a) {
    std::vector<std::pair<Mode, int>> maps;
    for (Mode mode : {Mode::race, Mode::banana})
        for (int m = 1; m <= MapCount(a.content, mode); ++m) maps.emplace_back(mode, m);
    return maps;
}

// Runs `job(i)` for i < n on a.jobs threads.
template <typename F>
void Parallel(const Args& a, size_t n, F job) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < a.jobs; ++t)
        threads.emplace_back([&] {
            for (size_t i = next++; i < n; i = next++) job(i);
        });
    for (auto& t : threads) t.join();
}

fs::path WorkDir(const Args& a) {
    return a.work.empty() ? fs::temp_directory_path() / ("rival_recorder." + std::to_string(::getpid()))
                          : a.work;
}

int Search(const Args& given) {
    Args a = given;
    const auto routes = AllRoutes(a.routes);
    const auto maps = AllMaps(a);
    const fs::path work = WorkDir(a);
    a.runContent = PrepareContent(a.content, work);
    rivals::Manifest manifest;
    manifest.maps.resize(maps.size());
    std::mutex mu;
    std::vector<std::string> failures;
    Parallel(a, maps.size(), [&](size_t i) {
        const auto [mode, map] = maps[i];
        rivals::MapEntry& e = manifest.maps[i];
        e.mode = mode;
        e.map = map;
        const fs::path w = work / (std::string(rivals::ModeName(mode)) + std::to_string(map));
        try {
            e.seed = FirstSeedNaming(a, mode, map, w);
            e.inputs = rivals::InputsHash(a.content, mode, map, BaseRoute(a, mode, map, routes));
            for (const rivals::Style& s : rivals::Styles(mode)) {
                if (static_cast<int>(e.recordings.size()) == kPerMap) break;
                const int k = static_cast<int>(e.recordings.size()) + 1;
                const std::string file = rivals::RecordingFile(mode, map, k);
                const Child c = RunChild(a, mode, map, e.seed, s, a.out / file, w);
                const std::string line = LastLine(c.output);
                if (c.code == 0 && line.rfind("recorded ", 0) == 0) {
                    e.recordings.push_back({file, s, std::atoi(line.c_str() + 9)});
                } else {
                    fs::remove(a.out / file);
                    e.dropped.push_back("style " + std::to_string(s.index) + ": " +
                                        (c.code == 3 ? line.substr(9) : "the run failed: " + line));
                }
            }
            std::lock_guard lock(mu);
            std::cout << rivals::ModeName(mode) << " map " << map << ": seed " << e.seed << ", "
                      << e.recordings.size() << " recordings";
            for (const auto& d : e.dropped) std::cout << "; dropped " << d;
            std::cout << "\n";
            if (static_cast<int>(e.recordings.size()) < kPerMap)
                failures.push_back(std::string(rivals::ModeName(mode)) + " map " + std::to_string(map) +
                                   " has only " + std::to_string(e.recordings.size()) + " recordings");
        } catch (const std::exception& ex) {
            std::lock_guard lock(mu);
            failures.push_back(std::string(rivals::ModeName(mode)) + " map " + std::to_string(map) + ": " +
                               ex.what());
        }
    });
    if (a.work.empty()) fs::remove_all(work);
    rivals::WriteManifest(a.manifest, manifest);
    for (const auto& f : failures) std::cerr << "rival_recorder: " << f << "\n";
    return failures.empty() ? 0 : 1;
}

int Make(const Args& given) {
    Args a = given;
    const rivals::Manifest manifest = rivals::ReadManifest(a.manifest);
    const fs::path work = WorkDir(a);
    a.runContent = PrepareContent(a.content, work);
    struct Job {
        const rivals::MapEntry* map;
        const rivals::Recording* rec;
    };
    std::vector<Job> jobs;
    for (const auto& e : manifest.maps)
        for (const auto& r : e.recordings) jobs.push_back({&e, &r});
    std::mutex mu;
    std::vector<std::string> stale;
    Parallel(a, jobs.size(), [&](size_t i) {
        const Job& j = jobs[i];
        fs::remove(a.out / j.rec->file);  // an old copy must not stand in for a run that saved none
        const Child c = RunChild(a, j.map->mode, j.map->map, j.map->seed, j.rec->style, a.out / j.rec->file,
                                 work / ("job" + std::to_string(i)));
        const std::string line = LastLine(c.output);
        if (c.code == 0 && line == "recorded " + std::to_string(j.rec->frames) + " frames") return;
        std::lock_guard lock(mu);
        const std::string what =
            j.rec->file + ": " +
            (c.code == 0 ? line + ", the manifest says " + std::to_string(j.rec->frames) : line);
        // The build goes on whatever came out (a recording that differs from the manifest still
        // serves the game, and a stale manifest must not keep `make rival-recordings` from
        // building the tool that mends it); the check fails on it.
        stale.push_back(what + (fs::exists(a.out / j.rec->file) ? "" : " (not saved)"));
    });
    if (a.work.empty()) fs::remove_all(work);
    for (const auto& f : stale) std::cerr << "rival_recorder: warning: " << f << "\n";
    if (!stale.empty())
        std::cerr << "rival_recorder: the rival recordings no longer come out as the manifest says; run `"
                  << rivals::kRegenerate << "` and commit tools/rival_recorder/manifest.json\n";
    // What the check reads of this build's making: the recordings that came out otherwise.
    std::ofstream made(a.out / kMadeFile, std::ios::trunc);
    made << "made " << jobs.size() - stale.size() << " of " << jobs.size() << " recordings\n";
    for (const auto& f : stale) made << "stale: " << f << "\n";
    std::cout << "rival_recorder: made " << jobs.size() - stale.size() << " of " << jobs.size()
              << " recordings as the manifest says\n";
    return 0;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int Check(const Args& given) {
    Args a = given;
    const rivals::Manifest manifest = rivals::ReadManifest(a.manifest);
    const auto routes = AllRoutes(a.routes);
    const fs::path work = WorkDir(a);
    a.runContent = PrepareContent(a.content, work);
    std::vector<std::string> stale;
    if (manifest.tool != rivals::kToolVersion)
        stale.push_back("the manifest was made by tool version " + std::to_string(manifest.tool) +
                        ", this is " + std::to_string(rivals::kToolVersion));
    // Every map of the scene is in the manifest, with its five recordings and fresh hashes.
    for (const auto& [mode, map] : AllMaps(a)) {
        const rivals::MapEntry* e = nullptr;
        for (const auto& m : manifest.maps)
            if (m.mode == mode && m.map == map) e = &m;
        const std::string what = std::string(rivals::ModeName(mode)) + " map " + std::to_string(map);
        if (!e) {
            stale.push_back(what + " is not in the manifest");
            continue;
        }
        if (static_cast<int>(e->recordings.size()) < kPerMap)
            stale.push_back(what + " has " + std::to_string(e->recordings.size()) + " recordings");
        if (e->inputs != rivals::InputsHash(a.content, mode, map, BaseRoute(a, mode, map, routes)))
            stale.push_back(what + ": its inputs changed since the recordings were made");
    }
    // Each map's seed still names it.
    std::mutex mu;
    Parallel(a, manifest.maps.size(), [&](size_t i) {
        const rivals::MapEntry& e = manifest.maps[i];
        const fs::path w = work / ("seed" + std::to_string(i));
        const autopilot::SeedSearch search = EntrySearch(a, e.mode, e.map, w);
        std::string drawn;
        try {
            drawn = autopilot::DrawnMap(search, e.seed);
        } catch (const std::exception& ex) {
            drawn = ex.what();
        }
        if (drawn == search.map) return;
        std::lock_guard lock(mu);
        stale.push_back(std::string(rivals::ModeName(e.mode)) + " map " + std::to_string(e.map) + ": seed " +
                        std::to_string(e.seed) + " now names " + drawn);
    });
    // The build's recordings came out as the manifest says: every run kept, with its frames.
    if (std::ifstream made(a.built / kMadeFile); made) {
        for (std::string line; std::getline(made, line);)
            if (line.rfind("stale: ", 0) == 0) stale.push_back("the build made " + line.substr(7));
    }
    for (const auto& e : manifest.maps)
        for (const auto& r : e.recordings) {
            const int frames = rivals::FrameCount(ReadAll(a.built / r.file));
            if (frames != r.frames)
                stale.push_back(r.file + " in the build has " + std::to_string(frames) +
                                " frames, the manifest says " + std::to_string(r.frames));
        }
    // One recording made again is the same, byte for byte.
    if (stale.empty() && !manifest.maps.empty() && !manifest.maps[0].recordings.empty()) {
        const rivals::MapEntry& e = manifest.maps[0];
        const rivals::Recording& r = e.recordings[0];
        const fs::path again = work / "again" / r.file;
        const Child c = RunChild(a, e.mode, e.map, e.seed, r.style, again, work / "again");
        if (c.code != 0) {
            stale.push_back(r.file + " made again: " + LastLine(c.output));
        } else if (ReadAll(again) != ReadAll(a.built / r.file)) {
            stale.push_back(r.file + " made again differs from " + (a.built / r.file).string());
        }
    }
    if (a.work.empty()) fs::remove_all(work);
    if (stale.empty()) {
        std::cout << "rival_recorder: the manifest is current\n";
        return 0;
    }
    for (const auto& s : stale) std::cerr << "rival_recorder: " << s << "\n";
    std::cerr << "rival_recorder: the rival recordings are stale; run `" << rivals::kRegenerate
              << "` and commit tools/rival_recorder/manifest.json\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Args a = Parse(argc, argv);
        if (a.command == "run") {
            if (a.work.empty()) throw std::runtime_error("--work is needed");
            if (a.out.empty()) throw std::runtime_error("--out is needed");
            const auto& styles = rivals::Styles(a.mode);
            if (a.style >= static_cast<int>(styles.size()))
                throw std::runtime_error("there are " + std::to_string(styles.size()) + " styles");
            return Run(a, styles[static_cast<size_t>(a.style)]);
        }
        if (a.manifest.empty()) throw std::runtime_error("--manifest is needed");
        if ((a.command == "search" || a.command == "check") && a.skyroll.empty())
            throw std::runtime_error("--skyroll is needed for the seed search");
        if (a.command == "search" || a.command == "make") {
            if (a.out.empty()) throw std::runtime_error("--out is needed");
            return a.command == "search" ? Search(a) : Make(a);
        }
        if (a.command == "check") {
            if (a.built.empty()) throw std::runtime_error("--built is needed");
            return Check(a);
        }
        throw std::runtime_error("unknown command " + a.command);
    } catch (const std::exception& e) {
        std::cerr << "rival_recorder: " << e.what() << "\n";
        return 2;
    }
}
