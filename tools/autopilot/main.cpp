// The autopilot: proves that a course can be finished with the game's own swipe controls.
//
// It plays the real game headless in this process, from scene 0 on a data folder prepared with
// the progress record a save would hold, taps Play and steers with one finger through the run's
// scripted input (tools/autopilot/Pilot.h). It saves what it did as an input script, then replays
// that script with the plain game binary on a fresh copy of the same folder and seed, and checks
// that the two runs end in the same state, byte for byte, with the course finished.
//
//   autopilot --out DIR --routes DIR --skyroll BIN [--level N] [--rnd A,B,C] [--prev A,B,C]
//             [--next A,B,C] [--seed S] [--content DIR] [--courses K] [--limit SECONDS]
//             [--at-course K] [--mode race|banana|super-bonus [--map ROOT] [--seeds N]]
//             [--mini-map-road] [--mini-map K --seed-table FILE [--road FILE]]
//   autopilot --find-mini-maps all|K,K... --out DIR --routes DIR --skyroll BIN --level N
//             [--search-limit S] [--jobs J]
//
// With --mode the run enters that mode from the home screen instead of Play; with --map it first
// searches the seeds 1 to N (200) for the first whose draw names the map ROOT
// (tools/autopilot/ModeEntry.h) and plays with that seed.
//
// --mini-map-road takes the first course's mini-map entry (its route's "entry"), plays the mini map
// it draws to its end portal and the level on from the return point to its gate; --mini-map K also
// requires that mini map to be K, with the seed the table FILE names for it; --road plays the
// search's road into the entry (DIR/road.txt) as it stands, so that the run draws what the search's
// short run drew, and steers only from the mini map on. --find-mini-maps makes
// that table, DIR/mini-map-seeds.json: it plays the road into the entry once, then tries the seeds
// from 1 in order by short replays of that road (tools/autopilot/ModeEntry.h) until each wanted
// mini map is drawn, or up to --search-limit (800).
//
// DIR receives store.pristine/ (the prepared data folder), script.txt (the input, with the seed
// and the folder in its header), autopilot.json and replay.json (the two dumps) and proof.json.
// Exit 0 when the course is proven; 1 with the reason on standard error otherwise.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Options.h"
#include "engine/io/InputFile.h"
#include "engine/io/InputJson.h"
#include "engine/storage/Preferences.h"
#include "engine/time/FrameLoop.h"
#include "game/GameModule.h"
#include "tools/autopilot/ModeEntry.h"
#include "tools/autopilot/Pilot.h"
#include "tools/autopilot/ToolOptions.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Args {
    fs::path out, routes, skyroll, content;
    int level = 0;
    std::vector<int> prev, rnd, next;
    uint64_t seed = 3;
    int courses = 1;
    double limit = 90.0;
    // With --courses: also replay up to the Play of this course (from 1), for a look on the way.
    int atCourse = 0;
    // The mini-map road: take the entry; with miniMap > 0 the drawn map must be that one.
    bool miniMapRoad = false;
    int miniMap = 0;
    fs::path seedTable;
    // The road into the entry that the seed search replayed, played as it stands.
    fs::path road;
    // The seed search: the wanted maps (empty: all), and its bounds.
    bool findMiniMaps = false;
    std::set<int> wanted;
    uint64_t searchLimit = 800;
    int jobs = 4;
    autopilot::Mode mode = autopilot::Mode::Normal;
    std::string map;
    uint64_t seeds = 200;
};

// The resource path of mini map `number`, as the game scene's format names it.
std::string MiniMapPath(int number) {
    char path[48];
    std::snprintf(path, sizeof path, "Level/MiniMap/%03d_v01", number);
    return path;
}

