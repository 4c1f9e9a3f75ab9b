// The game from launch: the start-up scene fills its bar while the remote configuration comes in,
// brings up the saved records in the data root's order and hands over to the game scene behind the
// curtain. The remote configuration is served from a loopback server whose answer is held on a
// latch until the test has looked into the store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "tests/engine/services/LoopbackServer.h"
#include "tests/support/DataRootOrder.h"

namespace fs = std::filesystem;
using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

// The data_* keys in the run's store, read beside the running game.
int StoredRecords(const fs::path& store) {
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM preferences WHERE key LIKE 'data_%'", -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

// The debug lines of `output` that begin with one of `prefixes`, in order.
std::vector<std::string> Lines(const std::string& output, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    std::stringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const std::string tag = "[debug] ";
        if (line.rfind(tag, 0) != 0) continue;
        const std::string text = line.substr(tag.size());
        for (const std::string& p : prefixes)
            if (text.rfind(p, 0) == 0) {
                out.push_back(text);
                break;
            }
    }
    return out;
}

const char* const kKeys[] = {"data_random_level",   "data_game",       "data_user",    "data_freecoin",
                             "data_offer_ads",      "data_offer_coin", "data_spin",    "data_ball",
                             "data_process_reward", "data_currency",   "data_worldmap"};

class StartupRun : public e2e::GameRunTest {};

TEST_F(StartupRun, WithNoRemoteSourceTheStartupBringsUpEveryRecordAndTheGameSceneWaitsInTheMenu) {
    const e2e::GameRun r = PlayFromStartup("", 5);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.dump["activeScene"], "Game");
    EXPECT_EQ(r.dump["game"]["appState"], "menu");
    EXPECT_EQ(r.dump["game"]["gameState"], "ReadyToStart");
    for (const char* key : kKeys) EXPECT_TRUE(r.dump["preferences"].contains(key)) << key;
    std::vector<std::string> expected = {"Call Start", "Fetch failed"};
    expected.insert(expected.end(), testing_support::DataRootOrder().begin(),
                    testing_support::DataRootOrder().end());
    expected.insert(expected.end(), {"AdsControl.Init()", "AdsControl.InitMaxSDK()", "UIControl.InitStart()",
                                     "AdsControl.ShowOpenAdIfReadyOnStart()"});
    EXPECT_EQ(
        Lines(r.output, {"Call Start", "Fetch", "DataManager.Init", "AdsControl.", "UIControl.InitStart"}),
        expected);
    // Kept for the run: the data root with its managers and the curtain, hidden again.
    ASSERT_NE(Object(r.dump, "DataManager/Records/DataBallManager"), nullptr);
    EXPECT_EQ((*Object(r.dump, "DataManager/CanvasDontDestroy/Loading"))["activeSelf"], false);
    EXPECT_EQ((*Object(r.dump, "Canvas/Home"))["activeSelf"], true);
    EXPECT_NE(r.output.find("start-up handing over to the game scene"), std::string::npos);
    EXPECT_NE(r.output.find("curtain opening"), std::string::npos);
}

struct Answer {
    const char* name;
    int status;
    const char* body;
    bool timesOut;
    bool taken;  // the document's values reach the game
};

class StartupAnswerRun : public e2e::GameRunTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(StartupAnswerRun, TheBarHoldsAtATenthWithNoRecordUntilTheAnswerThenFillsAndHandsOver) {
    const Answer& a = GetParam();
    std::atomic<int> recordsAtRequest{-1};
    const fs::path data = dir_ / "run";
    // Last, so it stops (and its handler threads finish) before the state they use is destroyed.
    services_test::LoopbackServer server;
    server.http().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        // The answer waits until the store has been looked at; a time-out's stays held on the
        // latch past the client's limit, until the run has ended.
        recordsAtRequest = StoredRecords(data / "preferences.sqlite");
        server.WaitWhileHeld();
        res.status = a.status;
        res.set_content(a.body, "application/json");
    });
    if (a.timesOut) server.Hold();
    fs::create_directories(data);
    // The service answers 0.3 s after the request at the earliest, after the bar's first tenth
    // (0.1 s of a 1 s bar). Only the time-out case shortens the client's limit, so a loaded machine cannot
    // turn an answer into a time-out.
    std::ofstream(data / "settings.json")
        << R"({"remoteConfig": {"url": ")" << server.Url("/config")
        << R"(", "latencyMs": 300}, "http": {"timeoutMs": )" << (a.timesOut ? 200 : 10000) << "}}";
    const e2e::GameRun r = PlayFromStartup("", 5);
    server.Release();
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(recordsAtRequest, 0) << "no record before the answer";

    const std::vector<std::string> lines =
        Lines(r.output, {"SplScenesControl: ", "Fetch", "DataManager.Init: LoadingControl"});
    const auto at = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == text) return static_cast<int>(i);
        return -1;
    };
    const int tenth = at("SplScenesControl: 10%");
    const int answer = at(a.taken ? "Fetch completed" : "Fetch failed");
    const int records = at("DataManager.Init: LoadingControl.Init()");
    ASSERT_GE(tenth, 0) << r.output;
    EXPECT_EQ(answer, tenth + 1) << "the bar holds at 10 % until the answer";
    EXPECT_EQ(records, answer + 1);
    EXPECT_EQ(lines.at(records + 1), "SplScenesControl: 11%");
    EXPECT_EQ(lines.back(), "SplScenesControl: 100%");
    EXPECT_NE(r.output.find("start-up waiting for the remote configuration at 10%"), std::string::npos);
    EXPECT_EQ(r.dump["activeScene"], "Game");
    EXPECT_EQ(r.dump["game"]["appState"], "menu");
    EXPECT_EQ((*Fields(r.dump, "DataManager/Records/RemoteConfigController",
                       "RemoteConfigController"))["indexOpenMode"],
              a.taken ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, StartupAnswerRun,
                         ::testing::Values(Answer{"Document", 200, R"({"indexOpenMode": 2})", false, true},
                                           Answer{"ServerError", 500, "{}", false, false},
                                           Answer{"MalformedBody", 200, "{\"indexOpenMode\": ", false, false},
                                           Answer{"TimeOut", 200, "{}", true, false}),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StartupRun, AFocusRegainedAfterAFailedFetchFetchesAgainAndHandsTheAdsTheNewValues) {
    std::atomic<int> requests{0};
    services_test::LoopbackServer server;  // after the count its handler writes
    server.http().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        // The first answer fails; the retry's succeeds.
        if (requests++ == 0) {
            res.status = 500;
            return;
        }
        res.set_content(R"({"indexOpenMode": 3})", "application/json");
    });
    const fs::path data = dir_ / "run";
    fs::create_directories(data);
    std::ofstream(data / "settings.json")
        << R"({"remoteConfig": {"url": ")" << server.Url("/config") << R"("}})";
    const e2e::GameRun r = PlayFromStartup("5.0 focus-lost\n5.1 focus\n", 6);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(Lines(r.output, {"Fetch", "Reinit", "ReFetch", "Remote Reload", "AdsControl.Init()"}),
              (std::vector<std::string>{"Fetch failed", "AdsControl.Init()", "Reinit RemoteConfig",
                                        "Remote Reload true", "ReFetch completed", "AdsControl.Init()"}));
    EXPECT_EQ((*Fields(r.dump, "DataManager/Records/RemoteConfigController",
                       "RemoteConfigController"))["indexOpenMode"],
              3);
}

}  // namespace
