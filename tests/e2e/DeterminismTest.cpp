// Runs whose dump depends on the script and on the seed repeat exactly, and differ when either
// changes: a ball pushed by swipes, a random draw counted up by a tween and saved by an invoke.
#include <nlohmann/json.hpp>
#include <string>

#include "E2eFixture.h"

using namespace e2e;

namespace {

const char* kTwoSwipes =
    "0.20 down 270 300\n0.25 move 270 360\n0.30 move 280 440\n0.35 up 280 440\n"
    "0.80 down 200 500\n0.85 move 260 520\n0.90 up 260 520\n";
const char* kOneSwipe = "0.20 down 270 300\n0.25 move 200 300\n0.30 up 150 300\n";

class Determinism : public HeadlessRun {
  protected:
    // One fixture run of 3 s; returns the dump's text.
    std::string Play(const std::string& name, const char* script, int seed) {
        std::ofstream(dir_ / (name + ".txt")) << script;
        auto r = RunProgram(FIXTURE_BIN, "--seconds 3 --seed " + std::to_string(seed) + " --script " +
                                             (dir_ / (name + ".txt")).string() + " --data-dir " +
                                             (dir_ / name).string() + " --dump " +
                                             (dir_ / (name + ".json")).string());
        EXPECT_EQ(r.code, 0) << r.output;
        return Slurp(dir_ / (name + ".json"));
    }
    static const nlohmann::json& Object(const nlohmann::json& doc, const std::string& name) {
        for (const auto& o : doc["scenes"][0]["objects"])
            if (o["name"] == name) return o;
        ADD_FAILURE() << "no object " << name;
        static const nlohmann::json none;
        return none;
    }
    static const nlohmann::json& Fields(const nlohmann::json& object, const std::string& type) {
        for (const auto& c : object["components"])
            if (c["type"] == type) return c["fields"];
        ADD_FAILURE() << "no component " << type;
        static const nlohmann::json none;
        return none;
    }
};

}  // namespace

TEST_F(Determinism, OneScriptAndSeedRepeatExactlyAndEitherChangeShows) {
    const std::string a = Play("a", kTwoSwipes, 7);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, Play("b", kTwoSwipes, 7)) << "the same script and seed";

    // What the run shows: the swipes pushed the ball, the draw landed in the reflected fields
    // (the tween counted it up fully by 3 s) and the invoke saved it at 1.5 s, mid-tween.
    auto doc = nlohmann::json::parse(a);
    const auto& ball = Object(doc, "Ball");
    EXPECT_EQ(Fields(ball, "SwipeBall")["swipes"], 2);
    EXPECT_GT(ball["position"][2].get<double>(), 1.0);
    const auto& draw = Fields(Object(doc, "Dice"), "Draw");
    const int drawn = draw["drawn"];
    EXPECT_GE(drawn, 1);
    EXPECT_FLOAT_EQ(draw["shown"].get<float>(), static_cast<float>(drawn));
    const auto& prefs = doc["preferences"];
    EXPECT_EQ(prefs["drawn"]["value"], drawn);
    EXPECT_GT(prefs["shownAtSave"]["value"].get<double>(), 0.0);
    EXPECT_LT(prefs["shownAtSave"]["value"].get<double>(), drawn);
    EXPECT_GT(prefs["ballZAtSave"]["value"].get<double>(), 0.5);

    // Another seed: another draw, the same ball.
    auto seed = nlohmann::json::parse(Play("seed", kTwoSwipes, 8));
    EXPECT_NE(Fields(Object(seed, "Dice"), "Draw")["drawn"], drawn);
    EXPECT_EQ(Object(seed, "Ball")["position"], ball["position"]);

    // Another script: the ball goes elsewhere, the draw stays.
    auto script = nlohmann::json::parse(Play("script", kOneSwipe, 7));
    EXPECT_EQ(Fields(Object(script, "Dice"), "Draw")["drawn"], drawn);
    EXPECT_NE(Object(script, "Ball")["position"], ball["position"]);
    EXPECT_LT(Object(script, "Ball")["position"][0].get<double>(), -0.5) << "swiped left";
}
