/*
 * Runs the remote configuration client against a loopback server whose answer, status and delay
 * each test chooses. A fetch finishes only while frames are stepped, and what it brought becomes
 * readable only after Activate, so the tests follow the order serve, fetch, step, activate, read.
 * They cover failed fetches, conversion of each value on reading, reuse of a fetched document,
 * file sources and continuations whose owner is gone. The answer is shared with the server's
 * handler threads and guarded by a lock.
 */
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "ServicesFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/services/RemoteConfig.h"

using namespace engine;
using namespace engine::services;
using services_test::LoopbackServer;

namespace {

class RemoteConfigTest : public services_test::ServicesTest {
  public:
    RemoteConfigTest() {
        server_.http().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            // Waits before taking answerLock_, so Serve can still change the answer while a
            // handler is held. The handler then sends whatever answer is set at its release.
            server_.WaitWhileHeld();
            std::lock_guard<std::mutex> g(answerLock_);
            res.status = status_;
            res.set_content(body_, "application/json");
        });
    }
    // Sets the server's answer and points the settings at it.
    void Serve(int status, std::string body) {
        {
            std::lock_guard<std::mutex> g(answerLock_);
            status_ = status;
            body_ = std::move(body);
        }
        Configure([this](Settings& s) { s.remoteConfig.url = server_.Url("/config"); });
    }
    // Fetches and steps until the result lands on the main thread.
    TaskHandle FetchAndWait() {
        // An expiry of 0 makes each call ask the source again instead of reusing an earlier
        // document.
        TaskHandle t = RemoteConfig::Fetch(0);
        EXPECT_TRUE(StepUntil([&] { return t->isDone(); }));
        return t;
    }

    // Atomic because the handler raises it without taking answerLock_, while the test thread reads
    // it.
    std::atomic<int> requests_{0};
    std::mutex answerLock_;
    int status_ = 200;
    std::string body_;
    // Last, so it stops (and its handler threads finish) before the answer it reads is destroyed.
    LoopbackServer server_;
};

TEST_F(RemoteConfigTest, HeldFetchLandsOnTheMainThreadThenActivationMakesValuesReadable) {
    Serve(200, R"({"ads_config":"{\"a\":1}","indexOpenMode":2,"nested":{"x":[1,2]},"flag":true})");
    // The answer is due a second after the request; the server holds it for part of that.
    Configure([](Settings& s) { s.remoteConfig.latencyMs = 1000; });
    // Must come before the fetch starts, or the server could answer at once.
    server_.Hold();

    std::vector<std::string> order;
    auto check = RemoteConfig::CheckDependencies();
    TaskHandle fetch;
    // The continuation captures locals by reference, so the test has to step until both tasks are
    // done before it returns.
    check->OnCompleted(Action::Unbound([&] {
        order.push_back("dependencies");
        EXPECT_EQ(check->result(), DependencyStatus::Available);
        fetch = RemoteConfig::Fetch(0);
        fetch->OnCompleted(Action::Unbound([&] { order.push_back("fetch"); }));
    }));
    EXPECT_FALSE(check->isDone());  // never inline, even with the answer at hand
    // The handle is assigned inside the continuation, so a non-null value shows that the
    // dependency check has completed and the fetch has started.
    ASSERT_TRUE(StepUntil([&] { return fetch != nullptr; }));
    EXPECT_EQ(RemoteConfig::lastFetchStatus(), LastFetchStatus::Pending);

    // Frames go on while the server holds its answer.
    Frames(20);
    // Twenty frames are 250 ms of simulated time, well short of the 1000 ms latency.
    EXPECT_FALSE(fetch->isDone());
    EXPECT_EQ(RemoteConfig::lastFetchStatus(), LastFetchStatus::Pending);
    server_.Release();
    ASSERT_TRUE(StepUntil([&] { return fetch->isDone(); }));
    EXPECT_TRUE(fetch->isCompleted()) << fetch->error();
    EXPECT_EQ(RemoteConfig::lastFetchStatus(), LastFetchStatus::Success);
    EXPECT_EQ(order, (std::vector<std::string>{"dependencies", "fetch"}));

    // Fetched is not yet active.
    EXPECT_EQ(RemoteConfig::GetString("ads_config"), "");
    auto activated = RemoteConfig::Activate();
    // Read before another frame is stepped: the values switch within the call to Activate, while
    // its task completes on a later frame. The text itself holds JSON and comes back with its
    // escapes resolved.
    EXPECT_EQ(RemoteConfig::GetString("ads_config"), R"({"a":1})");
    EXPECT_EQ(RemoteConfig::GetLong("indexOpenMode"), 2);
    EXPECT_DOUBLE_EQ(RemoteConfig::GetDouble("indexOpenMode"), 2.0);
    // An object is handed out as compact JSON text.
    EXPECT_EQ(RemoteConfig::GetString("nested"), R"({"x":[1,2]})");
    EXPECT_TRUE(RemoteConfig::GetBool("flag"));
    // The keys come back sorted; in the served document "flag" is last.
    EXPECT_EQ(RemoteConfig::Keys(),
              (std::vector<std::string>{"ads_config", "flag", "indexOpenMode", "nested"}));
    ASSERT_TRUE(StepUntil([&] { return activated->isDone(); }));
    EXPECT_TRUE(activated->result());
    // Nothing new to activate the second time.
    auto again = RemoteConfig::Activate();
    ASSERT_TRUE(StepUntil([&] { return again->isDone(); }));
    EXPECT_FALSE(again->result());
}

