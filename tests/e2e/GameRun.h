#pragma once
// Runs of the game (from launch, or of the game scene on its own) from an input script, read back through the
// --dump document and the log, on the shared end-to-end fixture.
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "E2eFixture.h"
#include "tests/support/ContentFolder.h"

namespace e2e {

using Json = nlohmann::json;

struct GameRun {
    int code = -1;
    std::string output;
    Json dump;
};

// The object at "A/B/C" in the dump's active scene or its kept objects; null when absent.
inline const Json* Object(const Json& dump, const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    for (std::string part; std::getline(ss, part, '/');) parts.push_back(part);
    for (const Json* scene : {&dump["scenes"][0], &dump["kept"]}) {
        const Json* list = &(*scene)["objects"];
        const Json* found = nullptr;
        for (const std::string& part : parts) {
            found = nullptr;
            for (const Json& o : *list)
                if (o["name"] == part) {
                    found = &o;
                    break;
                }
            if (!found) break;
            list = &(*found)["children"];
        }
        if (found) return found;
    }
    return nullptr;
}

// The `nth` (from 0) root object named `name` of the dump's active scene, in scene order (the level
// chain's gates share their template's name: previous, current and next gate in that order);
// null when absent.
inline const Json* Root(const Json& dump, const std::string& name, int nth) {
    for (const Json& o : dump["scenes"][0]["objects"])
        if (o["name"] == name && nth-- == 0) return &o;
    return nullptr;
}

// The child of `object` named `name`; null when absent.
inline const Json* Child(const Json& object, const std::string& name) {
    for (const Json& c : object["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

// The fields of the component `type` on `object`; null when absent.
inline const Json* Fields(const Json& object, const std::string& type) {
    for (const Json& c : object["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

// The fields of the component `type` on the object at `path`; null when absent.
inline const Json* Fields(const Json& dump, const std::string& path, const std::string& type) {
    const Json* o = Object(dump, path);
    if (!o) return nullptr;
    for (const Json& c : (*o)["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

// Seconds from launch until the start-up scene has handed over and the curtain has opened again
// on the game scene's home screen (with no remote source and no app-open ad).
inline constexpr double kHandOver = 4.0;

// `script` with every timed line moved `by` seconds later; comments and blank lines stay.
inline std::string Later(const std::string& script, double by) {
    std::stringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (!line.empty() && line[0] != '#' && space != std::string::npos) {
            char time[32];
            std::snprintf(time, sizeof time, "%.3f", std::stod(line.substr(0, space)) + by);
            line = time + line.substr(space);
        }
        out += line + "\n";
    }
    return out;
}

class GameRunTest : public HeadlessRun {
  protected:
    // The game scene played from `script` for `seconds` of game clock, logging debug lines; its
    // data folder and dump are named after `name`.
    GameRun Play(const std::string& script, double seconds, const std::string& name = "run") {
        return Run("--scene 1 ", script, seconds, name);
    }
    // The same from launch: the start-up scene first, which hands over to the game scene.
    GameRun PlayFromStartup(const std::string& script, double seconds, const std::string& name = "run") {
        return Run("", script, seconds, name);
    }
    // The game scene for `frames` frames (the last one is frame `frames` - 1) on the data folder
    // `name`, with `extra` options.
    GameRun Frames(const std::string& script, int frames, const std::string& name,
                   const std::string& extra = "") {
        const fs::path file = dir_ / (name + ".txt");
        std::ofstream(file) << script;
        const fs::path dumpFile = dir_ / (name + ".json");
        const Result r = RunGame("--scene 1 --seed " + std::to_string(seed_) + " --frames " +
                                 std::to_string(frames) + " --script " + file.string() + " --data-dir " +
                                 (dir_ / name).string() + " --dump " + dumpFile.string() + " " + extra);
        GameRun run{r.code, r.output, {}};
        if (fs::exists(dumpFile)) run.dump = Json::parse(Slurp(dumpFile));
        return run;
    }
    GameRun Run(const std::string& options, const std::string& script, double seconds,
                const std::string& name) {
        const fs::path file = dir_ / (name + ".txt");
        std::ofstream(file) << script;
        const fs::path dumpFile = dir_ / (name + ".json");
        const std::string content = content_.empty() ? "" : " --content " + content_.string();
        const Result r =
            RunGame(options + "--seed " + std::to_string(seed_) + " --log-level debug --seconds " +
                    std::to_string(seconds) + " --script " + file.string() + " --data-dir " +
                    (dir_ / name).string() + " --dump " + dumpFile.string() + content);
        GameRun run{r.code, r.output, {}};
        if (fs::exists(dumpFile)) run.dump = Json::parse(Slurp(dumpFile));
        return run;
    }
    // A content folder for the runs (tests/support/ContentFolder.h); the packaged one when empty.
    fs::path content_;
    // The runs' random seed.
    uint64_t seed_ = 3;

    static std::string Script(const std::string& relative) {
        return Slurp(fs::path(SKYROLL_SOURCE_DIR) / relative);
    }
};

// The seed that demo/play.txt names in its header ("# seed N"), with which `make run` plays it: the
// game draws the maps of the modes the demo enters (a mini map, a race), and that seed draws the
// ones its swipes finish (tools/autopilot/demo_seed.py finds one).
inline uint64_t DemoSeed() {
    std::stringstream in(Slurp(fs::path(SKYROLL_SOURCE_DIR) / "demo/play.txt"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("# seed ", 0) == 0) return std::stoull(line.substr(7));
    return 3;
}

// The frame of the first report line "frame N: <what>" in a run's output.
inline std::optional<int> ReportedFrame(const std::string& output, const std::string& what) {
    const size_t at = output.find(": " + what);
    if (at == std::string::npos) return std::nullopt;
    const size_t frame = output.rfind("frame ", at);
    if (frame == std::string::npos) return std::nullopt;
    return std::stoi(output.substr(frame + 6, at - frame - 6));
}

// The shipped first course has no wall to hit: this content is the game's with a wall across the
// start platform, for the runs that hit one.
inline std::unique_ptr<testing_support::ContentFolder> WallAcrossTheStart(const fs::path& dir) {
    const std::string course = "Level/NormalLevel/001_v01";
    Json level = Json::parse(Slurp(fs::path(SKYROLL_SOURCE_DIR) / "content" / (course + ".json")));
    level["children"].push_back({{"name", "Wall"},
                                 {"template", "Prefabs/Platform"},
                                 {"transform", {{"position", {0, 2, 12}}, {"scale", {8, 2, 1}}}}});
    return std::make_unique<testing_support::ContentFolder>(
        dir, std::map<std::string, std::string>{{course, level.dump(1)}});
}

// Content in which the course template at `course` (a file under the source tree, such as
// "tests/e2e/courses/Obstacles.json") is the first level of the normal chain, in place of the
// shipped first course; the rest is the packaged content. A run takes it as its content_.
inline std::unique_ptr<testing_support::ContentFolder> CourseAsFirstLevel(const fs::path& dir,
                                                                          const std::string& course) {
    return std::make_unique<testing_support::ContentFolder>(
        dir, std::map<std::string, std::string>{
                 {"Level/NormalLevel/001_v01", Slurp(fs::path(SKYROLL_SOURCE_DIR) / course)}});
}

// A run on a test course of tests/e2e/courses/ standing as the first level: At(t, name) plays the
// course's own script (<course>.txt) for t seconds and expects a clean exit.
class TestCourseRun : public GameRunTest {
  protected:
    explicit TestCourseRun(std::string course) : course_(std::move(course)) {}
    void SetUp() override {
        GameRunTest::SetUp();
        folder_ = CourseAsFirstLevel(dir_ / "content", "tests/e2e/courses/" + course_ + ".json");
        content_ = folder_->root();
    }
    GameRun At(double seconds, const std::string& name) {
        GameRun r = Play(Script("tests/e2e/courses/" + course_ + ".txt"), seconds, name);
        EXPECT_EQ(r.code, 0) << r.output;
        return r;
    }

  private:
    std::string course_;
    std::unique_ptr<testing_support::ContentFolder> folder_;
};

}  // namespace e2e
