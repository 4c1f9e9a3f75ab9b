// The start-up scene on the simulated clock at 80 frames per second: the loading bar's rules, the
// data root's order, the hand-over behind the loading curtain and the curtain's own timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/render/Animator.h"
#include "engine/services/Settings.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/LoadingControl.h"
#include "game/core/RemoteConfigController.h"
#include "game/core/SplScenesControl.h"
#include "game/services/AdsControl.h"
#include "tests/game/GameFixture.h"
#include "tests/support/DataRootOrder.h"

namespace {

using engine::services::Settings;
using game::LoadingControl;
using game::SplScenesControl;

// Drives the start-up scene frame by frame and checks the bar's time and text, the saved records
// and the curtain against frame counts. SetUp loads scene 0 with the remote result far off,
// UntilCounting runs to the first counting frame, and RemoteDone raises the flag the bar waits for
// at a tenth. From there the data root comes up and writes its records, and the full bar hands
// over to the curtain, which loads the game scene. One frame lasts 0.0125 s, and the frame totals
// below follow from that. The last tests call the curtain or the data root directly.
const std::vector<std::string> kRecordKeys = {"data_random_level", "data_game",      "data_user",
                                              "data_freecoin",     "data_offer_ads", "data_offer_coin",
                                              "data_spin",         "data_ball",      "data_process_reward",
                                              "data_currency",     "data_worldmap"};

class StartupTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // No remote source, and its results come only after a minute: the tests say when the
        // remote configuration's first attempt has ended.
        Settings s = Settings::Defaults();
        s.remoteConfig.latencyMs = 60000;
        // Goes in before the scene loads, so that the scene already starts under the long latency.
        Settings::SetCurrent(s);
        engine::SceneManager::LoadScene(0);
        splash_ = engine::GameObject::Find("SplScenesControl")->GetComponent<SplScenesControl>();
        ASSERT_TRUE(splash_);
    }
    void TearDown() override {
        // The settings are static state, so the minute-long latency would otherwise stay in force
        // for the next test in the process.
        Settings::SetCurrent(Settings::Defaults());
        GameTest::TearDown();
    }

    // Frames up to the first one on which the bar counts.
    void UntilCounting() {
        // Gives up after 100 frames, 1.25 s. A failed ASSERT_TRUE leaves this helper but not the
        // test that called it.
        for (int i = 0; i < 100 && !splash_->isCount; ++i) Frame();
        ASSERT_TRUE(splash_->isCount);
    }
    // Frames until `done`; false when it never came.
    template <class P>
    bool FramesUntil(P&& done, int cap = 1000) {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is called once more for the return value, so a condition with side effects must bear a
        // second call in the same frame.
        for (int i = 0; i < cap && !done(); ++i) Frame();
        return done();
    }
    // Sets the flag by hand in place of the service, whose own answer is 60 s away. The bar
    // notices it on the next frame.
    void RemoteDone() { splash_->remoteConfigController->isInit = true; }
    std::string Shown() const { return splash_->txtLoading->text(); }
    float Fraction() const { return splash_->currentTimeLoad / splash_->timeLoading; }
    int StoredRecords() const {
        int n = 0;
        // HasKey counts as 0 or 1, so a complete save gives 11, the length of the key list.
        for (const std::string& key : kRecordKeys) n += engine::Preferences::HasKey(key);
        return n;
    }
    std::vector<std::string> Trace(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with start 0 can match only at position 0, which makes this a starts-with test.
        // Matches keep their log order, and that is what the data root order check relies on.
        for (const std::string& t : log_.Texts())
            if (t.rfind(prefix, 0) == 0) out.push_back(t);
        return out;
    }
    // Reaches the curtain through the start-up scene, so it works only while splash_ is alive. A
    // test that goes past the scene change must keep its own reference first.
    engine::Ref<LoadingControl> Curtain() const { return splash_->dataManager->loadingControl; }

    engine::Ref<SplScenesControl> splash_;
};

