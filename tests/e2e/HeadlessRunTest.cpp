// Whole-program runs of the game executable on the simulated clock.
#include <nlohmann/json.hpp>
#include <string>

#include "E2eFixture.h"

using namespace e2e;

// Both runs get the same script and seed, and the dumps are compared as raw text, so a change in
// key order or number formatting fails as surely as a change in state.
TEST_F(HeadlessRun, TwoRunsOfOneScriptGiveIdenticalDumps) {
    const std::string script = std::string(SKYROLL_SOURCE_DIR) + "/demo/play.txt";
    for (const char* run : {"a", "b"}) {
        // Each run has a data folder of its own, a and b, so nothing the first one saves can
        // change how the second one starts.
        auto r = RunGame("--seconds 8 --seed 7 --script " + script + " --data-dir " + (dir_ / run).string() +
                         " --dump " + (dir_ / (std::string(run) + ".json")).string());
        ASSERT_EQ(r.code, 0) << r.output;
    }
    std::string a = Slurp(dir_ / "a.json");
    // Two empty texts would compare equal below, so the test stops here if the dump has nothing in
    // it.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, Slurp(dir_ / "b.json"));
    auto doc = nlohmann::json::parse(a);
    // The simulated clock makes 80 frames a second: 8 s * 80 = 640.
    EXPECT_EQ(doc["clock"]["frame"], 640);
    EXPECT_TRUE(doc.contains("scenes"));
}

