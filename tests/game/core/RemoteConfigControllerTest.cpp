// The remote configuration controller against a loopback server whose answers can be held on a
// latch, and against no source at all: the first attempt, each key's copy rule, and the retry on
// a regained focus.
#include "game/core/RemoteConfigController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/services/Settings.h"
#include "engine/time/MainThread.h"
#include "game/services/AdsControl.h"
#include "game/services/FirebaseAnalyticsControl.h"
#include "tests/engine/services/LoopbackServer.h"
#include "tests/game/GameFixture.h"

namespace {

using engine::services::Settings;
using game::RemoteConfigController;

// Each name is both a registered field name, looked up by the helpers below, and a key of the
// served JSON, so its spelling must match in both places.
const char* const kTextKeys[] = {"ads_config",       "my_mediation",          "my_mediation_native",
                                 "spin_config",      "native_config_endgame", "collap_Banner",
                                 "collap_Banner_New"};
const char* const kIntegerKeys[] = {"indexOpenMode", "adaptive_banner", "event_Noel"};
// Not zero, so a field that kept its scene value can be told from one that took the 0 of an absent
// key.
constexpr int kSceneInteger = 7;

// Requests are handled on the server's threads while the test steps frames, so the request count
// is atomic and the answer sits behind a mutex. A test usually calls Serve, Controller and Init in
// that order, steps until a flag of the controller changes, and then compares Trace and the
// fields.
class RemoteConfigControllerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // With blocking arrival, the frame at which an answer is due waits for it, so the outcome
        // does not hang on how quickly the server's thread runs.
        engine::MainThread::SetBlockingArrival(true);
        server_.http().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the hold, so a request that is still unanswered already shows in the
            // count.
            ++requests_;
            // The wait comes before the lock is taken: a held handler that owned the lock would
            // block Serve in the test's thread. The answer is read only after the release.
            server_.WaitWhileHeld();
            std::lock_guard<std::mutex> g(lock_);
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        auto services = engine::GameObject::Create("Services");
        ads_ = services->AddComponent<game::AdsControl>();
        analytics_ = services->AddComponent<game::FirebaseAnalyticsControl>();
    }
    void TearDown() override {
        // A test that stopped early may have left the answer held. Releasing it first lets the
        // handler finish before the runtime is reset and the server stops.
        server_.Release();
        engine::Runtime::Get().Reset();
        // The settings are shared by the whole process, so a source or a failed dependency set
        // here would otherwise carry over into the next test.
        Settings::SetCurrent(Settings::Defaults());
        GameTest::TearDown();
    }

    // The server answers `status` with `body`; the answer lands `latencyMs` after the request at
    // the earliest. A held answer must be released before then: at that frame the run waits for it.
    void Serve(int status, std::string body, int latencyMs = 0) {
        {
            // Status and body change under one lock, so a handler cannot pair the new status with
            // the old body.
            std::lock_guard<std::mutex> g(lock_);
            status_ = status;
            body_ = std::move(body);
        }
        // Starting from the current settings changes only the address and the latency; a
        // dependency flag set earlier stays as it was.
        Settings s = Settings::Current();
        s.remoteConfig.url = server_.Url("/config");
        s.remoteConfig.latencyMs = latencyMs;
        Settings::SetCurrent(s);
    }
    // A controller whose ten fields hold their scene values: "scene <key>" and 7.
    engine::Ref<RemoteConfigController> Controller() {
        // The scene values go in before the caller runs Init, so a key that is not copied can be
        // recognised by its untouched value.
        auto c = engine::GameObject::Create("RemoteConfigController")->AddComponent<RemoteConfigController>();
        const engine::TypeInfo& info = *engine::Registry::Of<RemoteConfigController>();
        for (const char* key : kTextKeys)
            info.FindField(key)->Set<std::string>(*c, std::string("scene ") + key);
        for (const char* key : kIntegerKeys) info.FindField(key)->Set<int>(*c, kSceneInteger);
        return c;
    }
    static std::string Text(const RemoteConfigController& c, const char* key) {
        return engine::Registry::Of<RemoteConfigController>()->FindField(key)->Get<std::string>(c);
    }
    static int Integer(const RemoteConfigController& c, const char* key) {
        return engine::Registry::Of<RemoteConfigController>()->FindField(key)->Get<int>(c);
    }
    // The condition is checked before each frame, so one that already holds costs no frame. After
    // the cap the last check is returned, so a condition that never comes true fails the assertion
    // instead of hanging the test. It is called repeatedly and must bear that.
    template <class P>
    bool StepUntil(P&& done, int cap = 2000) {
        for (int i = 0; i < cap && !done(); ++i) Frame();
        return done();
    }
    // The log lines of the controller, the ad and the analytics stand-ins, in order (the
    // service's own lines left out).
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const std::string& t : log_.Texts()) {
            // The service's lines also contain "Remote" and would pass the next check. Only the
            // longer prefix is dropped, so "Remote Reload true" and "Init RemoteConfig" stay.
            const bool service = t.rfind("Remote configuration", 0) == 0;
            const bool ours = t.find("Remote") != std::string::npos || t.find("Fetch") != std::string::npos ||
                              t.rfind("AdsControl.", 0) == 0 || t.rfind("FirebaseAnalyticsControl.", 0) == 0;
            if (ours && !service) out.push_back(t);
        }
        return out;
    }
    void Focus(bool on) { engine::Runtime::Get().BroadcastFocus(on); }

    std::atomic<int> requests_{0};
    std::mutex lock_;
    int status_ = 200;
    std::string body_ = "{}";
    engine::Ref<game::AdsControl> ads_;
    engine::Ref<game::FirebaseAnalyticsControl> analytics_;
    // Last, so it stops (and its handler threads finish) before the answer it reads is destroyed.
    services_test::LoopbackServer server_;
};

