/*
 * Runs the mediation service and the ad network against a JSON sandbox on the simulated clock, and
 * checks which events the game hears, on which frame, and what reaches the journal, the dump and
 * the log. A test writes its sandbox and settings first, because OpenDataDir is what reads the
 * sandbox file. It then steps a frame, starts the services it needs, subscribes, loads and shows,
 * and steps frames until the latencies have passed. Callbacks add to the fixture's trace_, whose
 * lines begin with the frame number, so a comparison checks order and timing together.
 */
#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/core/Action.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/services/ads/AdRuntime.h"
#include "engine/services/ads/BannerView.h"
#include "engine/services/ads/NativeAd.h"

using namespace engine;
using namespace engine::services;
using namespace engine::services::ads;
using services_test::AdsTest;
using services_test::ReadText;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Latencies of the timeline tests: 25 ms service latency, 100 ms load, 1 s showing. At 80 fps
// frame n runs at n * 12.5 ms: calls made at frame 2 (25 ms) load at 150 ms (frame 12); a show
// called then opens at 175 ms (frame 14) and ends at 1175 ms (frame 94).
constexpr const char* kTimelineSandbox = R"({
  "mediation": {"default": {"loadLatencyMs": 100, "showMs": 1000, "ecpm": 4, "outcome": "%s"}},
  "network":   {"default": {"loadLatencyMs": 100, "showMs": 1000, "ecpm": 4, "outcome": "%s"}}
})";

// Puts the outcome in place of each "%s", one for each service, so both behave alike. The search
// starts from the front again after every replacement, so an outcome that itself held "%s" would
// never let the loop end.
std::string TimelineSandbox(const std::string& outcome) {
    std::string s = kTimelineSandbox;
    for (size_t at; (at = s.find("%s")) != std::string::npos;) s.replace(at, 2, outcome);
    return s;
}

// One row of the show tests for either service. The lines in heard carry absolute frame numbers,
// so they hold only for the latencies of kTimelineSandbox and a load called at frame 2.
struct ShowCase {
    AdFormat format;
    const char* outcome;
    std::vector<std::string> heard;  // after "12 loaded"
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print a readable case
// when a test fails.
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << FormatName(c.format) << " " << c.outcome;
}

// GoogleTest wants parameter names to be unique within a suite, so a pair of format and outcome
// can be listed only once in each instantiation.
std::string CaseName(const ::testing::TestParamInfo<ShowCase>& info) {
    return std::string(FormatName(info.param.format)) + "_" + info.param.outcome;
}

class MediationShowTest : public AdsTest, public ::testing::WithParamInterface<ShowCase> {};

// Returns the service's own object by reference, so subscriptions and calls act on the same one.
// Any format other than Rewarded and AppOpen falls through to the interstitial.
MediationFullScreen& FormatOf(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return Mediation::rewarded();
        case AdFormat::AppOpen:
            return Mediation::appOpen();
        default:
            return Mediation::interstitial();
    }
}

TEST_P(MediationShowTest, LoadsShowsAndEndsOnTheFramesTheLatenciesGive) {
    const ShowCase& c = GetParam();
    WriteSandbox(TimelineSandbox(c.outcome));
    // Two frames of 12.5 ms. It delays the service's start as well as loads and shows, which is
    // why a start at frame 0 is complete at frame 2.
    Configure([](Settings& s) { s.ads.latencyMs = 25; });
    OpenDataDir();
    HearPause();
    Frame();
    StartMediation();
    // The expected lines hold absolute frames, so a start of another length would shift them all.
    // Stopping here makes the cause plain; a failed ASSERT inside StartMediation leaves only that
    // helper, not the test.
    ASSERT_EQ(Time::frameCount(), 2);

    MediationFullScreen& ads = FormatOf(c.format);
    const std::string unit = "00000000000000c1";
    // The events belong to the service's format object and not to one ad, so they can be
    // subscribed to before anything is loaded.
    ads.loaded.Subscribe([&](const std::string& u, const AdInfo& i) {
        trace_.Add("loaded " + u + " " + FormatName(i.format));
    });
    ads.displayed.Subscribe([&](const std::string&, const AdInfo&) { trace_.Add("displayed"); });
    ads.revenuePaid.Subscribe([&](const std::string&, const AdInfo&) { trace_.Add("revenuePaid"); });
    ads.displayFailed.Subscribe(
        [&](const std::string&, const AdError& e, const AdInfo&) { trace_.Add("displayFailed " + e.name); });
    ads.receivedReward.Subscribe(
        [&](const std::string&, const Reward& r, const AdInfo&) { trace_.Add("reward " + r.type); });
    ads.hidden.Subscribe([&](const std::string&, const AdInfo&) { trace_.Add("hidden"); });

    ads.Load(unit);
    EXPECT_FALSE(ads.IsReady(unit));
    // Ready at frame 12: the 100 ms load and the 25 ms latency make 125 ms, or 10 frames after
    // frame 2.
    ASSERT_TRUE(StepUntil([&] { return ads.IsReady(unit); }));
    ads.Show(unit, "placement");
    EXPECT_FALSE(ads.IsReady(unit)) << "a shown ad is used up at once";
    // Runs to frame 132, well past the end at frame 94, so a late or repeated event would show up
    // in the trace.
    Frames(120);

    std::vector<std::string> expected{"12 loaded " + unit + " " + FormatName(c.format)};
    expected.insert(expected.end(), c.heard.begin(), c.heard.end());
    EXPECT_THAT(trace_.lines, ElementsAreArray(expected));
}

