// The game scene's saved records as a player's device holds them: a first run on a fresh data
// folder and a run on the next day, on the headless run's local clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each call with the same `dir` shares its data folder, so a later run starts from the records an
// earlier one saved; `name` only picks the dump file. A missing or empty dump makes the final
// parse throw, which fails the test.
nlohmann::json RunGameScene(const fs::path& dir, const std::string& localTime, const std::string& name) {
    const fs::path dump = dir / (name + ".json");
    const std::string cmd = std::string(SKYROLL_BIN) + " --headless --scene 1 --frames 20 --local-time " +
                            localTime + " --data-dir " + (dir / "data").string() + " --dump " +
                            dump.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    // The exit code has a meaning only after a normal exit, hence WIFEXITED first. ASSERT can't be
    // used in a function that returns a value.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    std::ifstream in(dump);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// A record is JSON text stored inside a string value, so it needs a parse of its own. The key has
// to be in the dump.
nlohmann::json Record(const nlohmann::json& dump, const char* key) {
    return nlohmann::json::parse(dump["preferences"][key]["value"].get<std::string>());
}

class MetaRecordsRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("skyroll-e2e-meta-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(MetaRecordsRun, AFirstRunStoresEveryRecordAndTheNextDayRaisesTheRedDots) {
    const nlohmann::json first = RunGameScene(dir_, "2024-05-01T22:00:00", "first");
    for (const char* key : {"data_ball", "data_worldmap", "data_user", "data_currency", "data_offer_ads",
                            "data_offer_coin", "data_spin", "data_process_reward", "data_freecoin"})
        EXPECT_TRUE(first["preferences"].contains(key)) << key;
    // Times count in units of 100 ns, so an hour is 36'000'000'000. First_open holds midnight of
    // the first day, without the 22:00, while EndTimeOffer keeps the hour.
    const long long may1 = 638501184000000000LL;  // 2024-05-01 00:00
    EXPECT_EQ(Record(first, "data_user")["First_open"], may1);
    EXPECT_EQ(Record(first, "data_offer_ads")["EndTimeOffer"], may1 + 22LL * 36'000'000'000LL);
    const nlohmann::json ball = Record(first, "data_ball");
    EXPECT_EQ(ball["IndexBall"], 0);
    EXPECT_EQ(ball["Data"]["0"]["IsUnlock"], true);
    EXPECT_EQ(ball["Data"]["36"]["IsUnlock"], false);
    EXPECT_EQ(ball["IsNoti"], false);
    EXPECT_EQ(Record(first, "data_worldmap")["Data"].size(), 8u);

    // Only 9.5 hours after the first run: the new date raises the dots, not a full day gone by.
    const nlohmann::json next = RunGameScene(dir_, "2024-05-02T07:30:00", "next");
    for (const char* key : {"data_ball", "data_worldmap"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Record(next, key)["IsNoti"], true);
        EXPECT_EQ(Record(next, key)["LastDate"], may1 + 864'000'000'000LL);
    }
    EXPECT_EQ(Record(next, "data_freecoin")["LastDate"], may1 + 864'000'000'000LL);
    // Still the first day, which shows that the second run read the saved record instead of making
    // a new one.
    EXPECT_EQ(Record(next, "data_user")["First_open"], may1);
}

}  // namespace
