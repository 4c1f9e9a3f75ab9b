/*
 * Records events through the analytics and attribution services and reads the journal files back,
 * then lets the journals upload to a loopback server that counts what it accepted. The tests move
 * time themselves by stepping frames on the simulated clock, so nothing is sent until frames run.
 * Expected times and back-offs are therefore exact numbers. Restarts are played by resetting the
 * services and opening the same data folder again, which leaves the files as the only carrier of
 * state.
 */
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "ServicesFixture.h"
#include "engine/log/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/Parameter.h"

using namespace engine;
using namespace engine::services;
using services_test::LoopbackServer;
using services_test::ReadLines;

namespace {

// Counts every event the server accepted, by sequence number; answers 500 to the first
// `failFirst` requests.
class UploadServer {
  public:
    UploadServer() {
        // The handler runs on the server's own threads while the test thread reads the counters,
        // so both sides take lock_.
        server_.http().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> g(lock_);
            ++requests_;
            // The request is counted before the comparison, so FailFirst(2) fails requests 1 and 2
            // and lets the third through. A failed request records none of its events.
            if (requests_ <= failFirst_) {
                res.status = 500;
                return;
            }
            for (const auto& e : nlohmann::json::parse(req.body)) {
                // A new sequence number starts from zero, so one delivery reads as 1 and a
                // repeated one as 2. That is how the tests notice an event sent twice.
                ++accepted_[e["seq"].get<uint64_t>()];
                bodies_.push_back(e);
            }
            res.status = 204;
        });
    }
    void FailFirst(int n) {
        std::lock_guard<std::mutex> g(lock_);
        failFirst_ = n;
    }
    std::string Url() const { return server_.Url("/events"); }
    int requests() {
        std::lock_guard<std::mutex> g(lock_);
        return requests_;
    }
    std::map<uint64_t, int> accepted() {
        std::lock_guard<std::mutex> g(lock_);
        return accepted_;
    }

  private:
    std::mutex lock_;
    int requests_ = 0;
    int failFirst_ = 0;
    std::map<uint64_t, int> accepted_;
    std::vector<nlohmann::json> bodies_;
    // Last, so it stops (and its handler threads finish) before the state they write is destroyed.
    LoopbackServer server_;
};

using JournalTest = services_test::ServicesTest;

TEST_F(JournalTest, AnalyticsJournalHoldsExactlyTheEventsInOrderWithTypedParameters) {
    // Three frames put the clock at 0, 0.0125 and 0.025 seconds, which gives the early event a
    // time that differs from zero. It must keep that time although it is written later.
    Frames(3);
    Analytics::LogEvent("early");  // before the data folder: kept, then written
    EXPECT_FALSE(Analytics::IsReady());
    OpenDataDir();
    EXPECT_TRUE(Analytics::IsReady());
    Frames(5);

    // This value has no exact double form, so an integer that passed through a double on its way
    // to the file or back would fail the comparison below.
    const int64_t big = std::numeric_limits<int64_t>::max() - 1;
    std::vector<Parameter> params = {
        {"level", 12},
        {"action_name", "end"},
        {"status", "quote \" backslash \\ newline \n tab \t caf\xc3\xa9"},
        {"count_ball", big},
        {"valueAdmob", 0.0004},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
    };
    log::Capture capture;
    Analytics::LogEvent("level_status1", params);
    Frame();
    // Taken after one more frame and right before the next event, so it is the time that event
    // must carry.
    float loggedAt = Time::unscaledTime();
    Analytics::LogEvent("ClickMoreGame");
    Analytics::LogAdImpression({"max", "", "unit-0123456789abcdef", "", 0.25, "USD"});

    auto lines = ReadLines(File("analytics.jsonl"));
    ASSERT_EQ(lines.size(), 4u);
    std::vector<std::string> names;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["seq"], i);
        names.push_back(lines[i]["event"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"early", "level_status1", "ClickMoreGame", "ad_impression"}));
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), 0.025);  // logged after frames 0 to 2
    EXPECT_FLOAT_EQ(lines[2]["time"].get<float>(), loggedAt);

    auto& logged = lines[1]["params"];
    ASSERT_EQ(logged.size(), params.size());
    // Stops one short because the last parameter is NaN, which does not equal itself. Its JSON
    // form is checked below instead.
    for (size_t i = 0; i + 1 < params.size(); ++i) EXPECT_EQ(Parameter::FromJson(logged[i]), params[i]) << i;
    EXPECT_EQ(logged[0], (nlohmann::json{{"name", "level"}, {"int", 12}}));
    EXPECT_EQ(logged[5], (nlohmann::json{{"name", "nan"}, {"double", "NaN"}}));
    EXPECT_TRUE(lines[2]["params"].empty());

    auto& impression = lines[3]["params"];
    ASSERT_EQ(impression.size(), 4u);  // empty texts are left out
    EXPECT_EQ(impression[0], (nlohmann::json{{"name", "ad_platform"}, {"text", "max"}}));
    EXPECT_EQ(impression[1], (nlohmann::json{{"name", "ad_unit_name"}, {"text", "unit-0123456789abcdef"}}));
    EXPECT_EQ(impression[2], (nlohmann::json{{"name", "value"}, {"double", 0.25}}));
    EXPECT_EQ(impression[3], (nlohmann::json{{"name", "currency"}, {"text", "USD"}}));

    EXPECT_FALSE(capture.ContainsSubstring("0123456789abcdef"));  // ids never reach the log
    EXPECT_FALSE(capture.ContainsSubstring("backslash"));
}