// The rows fix the order inside a frame too: the app pauses before displayed is raised, and a
// reward comes before the resume and hidden. Only a completed rewarded ad pays a reward; closed
// ends on the same frame without one. A failed show neither pauses the app nor earns revenue.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, MediationShowTest,
    ::testing::Values(ShowCase{AdFormat::Interstitial,
                               "completed",
                               {"14 pause", "14 displayed", "14 revenuePaid", "94 resume", "94 hidden"}},
                      ShowCase{AdFormat::Interstitial,
                               "closed",
                               {"14 pause", "14 displayed", "14 revenuePaid", "94 resume", "94 hidden"}},
                      ShowCase{AdFormat::Interstitial, "failed", {"14 displayFailed DisplayFailed"}},
                      ShowCase{AdFormat::Rewarded,
                               "completed",
                               {"14 pause", "14 displayed", "14 revenuePaid", "94 reward coins", "94 resume",
                                "94 hidden"}},
                      ShowCase{AdFormat::Rewarded,
                               "closed",
                               {"14 pause", "14 displayed", "14 revenuePaid", "94 resume", "94 hidden"}},
                      ShowCase{AdFormat::Rewarded, "failed", {"14 displayFailed DisplayFailed"}},
                      ShowCase{AdFormat::AppOpen,
                               "completed",
                               {"14 pause", "14 displayed", "14 revenuePaid", "94 resume", "94 hidden"}},
                      ShowCase{AdFormat::AppOpen, "failed", {"14 displayFailed DisplayFailed"}}),
    CaseName);

// A fixture type of its own gives the network a separate suite, so its rows can list that
// service's events, which differ from those of mediation.
class NetworkShowTest : public AdsTest, public ::testing::WithParamInterface<ShowCase> {};

// Loads an ad network ad of `format`; `show` then shows it.
struct LoadedAd {
    // Shares ownership through the base type, so the test can subscribe and ask about the ad
    // without knowing its concrete class.
    std::shared_ptr<FullScreenAd> ad;
    // Empty until the load succeeds. It captures the concrete ad, since Show takes a reward
    // callback for rewarded ads and nothing for the others.
    std::function<void()> show;
};

// Starts the load and returns at once; out is filled later, from the callback. That callback and
// the show function keep references to out and trace, so both must outlive the frames in which the
// callbacks run.
template <class T>
void LoadNetworkAd(const std::string& unit, LoadedAd& out, services_test::Trace& trace) {
    T::Load(unit, AdRequest{{"sandbox"}, {}},
            ActionOf<std::shared_ptr<T>, std::optional<AdError>>::Unbound(
                [&out, &trace](std::shared_ptr<T> ad, std::optional<AdError> error) {
                    // The error is read only when there is no ad, so a failed load must bring one.
                    trace.Add(ad ? "loaded" : "loadFailed " + error->name);
                    out.ad = ad;
                    // The choice has to be made at compile time: the branch not taken is
                    // discarded, so a Show call that does not fit T is never compiled.
                    if constexpr (std::is_same_v<T, RewardedAd>)
                        out.show = [ad, &trace] {
                            ad->Show(ActionOf<const Reward&>::Unbound(
                                [&trace](const Reward& r) { trace.Add("reward " + r.type); }));
                        };
                    else
                        out.show = [ad] { ad->Show(); };
                }));
}

