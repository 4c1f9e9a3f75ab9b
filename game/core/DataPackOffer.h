#pragma once
// DataPackOffer: the pack-offer record ("data_offer_ads"). Moments are local tick counts. Members
// are stored in this order.
#include <cstdint>

#include "engine/device/LocalClock.h"
#include "game/core/OfferAds.h"

namespace game {

class DataPackOffer {
  public:
    // ball_iap_ads while an offer has been started and not completed; none before the first offer
    // and after completion.
    OfferAds CurrentOffer = OfferAds::none;
    // End of the running offer: its start plus one hour.
    std::int64_t EndTimeOffer = engine::device::LocalClock::Now();
    // Earliest moment for a new offer: the last offer's start plus four hours.
    std::int64_t NextTimeOffer = EndTimeOffer;
    // The offered ball has been won through the offer.
    bool IsBought = false;
    // Id of the offered ball.
    int IdProduct = 0;
    // Rewarded ads watched in the pack popup, shown against 10; never reset.
    float CurrentValue = 0;

    template <class V>
    void Reflect(V& v) {
        v("CurrentOffer", CurrentOffer);
        v("EndTimeOffer", EndTimeOffer);
        v("NextTimeOffer", NextTimeOffer);
        v("IsBought", IsBought);
        v("IdProduct", IdProduct);
        v("CurrentValue", CurrentValue);
    }
};

}  // namespace game