TEST_F(JournalTest, AttributionJournalHoldsRevenueRecordsAndEvents) {
    OpenDataDir();
    log::Capture capture;
    Attribution::TrackAdRevenue("admob_sdk", 0.0004, "USD");
    Attribution::TrackAdRevenue("applovin_max_sdk", 0.002, "USD", "NetworkA", "00000000000000a1", "end_game");
    Attribution::TrackEvent("restart");

    auto lines = ReadLines(File("attribution.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    // The whole object is compared, so the network, unit and placement left out of the call must
    // be absent from the record, not written as empty texts. The time is 0.0 because no frame has
    // run.
    EXPECT_EQ(lines[0], (nlohmann::json{{"seq", 0},
                                        {"time", 0.0},
                                        {"type", "ad_revenue"},
                                        {"source", "admob_sdk"},
                                        {"revenue", 0.0004},
                                        {"currency", "USD"}}));
    EXPECT_EQ(lines[1]["network"], "NetworkA");
    EXPECT_EQ(lines[1]["unit"], "00000000000000a1");
    EXPECT_EQ(lines[1]["placement"], "end_game");
    EXPECT_EQ(lines[2], (nlohmann::json{{"seq", 2}, {"time", 0.0}, {"type", "event"}, {"name", "restart"}}));
    EXPECT_FALSE(capture.ContainsSubstring("00000000000000a1"));
}

TEST_F(JournalTest, UploadThatFailsTwiceThenSucceedsDeliversEachEventOnce) {
    UploadServer server;
    server.FailFirst(2);
    Configure([&](Settings& s) {
        s.analytics.uploadUrl = server.Url();
        s.analytics.batchSize = 2;
        s.analytics.retryBaseMs = 100;
        s.analytics.retryMaxMs = 150;
    });
    OpenDataDir();
    for (int i = 0; i < 5; ++i) Analytics::LogEvent("e" + std::to_string(i), {{"i", i}});

    // Watch the schedule: each failure sets a back-off, and no request starts before it ends.
    Journal& j = Analytics::journal();
    std::vector<Nanos> backoffs;
    int failuresSeen = 0;
    Nanos nextAttempt = 0;
    bool wasInFlight = false;
    // StepUntil calls this before each frame and once more at the end, so a second call with an
    // unchanged status must record nothing new.
    ASSERT_TRUE(StepUntil([&] {
        Journal::Status s = j.status();
        if (s.failures > failuresSeen) {
            failuresSeen = s.failures;
            nextAttempt = s.nextAttemptNs;
            // The exact comparison below needs the failure to be seen in the frame that set the
            // back-off; a frame later the remainder would be 12.5 ms shorter.
            backoffs.push_back(s.nextAttemptNs - Time::unscaledTimeNs());
        }
        // Only the change from idle to in flight marks the start of a request. The first one
        // passes trivially, since nextAttempt is still 0.
        if (s.inFlight && !wasInFlight) {
            EXPECT_GE(Time::unscaledTimeNs(), nextAttempt);
        }
        wasInFlight = s.inFlight;
        return s.unsent == 0;
    }));
    EXPECT_EQ(backoffs, (std::vector<Nanos>{100'000'000, 150'000'000}));  // doubled, then capped
    // Two failures, then five events in batches of two: 2, 2 and 1 make three accepted requests.
    EXPECT_EQ(server.requests(), 2 + 3);
    EXPECT_EQ(server.accepted(), (std::map<uint64_t, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(j.status().failures, 0);
    // The sent offset counts bytes, so with everything delivered it equals the size of the file.
    EXPECT_EQ(j.status().sentOffset, services_test::ReadText(File("analytics.jsonl")).size());

    // A restart neither resends nor renumbers.
    Services::Reset();
    OpenDataDir();
    EXPECT_EQ(j.status().unsent, 0u);
    Analytics::LogEvent("after restart");
    ASSERT_TRUE(StepUntil([&] { return j.status().unsent == 0; }));
    auto accepted = server.accepted();
    EXPECT_EQ(accepted.size(), 6u);
    // The first five events hold numbers 0 to 4, so the one logged after the restart must be 5. A
    // missing entry would be created as 0 here and fail.
    EXPECT_EQ(accepted[5], 1);
    EXPECT_EQ(server.requests(), 6);
}

TEST_F(JournalTest, UnsentEventsWaitForAnAddressAndTheNetworkAcrossRestarts) {
    UploadServer server;
    OpenDataDir();  // journal only
    Attribution::TrackEvent("BtnRefill");
    Attribution::TrackEvent("restart");
    Frames(10);
    EXPECT_EQ(Attribution::journal().status().unsent, 2u);

    Services::Reset();
    Configure([&](Settings& s) {
        s.attribution.uploadUrl = server.Url();
        // The address is now set, so being offline is the only thing left that holds the events
        // back.
        s.network.reachable = false;
    });
    OpenDataDir();
    EXPECT_EQ(Attribution::journal().status().unsent, 2u);
    Frames(10);
    EXPECT_EQ(server.requests(), 0);  // offline: nothing is tried

    Configure([](Settings& s) { s.network.reachable = true; });
    ASSERT_TRUE(StepUntil([&] { return Attribution::journal().status().unsent == 0; }));
    EXPECT_EQ(server.accepted(), (std::map<uint64_t, int>{{0, 1}, {1, 1}}));
    // Both events fit in one batch, as the default batch size is 50.
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(JournalTest, TornLineAndBadSidecarLoseNothing) {
    // The fixture only picks the folder's name, and WriteText does not create directories.
    std::filesystem::create_directories(dir_);
    std::string good = R"({"seq":0,"time":0.5,"event":"a","params":[]})";
    // The second line stops in the middle of a member and has no newline, like a write that was
    // cut short.
    services_test::WriteText(File("analytics.jsonl"), good + "\n" + R"({"seq":1,"time":0.6,"ev)");
    services_test::WriteText(File("analytics.jsonl.sent"), R"({"offset":7})");  // not a line boundary
    log::Capture capture;
    OpenDataDir();
    EXPECT_TRUE(capture.ContainsSubstring("skipped 1 unreadable line"));
    EXPECT_TRUE(capture.ContainsSubstring("offering every event again"));
    Analytics::LogEvent("b");

    std::string text = services_test::ReadText(File("analytics.jsonl"));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind(good + "\n", 0), 0u);  // what was there stays
    // The text ends with a newline, so the search starts one character before it and finds the
    // newline that ends the previous line. The last line begins just after that.
    auto last = nlohmann::json::parse(text.substr(text.rfind('\n', text.size() - 2) + 1));
    EXPECT_EQ(last["seq"], 1);  // numbering goes on after the last readable event
    EXPECT_EQ(last["event"], "b");
    // These are "a" and "b". The bad offset does not mark "a" as sent, and the torn line does not
    // count as an event.
    EXPECT_EQ(Analytics::journal().status().unsent, 2u);
}

}  // namespace
