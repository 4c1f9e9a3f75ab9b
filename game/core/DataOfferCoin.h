#pragma once
// DataOfferCoin: the coin-offer record ("data_offer_coin"): from when each kind of coin offer may
// show. Both are set when the record is created and nothing moves them later, so from then on
// both offers are due. Members are stored in this order.
#include <cstdint>

#include "engine/device/LocalClock.h"

namespace game {

class DataOfferCoin {
  public:
    std::int64_t NextTimeShowBallCoin = engine::device::LocalClock::Now();
    std::int64_t NextTimeShowWorldCoin = NextTimeShowBallCoin;

    template <class V>
    void Reflect(V& v) {
        v("NextTimeShowBallCoin", NextTimeShowBallCoin);
        v("NextTimeShowWorldCoin", NextTimeShowWorldCoin);
    }
};

}  // namespace game