TEST_P(NetworkShowTest, LoadsShowsAndEndsOnTheFramesTheLatenciesGive) {
    const ShowCase& c = GetParam();
    WriteSandbox(TimelineSandbox(c.outcome));
    Configure([](Settings& s) { s.ads.latencyMs = 25; });
    OpenDataDir();
    HearPause();
    Frame();
    StartNetwork();
    ASSERT_EQ(Time::frameCount(), 2);

    LoadedAd loaded;
    const std::string unit = "ca-app-pub-0000000000000000/0000000042";
    // The format is known only at run time while the loader needs a type, so each branch names
    // one. Formats other than Rewarded and AppOpen load an interstitial.
    if (c.format == AdFormat::Rewarded)
        LoadNetworkAd<RewardedAd>(unit, loaded, trace_);
    else if (c.format == AdFormat::AppOpen)
        LoadNetworkAd<AppOpenAd>(unit, loaded, trace_);
    else
        LoadNetworkAd<InterstitialAd>(unit, loaded, trace_);
    // A failed load leaves the pointer null, so this wait fails and the dereference below is not
    // reached.
    ASSERT_TRUE(StepUntil([&] { return loaded.ad != nullptr; }));
    FullScreenAd& ad = *loaded.ad;
    EXPECT_EQ(ad.format(), c.format);
    // The response text must not give away the ad unit id.
    EXPECT_THAT(ad.responseInfo(), Not(HasSubstr(unit)));
    // These events belong to the ad itself, so they can be subscribed to only once it has loaded,
    // unlike those of mediation. The show comes after, so none is missed.
    ad.fullScreenContentOpened.Subscribe([&] { trace_.Add("opened"); });
    ad.impressionRecorded.Subscribe([&] { trace_.Add("impression"); });
    ad.paid.Subscribe([&](const AdValue& v) {
        trace_.Add("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    });
    ad.fullScreenContentFailed.Subscribe([&](const AdError& e) { trace_.Add("failed " + e.name); });
    ad.fullScreenContentClosed.Subscribe([&] { trace_.Add("closed"); });

    EXPECT_TRUE(ad.CanShowAd());
    loaded.show();
    // The ad is spent as soon as it is shown, two frames before it opens.
    EXPECT_FALSE(ad.CanShowAd());
    Frames(120);

    std::vector<std::string> expected{"12 loaded"};
    expected.insert(expected.end(), c.heard.begin(), c.heard.end());
    EXPECT_THAT(trace_.lines, ElementsAreArray(expected));

    trace_.lines.clear();
    // The load ended at frame 12 and 120 frames followed, so this is frame 132. The refusal also
    // takes the 25 ms latency, so it is heard two frames on, at 134.
    int again = Time::frameCount();
    loaded.show();  // a second showing of the same ad
    Frames(2);
    EXPECT_THAT(trace_.lines, ElementsAreArray({std::to_string(again + 2) + " failed AdAlreadyUsed"}));
}

// The sandbox's ecpm of 4 is the price of a thousand impressions, so one pays 0.004, or 4000
// micros. The frames match those of mediation, as both sections of the sandbox have the same
// latencies.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, NetworkShowTest,
    ::testing::Values(
        ShowCase{AdFormat::Interstitial,
                 "completed",
                 {"14 pause", "14 opened", "14 impression", "14 paid 4000 USD", "94 resume", "94 closed"}},
        ShowCase{AdFormat::Interstitial, "failed", {"14 failed DisplayFailed"}},
        ShowCase{AdFormat::Rewarded,
                 "completed",
                 {"14 pause", "14 opened", "14 impression", "14 paid 4000 USD", "94 reward coins",
                  "94 resume", "94 closed"}},
        ShowCase{AdFormat::Rewarded,
                 "closed",
                 {"14 pause", "14 opened", "14 impression", "14 paid 4000 USD", "94 resume", "94 closed"}},
        ShowCase{AdFormat::Rewarded, "failed", {"14 failed DisplayFailed"}},
        ShowCase{AdFormat::AppOpen,
                 "closed",
                 {"14 pause", "14 opened", "14 impression", "14 paid 4000 USD", "94 resume", "94 closed"}}),
    CaseName);

TEST_F(AdsTest, FailedLoadsHandTheGameTheErrorNameAndText) {
    // The mediation unit spells out its own error, while the network unit only refuses to fill and
    // so gets the NoFill error and its text.
    WriteSandbox(R"({
      "mediation": {"units": {"00000000000000f1": {"fill": false,
                               "error": {"code": 2, "name": "NetworkError", "message": "No connection."}}}},
      "network": {"units": {"ca-app-pub-0000000000000000/0000000099": {"fill": false}}}
    })");
    OpenDataDir();
    Frame();

    std::vector<std::string> failures;
    Mediation::interstitial().loadFailed.Subscribe([&](const std::string&, const AdError& e) {
        failures.push_back("mediation " + e.name + ": " + e.message);
    });
    // The network hands a failure to the callback of that one load, where mediation raises a
    // shared event. Both add to the same list, so the order across the services can be checked.
    auto loadNetwork = [&](const std::string& unit) {
        InterstitialAd::Load(unit, AdRequest{},
                             InterstitialAd::Loaded::Unbound(
                                 [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                                     EXPECT_EQ(ad, nullptr);
                                     // Reads the error without a check, so each load made through
                                     // this helper is expected to fail.
                                     failures.push_back("network " + e->name + ": " + e->message);
                                 }));
    };

    Mediation::interstitial().Load("00000000000000f1");  // before initialisation
    loadNetwork("ca-app-pub-0000000000000000/0000000099");
    // Lets the two early failures arrive before the services start. They are reported, not held
    // back and tried again after the start.
    Frame();
    StartMediation();
    StartNetwork();
    // The same unit as before now gets past the initialisation check and meets its sandbox error.
    // An empty id is refused before the sandbox has a say.
    Mediation::interstitial().Load("00000000000000f1");
    Mediation::interstitial().Load("");
    loadNetwork("ca-app-pub-0000000000000000/0000000099");
    loadNetwork("");
    Frames(2);

    // The failures are compared in the order of the calls, so a load must not overtake an earlier
    // one.
    EXPECT_THAT(failures, ElementsAreArray({
                              "mediation NotInitialized: The service has not been initialised.",
                              "network NotInitialized: The service has not been initialised.",
                              "mediation NetworkError: No connection.",
                              "mediation InvalidAdUnitId: The ad unit id is empty.",
                              "network NoFill: No ad to show.",
                              "network InvalidRequest: The ad unit id is empty.",
                          }));
    EXPECT_FALSE(Mediation::interstitial().IsReady("00000000000000f1"));
}

TEST_F(AdsTest, RevenueEventsCarryValueCurrencyNetworkUnitAndPlacement) {
    WriteSandbox(R"({
      "mediation": {"default": {"ecpm": 12.5, "networkName": "SandboxExchange", "showMs": 0}},
      "network": {"default": {"ecpm": 2.5, "currency": "EUR", "showMs": 0}}
    })");
    OpenDataDir();
    Frame();
    StartMediation();
    StartNetwork();

    std::optional<AdInfo> paid;
    Mediation::rewarded().revenuePaid.Subscribe([&](const std::string&, const AdInfo& i) { paid = i; });
    Mediation::rewarded().Load("00000000000000a2");
    ASSERT_TRUE(StepUntil([] { return Mediation::rewarded().IsReady("00000000000000a2"); }));
    Mediation::rewarded().Show("00000000000000a2", "coin_end_game");
    ASSERT_TRUE(StepUntil([&] { return paid.has_value(); }));
    // An ecpm of 12.5 divided by 1000 impressions. Mediation reports this fraction of a currency
    // unit, while the network reports whole micros: 2.5 / 1000 is 0.0025, or 2500 micros.
    EXPECT_DOUBLE_EQ(paid->revenue, 0.0125);
    EXPECT_EQ(paid->networkName, "SandboxExchange");
    EXPECT_EQ(paid->unitId, "00000000000000a2");
    EXPECT_EQ(paid->placement, "coin_end_game");
    EXPECT_EQ(paid->format, AdFormat::Rewarded);

    std::optional<AdValue> value;
    // Keeps a reference after the load callback has returned, while the show and its paid event
    // are still to come.
    std::shared_ptr<InterstitialAd> held;
    InterstitialAd::Load(
        "ca-app-pub-0000000000000000/0000000007", AdRequest{},
        InterstitialAd::Loaded::Unbound([&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
            held = ad;
            // Subscribing before Show makes sure that the payment cannot be missed.
            ad->paid.Subscribe([&](const AdValue& v) { value = v; });
            ad->Show();
        }));
    ASSERT_TRUE(StepUntil([&] { return value.has_value(); }));
    EXPECT_EQ(value->valueMicros, 2500);
    EXPECT_EQ(value->currencyCode, "EUR");

    auto journal = Journal();
    // Other records may lack these members, so value() with an empty default is used; they then
    // simply do not match.
    auto it = std::find_if(journal.begin(), journal.end(), [](const nlohmann::json& j) {
        return j.value("service", "") == "mediation" && j.value("event", "") == "revenuePaid";
    });
    // The iterator is dereferenced below, so the test must stop here when no record was found.
    ASSERT_NE(it, journal.end());
    EXPECT_EQ((*it)["unit"], "00000000000000a2");
    EXPECT_EQ((*it)["placement"], "coin_end_game");
    EXPECT_EQ((*it)["network"], "SandboxExchange");
}