TEST_F(StartupTest, TheBarHoldsAtATenthWithNoRecordUntilTheRemoteConfigurationThenFillsAtAThird) {
    Frame();
    EXPECT_EQ(engine::Application::targetFrameRate(), 80);
    EXPECT_EQ(engine::Application::sleepTimeout(), -1);
    EXPECT_EQ(Shown(), "0%");
    UntilCounting();
    // 8 frames of 12.5 ms make the 100 ms.
    EXPECT_EQ(engine::Time::frameCount(), 8) << "100 ms after the start";
    EXPECT_TRUE(log_.Contains("Call Start"));

    // The bar stops counting by itself at a tenth because the remote flag is still down. The 80
    // frames after it are a full second in which nothing may move.
    ASSERT_TRUE(FramesUntil([&] { return !splash_->isCount; }));
    EXPECT_EQ(Shown(), "10%");
    Frames(80);
    EXPECT_EQ(Shown(), "10%");
    EXPECT_NEAR(splash_->imgBar->value(), 0.1f, 1e-6f);
    EXPECT_FALSE(splash_->isLoadedRemote);
    EXPECT_EQ(StoredRecords(), 0) << "nothing is saved before the remote configuration's answer";
    // The curtain's static instance is still empty here and is set once the data root comes up, as
    // the check after RemoteDone shows.
    EXPECT_FALSE(LoadingControl::instance());

    RemoteDone();
    Frame();
    EXPECT_TRUE(splash_->isLoadedRemote);
    EXPECT_TRUE(splash_->isCount);
    EXPECT_EQ(StoredRecords(), 11);
    EXPECT_EQ(LoadingControl::instance(), Curtain());
    EXPECT_EQ(Trace("DataManager.Init"), testing_support::DataRootOrder());
    EXPECT_EQ(Trace("AdsControl."), std::vector<std::string>{"AdsControl.Init()"});

    // The other nine tenths at a third of the speed: 2.7 s, 216 frames.
    const int filling = engine::Time::frameCount();
    std::string before;
    ASSERT_TRUE(FramesUntil([&] {
        // Keeps the text of the last frame before the hand-over. The extra call FramesUntil makes
        // at the end finds isLoading set and leaves it alone.
        if (!splash_->isLoading) before = Shown();
        return splash_->isLoading;
    }));
    EXPECT_NEAR(engine::Time::frameCount() - filling, 216, 1);
    EXPECT_EQ(before, "99%");
    EXPECT_EQ(Shown(), "100%");
    EXPECT_EQ(splash_->imgBar->value(), 1.0f);
    EXPECT_EQ(Trace("AdsControl.InitMaxSDK"), std::vector<std::string>{"AdsControl.InitMaxSDK()"})
        << "the mediation service starts at the full bar";
    EXPECT_TRUE(Curtain()->CheckActive());
    EXPECT_EQ(Curtain()->anim->currentState(), "init");
    EXPECT_EQ(Curtain()->indexScenes, 1);
    // Every whole percentage once, at debug level.
    EXPECT_EQ(log_.Count("SplScenesControl: 10%"), 1u);
    // At a third of the speed a frame adds about 0.42 %, so 57% stays on the bar for two or three
    // frames, yet it is logged once.
    EXPECT_EQ(log_.Count("SplScenesControl: 57%"), 1u);
    EXPECT_EQ(log_.Count("SplScenesControl: 100%"), 1u);
}

TEST_F(StartupTest, OneFrameFromNineToThirteenPercentAddsTheWholeFrameAndHolds) {
    UntilCounting();
    // A frame of 0.0125 s is 4 % of a 0.3125 s bar.
    splash_->timeLoading = 0.3125f;
    // Starts at 0.028125 s. One frame makes it 0.040625 s, and 0.040625 / 0.3125 = 0.13. The step
    // is not cut back to the tenth where the bar halts; the halt takes effect after the whole
    // frame is added.
    splash_->currentTimeLoad = 0.09f * 0.3125f;
    Frame();
    EXPECT_EQ(Shown(), "13%");
    EXPECT_FALSE(splash_->isCount);
    Frames(5);
    EXPECT_EQ(Shown(), "13%");
}

TEST_F(StartupTest, ARemoteConfigurationInBeforeATenthIsTakenOnTheFrameTheBarReachesIt) {
    UntilCounting();
    RemoteDone();
    // Stops on the very frame that crosses the tenth. With the flag already up the bar does not
    // pause, and all records are stored within that frame.
    ASSERT_TRUE(FramesUntil([&] { return Fraction() >= 0.1f; }));
    EXPECT_TRUE(splash_->isLoadedRemote) << "in the same frame";
    EXPECT_TRUE(splash_->isCount);
    EXPECT_EQ(StoredRecords(), 11);
    const float at = splash_->currentTimeLoad;
    Frame();
    // The slower rate starts with the following frame: 0.0125 / 3 is about 0.0042 s of bar time.
    EXPECT_NEAR(splash_->currentTimeLoad - at, engine::Time::deltaTime() / 3.0f, 1e-6f);
}

