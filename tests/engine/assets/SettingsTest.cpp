/*
 * Checks how layers, tags, scenes and raw JSON are read from the project settings, and how a bad
 * file is refused. The settings are shared state behind static calls, so the order inside a test
 * matters: a Load that succeeds replaces them, a Load that throws leaves them as they were, and
 * Reset drops them. The first and third tests count on settings with Ground at layer 8 being in
 * force before their bodies run.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "AssetsFixture.h"
#include "engine/assets/LayerMask.h"

using namespace engine;
using namespace assets_test;

namespace {

class SettingsTest : public AssetsTest {};

TEST_F(SettingsTest, LayersTagsScenesAndOtherModulesMembers) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Top"), 31);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    // Layer indices run from 0 to 31, so 32 is the first one past the end; it gives the same empty
    // name as the unnamed slot 3.
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // Layers 0 and 8 give 1 + 256 = 257.
    EXPECT_EQ(LayerMask::GetMask("Default", "Ground"), 1 | (1 << 8));
    // Layer 31 is the sign bit of a 32-bit int, hence the unsigned shift before the cast.
    EXPECT_EQ(LayerMask::GetMask("Top"), static_cast<int>(1u << 31));
    EXPECT_EQ(LayerMask::GetMask("Nope"), 0);
    EXPECT_TRUE(ProjectSettings::IsTag("Collectable"));
    EXPECT_TRUE(ProjectSettings::IsTag("Untagged"));
    EXPECT_FALSE(ProjectSettings::IsTag("Nope"));
    EXPECT_THAT(ProjectSettings::scenes(),
                ::testing::ElementsAre("Scenes/First", "Scenes/Second", "Scenes/Missing", "Scenes/Broken"));
    EXPECT_EQ(ProjectSettings::json()["physics"]["gravity"][1], -9.81);
}

TEST_F(SettingsTest, TheGamesSettingsFileIsValid) {
    ProjectSettings::Load(std::string(SKYROLL_SOURCE_DIR) + "/content/ProjectSettings.json");
    EXPECT_THAT(ProjectSettings::scenes(), ::testing::ElementsAre("Scenes/Startup", "Scenes/Game"));
    for (const char* tag : {"Finish", "Spawnpoint", "Collectable", "LevelKey", "banana", "Slippery",
                            "LowCollision", "Roullete", "MainCamera"})
        EXPECT_TRUE(ProjectSettings::IsTag(tag)) << tag;
    EXPECT_GE(LayerMask::NameToLayer("TerrainDynamic"), 0);
    EXPECT_GE(LayerMask::NameToLayer("TerrainNoVertical"), 0);
    EXPECT_TRUE(ProjectSettings::json().contains("physics"));
}

TEST_F(SettingsTest, BadFilesAreClearErrorsAndKeepTheCurrentSettings) {
    auto dir = std::filesystem::temp_directory_path() / ("skyroll_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        std::string text, expected;
    };
    // Built before the case table because the expected messages start with this path.
    std::string file = (dir / "ProjectSettings.json").string();
    for (const Case& c : std::vector<Case>{
             {"{\"tags\": [", file + ": malformed JSON"},
             {"[]", file + ": expected a JSON object"},
             {R"({"layers": ["Default"]})", file + ": /layers: expected 32 layer names"},
             {R"({"tags": ["A", 3]})", file + ": /tags/1: expected string"},
             {R"({"tags": ["A", "A"]})", file + ": /tags/1: duplicate tag 'A'"},
             {R"({"scenes": "Scenes/A"})", file + ": /scenes: expected a list of strings"},
         }) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load opens the file.
        std::ofstream(file) << c.text;
        try {
            ProjectSettings::Load(file);
            ADD_FAILURE() << c.text;
        } catch (const ProjectSettingsError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith(c.expected));
        }
        EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);  // the loaded settings stay
    }
    EXPECT_THROW(ProjectSettings::Load((dir / "none.json").string()), ProjectSettingsError);
    std::filesystem::remove_all(dir);

    // Without settings: layer 0 only and any tag.
    ProjectSettings::Reset();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
    EXPECT_TRUE(ProjectSettings::IsTag("Anything"));
}

}  // namespace
