// Whole-program runs of the game executable on the simulated clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
struct Result {
    int code;
    std::string output;
};

Result RunGame(const std::string& args) {
    std::string cmd = std::string(SKYROLL_BIN) + " --headless " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skyroll-e2e-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};
}  // namespace

TEST_F(HeadlessRun, TwoRunsOfOneScriptGiveIdenticalDumps) {
    const std::string script = std::string(SKYROLL_SOURCE_DIR) + "/demo/play.txt";
    for (const char* run : {"a", "b"}) {
        auto r = RunGame("--seconds 8 --seed 7 --script " + script + " --data-dir " + (dir_ / run).string() +
                         " --dump " + (dir_ / (std::string(run) + ".json")).string());
        ASSERT_EQ(r.code, 0) << r.output;
    }
    std::string a = Slurp(dir_ / "a.json");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, Slurp(dir_ / "b.json"));
    auto doc = nlohmann::json::parse(a);
    EXPECT_EQ(doc["clock"]["frame"], 640);
    EXPECT_TRUE(doc.contains("scenes"));
}

TEST_F(HeadlessRun, ABadScriptLineIsAnErrorBeforeTheRun) {
    std::ofstream(dir_ / "bad.txt") << "0.5 down 10 10\n0.6 hop 1 2\n";
    auto r = RunGame("--frames 5 --script " + (dir_ / "bad.txt").string() + " --data-dir " + dir_.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(":2:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("hop"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, ScriptedPauseStopsFramesAndRealTimeJumps) {
    std::ofstream(dir_ / "pause.txt") << "0.1 focus-lost\n0.1 pause\n2.1 resume\n2.1 focus\n";
    auto r = RunGame("--seconds 1 --script " + (dir_ / "pause.txt").string() + " --data-dir " +
                     dir_.string() + " --dump " + (dir_ / "d.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto doc = nlohmann::json::parse(Slurp(dir_ / "d.json"));
    EXPECT_EQ(doc["clock"]["frame"], 80);
    EXPECT_NEAR(doc["clock"]["realtime"].get<double>(), 3.0, 0.02);
    auto lost = r.output.find("focus lost"), paused = r.output.find("application paused"),
         resumed = r.output.find("application resumed"), gained = r.output.find("focus gained");
    ASSERT_NE(gained, std::string::npos) << r.output;
    EXPECT_LT(lost, paused);
    EXPECT_LT(paused, resumed);
    EXPECT_LT(resumed, gained);
}

TEST_F(HeadlessRun, SceneOptionStartsAtThatSceneOfTheBuildList) {
    auto r =
        RunGame("--frames 2 --scene 1 --data-dir " + dir_.string() + " --dump " + (dir_ / "d.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto doc = nlohmann::json::parse(Slurp(dir_ / "d.json"));
    EXPECT_EQ(doc["activeScene"], "Game");
    auto bad = RunGame("--frames 2 --scene 9 --data-dir " + dir_.string());
    EXPECT_EQ(bad.code, 1);
}

TEST_F(HeadlessRun, UnusableSettingsOrStoreStopTheRunWithAClearError) {
    std::ofstream(dir_ / "bad.json") << "{\"http\": ";
    auto r =
        RunGame("--frames 2 --settings " + (dir_ / "bad.json").string() + " --data-dir " + dir_.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("bad.json"), std::string::npos) << r.output;

    fs::create_directories(dir_ / "store");
    std::ofstream(dir_ / "store" / "preferences.sqlite") << "not a database at all";
    r = RunGame("--frames 2 --data-dir " + (dir_ / "store").string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("preferences.sqlite"), std::string::npos) << r.output;
    EXPECT_EQ(Slurp(dir_ / "store" / "preferences.sqlite"), "not a database at all");
}

TEST_F(HeadlessRun, ATapByNameClicksThatButtonOnlyAndAMissingNameWarns) {
    // The scene's two buttons each send their name to the run reporter. The tap at 0.5 s presses
    // on frame 40 and releases (clicks) on frame 41.
    std::ofstream(dir_ / "taps.txt") << "0.5 tap Play\n0.8 tap Missing\n";
    const std::string content = std::string(SKYROLL_SOURCE_DIR) + "/tests/e2e/content";
    auto r = RunGame("--seconds 1.5 --content " + content + " --script " + (dir_ / "taps.txt").string() +
                     " --data-dir " + dir_.string() + " --dump " + (dir_ / "d.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("tap: no active object named Missing"), std::string::npos) << r.output;
    auto doc = nlohmann::json::parse(Slurp(dir_ / "d.json"));
    EXPECT_EQ(doc["clock"]["frame"], 120) << "the run went on to its end";
    const auto& objects = doc["scenes"][0]["objects"];
    ASSERT_EQ(objects[0]["name"], "Reporter");
    EXPECT_EQ(objects[0]["components"][0]["fields"]["notes"], nlohmann::json::array({"frame 41: Play"}));
    // The UI is in screen pixels: the Play button's centre on the 540 x 960 screen.
    const auto& play = objects[1]["children"][0];
    EXPECT_EQ(play["name"], "Play");
    EXPECT_EQ(play["position"], nlohmann::json::parse("[145.0, 150.0, 0.0]"));
    EXPECT_EQ(play["rect"]["anchoredPosition"], nlohmann::json::parse("[-250.0, 300.0]"));
}
