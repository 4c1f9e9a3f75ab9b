/*
 * Runs one timed ball pack and two coin offers, and picks which of them to show.
 * CheckCreateNewPack starts a pack and stores its times; RunningPack, BallCoinOffer and
 * WorldCoinOffer each answer with an offer or nothing, and CheckCurrentPackOffer takes the first
 * answer in an order set by its argument. The pack and the coin times are separate records, loaded
 * together by Init and reached through Pack() and Coin().
 */
#include "game/core/DataPackOfferAdsManager.h"

#include "engine/core/Registry.h"
#include "engine/device/CivilTime.h"
#include "engine/device/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "game/core/DataBallManager.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataWorldmapManager.h"
#include "game/core/SavedRecord.h"

namespace game {

namespace {

using engine::device::LocalClock;

// A new offer starts with 21 chances in 100 once it is due: the draw is 0 to 99 and 0 to 20 wins.
constexpr int kStartDrawMax = 20;

}  // namespace

void DataPackOfferAdsManager::RegisterType() {
    engine::Registry::Enum<OfferAds>("OfferAds", {{"none", OfferAds::none},
                                                  {"ball_coin_ads", OfferAds::ball_coin_ads},
                                                  {"world_coin_ads", OfferAds::world_coin_ads},
                                                  {"ball_iap_ads", OfferAds::ball_iap_ads}});
    engine::Registry::Register<DataPackOfferAdsManager>("DataPackOfferAdsManager")
        .Method("CheckCreateNewPack", &DataPackOfferAdsManager::CheckCreateNewPack)
        .Method("BoughtPackOffer", &DataPackOfferAdsManager::BoughtPackOffer);
}

DataPackOfferAdsManager::DataPackOfferAdsManager()
    : dataName("data_offer_ads"), dataNameCoin("data_offer_coin") {}

void DataPackOfferAdsManager::Init() {
    DataPackOffer pack;
    SavedRecord::LoadOrCreate(dataName, pack);
    dataPackOffer = pack;
    DataOfferCoin coin;
    SavedRecord::LoadOrCreate(dataNameCoin, coin);
    dataOfferCoin = coin;
}

void DataPackOfferAdsManager::SaveDataIAP() {
    SavedRecord::Save(dataName, Pack());
}

void DataPackOfferAdsManager::SaveDataCoin() {
    SavedRecord::Save(dataNameCoin, Coin());
}

void DataPackOfferAdsManager::CheckCreateNewPack() {
    auto progress = DataGameManager::Instance();
    // Levels count from 0, so packs begin at the eleventh level.
    if (!progress || progress->CurrentLevel() < 10) return;
    DataPackOffer& pack = Pack();
    const std::int64_t now = LocalClock::Now();
    // An expired pack keeps its CurrentOffer until it is replaced, so this branch covers running
    // and expired packs alike. With none open, neither the wait nor the draw applies.
    if (pack.CurrentOffer != OfferAds::none) {
        if (now <= pack.NextTimeOffer) return;
        if (engine::math::Random::Range(0, 100) > kStartDrawMax) return;
    }
    auto balls = DataBallManager::Instance();
    const int id = balls ? balls->GetBallOfferIapAds() : -1;
    // Without a locked iap ball the record stays untouched, and a later call tries again.
    if (id == -1) return;
    pack.CurrentOffer = OfferAds::ball_iap_ads;
    // Both times come from the same now: a pack started at 10:00 ends at 11:00 and can be replaced
    // after 14:00, once a draw succeeds.
    pack.EndTimeOffer = engine::device::AddHours(now, 1);
    pack.NextTimeOffer = engine::device::AddHours(now, 4);
    pack.IsBought = false;
    pack.IdProduct = id;
    SaveDataIAP();
}

bool DataPackOfferAdsManager::CheckPackIAPOffer() {
    return RunningPack().has_value();
}

std::int64_t DataPackOfferAdsManager::GetTime() {
    // In ticks, and zero or negative once the pack has ended. Completing a pack does not move
    // EndTimeOffer, so use CheckPackIAPOffer to learn whether one is running.
    return Pack().EndTimeOffer - LocalClock::Now();
}

StructOfferAds DataPackOfferAdsManager::CheckCurrentPackOffer(OfferAds _offerAds) {
    std::optional<StructOfferAds> answer;
    // Asking with ball_iap_ads puts the pack last; other values put it first. With a pack running
    // and a ball coin offer available, ball_iap_ads gets the coin offer and none gets the pack.
    if (_offerAds == OfferAds::ball_iap_ads) {
        answer = BallCoinOffer();
        if (!answer) answer = WorldCoinOffer();
        if (!answer) answer = RunningPack();
    } else {
        answer = RunningPack();
        if (!answer) answer = BallCoinOffer();
        if (!answer) answer = WorldCoinOffer();
    }
    return answer.value_or(StructOfferAds());
}

void DataPackOfferAdsManager::BoughtPackOffer() {
    DataPackOffer& pack = Pack();
    pack.IsBought = true;
    // Ends the offer at once, even with time left on it, and lets the next CheckCreateNewPack skip
    // the wait and the draw.
    pack.CurrentOffer = OfferAds::none;
    SaveDataIAP();
}

DataPackOffer& DataPackOfferAdsManager::Pack() {
    if (!dataPackOffer) {
        engine::log::DebugText("DataPackOfferAdsManager used before Init");
        // Init loads both records, so whichever accessor runs first also fills the other's.
        Init();
    }
    return *dataPackOffer;
}

DataOfferCoin& DataPackOfferAdsManager::Coin() {
    if (!dataOfferCoin) {
        engine::log::DebugText("DataPackOfferAdsManager used before Init");
        Init();
    }
    return *dataOfferCoin;
}

std::optional<StructOfferAds> DataPackOfferAdsManager::RunningPack() {
    const DataPackOffer& pack = Pack();
    // The end moment itself already counts as over.
    if (pack.CurrentOffer == OfferAds::none || pack.IsBought || LocalClock::Now() >= pack.EndTimeOffer)
        return std::nullopt;
    return StructOfferAds(OfferAds::ball_iap_ads, pack.IdProduct);
}

std::optional<StructOfferAds> DataPackOfferAdsManager::BallCoinOffer() {
    // The comparison is strict, so the offer is not yet due at the stored tick itself. A missing
    // ball manager counts as having no ball to offer.
    if (!(Coin().NextTimeShowBallCoin < LocalClock::Now())) return std::nullopt;
    auto balls = DataBallManager::Instance();
    const int id = balls ? balls->GetBallOfferCoinAds() : -1;
    if (id == -1) return std::nullopt;
    return StructOfferAds(OfferAds::ball_coin_ads, id);
}

std::optional<StructOfferAds> DataPackOfferAdsManager::WorldCoinOffer() {
    if (!(Coin().NextTimeShowWorldCoin < LocalClock::Now())) return std::nullopt;
    auto worlds = DataWorldmapManager::Instance();
    // The world manager picks the id, and -1 means no offer, as with balls.
    const int id = worlds ? worlds->GetWorldOfferAdsCoin() : -1;
    if (id == -1) return std::nullopt;
    return StructOfferAds(OfferAds::world_coin_ads, id);
}

}  // namespace game
