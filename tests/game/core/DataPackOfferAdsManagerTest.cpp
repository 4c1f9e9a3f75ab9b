// The timed offers: the two records, the start of a pack offer on the local clock, and the offer
// the home screen shows.
#include "game/core/DataPackOfferAdsManager.h"

#include <gtest/gtest.h>

#include <string>

#include "MetaFixture.h"
#include "engine/math/Random.h"
#include "engine/math/RandomSource.h"
#include "game/core/DataBallManager.h"
#include "game/core/DataWorldmapManager.h"

namespace {

using engine::device::kTicksPerHour;
using game::Currency;
using game::DataPackOfferAdsManager;
using game::OfferAds;
using game::StructOfferAds;

class OffersTest : public MetaTest {
  protected:
    // The records of a start-up at the fixture's start time: the player at `level` with `coins`,
    // balls 0 (owned), 1 and 2 (iap), 3 (coin 1000), and worlds 0 (owned) and 1 (coin 1000).
    void StartUp(int level, int coins = 0) {
        Progress(coins, level);
        balls_ = Make<game::DataBallManager>("DataBallManager");
        balls_->baseBalls = {Ball(0), Ball(1, Currency::iap), Ball(2, Currency::iap),
                             Ball(3, Currency::coin, 1000)};
        balls_->Init();
        auto worlds = Make<game::DataWorldmapManager>("DataWorldmapManager");
        game::BaseWorldmap w0, w1;
        w1.id = 1;
        w1.value = 1000;
        worlds->baseWorldmaps = {w0, w1};
        worlds->Init();
        offers_ = Make<DataPackOfferAdsManager>("DataPackOfferAdsManager");
        offers_->Init();
    }
    static std::string Pack(int current, Ticks end, Ticks next, bool bought, int id,
                            const char* value = "0.0") {
        return "{\"CurrentOffer\":" + std::to_string(current) + ",\"EndTimeOffer\":" + std::to_string(end) +
               ",\"NextTimeOffer\":" + std::to_string(next) + ",\"IsBought\":" + (bought ? "true" : "false") +
               ",\"IdProduct\":" + std::to_string(id) + ",\"CurrentValue\":" + value + "}";
    }
    game::DataPackOffer& Offer() { return *offers_->GetDataPackOffer(); }