TEST_F(AdsTest, BannersRecordTheirExtrasAndAdaptiveSizeAndPayOnlyWhileShown) {
    WriteSandbox(R"({
      "mediation": {"default": {"loadLatencyMs": 50, "ecpm": 2}},
      "network": {"default": {"expandAfterMs": 500, "collapseAfterMs": 1000, "refreshMs": 0}}
    })");
    OpenDataDir();
    Screen::SetSize(1080, 1920);
    // Width in these units is pixels times 160 over the dpi: 1080 * 160 / 480 = 360.
    Screen::SetDpi(480);  // 360 density-independent pixels wide
    Frame();
    StartMediation();
    StartNetwork();

    MediationBanners& banners = Mediation::banners();
    const std::string unit = "00000000000000a3";
    banners.loaded.Subscribe([&](const std::string&, const AdInfo& i) {
        // Undoes the division by 1000: an ecpm of 2 gives 0.002 for an impression, printed as
        // 2.000000 by to_string.
        trace_.Add("loaded " + std::to_string(i.revenue * 1000));
    });
    banners.revenuePaid.Subscribe([&](const std::string&, const AdInfo&) { trace_.Add("revenuePaid"); });
    int start = Time::frameCount();
    banners.Create(unit, AdPosition::Bottom);
    banners.SetExtraParameter(unit, "adaptive_banner", "true");
    // Hidden before the load ends 4 frames later, so loading and paying fall on different frames:
    // loaded at start + 4, and paid at start + 6, the frame after Show.
    banners.Hide(unit);
    Frames(5);  // loaded at 50 ms, while hidden: no impression
    banners.Show(unit);
    Frame();
    banners.Destroy(unit);
    // Ten frames after Destroy would reveal any event still raised for the destroyed banner.
    Frames(10);
    EXPECT_THAT(trace_.lines, ElementsAreArray({std::to_string(start + 4) + " loaded 2.000000",
                                                std::to_string(start + 6) + " revenuePaid"}));
    EXPECT_FALSE(banners.Exists(unit));

    AdSize size = AdSize::AnchoredAdaptive(AdSize::kFullWidth);
    EXPECT_EQ(size.width, 360);
    EXPECT_EQ(size.height, 60);
    auto view = BannerView::Create("ca-app-pub-0000000000000000/0000000003", size, AdPosition::Bottom);
    // The trace is shared with the mediation banner above, so its lines go before the view adds
    // its own.
    trace_.lines.clear();
    view->loaded.Subscribe([&] { trace_.Add("loaded"); });
    view->paid.Subscribe([&](const AdValue&) { trace_.Add("paid"); });
    view->fullScreenContentOpened.Subscribe([&] { trace_.Add("expanded"); });
    view->fullScreenContentClosed.Subscribe([&] { trace_.Add("collapsed"); });
    start = Time::frameCount();
    // The collapsible extra goes with the expansion checked here. 500 ms are 40 frames and 1000 ms
    // are 80, so it opens at start + 41 and closes at start + 121.
    view->LoadAd(AdRequest{{}, {{"collapsible", "bottom"}}});
    Frames(130);  // loaded next frame, expanded 40 frames later, collapsed 80 after that
    view->Destroy();
    // The repeated call must add nothing to the trace compared next.
    view->Destroy();
    EXPECT_THAT(trace_.lines,
                ElementsAreArray({std::to_string(start + 1) + " loaded", std::to_string(start + 1) + " paid",
                                  std::to_string(start + 41) + " expanded",
                                  std::to_string(start + 121) + " collapsed"}));

    std::vector<nlohmann::json> extras;
    // One pass checks several kinds of record. The kind is tested first, through value(), because
    // indexing a const record by a key it lacks is not allowed.
    for (const auto& j : Journal()) {
        if (j.value("call", "") == "setBannerExtra") extras.push_back({j["key"], j["value"]});
        if (j.value("call", "") == "load" && j["format"] == "banner") {
            EXPECT_EQ(j["request"]["extras"]["collapsible"], "bottom");
        }
        if (j.value("call", "") == "createBanner" && j["service"] == "network") {
            EXPECT_EQ(j["width"], 360);
            EXPECT_EQ(j["height"], 60);
        }
        if (j.value("event", "") == "loaded" && j["format"] == "banner" && j["service"] == "mediation") {
            EXPECT_EQ(j["height"], 60) << "the adaptive extra gives the adaptive height";
        }
    }
    // Exactly one extra was recorded, as a pair of key and value.
    EXPECT_EQ(extras, (std::vector<nlohmann::json>{{"adaptive_banner", "true"}}));
}

