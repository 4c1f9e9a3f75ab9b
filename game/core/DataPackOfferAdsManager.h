#pragma once
// DataPackOfferAdsManager: the timed offers of the home screen. It keeps the pack offer
// ("data_offer_ads") and the coin-offer times ("data_offer_coin"), starts a new pack offer now and
// then, and chooses which offer the home screen shows, so that the pack offer and the coin offers
// take turns.
#include <cstdint>
#include <optional>
#include <string>

#include "game/core/DataOfferCoin.h"
#include "game/core/DataPackOffer.h"
#include "game/core/SingletonAbstract.h"
#include "game/core/StructOfferAds.h"

namespace game {

class DataPackOfferAdsManager : public SingletonAbstract<DataPackOfferAdsManager> {
  public:
    static void RegisterType();
    DataPackOfferAdsManager();

    void LateAwake() override {}
    void LateStart() override {}

    // The pack offer; null before Init.
    DataPackOffer* GetDataPackOffer() { return dataPackOffer ? &*dataPackOffer : nullptr; }
    void SetDataPackOffer(const DataPackOffer& value) { dataPackOffer = value; }
    DataOfferCoin* GetDataOfferCoin() { return dataOfferCoin ? &*dataOfferCoin : nullptr; }

    // Loads both records, each created with its defaults (and stored) when missing or unreadable.
    void Init();
    void SaveDataIAP();
    void SaveDataCoin();
    // From level index 10 on, starts a pack offer for the first locked iap ball: at once when
    // none is under way, else once four hours have passed since the last one began, with 21
    // chances in 100 per call. The home screen calls it each time it starts.
    void CheckCreateNewPack();
    // Whether a pack offer runs: started, not won, not ended.
    bool CheckPackIAPOffer();
    // Ticks from now to the end of the pack offer; negative once it has ended.
    std::int64_t GetTime();
    // The offer to show, given the kind shown last: after the pack offer the coin offers come
    // first (ball, then world, then the pack), otherwise the pack offer does.
    StructOfferAds CheckCurrentPackOffer(OfferAds _offerAds);
    // Completes the pack offer (its ball was won) and stores the record.
    void BoughtPackOffer();

  private:
    DataPackOffer& Pack();
    DataOfferCoin& Coin();
    std::optional<StructOfferAds> RunningPack();
    std::optional<StructOfferAds> BallCoinOffer();
    std::optional<StructOfferAds> WorldCoinOffer();

    std::string dataName;
    std::string dataNameCoin;
    std::optional<DataPackOffer> dataPackOffer;
    std::optional<DataOfferCoin> dataOfferCoin;
};

}  // namespace game