TEST_F(StartupTest, AnAppOpenAdSpeedsTheBarUpWhileHeldAndStartsTheMediationOnce) {
    UntilCounting();
    RemoteDone();
    ASSERT_TRUE(FramesUntil([&] { return Fraction() >= 0.3f; }));
    auto ads = game::AdsControl::instance();
    // The bar is past the tenth and running at a third, so a full 0.0125 s step can come only from
    // the ad being available.
    ads->SetIsAdAvailableOpenAdAdmob(true);
    float at = splash_->currentTimeLoad;
    Frame();
    EXPECT_NEAR(splash_->currentTimeLoad - at, 0.0125f, 1e-6f) << "full speed from this frame";
    EXPECT_EQ(Trace("AdsControl.InitMaxSDK").size(), 1u);
    Frame();
    // The rate follows the flag's present value each frame, so lowering it slows the bar on the
    // next one. The mediation start is different: it happened when the ad appeared and is not
    // repeated at the full bar.
    ads->SetIsAdAvailableOpenAdAdmob(false);
    at = splash_->currentTimeLoad;
    Frame();
    EXPECT_NEAR(splash_->currentTimeLoad - at, 0.0125f / 3.0f, 1e-6f) << "a third again once the ad is gone";
    ASSERT_TRUE(FramesUntil([&] { return splash_->isLoading; }));
    EXPECT_EQ(Trace("AdsControl.InitMaxSDK").size(), 1u) << "not again at the full bar";
}

TEST_F(StartupTest, ABarFullBeforeTheRemoteConfigurationWaitsForTheSavedDataBeforeHandingOver) {
    UntilCounting();
    splash_->timeLoading = 0.01f;  // one frame fills it
    Frames(10);
    EXPECT_FALSE(splash_->isLoading);
    // Time has run past the end of the bar, but the text stays at 99% until the remote flag has
    // been taken.
    EXPECT_EQ(Shown(), "99%");
    EXPECT_EQ(StoredRecords(), 0);
    EXPECT_FALSE(Curtain()->CheckActive());
    RemoteDone();
    // The hand-over needs two frames: this one takes the flag, and the next finds the bar full
    // with the data up and starts the curtain.
    Frame();
    EXPECT_TRUE(splash_->isLoadedRemote);
    EXPECT_FALSE(splash_->isLoading);
    Frame();
    EXPECT_TRUE(splash_->isLoading);
    EXPECT_EQ(Shown(), "100%");
    EXPECT_EQ(Curtain()->anim->currentState(), "init");
}

TEST_F(StartupTest, ACurtainStillShowingAtTheFullBarIsTestedAgainUntilItHides) {
    UntilCounting();
    RemoteDone();
    ASSERT_TRUE(FramesUntil([&] { return splash_->isLoadedRemote; }));
    // Raised by hand after the data root is up, as if something else were using the curtain when
    // the bar fills.
    Curtain()->gameObject().SetActive(true);
    ASSERT_TRUE(FramesUntil([&] { return Fraction() >= 1.0f; }));
    Frames(20);
    EXPECT_FALSE(splash_->isLoading);
    EXPECT_EQ(Shown(), "100%");
    // The full bar is tested again on each of the 20 frames, but the waiting message is written
    // once.
    EXPECT_EQ(log_.Count("SplScenesControl: the curtain is showing; the hand-over waits"), 1u);
    EXPECT_NE(Curtain()->anim->currentState(), "init");
    Curtain()->Deactive();
    Frame();
    EXPECT_TRUE(splash_->isLoading);
    EXPECT_EQ(Curtain()->anim->currentState(), "init");
}