TEST_F(AdsTest, FullScreenAdsShowOneAtATimeAndPauseTheAppOnlyWhenSetSo) {
    WriteSandbox(R"({"mediation": {"default": {"showMs": 100}}})");
    // With this off, a showing ad must leave the app running, so the probe set up by HearPause
    // should hear nothing.
    Configure([](Settings& s) { s.ads.pauseAppForFullScreen = false; });
    OpenDataDir();
    HearPause();
    Frame();
    StartMediation();

    std::vector<std::string> heard;
    Mediation::interstitial().displayFailed.Subscribe(
        [&](const std::string&, const AdError& e, const AdInfo&) { heard.push_back("failed " + e.name); });
    Mediation::rewarded().hidden.Subscribe(
        [&](const std::string&, const AdInfo&) { heard.push_back("hidden"); });
    Mediation::interstitial().Load("i");
    Mediation::rewarded().Load("r");
    Frame();
    // The rewarded ad takes the screen for 100 ms, or 8 frames. The interstitial is loaded but
    // refused as AlreadyShowing, while the unit that was never loaded gets AdNotReady even though
    // an ad is showing.
    Mediation::rewarded().Show("r");
    Mediation::interstitial().Show("i");     // while the rewarded ad shows
    Mediation::interstitial().Show("none");  // nothing loaded there
    Frames(20);
    // Both refusals come before hidden, and the rewarded ad still ends normally: the refused shows
    // do not disturb it.
    EXPECT_THAT(heard, ElementsAreArray({"failed AlreadyShowing", "failed AdNotReady", "hidden"}));
    EXPECT_TRUE(trace_.lines.empty()) << "no pause with the setting off";
}

TEST_F(AdsTest, NativeAdsCarryTheirAssetsAndCountTheImpressionAtRegistration) {
    WriteSandbox(R"({"network": {"units": {"native-high": {"ecpm": 9, "native": {
        "headline": "Roll on", "body": "A ball game.", "callToAction": "",
        "images": [{"width": 1200, "height": 628}, {"name": "square", "width": 500, "height": 500}],
        "icon": null}}}}})");
    OpenDataDir();
    Frame();
    StartNetwork();

    auto loader = NativeAdLoader::Create("native-high");
    std::shared_ptr<NativeAd> ad;
    loader->loaded.Subscribe([&](const std::shared_ptr<NativeAd>& a) { ad = a; });
    loader->impression.Subscribe([&] { trace_.Add("impression"); });
    loader->LoadAd(AdRequest{});
    ASSERT_TRUE(StepUntil([&] { return ad != nullptr; }));
    EXPECT_EQ(ad->headline(), "Roll on");
    // An empty text is kept as it is and not replaced by a default.
    EXPECT_EQ(ad->callToAction(), "");
    ASSERT_EQ(ad->images().size(), 2u);
    EXPECT_EQ(ad->images()[0].width, 1200);
    EXPECT_EQ(ad->images()[1].name, "square");
    // A null in the sandbox means that the ad has no such asset. The entry does not mention the
    // logo checked next, so that one comes from the defaults.
    EXPECT_FALSE(ad->icon().has_value());
    ASSERT_TRUE(ad->adChoicesLogo().has_value());
    EXPECT_EQ(ad->adChoicesLogo()->width, 40);

    std::optional<AdValue> paid;
    ad->paid.Subscribe([&](const AdValue& v) { paid = v; });
    Ref<GameObject> headline = GameObject::Create("Headline");
    Ref<GameObject> image = GameObject::Create("Image");
    // Registering an asset is what counts the impression. The second registration must not count
    // another, and an ecpm of 9 pays 9000 micros.
    EXPECT_TRUE(ad->RegisterHeadlineObject(headline));
    EXPECT_TRUE(ad->RegisterImageObjects({image}));
    Frame();
    EXPECT_EQ(trace_.lines.size(), 1u) << "one impression for all registrations";
    ASSERT_TRUE(paid.has_value());
    EXPECT_EQ(paid->valueMicros, 9000);

    // The handle stays in scope but its object is gone, which is the state that the next
    // registration has to refuse.
    Object::Destroy(image);
    EXPECT_FALSE(ad->RegisterIconObject(image)) << "a destroyed object cannot be registered";
    ad->Destroy();
    // The headline object is still alive; it is the destroyed ad that makes this registration
    // fail.
    EXPECT_FALSE(ad->RegisterBodyObject(headline));

    // Each registration becomes part:objects:registered, refused ones included. The destroyed
    // image leaves an empty list, while the living headline is still named beside false, so the
    // two refusals can be told apart.
    std::vector<std::string> parts;
    for (const auto& j : Journal())
        if (j.value("call", "") == "registerObject")
            parts.push_back(j["part"].get<std::string>() + ":" + j["objects"].dump() + ":" +
                            j["registered"].dump());
    EXPECT_THAT(parts, ElementsAreArray({R"(headline:["Headline"]:true)", R"(images:["Image"]:true)",
                                         R"(icon:[]:false)", R"(body:["Headline"]:false)"}));
}

