// The ball catalogue: the record brought up to the catalogue, unlocks, the choosers the shop and
// the offers ask, and the pools of ball parts.
#include "game/core/DataBallManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/Object.h"

namespace {

using game::BaseBall;
using game::Currency;
using game::DataBallManager;

// The tests write a record as text, start a catalogue up against it and compare what is stored
// afterwards, character for character.
class BallCatalogueTest : public MetaTest {
  protected:
    // Makes the manager with its catalogue but leaves Init to the caller; StartUp is the same with
    // Init run.
    engine::Ref<DataBallManager> Balls(std::vector<BaseBall> catalogue) {
        auto balls = Make<DataBallManager>("DataBallManager");
        balls->baseBalls = std::move(catalogue);
        return balls;
    }
    engine::Ref<DataBallManager> StartUp(std::vector<BaseBall> catalogue) {
        auto balls = Balls(std::move(catalogue));
        balls->Init();
        return balls;
    }
    // Entry(1, true, "3.0") gives "1":{"Id":1,"IsUnlock":true,"Value":3.0}. Key order and number
    // format must match the stored text exactly, so the value is passed as text, not as a number.
    static std::string Entry(int id, bool unlocked, const char* value = "0.0") {
        return "\"" + std::to_string(id) + "\":{\"Id\":" + std::to_string(id) +
               ",\"IsUnlock\":" + (unlocked ? "true" : "false") + ",\"Value\":" + value + "}";
    }
    // The entries are joined with commas by the caller, in the order the record is expected to
    // hold them.
    static std::string Record(int index, const std::string& entries, bool noti, Ticks lastDate) {
        return "{\"IndexBall\":" + std::to_string(index) + ",\"Data\":{" + entries +
               "},\"IsNoti\":" + (noti ? "true" : "false") + ",\"LastDate\":" + std::to_string(lastDate) +
               "}";
    }
};

// Only ball 0 starts unlocked, and the record is written during Init, without a further call to
// save it.
TEST_F(BallCatalogueTest, FirstStartUpOwnsBallZeroAndStoresEveryCatalogueBall) {
    auto balls = StartUp({Ball(0), Ball(1), Ball(2)});
    EXPECT_EQ(Stored("data_ball"),
              Record(0, Entry(0, true) + "," + Entry(1, false) + "," + Entry(2, false), false, kStartDay));
    EXPECT_EQ(balls->GetBaseBall(2)->id, 2);
    // An id outside the catalogue gives null, so callers have to check the result.
    EXPECT_EQ(balls->GetBaseBall(5), nullptr);
}

TEST_F(BallCatalogueTest, AStoredRecordIsRebuiltInCatalogueOrderAndItsAdsCountsStartAgain) {
    // Saved out of order, with ball 0 locked, ads counted toward ball 1 and a ball 9 the
    // catalogue no longer has.
    Store("data_ball",
          Record(1, Entry(1, true, "3.0") + "," + Entry(9, true) + "," + Entry(0, false), false, kStartDay));
    StartUp({Ball(0), Ball(1), Ball(2)});
    // Ball 0 is unlocked although it was saved locked, ball 1 keeps its unlock but its 3.0 goes
    // back to 0.0, ball 2 is added locked and ball 9 is dropped.
    EXPECT_EQ(Stored("data_ball"),
              Record(1, Entry(0, true) + "," + Entry(1, true) + "," + Entry(2, false), false, kStartDay));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(BallCatalogueTest, ASelectedBallTheCatalogueLacksFallsBackToBallZero) {
    // Being unlocked in the record does not save ball 9: both the selection and its entry go once
    // the catalogue lacks it.
    Store("data_ball", Record(9, Entry(0, true) + "," + Entry(9, true), false, kStartDay));
    auto balls = StartUp({Ball(0), Ball(1)});
    EXPECT_EQ(balls->Data()->IndexBall, 0);
    EXPECT_EQ(Stored("data_ball"), Record(0, Entry(0, true) + "," + Entry(1, false), false, kStartDay));
    EXPECT_TRUE(log_.Contains("data_ball: the selected ball 9 is not in the catalogue; ball 0 is selected"));
}

TEST_F(BallCatalogueTest, UnreadableTextStartsAgainFromTheCatalogueAndIsKept) {
    // The four texts fail in different ways: not JSON at all, a null, a list where an object
    // belongs, and a string where a number belongs.
    for (const char* text : {"garbage", "null", "{\"Data\":[]}", "{\"IndexBall\":\"two\"}"}) {
        SCOPED_TRACE(text);
        Restart();
        // The log is emptied for each text, since a warning left from the text before would
        // satisfy the check for null.
        log_.Clear();
        Store("data_ball", text);
        StartUp({Ball(0), Ball(3)});
        EXPECT_EQ(Stored("data_ball"), Record(0, Entry(0, true) + "," + Entry(3, false), false, kStartDay));
        // A null record is an absent one; anything else unreadable is kept aside with a warning.
        EXPECT_EQ(log_.ContainsSubstring("its text is kept in"), std::string_view(text) != "null");
    }
}

TEST_F(BallCatalogueTest, OnlyAStartUpOnALaterDayRaisesTheRedDot) {
    StartUp({Ball(0)});
    struct Case {
        const char* name;
        double hours;  // the clock moved on (or back) before the start-up
        bool noti;
        Ticks lastDate;
    };
    const Ticks nextDay = engine::device::ToTicks(2024, 3, 11);
    // The cases build on each other, as the clock and the stored record carry over, so their order
    // matters. From 15:30 on the 10th the clock goes to 23:30, back to 15:30 on the 9th, on to
    // 01:30 on the 11th and then to 02:30.
    for (const Case& c : {Case{"later the same day", 8, false, kStartDay},  // 23:30
                          Case{"clock set back a day", -32, false, kStartDay},
                          Case{"the next day", 34, true, nextDay},  // 01:30 on the 11th
                          Case{"again that day", 1, true, nextDay}}) {
        SCOPED_TRACE(c.name);
        Advance(c.hours);
        Restart();
        auto balls = StartUp({Ball(0)});
        EXPECT_EQ(balls->Data()->IsNoti, c.noti);
        // Setting the clock back does not move the stored date back, so returning to the 10th
        // would not count as a later day.
        EXPECT_EQ(balls->Data()->LastDate, c.lastDate);
        EXPECT_EQ(Stored("data_ball"), Record(0, Entry(0, true), c.noti, c.lastDate));
    }
}

// The steps change the record in memory only; its stored text is compared before and after to show
// that nothing was saved on the way.
TEST_F(BallCatalogueTest, UnlocksByCoinsAdsAndEventsReportEachUnlockAndNoneIsStored) {
    Analytics();
    auto balls = StartUp(
        {Ball(0), Ball(1, Currency::coin, 500), Ball(2, Currency::ads, 3), Ball(3, Currency::ads, 2)});
    const std::string stored = Stored("data_ball");

    // Ball 2 costs three ads: two views leave it locked with a count of 2, and the third unlocks
    // it.
    balls->ShowAdsBall(2);
    balls->ShowAdsBall(2);
    EXPECT_FALSE(balls->GetDataBall(2)->IsUnlock);
    EXPECT_EQ(balls->GetDataBall(2)->Value, 2.0f);
    balls->ShowAdsBall(2);
    EXPECT_TRUE(balls->GetDataBall(2)->IsUnlock);
    EXPECT_FALSE(balls->Data()->IsNoti) << "an ads unlock raises no red dot";

    // The event popups count toward ten ads, whatever the price.
    for (int i = 0; i < 9; ++i) balls->ShowAdsBallInEventBonus(3);
    EXPECT_FALSE(balls->GetDataBall(3)->IsUnlock);
    balls->ShowAdsBallInEventBonus(3);
    EXPECT_TRUE(balls->GetDataBall(3)->IsUnlock);

    balls->UnlockBall(1);
    EXPECT_TRUE(balls->GetDataBall(1)->IsUnlock);
    EXPECT_TRUE(balls->Data()->IsNoti);
    // One event for each unlock, in the order they happened; views that only count and the
    // selection below report nothing.
    EXPECT_EQ(log_.Texts(),
              (std::vector<std::string>{"FirebaseAnalyticsControl.LogEventBallFeature(unlock_ball, 2)",
                                        "FirebaseAnalyticsControl.LogEventBallFeature(unlock_ball, 3)",
                                        "FirebaseAnalyticsControl.LogEventBallFeature(unlock_ball, 1)"}));
    balls->SetSelectBall(1);
    EXPECT_EQ(Stored("data_ball"), stored) << "the callers store the record";

    // Clearing the red dot writes the whole record, so it also saves the unlocks, counts and
    // selection that were pending until now.
    balls->ResetNoti();
    EXPECT_EQ(Stored("data_ball"), Record(1,
                                          Entry(0, true) + "," + Entry(1, true) + "," +
                                              Entry(2, true, "3.0") + "," + Entry(3, true, "10.0"),
                                          false, kStartDay));
}

// The choosers search the catalogue in order and return the id of the first ball that fits, or -1
// when none does.
TEST_F(BallCatalogueTest, TheChoosersOfTheShopAndTheOffers) {
    auto balls = StartUp({Ball(0), Ball(1, Currency::ads, 3), Ball(2, Currency::coin, 1000),
                          Ball(3, Currency::iap), Ball(4, Currency::coin, 1001), Ball(5, Currency::iap)});
    EXPECT_EQ(balls->GetBallRW(), 1) << "the first locked ball, whatever its price kind";
    // Balls 3 and 5 are both locked and priced in iap, and the earlier one is offered.
    EXPECT_EQ(balls->GetBallOfferIapAds(), 3);

    struct Case {
        int coins;
        int offer;
    };
    // Short of 1000 by at most a tenth qualifies (900 is exactly 0.1 short); 1001 from 900 is
    // more than a tenth short; an affordable price does not qualify.
    for (const Case c : {Case{900, 2}, Case{899, -1}, Case{1000, 4}, Case{999, 2}, Case{1001, -1}}) {
        // The shortfall is measured against the price: 899 misses 1000 by 101, more than 100. With
        // 999 coins both coin balls qualify and the first is taken; with 1000 ball 2 is
        // affordable, so ball 4, short by one, is offered.
        SCOPED_TRACE(c.coins);
        Restart();
        Progress(c.coins);
        // Ball 1 carries the same number as ball 2 but in ads, so a chooser that ignored the
        // currency would return 1.
        balls = StartUp({Ball(0), Ball(1, Currency::ads, 1000), Ball(2, Currency::coin, 1000),
                         Ball(4, Currency::coin, 1001)});
        EXPECT_EQ(balls->GetBallOfferCoinAds(), c.offer);
    }

    // This works on the catalogue of the last case. With its three locked balls unlocked, each
    // chooser has to answer -1.
    balls->UnlockBall(2);
    balls->UnlockBall(1);
    balls->UnlockBall(4);
    EXPECT_EQ(balls->GetBallRW(), -1);
    EXPECT_EQ(balls->GetBallOfferCoinAds(), -1);
    EXPECT_EQ(balls->GetBallOfferIapAds(), -1);
}

TEST_F(BallCatalogueTest, PoolsReuseTheFirstInactivePartAndElseMakeANewOne) {
    auto balls = StartUp({Ball(0), Ball(7, Currency::coin, 0, "Ember")});
    balls->SetSelectBall(7);

    // -1 stands for the selected ball, here ball 7.
    const game::BallObject first = balls->PoolBall(-1);
    const game::BallObject second = balls->PoolBall(-1);
    ASSERT_TRUE(first.objBody && first.objCore && first.objTire);
    EXPECT_EQ(first.index, 7);
    EXPECT_EQ(first.objBody->name, "Body_5");
    EXPECT_EQ(first.objCore->name, "Core_5");
    EXPECT_EQ(first.objTire->name, "Tire_5");
    // PoolBall fills only the three parts; the whole ball and the menu ball come from their own
    // calls.
    EXPECT_FALSE(first.objBall || first.objBallUI);
    EXPECT_NE(first.objBody, second.objBody) << "nothing was free: a second set";

    // Switching a part off is what returns it to its pool. Only the cores are freed here, so the
    // next call reuses a core but has to make a new body.
    first.objCore->SetActive(false);
    second.objCore->SetActive(false);
    const game::BallObject third = balls->PoolBall(7);
    EXPECT_EQ(third.objCore, first.objCore) << "the first inactive core, in pool order";
    EXPECT_TRUE(third.objCore->activeSelf());
    EXPECT_NE(third.objBody, first.objBody);

    // A destroyed part is passed over.
    second.objBody->SetActive(false);
    // The body was switched off first, so only its destruction keeps it from being handed out
    // again.
    engine::Object::Destroy(*second.objBody);
    EXPECT_NE(balls->PoolBall(7).objBody, second.objBody);

    // Pools are per ball and per kind of part.
    EXPECT_NE(balls->PoolBall(0).objCore, first.objCore);
    auto whole = balls->PoolBallObject(-1);
    EXPECT_EQ(whole->name, "Ball");
    EXPECT_EQ(whole->transform().parent(), nullptr);
}

TEST_F(BallCatalogueTest, MenuBallsAreMadeUnderTheirHolderAndReusedKeepingTheirPlace) {
    auto balls = StartUp({Ball(0)});
    auto a = engine::GameObject::Create("HolderA");
    a->transform().setPosition({10, 0, 0});
    auto b = engine::GameObject::Create("HolderB");
    b->transform().setPosition({0, 5, 0});

    // The selected ball is ball 0, so -1 here and 0 in the later call draw on the same pool.
    auto menuBall = balls->PoolBallUI(&a->transform(), -1);
    EXPECT_EQ(menuBall->name, "Ball-UI");
    EXPECT_EQ(menuBall->transform().parent(), &a->transform());
    EXPECT_EQ(menuBall->transform().localPosition(), Vec3(0, 0, 0));

    menuBall->SetActive(false);
    EXPECT_EQ(balls->PoolBallUI(&b->transform(), 0), menuBall);
    EXPECT_EQ(menuBall->transform().parent(), &b->transform());
    // HolderB stands at (0, 5, 0), so to stay at (10, 0, 0) the ball gets the local position (10,
    // -5, 0). A caller that wants it centred on its new holder has to move it.
    EXPECT_EQ(menuBall->transform().position(), Vec3(10, 0, 0)) << "moved keeping its place in the world";
}

// Locked balls and those priced in iap or limit are drawn as well. The ids differ from the
// catalogue positions, so returning a position instead of an id would fail.
TEST_F(BallCatalogueTest, ARandomBallComesFromTheWholeCatalogue) {
    auto balls =
        StartUp({Ball(0), Ball(4, Currency::iap, 0, "Ember"), Ball(8, Currency::limit, 0, "Lagoon")});
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
        const game::BallObject parts = balls->PoolBallRandom();
        // The draw also leaves its result in ballIndex, which must agree with the parts handed
        // out.
        EXPECT_EQ(parts.index, balls->ballIndex);
        seen.push_back(parts.index);
        // The parts are switched off after each draw so that later draws can reuse them.
        for (const auto& part : {parts.objBody, parts.objCore, parts.objTire}) part->SetActive(false);
    }
    for (int id : {0, 4, 8}) EXPECT_NE(std::find(seen.begin(), seen.end(), id), seen.end()) << id;
}

TEST_F(BallCatalogueTest, StartUpPreloadsTheMenuBallsOneAtATime) {
    // Unused assets are dropped before the count is taken, so that models left from earlier loads
    // do not hide the ones loaded here.
    engine::Resources::UnloadUnusedAssets();
    const size_t before = engine::Resources::cachedCount();
    // The three balls use different models, so each load adds one to the cache.
    auto balls = StartUp({Ball(0, Currency::coin, 0, "Ember"), Ball(1, Currency::coin, 0, "Lagoon"),
                          Ball(2, Currency::coin, 0, "Meadow")});
    // Each load completes in the frame after it was asked for; the next one is asked for then.
    std::vector<size_t> cached;
    for (int i = 0; i < 4; ++i) {
        Frame();
        cached.push_back(engine::Resources::cachedCount() - before);
    }
    // One more model is cached after each of the first three frames, and the fourth adds nothing
    // because the catalogue is exhausted.
    EXPECT_EQ(cached, (std::vector<size_t>{1, 2, 3, 3}));
    EXPECT_FALSE(log_.ContainsSubstring("Ball menu model"));
}

}  // namespace