TEST_F(RemoteConfigControllerTest, WithNoSourceTheFirstAttemptEndsAndEveryFieldKeepsItsSceneValue) {
    auto c = Controller();
    EXPECT_TRUE(c->isFetching) << "an attempt counts as under way from construction";
    c->Init();
    EXPECT_FALSE(c->isInit);
    ASSERT_TRUE(StepUntil([&] { return c->isInit; }));
    // isInit says only that the first attempt has ended, while IsFetch says that values arrived. A
    // failed attempt therefore ends with the first true and the second false.
    EXPECT_FALSE(c->IsFetch);
    EXPECT_FALSE(c->isFetching);
    // CheckFetch answers true after a failed attempt too, so start-up is not held back by a
    // missing source.
    EXPECT_TRUE(c->CheckFetch());
    EXPECT_TRUE(analytics_->isReady);
    // The launch is counted once the check has ended, while the fetch is still running.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Init RemoteConfig", "FirebaseAnalyticsControl.CallEndSS()",
                                                 "Fetch failed"}));
    for (const char* key : kTextKeys) EXPECT_EQ(Text(*c, key), std::string("scene ") + key);
    for (const char* key : kIntegerKeys) EXPECT_EQ(Integer(*c, key), kSceneInteger) << key;
}

TEST_F(RemoteConfigControllerTest, FailedDependenciesEndTheFirstAttemptWithoutAFetch) {
    // A good answer is ready, so the zero request count and the kept field come from the failed
    // dependencies and not from a missing source.
    Serve(200, R"({"my_mediation":"m"})");
    Settings s = Settings::Current();
    s.remoteConfig.dependenciesAvailable = false;
    Settings::SetCurrent(s);
    auto c = Controller();
    c->Init();
    ASSERT_TRUE(StepUntil([&] { return c->isInit; }));
    EXPECT_FALSE(c->isFetching);
    EXPECT_TRUE(analytics_->isReady);
    // The launch is counted here as well, since the dependency check has ended, though with a
    // failure.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Init RemoteConfig", "Remote load failed",
                                                 "FirebaseAnalyticsControl.CallEndSS()"}));
    EXPECT_EQ(requests_, 0);
    EXPECT_EQ(Text(*c, "my_mediation"), "scene my_mediation");
}