// A geography as the sandbox spells it, the value the game should get for it, and whether the
// consent flow is then shown.
struct ConsentCase {
    const char* geography;
    ConsentGeography expected;
    bool shown;
};

class ConsentTest : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, InitialisationReportsTheGeographyAndTheConsentFlowIsRecorded) {
    const ConsentCase& c = GetParam();
    // The text is joined inside the quotes of a JSON string, so the geography must need no
    // escaping.
    WriteSandbox(std::string(R"({"mediation": {"initLatencyMs": 200, "consentGeography": ")") + c.geography +
                 R"("}})");
    OpenDataDir();
    Frame();
    std::optional<SdkConfiguration> ready;
    // Stays at -1 if the event is never raised, so it cannot be taken for a real frame.
    int heardAt = -1;
    Mediation::sdkInitialized().Subscribe([&](const SdkConfiguration& s) {
        ready = s;
        heardAt = Time::frameCount();
    });
    Mediation::SetSdkKey(Settings::Current().ads.mediationSdkKey);
    Mediation::Initialize();
    Mediation::Initialize();  // while pending: nothing more
    Frames(30);
    ASSERT_TRUE(ready.has_value());
    // The 200 ms of start latency are 16 frames of 12.5 ms, counted from frame 0. The second
    // Initialize neither restarts the wait nor lengthens it.
    EXPECT_EQ(heardAt, 16);
    EXPECT_TRUE(ready->initialized);
    EXPECT_EQ(ready->consentGeography, c.expected);

    bool done = false;
    // done turns true only if the callback runs and brings no error, so a flow that never answers
    // fails as well.
    Mediation::ShowConsentFlowForExistingUser(ActionOf<const std::optional<AdError>&>::Unbound(
        [&](const std::optional<AdError>& e) { done = !e.has_value(); }));
    Frame();
    EXPECT_TRUE(done);
    int initialised = 0;
    for (const auto& j : Journal()) {
        if (j.value("event", "") == "initialized") ++initialised;
        // The call is recorded for every geography; only shown tells whether the user saw
        // anything, and that is so for gdpr alone.
        if (j.value("call", "") == "showConsentFlow") {
            EXPECT_EQ(j["shown"], c.shown);
        }
        if (j.value("call", "") == "setSdkKey") {
            EXPECT_EQ(j["keyLength"], 86) << "the key itself is never written";
        }
    }
    // Two Initialize calls were made, yet the journal holds one initialized event.
    EXPECT_EQ(initialised, 1);
}

INSTANTIATE_TEST_SUITE_P(Geographies, ConsentTest,
                         ::testing::Values(ConsentCase{"gdpr", ConsentGeography::Gdpr, true},
                                           ConsentCase{"other", ConsentGeography::Other, false},
                                           ConsentCase{"unknown", ConsentGeography::Unknown, false}),
                         [](const auto& info) { return std::string(info.param.geography); });

TEST_F(AdsTest, ServicesThatNeverInitialiseRaiseNothing) {
    WriteSandbox(R"({"mediation": {"initializes": false}, "network": {"initializes": false}})");
    OpenDataDir();
    Frame();
    bool heard = false;
    Mediation::sdkInitialized().Subscribe([&](const SdkConfiguration&) { heard = true; });
    // Without a key Initialize would only log a complaint, as the end of this test shows, and the
    // silence would prove nothing about the sandbox setting.
    Mediation::SetSdkKey("key");
    Mediation::Initialize();
    AdNetwork::Initialize(
        ActionOf<const InitializationStatus&>::Unbound([&](const InitializationStatus&) { heard = true; }));
    // 200 frames are 2.5 s.
    Frames(200);
    EXPECT_FALSE(heard);
    EXPECT_FALSE(Mediation::isInitialized());
    EXPECT_FALSE(AdNetwork::isInitialized());

    log::Capture capture;
    // Reset also drops the key given above, so this Initialize finds none.
    Mediation::Reset();
    Mediation::Initialize();  // without a key
    EXPECT_TRUE(capture.ContainsSubstring("has no SDK key"));
}