std::vector<int> Pieces(const std::string& text) {
    std::vector<int> v;
    std::stringstream ss(text);
    for (std::string part; std::getline(ss, part, ',');) {
        const auto n = engine::app::ParseWholeNumber(part, 1000);
        if (!n) throw std::runtime_error("a piece number is not a whole number: " + part);
        v.push_back(static_cast<int>(*n));
    }
    if (v.size() != 3) throw std::runtime_error("a random level has three pieces: " + text);
    return v;
}

Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        if (k == "--mini-map-road") {
            a.miniMapRoad = true;
            continue;
        }
        if (i + 1 >= argc) throw std::runtime_error("missing value after " + k);
        const std::string v = argv[++i];
        auto whole = [&](uint64_t max) { return autopilot::WholeOption(k, v, max); };
        if (k == "--out")
            a.out = v;
        else if (k == "--routes")
            a.routes = v;
        else if (k == "--skyroll")
            a.skyroll = v;
        else if (k == "--content")
            a.content = v;
        else if (k == "--level")
            a.level = static_cast<int>(whole(100000));
        else if (k == "--rnd")
            a.rnd = Pieces(v);
        else if (k == "--prev")
            a.prev = Pieces(v);
        else if (k == "--next")
            a.next = Pieces(v);
        else if (k == "--seed")
            a.seed = whole(~0ull);
        else if (k == "--courses")
            a.courses = static_cast<int>(whole(100));
        else if (k == "--at-course")
            a.atCourse = static_cast<int>(whole(100));
        else if (k == "--mode") {
            const auto m = autopilot::ParseMode(v);
            if (!m) throw std::runtime_error("--mode takes normal, race, banana or super-bonus");
            a.mode = *m;
        } else if (k == "--map")
            a.map = v;
        else if (k == "--seeds")
            a.seeds = whole(100000);
        else if (k == "--mini-map") {
            a.miniMap = static_cast<int>(whole(999));
            a.miniMapRoad = true;
        } else if (k == "--seed-table")
            a.seedTable = v;
        else if (k == "--road")
            a.road = v;
        else if (k == "--find-mini-maps") {
            a.findMiniMaps = true;
            if (v != "all") {
                std::stringstream ss(v);
                for (std::string part; std::getline(ss, part, ',');) {
                    const auto n = engine::app::ParseWholeNumber(part, 999);
                    if (!n || *n == 0) throw std::runtime_error("--find-mini-maps takes all or map numbers");
                    a.wanted.insert(static_cast<int>(*n));
                }
            }
        } else if (k == "--search-limit")
            a.searchLimit = whole(100000);
        else if (k == "--jobs")
            a.jobs = static_cast<int>(whole(16));
        else if (k == "--limit") {
            const auto s = engine::app::ParseDecimalNumber(v, 3600);
            if (!s) throw std::runtime_error("--limit takes seconds up to 3600");
            a.limit = *s;
        } else
            throw std::runtime_error("unknown option " + k);
    }
    if (a.out.empty() || a.routes.empty() || a.skyroll.empty())
        throw std::runtime_error("--out, --routes and --skyroll are needed");
    if (a.miniMap > 0 && a.seedTable.empty()) throw std::runtime_error("--mini-map needs --seed-table");
    if (!a.map.empty() && a.mode == autopilot::Mode::Normal)
        throw std::runtime_error("--map needs a --mode other than normal");
    return a;
}

json Window(const std::vector<int>& pieces) {
    return {{"IdMapsRnd", pieces}, {"IdMapBonus", -1}};
}

// The progress record a save at level `level` would hold; a fresh store for level 0 with no window.
void Prepare(const Args& a, const fs::path& store) {
    fs::remove_all(store);
    fs::create_directories(store);
    if (a.level == 0 && a.rnd.empty()) return;
    json record = {{"LevelUnlock", a.level}, {"LevelCurrent", a.level}, {"CountBall", 0},
                   {"CountTicket", 0},       {"CountKey", 0},           {"Coin", 0},
                   {"CountSkip", 0}};
    const json none = {{"IdMapsRnd", json::array()}, {"IdMapBonus", -1}};
    record["PreviousLevelRnd"] = a.prev.empty() ? none : Window(a.prev);
    record["CurrentLevelRnd"] = a.rnd.empty() ? none : Window(a.rnd);
    record["NextLevelRnd"] = a.next.empty() ? none : Window(a.next);
    engine::Preferences::Open((store / "preferences.sqlite").string());
    engine::Preferences::SetString("data_game", record.dump());
    engine::Preferences::Save();
    engine::Preferences::Close();
}