TEST_F(StartupTest, TheHandOverLoadsTheGameSceneBehindTheCurtainAndKeepsTheDataRoot) {
    UntilCounting();
    RemoteDone();
    ASSERT_TRUE(FramesUntil([&] { return splash_->isLoading; }));
    const auto root = game::DataManager::Instance();
    // Copied now because splash_ becomes empty when the scene goes, and Curtain() reads through
    // it.
    const auto curtain = Curtain();
    // "init" covers the screen in 0.5 s, then the scene loads behind it.
    Frames(39);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Startup");
    ASSERT_TRUE(FramesUntil([&] { return engine::SceneManager::GetActiveScene().name() == "Game"; }, 10));
    EXPECT_TRUE(root);
    EXPECT_EQ(game::DataManager::Instance(), root);
    // The data root lives in the runtime's kept scene, which is why it outlasts the start-up
    // scene.
    EXPECT_EQ(root->gameObject().scene(), &engine::Runtime::Get().keptScene());
    EXPECT_FALSE(splash_) << "the start-up scene is gone";
    EXPECT_FALSE(log_.ContainsSubstring("DirectStart:")) << "the game scene finds the data root up";
    // The load routine sees the load done on the next frame: "outanim" and the end action.
    EXPECT_FALSE(log_.Contains("AdsControl.ShowOpenAdIfReadyOnStart()"));
    Frame();
    EXPECT_TRUE(log_.Contains("AdsControl.ShowOpenAdIfReadyOnStart()"));
    EXPECT_EQ(curtain->anim->currentState(), "outanim");
    Frames(40);
    EXPECT_FALSE(curtain->CheckActive()) << "\"outanim\" hides the curtain";
    EXPECT_EQ(log_.Count("DataManager.Init: LoadingControl.Init()"), 1u)
        << "the game scene brings up nothing again";
}

TEST_F(StartupTest, TheCurtainWithoutASceneOpensAtOnceAndRunsOnlyTheLatestEndAction) {
    Frame();
    auto curtain = Curtain();
    // The remote flag stays down in this test, so the data root has not come up and the curtain is
    // initialised by hand.
    curtain->Init();
    auto owner = engine::GameObject::Create("Owner");
    int first = -1, second = -1;
    curtain->Loading(-1, engine::Action(*owner, [&] { first = engine::Time::frameCount(); }));
    Frames(10);
    curtain->Loading(-1, engine::Action(*owner, [&] { second = engine::Time::frameCount(); }));
    // The second call restarts the cover. The first would have ended 30 frames from here, but the
    // action is expected a full 40 frames on.
    const int covered = engine::Time::frameCount() + 40;
    EXPECT_EQ(curtain->canvasComingSoon->alpha(), 0.0f);
    Frames(40);
    EXPECT_EQ(first, -1) << "replaced";
    EXPECT_EQ(second, covered) << "\"outanim\" and the action follow EndIn at once";
    EXPECT_EQ(curtain->anim->currentState(), "outanim");
    Frames(40);
    EXPECT_FALSE(curtain->CheckActive());
    EXPECT_TRUE(curtain->actionEnd) << "the end action stays set";
}

TEST_F(StartupTest, TheComingSoonNoticeFadesHoldsAndFadesAndACallWhileShowingStartsAfresh) {
    Frame();
    auto curtain = Curtain();
    auto notice = curtain->canvasComingSoon;
    const float t0 = engine::Time::time();
    curtain->ActiveComingSoon();
    EXPECT_TRUE(notice->gameObject().activeSelf());
    RunUntil(t0 + 0.5f);
    EXPECT_EQ(notice->alpha(), 1.0f);
    RunUntil(t0 + 1.9f);
    EXPECT_EQ(notice->alpha(), 1.0f) << "held";
    // The first sequence would end 2.5 s after t0, about 0.6 s after this call. The check at t1 +
    // 2.25 s lies beyond that point, so an old sequence still running would be caught hiding the
    // notice.
    curtain->ActiveComingSoon();
    EXPECT_EQ(notice->alpha(), 0.0f) << "back to transparent";
    const float t1 = engine::Time::time();
    RunUntil(t1 + 2.25f);
    EXPECT_TRUE(notice->gameObject().activeSelf()) << "the first sequence's end does not hide the new one";
    EXPECT_GT(notice->alpha(), 0.0f);
    EXPECT_LT(notice->alpha(), 1.0f);
    RunUntil(t1 + 2.5f);
    EXPECT_FALSE(notice->gameObject().activeSelf());
}

TEST_F(StartupTest, ADataRootMissingAManagerSaysSoAndBringsUpTheRest) {
    Frame();
    auto root = splash_->dataManager;
    // An empty reference stands for a manager not set in the scene. Init is called directly, so no
    // remote flag is needed. The world map record shows that one gap does not end the bring-up.
    root->dataSpinManager = {};
    root->Init();
    EXPECT_TRUE(log_.Contains("DataManager.Init: no DataSpinManager set with the scene; skipped"));
    EXPECT_FALSE(engine::Preferences::HasKey("data_spin"));
    EXPECT_TRUE(engine::Preferences::HasKey("data_worldmap"));
}

}  // namespace