TEST_F(AdsTest, SandboxErrorsNameTheFileAndMemberButNeverTheUnit) {
    // A sandbox text with one mistake, and the part of the message that must name it.
    struct Bad {
        const char* text;
        const char* names;
    };
    // Members are named by their path from the root, such as 'network.default.ecpm'. Units are the
    // exception: they are named by position, so "secret-unit", the second key, appears as #2.
    const std::vector<Bad> cases = {
        {"{", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"mediation": []})", "'mediation' must be an object"},
        {R"({"network": {"initializes": "yes"}})", "'network.initializes' must be true or false"},
        {R"({"network": {"default": {"ecpm": "high"}}})", "'network.default.ecpm' must be a number"},
        {R"({"network": {"default": {"ecpm": -1}}})", "'network.default.ecpm' must be at least 0"},
        {R"({"mediation": {"units": {"a": {}, "secret-unit": {"outcome": "skipped"}}}})",
         "'mediation.units #2.outcome' must be \"completed\", \"closed\" or \"failed\""},
        {R"({"mediation": {"consentGeography": "eu"}})", "'mediation.consentGeography' must be"},
        {R"({"network": {"default": {"loadLatencyMs": 1.5}}})",
         "'network.default.loadLatencyMs' must be an integer"},
        {R"({"network": {"default": {"native": {"images": [{"width": 10}]}}}})",
         "'network.default.native.images[0]' needs a width and a height"},
    };
    for (const Bad& c : cases) {
        try {
            AdSandbox::Parse(c.text, "sandbox.json");
            // Reached only when Parse accepts the text; each of these must throw.
            ADD_FAILURE() << c.text;
        } catch (const AdSandboxError& e) {
            EXPECT_THAT(e.what(), HasSubstr("sandbox.json: ")) << c.text;
            EXPECT_THAT(e.what(), HasSubstr(c.names)) << c.text;
            EXPECT_THAT(e.what(), Not(HasSubstr("secret-unit")));
        }
    }

    // Listed units start from the service's default entry; unlisted ones take it whole.
    AdSandbox s = AdSandbox::Parse(
        R"({"network": {"default": {"ecpm": 7, "showMs": 10}, "units": {"u": {"showMs": 20}}}})", "x");
    // Unit u sets only showMs, so it keeps the ecpm of 7 from the default and replaces the 10 with
    // its 20.
    EXPECT_EQ(s.network.For("u").ecpm, 7);
    EXPECT_EQ(s.network.For("u").showMs, 20);
    EXPECT_EQ(s.network.For("other").showMs, 10);
    // The text has no mediation section at all, so this comes from the built-in behaviour, which
    // fills.
    EXPECT_TRUE(s.mediation.For("any").fill);

    // The example the docs show is a valid sandbox.
    AdSandbox example = AdSandbox::Load(std::string(SKYROLL_SOURCE_DIR) + "/docs/ads_sandbox.example.json");
    EXPECT_FALSE(example.mediation.units.empty());
    EXPECT_FALSE(example.network.units.empty());
}

TEST_F(AdsTest, ABadSandboxFileIsLoggedAndTheBuiltInBehaviourServes) {
    // The member has to be a boolean, so the number 0 is rejected and not read as false.
    WriteSandbox(R"({"mediation": {"default": {"fill": 0}}})");
    // The capture has to exist before OpenDataDir, which reads the file and logs the mistake.
    log::Capture capture;
    OpenDataDir();
    EXPECT_TRUE(
        capture.ContainsSubstring(File("ads_sandbox.json") + ": sandbox member 'mediation.default.fill'"));
    Frame();
    StartMediation();
    Mediation::interstitial().Load("u");
    Frame();
    // The rejected file asked for no fill in its own way, yet the load succeeds: nothing of it is
    // applied.
    EXPECT_TRUE(Mediation::interstitial().IsReady("u"));
    EXPECT_EQ(Journal().front()["event"], "error") << "the journal says so too";
}

TEST_F(AdsTest, UnitIdsAndTheKeyNeverReachTheLog) {
    WriteSandbox(R"({
      "mediation": {"units": {"00000000000000d1": {"fill": false}, "00000000000000d2": {"outcome": "failed"}}},
      "network": {"units": {"ca-app-pub-1111111111111111/2222222222": {"fill": false}}}
    })");
    OpenDataDir();
    log::Capture capture;
    Frame();
    StartMediation();
    StartNetwork();
    // The three units take different paths: d1 does not fill, d2 loads but fails to show, and d3
    // is not listed and takes the defaults. Unit d9 is never created as a banner, so the calls on
    // it cover an unknown unit.
    for (const char* unit : {"00000000000000d1", "00000000000000d2", "00000000000000d3"}) {
        Mediation::rewarded().Load(unit);
        Mediation::banners().Create(unit, AdPosition::Bottom);
        Mediation::banners().SetExtraParameter("00000000000000d9", "k", "v");
        Mediation::banners().Show("00000000000000d9");
    }
    Frame();
    // First a unit whose show fails, then one with nothing loaded, so both kinds of refused show
    // have a chance to log.
    Mediation::rewarded().Show("00000000000000d2");
    Mediation::rewarded().Show("00000000000000d1");
    // No callback is given, so nobody hears this failed load.
    InterstitialAd::Load("ca-app-pub-1111111111111111/2222222222", AdRequest{}, nullptr);
    auto view =
        BannerView::Create("ca-app-pub-1111111111111111/2222222222", AdSize::Standard(), AdPosition::Top);
    view->LoadAd(AdRequest{});
    // 6.25 s, enough for late events to write their lines before the log is searched.
    Frames(500);

    // With no lines captured the loop below would pass without checking anything.
    ASSERT_GT(capture.Lines().size(), 0u);
    for (const std::string& line : capture.Texts()) {
        // The shared beginning covers all four unit ids used above, d9 included.
        EXPECT_THAT(line, Not(HasSubstr("00000000000000d"))) << line;
        EXPECT_THAT(line, Not(HasSubstr("ca-app-pub-1111"))) << line;
        EXPECT_THAT(line, Not(HasSubstr(Settings::Current().ads.mediationSdkKey))) << line;
    }
}

