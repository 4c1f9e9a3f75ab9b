#pragma once
// DataSpin: the lucky wheel's record ("data_spin"): the spins of the day and of all time. Members
// are stored in this order.
#include <cstdint>

#include "engine/device/LocalClock.h"

namespace game {

class DataSpin {
  public:
    // The day that CountSpinDaily belongs to.
    std::int64_t LastDaySpin = engine::device::LocalClock::Today();
    int CountSpinDaily = 0;
    int CountSpinTotal = 0;

    template <class V>
    void Reflect(V& v) {
        v("LastDaySpin", LastDaySpin);
        v("CountSpinDaily", CountSpinDaily);
        v("CountSpinTotal", CountSpinTotal);
    }
};

}  // namespace game