TEST_F(RemoteConfigControllerTest, AHeldAnswerKeepsStartUpWaitingThenEachKeyFollowsItsCopyRule) {
    Serve(200, R"({"ads_config":"","my_mediation":"m","my_mediation_native":{"units":[1,2]},
                   "spin_config":"{\"CountFree\":5}","native_config_endgame":5,"collap_Banner_New":"new",
                   "indexOpenMode":2.9,"event_Noel":"abc","unrelated":"x"})",
          1000);
    server_.Hold();
    auto c = Controller();
    c->Init();
    // The answer is due 1000 ms after the request, so these 40 frames must average less than 25
    // ms. A longer run would reach the due frame with the answer still held and wait there for a
    // release that comes only later in this same thread.
    Frames(40);
    EXPECT_FALSE(c->isInit) << "start-up waits however long the answer takes";
    EXPECT_TRUE(c->isFetching);
    EXPECT_FALSE(c->CheckFetch());
    server_.Release();
    ASSERT_TRUE(StepUntil([&] { return c->isInit; }));
    EXPECT_TRUE(c->IsFetch);
    EXPECT_FALSE(c->isFetching);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Init RemoteConfig", "FirebaseAnalyticsControl.CallEndSS()",
                                                 "Fetch completed"}));

    EXPECT_EQ(c->Ads_config(), "scene ads_config") << "an empty text keeps the scene value";
    EXPECT_EQ(c->My_mediation(), "m");
    // Text fields also take values that are not strings: an object arrives as its JSON text and
    // the number 5 as "5", while a string holding JSON arrives with its escapes undone.
    EXPECT_EQ(c->My_mediation_native(), R"({"units":[1,2]})");
    EXPECT_EQ(c->Spin_config(), R"({"CountFree":5})");
    EXPECT_EQ(c->Native_config_endgame(), "5");
    EXPECT_EQ(c->Collap_Banner(), "scene collap_Banner") << "an absent text key reads empty";
    EXPECT_EQ(c->Collap_Banner_New(), "new");
    EXPECT_EQ(c->IndexOpenMode(), 2) << "truncated toward zero";
    EXPECT_EQ(c->Adaptive_banner(), 0) << "an absent integer key reads 0, and 0 is taken";
    EXPECT_EQ(c->Event_Noel(), kSceneInteger) << "a value with no number form is a failed read";
}

// The fraction is cut off before the range is checked: 2147483647.99 becomes 2147483647 and fits,
// while 2147483648 is one too many and leaves the field at 7. A quoted "12" is read as a number,
// but true is not.
TEST_F(RemoteConfigControllerTest, AnIntegerKeyKeepsItsFieldWhenNo32BitIntegerMeansTheNumber) {
    struct Case {
        const char* value;
        int field;
    };
    for (const Case& c : {Case{"-2.9", -2}, Case{"\"12\"", 12}, Case{"true", kSceneInteger},
                          Case{"2147483647.99", 2147483647}, Case{"-2147483648.5", -2147483647 - 1},
                          Case{"2147483648", kSceneInteger}, Case{"-3e9", kSceneInteger},
                          Case{"1e308", kSceneInteger}, Case{"\"1e999\"", kSceneInteger}}) {
        SCOPED_TRACE(c.value);
        // Each case needs a controller on its first attempt, with its scene values and an empty
        // log.
        engine::Runtime::Get().Reset();
        log_.Clear();
        Serve(200, std::string(R"({"indexOpenMode":)") + c.value + "}");
        auto controller = Controller();
        controller->Init();
        ASSERT_TRUE(StepUntil([&] { return controller->isInit; }));
        EXPECT_EQ(controller->IndexOpenMode(), c.field);
        // The other integer key is absent from each answer and still becomes 0, so a refused value
        // does not stop the remaining keys from being read.
        EXPECT_EQ(controller->Adaptive_banner(), 0);
    }
    // The log was cleared at the start of each case, so this speaks only of the last one, the
    // quoted 1e999.
    EXPECT_FALSE(log_.Contains("Remote value indexOpenMode is outside the integer range; kept 7"))
        << "a text that is no number is a failed read, silently";
    // The same key as a real JSON number beyond the range is reported, with the value that was
    // kept.
    Serve(200, R"({"indexOpenMode":1e10})");
    auto controller = Controller();
    controller->Init();
    ASSERT_TRUE(StepUntil([&] { return controller->isInit; }));
    EXPECT_TRUE(log_.Contains("Remote value indexOpenMode is outside the integer range; kept 7"));
}