TEST_F(AdsTest, TheJournalAndTheDumpHoldEveryCallAndEventInOrder) {
    // No sandbox file is written here, so the built-in behaviour decides the latencies and the
    // outcome.
    OpenDataDir();
    Frame();
    StartMediation();
    Mediation::interstitial().Load("00000000000000a1");
    Frame();
    Mediation::interstitial().Show("00000000000000a1", "gameplay_die");
    Frames(500);

    std::vector<std::string> seen;
    auto journal = Journal();
    // A record is either a call made by the game or an event raised by a service. The pause and
    // resume are events under the service name "app", which places them among the ad events.
    for (const auto& j : journal)
        seen.push_back(
            j["service"].get<std::string>() + " " +
            (j.contains("call") ? "call " + j["call"].get<std::string>() : j["event"].get<std::string>()));
    EXPECT_THAT(seen, ElementsAreArray({"mediation call setSdkKey", "mediation call initialize",
                                        "mediation initialized", "mediation call load", "mediation loaded",
                                        "mediation call show", "app pause", "mediation displayed",
                                        "mediation revenuePaid", "app resume", "mediation hidden"}));
    // seq counts from 0 without gaps across both services and the app, so it gives the order of
    // all records.
    for (size_t i = 0; i < journal.size(); ++i) EXPECT_EQ(journal[i]["seq"], i);

    // The dump must hold as many ad records as the journal file and end with the same event on the
    // same frame.
    nlohmann::ordered_json dump = Services::Dump();
    ASSERT_EQ(dump["ads"].size(), journal.size());
    EXPECT_EQ(dump["ads"].back()["event"], "hidden");
    EXPECT_EQ(dump["ads"].back()["frame"].get<int64_t>(), journal.back()["frame"].get<int64_t>());
}

}  // namespace

TEST_F(AdsTest, TheOpenAdIsKnownUntilItEndsAndClosingItEarlyForfeitsTheReward) {
    WriteSandbox(R"({"mediation": {"default": {"showMs": 1000}}})");
    OpenDataDir();
    HearPause();
    Frame();
    StartMediation();
    std::vector<std::string> heard;
    Mediation::rewarded().receivedReward.Subscribe(
        [&](const std::string&, const Reward&, const AdInfo&) { heard.push_back("reward"); });
    Mediation::rewarded().hidden.Subscribe(
        [&](const std::string&, const AdInfo&) { heard.push_back("hidden"); });
    AdRuntime& runtime = AdRuntime::Get();
    runtime.CloseOpenAd();  // nothing open: nothing happens
    // Both rounds use the same services, so the second also shows that an ad closed normally
    // leaves nothing behind that would block the next one. What was heard and traced is cleared
    // each time.
    for (const bool closeEarly : {false, true}) {
        heard.clear();
        trace_.lines.clear();
        Mediation::rewarded().Load("r");
        Frame();
        Mediation::rewarded().Show("r");
        EXPECT_FALSE(runtime.openAd());  // it opens on the next frame
        Frame();
        ASSERT_TRUE(runtime.openAd());
        EXPECT_EQ(runtime.openAd()->format, AdFormat::Rewarded);
        EXPECT_TRUE(runtime.openAd()->reward);
        // Its 1 s runs from the show's due time, a frame before this one.
        EXPECT_EQ(runtime.openAd()->closes - Time::realtimeNs(), 987'500'000);
        // 40 frames are 0.5 s, half of the showing. The 60 that follow bring the total to 1.25 s,
        // so the ad left alone has ended by itself by then.
        Frames(40);
        if (closeEarly) runtime.CloseOpenAd();
        Frames(60);
        EXPECT_FALSE(runtime.openAd());
        EXPECT_FALSE(runtime.fullScreenShowing());
        // Closing early still raises hidden but not the reward, which only a full showing earns;
        // otherwise the reward comes first.
        const std::vector<std::string> expected =
            closeEarly ? std::vector<std::string>{"hidden"} : std::vector<std::string>{"reward", "hidden"};
        EXPECT_EQ(heard, expected);
        // Paused while it showed, resumed once.
        ASSERT_EQ(trace_.lines.size(), 2u);
        EXPECT_THAT(trace_.lines[1], HasSubstr("resume"));
    }
}
