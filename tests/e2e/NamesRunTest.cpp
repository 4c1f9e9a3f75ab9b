// The rivals' names in a headless run: the test scene asks the name facade for five names, as the
// banana set-up will, and the sample for one name of each kind; the dump shows them. The scene is
// packaged but not in the game's build list, so the run gets a content folder whose build list is
// that one scene, with the game's own project settings otherwise.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "E2eFixture.h"

namespace fs = std::filesystem;

namespace {

struct Preview {
    std::vector<std::string> names;
    std::vector<std::string> sampleTexts;
};

class NamesRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skyroll-e2e-names-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "content" / "Scenes");
        const fs::path content = fs::path(SKYROLL_SOURCE_DIR) / "content";
        fs::copy_file(content / "Scenes" / "NamesPreview.json",
                      dir_ / "content" / "Scenes" / "NamesPreview.json");
        std::ifstream in(content / "ProjectSettings.json");
        auto settings = nlohmann::json::parse(in);
        settings["scenes"] = {"Scenes/NamesPreview"};
        std::ofstream(dir_ / "content" / "ProjectSettings.json") << settings.dump(2);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One run of the test scene; its preview as the dump shows it.
    Preview Run(const std::string& seed, const std::string& tag) {
        const fs::path dump = dir_ / (tag + ".json");
        const e2e::Result r =
            e2e::RunGame("--frames 3 --content " + (dir_ / "content").string() + " --seed " + seed +
                         " --data-dir " + (dir_ / tag).string() + " --dump " + dump.string());
        EXPECT_EQ(r.code, 0) << r.output;

        std::ifstream in(dump);
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = nlohmann::json::parse(text.str());
        for (const auto& object : doc["scenes"][0]["objects"])
            for (const auto& component : object["components"])
                if (component["type"] == "NamePreview")
                    return {component["fields"]["names"].get<std::vector<std::string>>(),
                            component["fields"]["sampleTexts"].get<std::vector<std::string>>()};
        ADD_FAILURE() << "no NamePreview in the dump";
        return {};
    }

    fs::path dir_;
};

TEST_F(NamesRun, OneSeedGivesTheSameFiveNamesAnotherSeedOthers) {
    const Preview first = Run("12345", "a");
    const Preview again = Run("12345", "b");
    const Preview other = Run("54321", "c");

    ASSERT_EQ(first.names.size(), 5u);
    const char* const shape = "[A-Z][a-z]* [A-Z][a-z]+";
    for (const std::string& name : first.names) EXPECT_THAT(name, ::testing::MatchesRegex(shape)) << name;
    EXPECT_EQ(first.names, again.names);
    EXPECT_EQ(first.sampleTexts, again.sampleTexts);
    EXPECT_NE(first.names, other.names);

    ASSERT_EQ(first.sampleTexts.size(), 4u);
    EXPECT_THAT(first.sampleTexts[0], ::testing::MatchesRegex("Dwarf \\(Deepstone\\): [a-z]+ [a-z]+"))
        << first.sampleTexts[0];
    EXPECT_THAT(first.sampleTexts[1], ::testing::MatchesRegex("Elf: [a-z]+ [a-z]+")) << first.sampleTexts[1];
    EXPECT_THAT(first.sampleTexts[2], ::testing::MatchesRegex("Human: [a-z]+ [a-z]+"))
        << first.sampleTexts[2];
    EXPECT_THAT(first.sampleTexts[3], ::testing::MatchesRegex("Orc: [a-z]+ gr[oa]-[a-z]+"))
        << first.sampleTexts[3];
}

}  // namespace
