// The rival recorder's routes (a race style's lane and speeds, a banana rival's nearest-next order)
// and the hash that tells when the packaged recordings are stale.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/rival_recorder/Manifest.h"
#include "tools/rival_recorder/Style.h"

namespace fs = std::filesystem;

namespace {

using engine::math::Vec3;

void ExpectNear(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class RivalFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("rival_style_test_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((dir_ / path).parent_path());
        std::ofstream(dir_ / path, std::ios::trunc) << text;
    }
    fs::path dir_;
};

// A lane keeps its side of the route round a right turn; the slow stretch takes the corner
// factor, the others the cruise factor, and the jump keeps the speed that clears its gap.
TEST(RivalStyle, ARaceLaneKeepsItsSideRoundATurnAndOnlyTheJumpKeepsItsSpeed) {
    autopilot::Route r;
    r.root = "Race 009";
    r.points = {{{0, 0, 0}, 11, false, false, ""},
                {{0, 0, 10}, 8, false, false, ""},
                {{10, 0, 10}, 15, true, false, ""},
                {{20, 0, 10}, 11, false, true, ""}};
    const autopilot::Route s = rivals::ShapeRace(r, {7, 1.0f, 0.5f, 0.8f});
    ASSERT_EQ(s.points.size(), 4u);
    ExpectNear(s.points[0].p, {1, 0, 0});                     // heading +Z: right is +X
    ExpectNear(s.points[1].p, {0.70711f, 0, 10 - 0.70711f});  // the corner: halfway round
    ExpectNear(s.points[3].p, {20, 0, 9});                    // heading +X: right is -Z
    EXPECT_FLOAT_EQ(s.points[0].speed, 11 * 0.8f);
    EXPECT_FLOAT_EQ(s.points[1].speed, 8 * 0.5f);
    EXPECT_FLOAT_EQ(s.points[2].speed, 15);
    EXPECT_TRUE(s.points[2].jump);
    EXPECT_TRUE(s.points[3].finish);
    EXPECT_EQ(s.root, "Race 009");
}

// The bananas come in their places along the map's route, whatever the template's order: the
// nearest one not yet taken next, each at the speed of its stretch; the route ends at rest on the
// last banana, and what lies beyond it is left out.
TEST_F(RivalFiles, ABananaRivalTakesTheNearestBananaAlongTheRouteNextAndEndsAtRestOnTheLast) {
    Write("Bananas_009_v01.json", R"({"name": "Bananas_009_v01", "children": [
        {"name": "Level Start", "transform": {"position": [0, 0, 2]}},
        {"name": "Far", "template": "Prefabs/Banana", "transform": {"position": [15, 0, 21]}},
        {"name": "Ground", "template": "Prefabs/Platform", "transform": {"position": [0, 0, 10]}},
        {"name": "Mid", "template": "Prefabs/Banana", "transform": {"position": [-1, 0, 15]}},
        {"name": "Near", "template": "Prefabs/Banana", "transform": {"position": [1, 0, 5]}}]})");
    autopilot::Route course;
    course.root = "Bananas_009_v01";
    course.points = {{{0, 0, 0}, 11, false, false, ""},
                     {{0, 0, 20}, 8, false, false, ""},
                     {{20, 0, 20}, 11, false, false, ""},
                     {{40, 0, 20}, 0, false, true, ""}};
    const autopilot::Route r =
        rivals::BananaRoute(dir_ / "Bananas_009_v01.json", course, {0, 0.0f, 0.75f, 0.5f});
    EXPECT_EQ(r.root, "Bananas_009_v01");
    ASSERT_EQ(r.points.size(), 5u);
    const Vec3 want[] = {{0, 0, 0}, {1, 0, 5}, {-1, 0, 15}, {0, 0, 20}, {15, 0, 21}};
    const float speed[] = {11 * 0.5f, 11 * 0.5f, 11 * 0.5f, 8 * 0.75f, 0.0f};
    for (size_t i = 0; i < 5; ++i) {
        ExpectNear(r.points[i].p, want[i]);
        EXPECT_FLOAT_EQ(r.points[i].speed, speed[i]) << i;
        EXPECT_EQ(r.points[i].finish, i == 4) << i;
    }

    Write("NoBanana.json", R"({"name": "Bananas_010_v01", "children": []})");
    EXPECT_THROW(rivals::BananaRoute(dir_ / "NoBanana.json", course, {}), std::runtime_error);
}

// The hash follows what a run depends on: a prefab placed through another one, the gate, the
// player ball's object; not a prefab the map never places, nor the rest of the scene.
TEST_F(RivalFiles, TheInputsHashFollowsNestedPrefabsTheGateAndTheBallOnly) {
    Write("Level/Racing/race_001_v01.json",
          R"({"name": "Race 001", "children": [{"name": "A", "template": "Prefabs/Outer"}]})");
    Write("Prefabs/Outer.json",
          R"({"name": "Outer", "children": [{"name": "B", "template": "Prefabs/Inner"}]})");
    Write("Prefabs/Inner.json", R"({"name": "Inner"})");
    Write("Prefabs/Gate.json", R"({"name": "Gate"})");
    Write("Prefabs/Unused.json", R"({"name": "Unused"})");
    Write("Scenes/Game.json", R"({"objects": [{"name": "TheBall", "components": []}, {"name": "Canvas"}]})");
    Write("ProjectSettings.json", R"({"fixedTimestep": 0.02})");
    auto hash = [&] { return rivals::InputsHash(dir_, rivals::Mode::race, 1, nullptr); };
    const std::string base = hash();
    EXPECT_EQ(base.size(), 16u);

    struct Case {
        const char* file;
        const char* text;
        bool changes;
    };
    const Case cases[] = {
        {"Prefabs/Unused.json", R"({"name": "Unused", "x": 1})", false},
        {"Scenes/Game.json", R"({"objects": [{"name": "TheBall", "components": []}, {"name": "Canvas2"}]})",
         false},
        {"Prefabs/Inner.json", R"({"name": "Inner", "x": 1})", true},
        {"Prefabs/Gate.json", R"({"name": "Gate", "x": 1})", true},
        {"Scenes/Game.json", R"({"objects": [{"name": "TheBall", "components": [1]}, {"name": "Canvas2"}]})",
         true},
        {"ProjectSettings.json", R"({"fixedTimestep": 0.01})", true},
    };
    std::string before = base;
    for (const Case& c : cases) {
        Write(c.file, c.text);
        const std::string now = hash();
        EXPECT_EQ(now != before, c.changes) << c.file << " " << c.text;
        before = now;
    }
    autopilot::Route route;
    route.root = "Race 001";
    route.points = {{{0, 0, 2}, 11, false, false, ""}, {{0, 0, 9}, 11, false, true, ""}};
    const std::string withRoute = rivals::InputsHash(dir_, rivals::Mode::race, 1, &route);
    route.points[1].speed = 10;
    EXPECT_NE(withRoute, before);
    EXPECT_NE(rivals::InputsHash(dir_, rivals::Mode::race, 1, &route), withRoute);
}

}  // namespace