TEST_F(RemoteConfigControllerTest,
       AFailedStartUpIsRetriedOnRegainedFocusAndAfterASuccessFocusOnlyStartsTheAds) {
    Serve(500, "{}");
    auto c = Controller();
    Focus(true);  // before the component began running
    c->Init();
    ASSERT_TRUE(StepUntil([&] { return c->isInit; }));
    // The retry depends on this: a regained focus fetches again only while no fetch has succeeded.
    ASSERT_FALSE(c->IsFetch);

    // A lost focus does nothing; a failed retry waits for the next focus.
    log_.Clear();
    Focus(false);
    Focus(true);
    ASSERT_TRUE(StepUntil([&] { return !c->isFetching; }));
    // "Remote Reload true" reports that the dependencies passed; the failure after it comes from
    // the 500 answer.
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"Reinit RemoteConfig", "Remote Reload true", "ReFetch failed"}));
    EXPECT_TRUE(c->isInit) << "a retry never clears it";

    // The next focus fetches again; a focus during that attempt does nothing.
    log_.Clear();
    Serve(200, R"({"my_mediation":"fetched","event_Noel":1})", 1000);
    // The hold and the 1000 ms latency keep the attempt under way while the second focus arrives.
    // The 25 frames up to the release must end before the answer is due.
    server_.Hold();
    Focus(true);
    Frames(20);
    Focus(true);
    Frames(5);
    EXPECT_EQ(Text(*c, "my_mediation"), "scene my_mediation");
    server_.Release();
    // isFetching alone would also drop after a failed retry, so both flags are awaited.
    ASSERT_TRUE(StepUntil([&] { return c->IsFetch && !c->isFetching; }));
    // One set of lines for two focus calls shows that the second started nothing. The ads are
    // started only after the fetch has completed.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Reinit RemoteConfig", "Remote Reload true",
                                                 "ReFetch completed", "AdsControl.Init()"}));
    EXPECT_EQ(c->My_mediation(), "fetched");
    EXPECT_EQ(c->Event_Noel(), 1);
    // The retry copies by the same rule as a first attempt: this key is absent from the answer, so
    // the field ends at 0 and not at 7.
    EXPECT_EQ(c->IndexOpenMode(), 0);

    // Fetched: each regained focus starts the ad services that are not started, and fetches nothing.
    log_.Clear();
    const int asked = requests_;
    Focus(true);
    Focus(true);
    // A fetch started by mistake would reach the server on another thread, so some frames pass
    // before the count is compared.
    Frames(20);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"AdsControl.CheckOnPause()", "AdsControl.CheckOnPause()"}));
    EXPECT_EQ(requests_, asked);
}

TEST_F(RemoteConfigControllerTest, ARetryWhoseDependenciesFailWaitsForTheNextFocus) {
    auto c = Controller();
    c->Init();
    ASSERT_TRUE(StepUntil([&] { return c->isInit; }));
    // The dependencies fail only from here on. The first attempt got past them and failed for want
    // of a source, which leaves IsFetch false and the next focus free to retry.
    Settings s = Settings::Current();
    s.remoteConfig.dependenciesAvailable = false;
    Settings::SetCurrent(s);
    log_.Clear();
    Focus(true);
    ASSERT_TRUE(StepUntil([&] { return !c->isFetching; }));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Reinit RemoteConfig", "Remote Reload failed"}));
    // A first attempt with failed dependencies does count the launch, so the difference lies in
    // this being a retry.
    EXPECT_FALSE(log_.Contains("FirebaseAnalyticsControl.CallEndSS()")) << "a retry counts no launch";
}

TEST_F(RemoteConfigControllerTest, GetInstanceMakesAControllerWhenThereIsNone) {
    // instance() only looks and may come back empty, whereas GetInstance creates the object on the
    // first call and returns that same one afterwards.
    EXPECT_FALSE(RemoteConfigController::instance());
    auto made = RemoteConfigController::GetInstance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->gameObject().name, "RemoteConfigController");
    EXPECT_EQ(RemoteConfigController::GetInstance(), made);
}

}  // namespace
