#pragma once
// DataFreeCoin: the free-coin ladder's record ("data_freecoin"). Members are stored in this order.
#include <cstdint>

#include "engine/device/LocalClock.h"

namespace game {

class DataFreeCoin {
  public:
    // Full rounds of the ladder completed.
    int Count = 0;
    // The step the next reward comes from, 0 to 2.
    int Index = 0;
    // Day stamp of the last day the app started.
    std::int64_t LastDate = engine::device::LocalClock::Today();

    template <class V>
    void Reflect(V& v) {
        v("Count", Count);
        v("Index", Index);
        v("LastDate", LastDate);
    }
};

}  // namespace game
