#pragma once
// Whole-program runs of `skyroll` on the simulated clock, each in its own data folder, read back
// through the --dump document and the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Run {
    int code = -1;
    std::string output;
    Json dump;
};

inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A run of the game executable with `args`, its dump written to `dumpFile`.
inline Run RunGame(const std::string& args, const fs::path& dumpFile) {
    const std::string cmd =
        std::string(SKYROLL_BIN) + " --headless " + args + " --dump " + dumpFile.string() + " 2>&1";
    Run r;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (fs::exists(dumpFile)) r.dump = Json::parse(Slurp(dumpFile));
    return r;
}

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

// The fields of the component `type` on the object at `path`; null when absent.
inline const Json* Fields(const Json& dump, const std::string& path, const std::string& type) {
    const Json* o = Object(dump, path);
    if (!o) return nullptr;
    for (const Json& c : (*o)["components"])
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

// A fresh folder per test for data and dumps.
class GameRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skyroll-e2e-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The game scene played from a script, for `seconds` of game clock, logging debug lines.
    e2e::Run Play(const std::string& script, double seconds, const std::string& name = "run") {
        const fs::path file = dir_ / (name + ".txt");
        std::ofstream(file) << script;
        return RunGame("--scene 1 --seed 3 --log-level debug --seconds " + std::to_string(seconds) +
                           " --script " + file.string() + " --data-dir " + (dir_ / name).string(),
                       dir_ / (name + ".json"));
    }
    static std::string Script(const std::string& relative) {
        return Slurp(fs::path(SKYROLL_SOURCE_DIR) / relative);
    }

    fs::path dir_;
};

}  // namespace e2e