TEST_F(RemoteConfigTest, FailuresFaultTheFetchAndKeepTheActiveValues) {
    Serve(200, R"({"kept":"yes"})");
    FetchAndWait();
    RemoteConfig::Activate();
    ASSERT_EQ(RemoteConfig::GetString("kept"), "yes");
    // The port is read before the temporary server is destroyed. After that nothing listens on it,
    // so a connection there is refused.
    int refusedPort = [] {
        LoopbackServer closed;
        return closed.port();
    }();

    struct Case {
        const char* name;
        // Receives the fixture so that a case can change the answer, the settings or the latch.
        std::function<void(RemoteConfigTest&)> setup;
        const char* reason;  // part of the failure's text
    };
    std::string big(4096, 'x');
    // Several of the bad documents carry a different value for "kept", so one that was accepted in
    // part would show up in the check after Activate. The array case has a usable "kept" beside
    // the bad member, and still the whole document must be refused.
    std::vector<Case> cases = {
        {"server error", [](RemoteConfigTest& t) { t.Serve(500, R"({"kept":"no"})"); }, "HTTP status 500"},
        {"not JSON", [](RemoteConfigTest& t) { t.Serve(200, "{oops"); }, "not valid JSON"},
        {"not an object", [](RemoteConfigTest& t) { t.Serve(200, "[1,2]"); }, "not a JSON object"},
        {"array value", [](RemoteConfigTest& t) { t.Serve(200, R"({"kept":"no","a":[1]})"); }, "'a'"},
        {"null value", [](RemoteConfigTest& t) { t.Serve(200, R"({"kept":null})"); }, "'kept'"},
        {"body too large",
         [big](RemoteConfigTest& t) {
             t.Serve(200, "{\"kept\":\"" + big + "\"}");
             // The body has more than 4096 bytes, four times this limit.
             t.Configure([](Settings& s) { s.http.maxBodyBytes = 1024; });
         },
         "larger than 1024"},
        {"slow server",
         [](RemoteConfigTest& t) {
             t.Serve(200, R"({"kept":"late"})");
             t.Configure([](Settings& s) { s.http.timeoutMs = 200; });
             // The server stays held until the loop releases it after the fetch, so only the 200
             // ms timeout can end this one.
             t.server_.Hold();
         },
         "Timeout"},
        {"refused connection",
         [refusedPort](RemoteConfigTest& t) {
             t.Configure([refusedPort](Settings& s) {
                 s.remoteConfig.url = "http://127.0.0.1:" + std::to_string(refusedPort) + "/config";
             });
         },
         "connect"},
        {"no source",
         [](RemoteConfigTest& t) { t.Configure([](Settings& s) { s.remoteConfig.url.clear(); }); },
         "no remote configuration source"},
        {"unsupported scheme",
         [](RemoteConfigTest& t) {
             t.Configure([](Settings& s) { s.remoteConfig.url = "ftp://127.0.0.1/c"; });
         },
         "unsupported scheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings carry over between cases unless they are reset. Without this, the 1024 byte
        // limit would still apply to the slow server case, and its short timeout to those after
        // it.
        Settings::SetCurrent(Settings::Defaults());
        c.setup(*this);
        TaskHandle t = FetchAndWait();
        // Frees the handler left waiting by the slow server case; for the other cases it changes
        // nothing.
        server_.Release();
        EXPECT_TRUE(t->isFaulted());
        EXPECT_NE(t->error().find(c.reason), std::string::npos) << t->error();
        EXPECT_EQ(RemoteConfig::lastFetchStatus(), LastFetchStatus::Failure);
        // A failed fetch leaves nothing to activate, so the result is false and the value from the
        // first fetch stays readable.
        auto activated = RemoteConfig::Activate();
        EXPECT_EQ(RemoteConfig::GetString("kept"), "yes");
        ASSERT_TRUE(StepUntil([&] { return activated->isDone(); }));
        EXPECT_FALSE(activated->result());
    }
}

TEST_F(RemoteConfigTest, EachKeyIsReadOnItsOwn) {
    Serve(200, R"({"text":"hello","word":"twelve","count":7,"digits":"12","fraction":-2.9,
                  "yes":"TRUE","maybe":"yes","on":1,"obj":{"k":"v"},"empty":""})");
    ASSERT_TRUE(FetchAndWait()->isCompleted());
    RemoteConfig::Activate();

    // Starts after the fetch and activation, so the count of lines below covers the reads alone.
    log::Capture capture;
    EXPECT_EQ(RemoteConfig::GetString("text"), "hello");
    EXPECT_EQ(RemoteConfig::GetDouble("word"), 0.0);  // mistyped: this read only
    EXPECT_EQ(RemoteConfig::GetLong("count"), 7);
    EXPECT_EQ(RemoteConfig::GetString("count"), "7");
    EXPECT_EQ(RemoteConfig::GetLong("digits"), 12);
    EXPECT_EQ(RemoteConfig::GetLong("fraction"), -2);  // truncated toward zero
    // Letter case does not matter for "TRUE", but the word "yes" is no boolean form.
    EXPECT_TRUE(RemoteConfig::GetBool("yes"));
    EXPECT_FALSE(RemoteConfig::GetBool("maybe"));  // mistyped
    EXPECT_TRUE(RemoteConfig::GetBool("on"));
    EXPECT_EQ(RemoteConfig::GetLong("obj"), 0);  // mistyped
    EXPECT_EQ(RemoteConfig::GetString("obj"), R"({"k":"v"})");
    EXPECT_EQ(RemoteConfig::GetString("empty"), "");
    EXPECT_EQ(capture.Count("Remote configuration value 'word' has no number form; reading the default"), 1u);
    EXPECT_TRUE(capture.ContainsSubstring("'maybe' has no boolean form"));
    EXPECT_TRUE(capture.ContainsSubstring("'obj' has no integer form"));
    // One line for each mistyped read: 'word', 'maybe' and 'obj'. The conversions that work, such
    // as "12" to 12, log nothing.
    EXPECT_EQ(capture.Lines().size(), 3u);

    // An absent key reads as empty and zero, silently.
    capture.Clear();
    EXPECT_EQ(RemoteConfig::GetString("absent"), "");
    EXPECT_EQ(RemoteConfig::GetDouble("absent"), 0.0);
    EXPECT_EQ(RemoteConfig::GetLong("absent"), 0);
    EXPECT_FALSE(RemoteConfig::GetBool("absent"));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(RemoteConfigTest, CachedDocumentIsReusedWithinItsExpiry) {
    Serve(200, R"({"a":"1"})");
    ASSERT_TRUE(FetchAndWait()->isCompleted());
    EXPECT_EQ(requests_, 1);
    // The document was fetched a moment ago, so it is reused and the request count stays at 1. The
    // task still needs frames to complete.
    TaskHandle cached = RemoteConfig::Fetch(3600);
    ASSERT_TRUE(StepUntil([&] { return cached->isDone(); }));
    EXPECT_TRUE(cached->isCompleted());
    EXPECT_EQ(requests_, 1);
    ASSERT_TRUE(FetchAndWait()->isCompleted());  // expiry 0: always asks
    EXPECT_EQ(requests_, 2);
}

TEST_F(RemoteConfigTest, LocalFileSourceAndDependencyCheck) {
    // Must come before the file is written, since the folder has to exist and WriteText does not
    // create it.
    OpenDataDir();
    services_test::WriteText(File("remote.json"), R"({"spin_config":"{}","event_Noel":1})");
    Configure([](Settings& s) { s.remoteConfig.file = "remote.json"; });
    ASSERT_TRUE(FetchAndWait()->isCompleted());
    RemoteConfig::Activate();
    EXPECT_EQ(RemoteConfig::GetLong("event_Noel"), 1);

    // The file setting from above is still in force, so the failure also shows that the address is
    // used ahead of it.
    Configure([](Settings& s) { s.remoteConfig.url = "file:missing.json"; });
    TaskHandle missing = FetchAndWait();
    EXPECT_TRUE(missing->isFaulted());

    Configure([](Settings& s) { s.remoteConfig.dependenciesAvailable = false; });
    auto check = RemoteConfig::CheckDependencies();
    ASSERT_TRUE(StepUntil([&] { return check->isDone(); }));
    EXPECT_EQ(check->result(), DependencyStatus::UnavailableMissing);
}

TEST_F(RemoteConfigTest, ContinuationOfADestroyedOwnerIsSkipped) {
    Serve(200, R"({"a":"1"})");
    Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Main", 0));
    Ref<GameObject> owner = GameObject::Create("Owner");
    bool ran = false;
    TaskHandle t = RemoteConfig::Fetch(0);
    t->OnCompleted(Action(owner, [&] { ran = true; }));
    // No frame has run since the fetch began, so the owner is gone before the task can complete.
    // The task still completes; only the owner's continuation is dropped.
    Object::Destroy(owner.get());
    ASSERT_TRUE(StepUntil([&] { return t->isDone(); }));
    EXPECT_TRUE(t->isCompleted());
    EXPECT_FALSE(ran);
}

}  // namespace