TEST_F(HeadlessRun, ABadScriptLineIsAnErrorBeforeTheRun) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game starts. The first script line is valid; the error has to come from the second.
    std::ofstream(dir_ / "bad.txt") << "0.5 down 10 10\n0.6 hop 1 2\n";
    auto r = RunGame("--frames 5 --script " + (dir_ / "bad.txt").string() + " --data-dir " + dir_.string());
    // Script errors end with code 2, while a bad scene, settings file or store ends with 1 in the
    // tests further down.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(":2:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("hop"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, ScriptedPauseStopsFramesAndRealTimeJumps) {
    // The pause runs from 0.1 to 2.1 s: 2 s of real time in which no frame may run.
    std::ofstream(dir_ / "pause.txt") << "0.1 focus-lost\n0.1 pause\n2.1 resume\n2.1 focus\n";
    auto r = RunGame("--seconds 1 --script " + (dir_ / "pause.txt").string() + " --data-dir " +
                     dir_.string() + " --dump " + (dir_ / "d.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto doc = nlohmann::json::parse(Slurp(dir_ / "d.json"));
    // --seconds 1 counts played time, so the pause costs no frames: 1 * 80 = 80. Real time
    // includes it, 1 + 2 = 3 s, and the tolerance below is a little over one frame (0.0125 s).
    EXPECT_EQ(doc["clock"]["frame"], 80);
    EXPECT_NEAR(doc["clock"]["realtime"].get<double>(), 3.0, 0.02);
    auto lost = r.output.find("focus lost"), paused = r.output.find("application paused"),
         resumed = r.output.find("application resumed"), gained = r.output.find("focus gained");
    // find returns npos, the largest value, for a text that is not there. Once the last position
    // is known to be real, the strict chain below also proves that the other three were found.
    ASSERT_NE(gained, std::string::npos) << r.output;
    EXPECT_LT(lost, paused);
    EXPECT_LT(paused, resumed);
    EXPECT_LT(resumed, gained);
}

TEST_F(HeadlessRun, ARunWithoutLimitsPlaysTheScriptOnTimeAndEndsASecondAfterIt) {
    std::ofstream(dir_ / "touch.txt") << "0.50 down 270 300\n0.60 up 270 300\n";
    // With neither --seconds nor --frames the script sets the length: its last line is at 0.6 s,
    // one more second makes 1.6 s, and 1.6 * 80 = 128 frames.
    auto r = RunGame("--script " + (dir_ / "touch.txt").string() + " --data-dir " + dir_.string() +
                     " --dump " + (dir_ / "d.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    // One touch, at its scripted time (not a second copy at frame 0).
    auto began = r.output.find("touch 0 began");
    ASSERT_NE(began, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("touch 0 began", began + 1), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0.500s touch 0 began"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0.600s touch 0 ended"), std::string::npos) << r.output;
    auto doc = nlohmann::json::parse(Slurp(dir_ / "d.json"));
    EXPECT_EQ(doc["clock"]["frame"], 128);  // 1.6 s
}

TEST_F(HeadlessRun, FocusChangesDuringAPauseArriveWithTheResumeAndNoFrameRunsBetween) {
    std::ofstream(dir_ / "pause.txt") << "0.1 pause\n1.0 focus-lost\n2.1 resume\n2.1 focus\n";
    auto r = RunGame("--seconds 1 --script " + (dir_ / "pause.txt").string() + " --data-dir " +
                     dir_.string() + " --dump " + (dir_ / "d.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    // The time stamps are part of the searched text. The focus loss is scripted at 1.0 s, inside
    // the pause, so it has to be stamped 2.100, the time of the resume, and still be printed
    // before the resume itself.
    auto paused = r.output.find("0.100s application paused"), lost = r.output.find("2.100s focus lost"),
         resumed = r.output.find("2.100s application resumed"), gained = r.output.find("2.100s focus gained");
    ASSERT_NE(paused, std::string::npos) << r.output;
    ASSERT_NE(lost, std::string::npos) << r.output;
    EXPECT_LT(paused, lost);
    EXPECT_LT(lost, resumed);
    EXPECT_LT(resumed, gained);
    EXPECT_NE(gained, std::string::npos);
    auto doc = nlohmann::json::parse(Slurp(dir_ / "d.json"));
    EXPECT_EQ(doc["clock"]["frame"], 80);
    EXPECT_NEAR(doc["clock"]["realtime"].get<double>(), 3.0, 0.02);

    // Anything else between pause and resume is an error naming the line, before the run.
    std::ofstream(dir_ / "bad.txt") << "0.1 pause\n1.0 down 10 10\n2.1 resume\n";
    auto bad = RunGame("--frames 5 --script " + (dir_ / "bad.txt").string() + " --data-dir " + dir_.string());
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("bad.txt:2:"), std::string::npos) << bad.output;
}

TEST_F(HeadlessRun, SceneOptionStartsAtThatSceneOfTheBuildList) {
    // --scene takes an index into the build list: 1 is the Game scene, and 9, which names no
    // scene, has to end the run with code 1.
    auto r =
        RunGame("--frames 2 --scene 1 --data-dir " + dir_.string() + " --dump " + (dir_ / "d.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto doc = nlohmann::json::parse(Slurp(dir_ / "d.json"));
    EXPECT_EQ(doc["activeScene"], "Game");
    auto bad = RunGame("--frames 2 --scene 9 --data-dir " + dir_.string());
    EXPECT_EQ(bad.code, 1);
}

TEST_F(HeadlessRun, ABadSceneStopsTheRunWithEveryErrorPrintedOnce) {
    fs::create_directories(dir_ / "content" / "Scenes");
    // The build list names the scene without its extension; the file written next is Bad.json. Its
    // three objects each hold a different kind of error (unknown type, wrong value type,
    // unresolved reference), so finding all three shows that loading goes on after the first.
    std::ofstream(dir_ / "content" / "ProjectSettings.json")
        << R"({"scenes": ["Scenes/Bad"], "physics": {}})";
    std::ofstream(dir_ / "content" / "Scenes" / "Bad.json") << R"({"objects": [
        {"name": "A", "components": [{"type": "Nope"}]},
        {"name": "B", "components": [{"type": "Rigidbody", "fields": {"mass": "heavy"}}]},
        {"name": "C", "components": [{"type": "HingeJoint", "fields": {"connectedBody": "../Nowhere"}}]}]})";
    auto r = RunGame("--frames 2 --content " + (dir_ / "content").string() + " --data-dir " + dir_.string());
    EXPECT_EQ(r.code, 1);
    auto once = [&](const std::string& text) {
        auto at = r.output.find(text);
        EXPECT_NE(at, std::string::npos) << text << "\n" << r.output;
        // A failed EXPECT does not leave the lambda, so this check is needed: from npos, at + 1
        // would wrap to 0.
        if (at != std::string::npos) {
            EXPECT_EQ(r.output.find(text, at + 1), std::string::npos) << r.output;
        }
    };
    // Each message begins with the path of the faulty value in the scene file, with indexes
    // counted from 0.
    once("/objects/0/components/0/type: unknown component 'Nope'");
    once("/objects/1/components/0/fields/mass: expected");
    once("/objects/2/components/0/fields/connectedBody: missing reference");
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
    // The refused file has to keep its bytes. A start that put a new store in its place would
    // destroy whatever the old one held.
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
    // The missing name only warns: its tap falls on frame 0.8 * 80 = 64, and the run still reaches
    // 1.5 * 80 = 120.
    EXPECT_EQ(doc["clock"]["frame"], 120) << "the run went on to its end";
    const auto& objects = doc["scenes"][0]["objects"];
    ASSERT_EQ(objects[0]["name"], "Reporter");
    // The whole list is compared, so a second click, or one on the other button, would add an
    // entry and fail.
    EXPECT_EQ(objects[0]["components"][0]["fields"]["notes"], nlohmann::json::array({"frame 41: Play"}));
    // The UI is in screen pixels: the Play button's centre on the 540 x 960 screen.
    const auto& play = objects[1]["children"][0];
    EXPECT_EQ(play["name"], "Play");
    // The two pairs agree at a scale of one half from the bottom centre of the screen: 270 - 250 /
    // 2 = 145 and 300 / 2 = 150.
    EXPECT_EQ(play["position"], nlohmann::json::parse("[145.0, 150.0, 0.0]"));
    EXPECT_EQ(play["rect"]["anchoredPosition"], nlohmann::json::parse("[-250.0, 300.0]"));
}
