/*
 * Checks how settings are read from JSON text and files: the defaults, the errors for unusable
 * input, the warnings for input that can be repaired, and the choice of file for a run. Parsing
 * returns a separate Settings value, and it takes SetCurrent to put one in force for the rest of
 * the engine, as the network checks show. Wrong types and broken JSON throw, while unknown members
 * and numbers out of range only warn. The last test compares the list of setting names with the
 * documentation.
 */
#include <fstream>
#include <string>

#include <gmock/gmock.h>

#include "ServicesFixture.h"
#include "engine/log/Log.h"
#include "engine/services/Network.h"
#include "engine/services/Settings.h"
#include "engine/services/SettingsError.h"

using namespace engine;
using namespace engine::services;

namespace {

using SettingsTest = services_test::ServicesTest;

TEST_F(SettingsTest, DefaultsHavePlaceholdersOfTheStatedForms) {
    Settings d = Settings::Defaults();
    EXPECT_EQ(d.productName, "Skyroll");
    EXPECT_EQ(d.culture, "");
    EXPECT_TRUE(d.network.reachable);
    // The fixture has put the defaults in force, so this reads the same flag through the service.
    EXPECT_TRUE(Network::IsReachable());
    EXPECT_EQ(d.http.timeoutMs, 10000);
    EXPECT_EQ(d.remoteConfig.url, "");
    EXPECT_EQ(d.analytics.journal, "analytics.jsonl");
    EXPECT_EQ(d.attribution.journal, "attribution.jsonl");
    // MatchesRegex has to match the whole text, so the length is checked along with the
    // characters.
    EXPECT_THAT(d.ads.mediationSdkKey, ::testing::MatchesRegex("[A-Za-z0-9_-]{86}"));
    for (const auto& unit : {d.ads.mediationInterstitialUnit, d.ads.mediationRewardedUnit,
                             d.ads.mediationBannerUnit, d.ads.mediationAppOpenUnit})
        EXPECT_THAT(unit, ::testing::MatchesRegex("[0-9a-f]{16}")) << unit;
    EXPECT_THAT(d.ads.networkAppOpenUnit, ::testing::MatchesRegex("ca-app-pub-[0-9]{16}/[0-9]{10}"));
    EXPECT_NE(d.privacyUrl.find("/policy/"), std::string::npos);
}

TEST_F(SettingsTest, UnusableFilesAreErrorsNamingTheMember) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Each text fails at a different step: syntax, number range, nesting, the top-level type or a
    // member's type. For example, 1e400 is valid JSON but beyond the largest double, about
    // 1.8e308, and 300 nested arrays exceed the limit of 256.
    const Case cases[] = {
        {"{\"http\": {\"timeoutMs\": 100", "test.json: malformed JSON"},
        {R"({"http": {"timeoutMs": 1e400}})", "test.json: malformed JSON: a number too large for a double"},
        {R"({"ads": {"mediationSdkKey": 12345x}})", "test.json: malformed JSON at byte"},
        {"{\"x\":" + std::string(300, '[') + std::string(300, ']') + "}",
         "test.json: JSON nested deeper than 256"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"http": {"timeoutMs": "fast"}})", "setting 'http.timeoutMs' must be an integer (found text)"},
        {R"({"http": {"timeoutMs": 250.5}})",
         "'http.timeoutMs' must be an integer (found number with a fraction)"},
        {R"({"network": {"reachable": 1}})", "'network.reachable' must be true or false (found integer)"},
        {R"({"ads": {"mediationSdkKey": 12345}})", "'ads.mediationSdkKey' must be a text (found integer)"},
        {R"({"remoteConfig": "https://x"})", "setting group 'remoteConfig' must be an object (found text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        // Caught by hand instead of with EXPECT_THROW, because the message is examined too.
        try {
            Settings::Parse(c.text, "test.json");
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Two cases use 12345 as the key's value, one malformed and one of the wrong type.
            // Neither message may repeat it.
            EXPECT_EQ(std::string(e.what()).find("12345"), std::string::npos);  // values stay out
        }
    }
    EXPECT_THROW(Settings::Load(File("absent.json")), SettingsError);
}