    engine::Ref<game::DataBallManager> balls_;
    engine::Ref<DataPackOfferAdsManager> offers_;
};

TEST_F(OffersTest, BothRecordsAreCreatedWithTheMomentOfCreation) {
    StartUp(0);
    EXPECT_EQ(Stored("data_offer_ads"), Pack(0, kStart, kStart, false, 0));
    EXPECT_EQ(Stored("data_offer_coin"), "{\"NextTimeShowBallCoin\":" + std::to_string(kStart) +
                                             ",\"NextTimeShowWorldCoin\":" + std::to_string(kStart) + "}");
    // Each record on its own: an unreadable one is made again, the other kept.
    Restart();
    Store("data_offer_coin", "{broken");
    Advance(2);
    StartUp(0);
    EXPECT_EQ(Stored("data_offer_ads"), Pack(0, kStart, kStart, false, 0));
    EXPECT_EQ(Stored("data_offer_coin"), "{\"NextTimeShowBallCoin\":" + std::to_string(Now()) +
                                             ",\"NextTimeShowWorldCoin\":" + std::to_string(Now()) + "}");
}

TEST_F(OffersTest, APackOfferStartsFromLevelTenForAnHourAndTheNextNotBeforeFourHours) {
    StartUp(9);
    offers_->CheckCreateNewPack();
    EXPECT_EQ(Offer().CurrentOffer, OfferAds::none);

    game::DataGameManager::Instance()->DataGameplay()->LevelCurrent = 10;
    offers_->CheckCreateNewPack();
    EXPECT_EQ(Stored("data_offer_ads"),
              Pack(3, kStart + kTicksPerHour, kStart + 4 * kTicksPerHour, false, 1));
    EXPECT_TRUE(offers_->CheckPackIAPOffer());
    EXPECT_EQ(offers_->GetTime(), kTicksPerHour);
    EXPECT_EQ(offers_->CheckCurrentPackOffer(OfferAds::none), StructOfferAds(OfferAds::ball_iap_ads, 1));

    // Ended after an hour; three hours on, no new offer yet.
    Advance(3);
    EXPECT_FALSE(offers_->CheckPackIAPOffer());
    EXPECT_EQ(offers_->GetTime(), -2 * kTicksPerHour);
    const std::string ended = Stored("data_offer_ads");
    for (int i = 0; i < 50; ++i) offers_->CheckCreateNewPack();
    EXPECT_EQ(Stored("data_offer_ads"), ended);

    // Five hours on, each call starts one when the draw from 0 to 99 is at most 20.
    Advance(2);
    const std::uint64_t seed = 77;
    engine::math::Random::Seed(seed);
    engine::math::RandomSource draws(seed);
    int calls = 1;
    while (draws.Range(0, 100) > 20) ++calls;
    for (int i = 1; i < calls; ++i) offers_->CheckCreateNewPack();
    EXPECT_EQ(Stored("data_offer_ads"), ended) << "the draws above 20 start nothing";
    offers_->CheckCreateNewPack();
    EXPECT_EQ(Stored("data_offer_ads"), Pack(3, Now() + kTicksPerHour, Now() + 4 * kTicksPerHour, false, 1))
        << "the first locked iap ball again";
}

TEST_F(OffersTest, AWonOfferLetsTheNextStartAtOnceForTheNextBallFromTheOldCount) {
    StartUp(12);
    offers_->CheckCreateNewPack();
    Offer().CurrentValue = 9;
    balls_->UnlockBall(1);
    offers_->BoughtPackOffer();
    EXPECT_EQ(Stored("data_offer_ads"),
              Pack(0, kStart + kTicksPerHour, kStart + 4 * kTicksPerHour, true, 1, "9.0"));
    EXPECT_FALSE(offers_->CheckPackIAPOffer());

    Advance(0.5);
    offers_->CheckCreateNewPack();
    EXPECT_EQ(Stored("data_offer_ads"),
              Pack(3, Now() + kTicksPerHour, Now() + 4 * kTicksPerHour, false, 2, "9.0"));

    // With no locked iap ball left, nothing starts.
    balls_->UnlockBall(2);
    offers_->BoughtPackOffer();
    const std::string done = Stored("data_offer_ads");
    offers_->CheckCreateNewPack();
    EXPECT_EQ(Stored("data_offer_ads"), done);
}

TEST_F(OffersTest, TheHomeScreenOfferTakesTurnsBetweenThePackAndTheCoinOffers) {
    StartUp(10, 900);
    // At the moment of the record's creation the coin offers are not due yet.
    EXPECT_EQ(offers_->CheckCurrentPackOffer(OfferAds::none), StructOfferAds());
    offers_->CheckCreateNewPack();
    Advance(0.25);

    struct Case {
        const char* name;
        OfferAds shownLast;
        StructOfferAds shown;
    };
    for (const Case& c :
         {Case{"after the pack offer, a coin offer", OfferAds::ball_iap_ads,
               StructOfferAds(OfferAds::ball_coin_ads, 3)},
          Case{"otherwise the pack offer", OfferAds::none, StructOfferAds(OfferAds::ball_iap_ads, 1)},
          Case{"also after a coin offer", OfferAds::ball_coin_ads,
               StructOfferAds(OfferAds::ball_iap_ads, 1)}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offers_->CheckCurrentPackOffer(c.shownLast), c.shown);
    }

    balls_->UnlockBall(3);
    EXPECT_EQ(offers_->CheckCurrentPackOffer(OfferAds::ball_iap_ads),
              StructOfferAds(OfferAds::world_coin_ads, 1));
    Advance(1);  // the pack offer has ended
    EXPECT_EQ(offers_->CheckCurrentPackOffer(OfferAds::none), StructOfferAds(OfferAds::world_coin_ads, 1));
    game::DataGameManager::Instance()->AddCoin(-1);  // 899: more than a tenth short
    EXPECT_EQ(offers_->CheckCurrentPackOffer(OfferAds::none), StructOfferAds());
}

}  // namespace