std::string Seconds(int64_t ns) {
    char t[32];
    std::snprintf(t, sizeof t, "%lld.%06lld", static_cast<long long>(ns / 1'000'000'000),
                  static_cast<long long>(ns % 1'000'000'000 / 1000));
    return t;
}

std::string Line(const engine::ScriptEvent& e) {
    using engine::ScriptVerb;
    const std::string at = " " + std::to_string(static_cast<int>(e.position.x)) + " " +
                           std::to_string(static_cast<int>(e.position.y));
    switch (e.verb) {
        case ScriptVerb::Down:
            return Seconds(e.timeNs) + " down" + at;
        case ScriptVerb::Move:
            return Seconds(e.timeNs) + " move" + at;
        case ScriptVerb::Up:
            return Seconds(e.timeNs) + " up" + at;
        case ScriptVerb::Tap:
            return Seconds(e.timeNs) + " tap " + e.name;
        default:
            throw std::logic_error("the pilot makes only finger events and taps");
    }
}

int RunReplay(const Args& a, const fs::path& store, const fs::path& pristine, int64_t frames,
              const fs::path& dump) {
    fs::remove_all(store);
    fs::copy(pristine, store, fs::copy_options::recursive);
    std::string cmd = "\"" + a.skyroll.string() + "\" --headless --seed " + std::to_string(a.seed) +
                      " --frames " + std::to_string(frames) + " --script \"" +
                      (a.out / "script.txt").string() + "\" --data-dir \"" + store.string() + "\" --dump \"" +
                      dump.string() + "\"";
    if (!a.content.empty()) cmd += " --content \"" + a.content.string() + "\"";
    cmd += " > \"" + (a.out / (dump.stem().string() + ".log")).string() + "\" 2>&1";
    return std::system(cmd.c_str());
}

json ReadDump(const fs::path& file) {
    return engine::io::ParseJson(engine::io::ReadFile(file.string(), 256u << 20, "dump"));
}

const json* Named(const json& list, const std::string& name, int nth = 0) {
    for (const json& o : list)
        if (o.value("name", "") == name && nth-- == 0) return &o;
    return nullptr;
}

const json* Fields(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

// What a player sees at the finish: the menu state, the end screen, the current gate's trigger
// disarmed by the pass, and the ball beyond the gate. Empty when all hold.
std::string FinishShown(const json& dump) {
    const json& objects = dump["scenes"][0]["objects"];
    if (dump["game"]["appState"] != "menu") return "the run is not back in the menu";
    const json* gate = Named(objects, "Gate", 1);
    const json* ball = Named(objects, "TheBall");
    if (!gate || !ball) return "no current gate or ball";
    const json* trigger = Fields(*gate, "BoxCollider");
    if (!trigger || (*trigger)["enabled"] != false) return "the current gate's trigger is still armed";
    if ((*ball)["position"][2].get<double>() < (*gate)["position"][2].get<double>() + 1.0)
        return "the ball is not beyond the gate";
    const json* canvas = Named(objects, "Canvas");
    const json* end = canvas ? Named((*canvas)["children"], "EndGame") : nullptr;
    if (!end || (*end)["activeSelf"] != true) return "the end screen is not shown";
    return "";
}

// The number of bananas the banana map `root` holds, read from its template.
int BananasOf(const Args& a, const std::string& root) {
    const fs::path dir = a.content.empty() ? fs::path(SKYROLL_CONTENT_DIR) : a.content;
    const json doc = engine::io::ParseJson(
        engine::io::ReadFile((dir / "Level/Banana" / (root + ".json")).string(), 4u << 20, "banana map"));
    int n = 0;
    for (const json& c : doc["children"])
        if (c.value("template", "") == "Prefabs/Banana") ++n;
    return n;
}

// What a player sees at the end of a mode's run, as the mode ends it: the race at its gate, the
// super bonus on a roulette segment with the run's coins multiplied by it (truncated), the banana
// run by the clock with three quarters of the map's bananas taken. Empty when all hold; `found`
// gets what the proof saw.
std::string ModeEndShown(const json& dump, const Args& a, const autopilot::PilotReport& r,
                         std::string& found) {
    const json& objects = dump["scenes"][0]["objects"];
    const json* manager = Named(objects, "GameManager");
    const json* f = manager ? Fields(*manager, "GameManager") : nullptr;
    if (!f) return "no GameManager";
    if ((*f)["gameType"] != autopilot::ModeGameType(a.mode)) return "the run is no longer in the mode";
    const std::string map = (*f)["currentLevel"].get<std::string>();
    if (!a.map.empty() && map != a.map) return "the current level is " + map + ", not " + a.map;
    if (dump["game"]["appState"] != "menu") return "the run is not back in the menu";
    const json* canvas = Named(objects, "Canvas");
    const json* end = canvas ? Named((*canvas)["children"], "EndGame") : nullptr;
    if (!end || (*end)["activeSelf"] != true) return "the end screen is not shown";
    switch (a.mode) {
        case autopilot::Mode::Race:
            return FinishShown(dump);
        case autopilot::Mode::SuperBonus: {
            const json* level = Named(objects, map);
            const json* wheel = level ? Named((*level)["children"], "Roulette") : nullptr;
            if (!wheel) return "the map has no roulette";
            const json* turn = Fields(*wheel, "RotateControl");
            if (!turn || (*turn)["angle"] != 0) return "the roulette still turns";
            // The burst plays at the segment that was hit, which it becomes a child of.
            for (const json& segment : (*wheel)["children"]) {
                const json* value = Fields(segment, "ValueEndGameSuperBonus");
                if (!value || !Named(segment["children"], "Burst")) continue;
                const float times = (*value)["value"].get<float>();
                const int want = static_cast<int>(times * static_cast<float>(r.coinBeforeFinish));
                if (r.coinBeforeFinish <= 0) return "no coins were taken on the way";
                if ((*f)["coin"] != want)
                    return "the run's coins are " + (*f)["coin"].dump() + ", not " + std::to_string(want);
                char line[128];
                std::snprintf(line, sizeof line, "; %s hit (x%g): %d coins became %d",
                              segment.value("name", "").c_str(), times, r.coinBeforeFinish, want);
                found = line;
                return "";
            }
            return "no roulette segment was hit";
        }
        case autopilot::Mode::Banana: {
            if ((*f)["timeBanana"] != 0.0) return "the banana clock has not run out";
            const int all = BananasOf(a, map), taken = (*f)["countBanana"].get<int>();
            if (4 * taken < 3 * all)
                return std::to_string(taken) + " of the map's " + std::to_string(all) +
                       " bananas taken, fewer than three quarters";
            found = "; " + std::to_string(taken) + " of " + std::to_string(all) + " bananas taken";
            return "";
        }
        case autopilot::Mode::Normal:
            break;
    }
    return FinishShown(dump);
}

// The saved progress record's level in a dump (-1 when there is none).
int LevelCurrent(const json& dump) {
    const json& prefs = dump["preferences"];
    if (!prefs.contains("data_game")) return -1;
    return engine::io::ParseJson(prefs["data_game"]["value"].get<std::string>()).value("LevelCurrent", -1);
}

// Plays the prepared store in this process with the pilot; the run's code (0 when it ran).
int PlayInProcess(const Args& a, const fs::path& store, autopilot::Pilot& pilot, double seconds) {
    engine::ScriptedInput* script = nullptr;
    engine::app::Options o;
    o.headless = true;
    o.seed = a.seed;
    o.dataDir = store.string();
    o.contentDir = a.content.string();
    o.dumpFile = (a.out / "autopilot.json").string();
    o.logLevel = "warn";
    o.seconds = seconds;
    engine::app::Game g{game::RegisterComponents, nullptr, SKYROLL_CONTENT_DIR,
                        SKYROLL_GENERATED_CONTENT_DIR};
    g.attachScript = [&](engine::ScriptedInput& s) {
        script = &s;
        engine::FrameLoop::AddHook(engine::Phase::ServiceResults, "autopilot", [&] {
            pilot.Frame(*script);
            if (pilot.done()) engine::Application::Quit();
        });
    };
    const int code = engine::app::Run(o, g);
    engine::FrameLoop::RemoveHook(engine::Phase::ServiceResults, "autopilot");
    return code;
}

void WriteScript(const Args& a, const autopilot::Pilot& pilot, const std::string& what, int64_t frames,
                 const fs::path& file) {
    std::ofstream out(file, std::ios::trunc);
    out << "# The autopilot's run of " << what << ": seed " << a.seed
        << ", data folder store.pristine/ (copy it"
        << " first), " << frames << " frames.\n# Replay: skyroll --headless --seed " << a.seed << " --frames "
        << frames << " --data-dir COPY --script " << file.filename().string() << "\n";
    for (const engine::ScriptEvent& e : pilot.events()) out << Line(e) << "\n";
}

// The seed search: the road into the first course's entry played once, then the seeds tried in
// order by short replays of it; writes OUT/mini-map-seeds.json.
int FindMiniMaps(const Args& a) {
    fs::create_directories(a.out);
    const fs::path store = a.out / "store", pristine = a.out / "store.pristine";
    Prepare(a, pristine);
    fs::remove_all(store);
    fs::copy(pristine, store, fs::copy_options::recursive);
    autopilot::PilotSettings settings;
    settings.limitSeconds = a.limit;
    settings.takeEntry = true;
    // The draw comes with the switch's first action, 0.3 s (24 frames) after the entry.
    settings.framesAfterEntry = 40;
    autopilot::Pilot pilot(autopilot::LoadRoutes(a.routes.string()), settings);
    if (PlayInProcess(a, store, pilot, 20.0 + a.limit) != 0)
        throw std::runtime_error("the road's run failed");
    const autopilot::PilotReport& r = pilot.report();
    if (!r.finished || r.switchFrames.empty())
        throw std::runtime_error("the road into the entry is not played: " +
                                 (r.failure.empty() ? std::string("no portal taken") : r.failure));
    const int64_t frames = r.lastFrame + 1;
    WriteScript(a, pilot, "the road into the mini-map entry", frames, a.out / "road.txt");
    std::set<int> wanted = a.wanted;
    if (wanted.empty()) {
        const json dump = ReadDump(a.out / "autopilot.json");
        const json* manager = Named(dump["scenes"][0]["objects"], "GameManager");
        const json* fields = manager ? Fields(*manager, "GameManager") : nullptr;
        const int count = fields ? (*fields)["countMiniMaps"].get<int>() : 0;
        for (int k = 1; k <= count; ++k) wanted.insert(k);
    }
    autopilot::SeedSearch search;
    search.skyroll = a.skyroll;
    search.store = pristine;
    search.content = a.content;
    search.work = a.out / "search";
    search.lastSeed = a.searchLimit;
    search.road = a.out / "road.txt";
    search.roadFrames = frames;
    // A mini map's root is named as its file: the map the dump names.
    std::set<std::string> maps;
    for (int k : wanted) maps.insert(MiniMapPath(k).substr(MiniMapPath(k).rfind('/') + 1));
    const std::map<std::string, uint64_t> found = autopilot::FindSeeds(search, maps, a.jobs);
    fs::remove_all(search.work);
    json table = json::object();
    uint64_t tried = 0;
    for (const auto& [root, seed] : found) {
        table[root.substr(0, 3)] = seed;
        tried = std::max(tried, seed);
    }
    std::ofstream(a.out / "mini-map-seeds.json") << table.dump(1) << "\n";
    std::string missing;
    for (int k : wanted)
        if (!table.contains(MiniMapPath(k).substr(MiniMapPath(k).rfind('/') + 1, 3)))
            missing += " " + std::to_string(k);
    if (!missing.empty()) {
        std::cerr << "autopilot: no seed up to " << a.searchLimit << " draws the mini maps" << missing
                  << "\n";
        return 1;
    }
    std::cout << "autopilot: a seed for each of the " << wanted.size() << " mini maps, trying the seeds 1 to "
              << tried << " (" << frames << " frames each)\n";
    return 0;
}

// The seed the search found for mini map `k`.
uint64_t SeedFor(const fs::path& file, int k) {
    const json table = engine::io::ParseJson(engine::io::ReadFile(file.string(), 1u << 20, "seed table"));
    char key[16];
    std::snprintf(key, sizeof key, "%03d", k);
    if (!table.contains(key) || !table[key].is_number_unsigned())
        throw std::runtime_error(file.string() + " names no seed for mini map " + key);
    return table[key].get<uint64_t>();
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    try {
        a = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "autopilot: " << e.what() << "\n";
        return 2;
    }
    if (a.findMiniMaps) {
        try {
            return FindMiniMaps(a);
        } catch (const std::exception& e) {
            std::cerr << "autopilot: the mini-map seed search: " << e.what() << "\n";
            return 1;
        }
    }
    if (a.miniMap > 0) {
        try {
            a.seed = SeedFor(a.seedTable, a.miniMap);
        } catch (const std::exception& e) {
            std::cerr << "autopilot: " << e.what() << "\n";
            return 1;
        }
    }
    std::string what =
        "level index " + std::to_string(a.level) +
        (a.rnd.empty() ? ""
                       : " (pieces " + std::to_string(a.rnd[0] + 1) + ", " + std::to_string(a.rnd[1] + 1) +
                             ", " + std::to_string(a.rnd[2] + 1) + ")") +
        (a.miniMap > 0 ? " into mini map " + std::to_string(a.miniMap)
                       : (a.miniMapRoad ? " into its mini-map entry" : ""));
    if (a.mode != autopilot::Mode::Normal)
        what =
            std::string("the ") + autopilot::ModeName(a.mode) + " map" + (a.map.empty() ? "" : " " + a.map);
    try {
        fs::create_directories(a.out);
        const fs::path store = a.out / "store", pristine = a.out / "store.pristine";
        Prepare(a, pristine);
        auto routes = autopilot::LoadRoutes(a.routes.string());
        if (!a.map.empty()) {
            // A map with no route could never be played: say so before searching for its seed.
            if (!routes.count(a.map)) throw std::runtime_error("no route for the map " + a.map);
            // The game draws the mode's map: the first seed whose draw names this one.
            autopilot::SeedSearch search{a.skyroll, pristine, a.content, a.out / "seeds",
                                         a.mode,    a.map,    1,         a.seeds};
            const auto seed = autopilot::FindSeed(search);
            if (!seed)
                throw std::runtime_error("no seed from 1 to " + std::to_string(a.seeds) + " draws " + a.map);
            a.seed = *seed;
        }
        fs::remove_all(store);
        fs::copy(pristine, store, fs::copy_options::recursive);

        autopilot::PilotSettings settings;
        settings.courses = a.courses;
        settings.limitSeconds = a.limit;
        settings.continueAfterLast = a.courses > 1;
        settings.takeEntry = a.miniMapRoad;
        if (!a.road.empty()) settings.road = engine::ScriptedInput::FromFile(a.road.string()).events();
        settings.mode = a.mode;
        autopilot::Pilot pilot(std::move(routes), settings);
        // A mini-map road plays the mini map and the switches there and back besides the level.
        const double seconds = 20.0 + a.courses * (a.limit + 20.0) + (a.miniMapRoad ? a.limit + 20.0 : 0.0);
        const int code = PlayInProcess(a, store, pilot, seconds);
        if (code != 0) throw std::runtime_error("the game run failed with code " + std::to_string(code));
        const autopilot::PilotReport& r = pilot.report();
        const int64_t frames = r.lastFrame + 1;

        WriteScript(a, pilot, what, frames, a.out / "script.txt");
        json proof = {{"what", what},
                      {"seed", a.seed},
                      {"frames", frames},
                      {"courses", r.courses},
                      {"finishFrames", r.finishFrames},
                      {"playFrames", r.playFrames},
                      {"deaths", r.deaths},
                      {"switchFrames", r.switchFrames},
                      {"miniMaps", r.miniMaps},
                      {"finished", r.finished},
                      {"failure", r.failure}};
        std::ofstream(a.out / "proof.json") << proof.dump(1) << "\n";
        if (!r.finished) {
            std::cerr << "autopilot: " << what << (r.courses.empty() ? "" : " (" + r.courses.back() + ")")
                      << " is not proven: " << r.failure << "\n";
            return 1;
        }

        if (!a.miniMapRoad && !r.switchFrames.empty())
            throw std::runtime_error("the course's own road fell into a mini map at frame " +
                                     std::to_string(r.switchFrames[0]));
        if (a.miniMapRoad) {
            // The road went into the entry, through one mini map and back.
            if (r.miniMaps.size() != 1 || r.switchFrames.size() != 2)
                throw std::runtime_error("the run did not go through one mini map and back (" +
                                         std::to_string(r.miniMaps.size()) + " mini maps, " +
                                         std::to_string(r.switchFrames.size()) + " portals)");
            if (a.miniMap > 0 && r.miniMaps[0] != MiniMapPath(a.miniMap))
                throw std::runtime_error("seed " + std::to_string(a.seed) + " drew " + r.miniMaps[0] +
                                         ", not " + MiniMapPath(a.miniMap));
        }
        if (RunReplay(a, store, pristine, frames, a.out / "replay.json") != 0)
            throw std::runtime_error("the replay failed: see replay.log");
        const std::string mine =
            engine::io::ReadFile((a.out / "autopilot.json").string(), 256u << 20, "dump");
        const std::string theirs = engine::io::ReadFile((a.out / "replay.json").string(), 256u << 20, "dump");
        if (mine != theirs) throw std::runtime_error("the replay's dump differs from the autopilot's run's");
        const json dump = ReadDump(a.out / "replay.json");
        std::string more;
        if (a.mode != autopilot::Mode::Normal) {
            const std::string missing = ModeEndShown(dump, a, r, more);
            if (!missing.empty()) throw std::runtime_error("the replay does not show the end: " + missing);
            more = "; seed " + std::to_string(a.seed) + more;
        } else if (a.courses == 1) {
            const std::string missing = FinishShown(dump);
            if (!missing.empty()) throw std::runtime_error("the replay does not show the finish: " + missing);
        }
        if (a.courses > 1) {
            // A run through several levels ends on the home screen of the next one, saved.
            const int saved = LevelCurrent(dump);
            if (saved != a.level + a.courses)
                throw std::runtime_error("the replay ends with data_game at LevelCurrent " +
                                         std::to_string(saved) + ", not " +
                                         std::to_string(a.level + a.courses));
            more += "; data_game at LevelCurrent " + std::to_string(saved);
        }
        if (a.atCourse > 0) {
            if (a.atCourse > static_cast<int>(r.playFrames.size()))
                throw std::runtime_error("--at-course is past the run");
            // The run on the way, replayed up to a little after Play of that course: the level the
            // pilot played there is the current one.
            const fs::path onTheWay = a.out / "on-the-way.json";
            if (RunReplay(a, store, pristine, r.playFrames[a.atCourse - 1] + 20, onTheWay) != 0)
                throw std::runtime_error("the replay on the way failed");
            const json way = ReadDump(onTheWay);
            const json* manager = Named(way["scenes"][0]["objects"], "GameManager");
            const json* fields = manager ? Fields(*manager, "GameManager") : nullptr;
            const std::string current = fields ? (*fields)["currentLevel"].get<std::string>() : "";
            if (current != r.courses[a.atCourse - 1])
                throw std::runtime_error("the replay on the way shows " + current + " current, not " +
                                         r.courses[a.atCourse - 1]);
            more += "; on the way: " + current + " at level index " + std::to_string(LevelCurrent(way));
        }
        if (a.miniMapRoad) more += "; through " + r.miniMaps[0] + " with seed " + std::to_string(a.seed);
        std::cout << "autopilot: " << what << " (" << r.courses.back() << ") proven in " << frames
                  << " frames; finish at frame";
        for (int f : r.finishFrames) std::cout << " " << f;
        std::cout << ", " << r.deaths << " deaths; the replay's dump is the same" << more << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "autopilot: " << what << ": " << e.what() << "\n";
        return 1;
    }
}