TEST_F(SettingsTest, UnknownMembersAreIgnoredAndNumbersClampedWithWarnings) {
    log::Capture capture;
    Settings s = Settings::Parse(R"({"http": {"timeoutMs": 5, "maxBodyBytes": 2048, "proxy": "x"},
        "analytics": {"batchSize": 100000, "retryBaseMs": 5000, "retryMaxMs": 1000, "uploadUrl": "http://h/u"},
        "remoteConfig": {"latencyMs": -3}, "colour": "blue", "culture": "tr-TR"})",
                                 "s.json");
    EXPECT_EQ(s.http.timeoutMs, 100);
    EXPECT_EQ(s.http.maxBodyBytes, 2048);
    EXPECT_EQ(s.analytics.batchSize, 1000);
    // A maximum below the base is raised to the base, here from 1000 to 5000.
    EXPECT_EQ(s.analytics.retryMaxMs, 5000);
    EXPECT_EQ(s.analytics.uploadUrl, "http://h/u");
    EXPECT_EQ(s.remoteConfig.latencyMs, 0);
    EXPECT_EQ(s.culture, "tr-TR");
    EXPECT_EQ(s.attribution.batchSize, 50);  // untouched members keep their defaults
    EXPECT_TRUE(capture.Contains("s.json: setting 'http.timeoutMs' = 5 is outside [100, 60000]; using 100"));
    EXPECT_TRUE(capture.Contains("s.json: unknown setting 'http.proxy' ignored"));
    EXPECT_TRUE(capture.Contains("s.json: unknown setting 'colour' ignored"));
    EXPECT_TRUE(capture.ContainsSubstring("'analytics.retryMaxMs' is below"));
    // Four numbers were adjusted (timeoutMs, batchSize, retryMaxMs and latencyMs) and two names
    // were unknown (http.proxy and colour), which makes six.
    EXPECT_EQ(capture.CountAtLeast(spdlog::level::warn), 6u);
}

TEST_F(SettingsTest, RunRuleAndRoundTrip) {
    std::filesystem::create_directories(dir_);
    // With no path given and no settings.json in the folder, the defaults apply without an error.
    EXPECT_EQ(Settings::LoadForRun(dir_.string(), "").ToJson(), Settings::Defaults().ToJson());
    Settings changed = Settings::Defaults();
    changed.remoteConfig.url = "file:remote.json";
    changed.network.reachable = false;
    changed.attribution.retryBaseMs = 123;
    services_test::WriteText(File("settings.json"), changed.ToJson().dump(2));
    EXPECT_EQ(Settings::LoadForRun(dir_.string(), "").ToJson(), changed.ToJson());
    // A path given explicitly must exist; the settings.json in the folder does not stand in for
    // it.
    EXPECT_THROW(Settings::LoadForRun(dir_.string(), File("other.json")), SettingsError);

    Settings::SetCurrent(changed);
    EXPECT_FALSE(Network::IsReachable());
}

TEST_F(SettingsTest, EverySettingIsDocumented) {
    std::string doc = services_test::ReadText(std::string(SKYROLL_SOURCE_DIR) + "/docs/settings.md");
    // ReadText returns an empty text for a file it cannot open, so this stops the test when the
    // document is missing.
    ASSERT_FALSE(doc.empty());
    for (const std::string& name : Settings::Names()) {
        // Drops the group, so "http.timeoutMs" gives "timeoutMs". A name without a dot stays
        // whole, because npos + 1 wraps to 0.
        std::string member = name.substr(name.find('.') + 1);
        bool journal = name.rfind("analytics.", 0) == 0 || name.rfind("attribution.", 0) == 0;
        // The backticks make the match cover the full name, so a longer name containing it does
        // not count. The two journal groups may share one entry, such as `*.batchSize`.
        bool found = doc.find("`" + name + "`") != std::string::npos ||
                     (journal && doc.find("`*." + member + "`") != std::string::npos);
        EXPECT_TRUE(found) << name;
    }
}

}  // namespace
