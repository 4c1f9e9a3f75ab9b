#pragma once
// DataUser: the user record ("data_user"). Members are stored in this order.
#include <cstdint>

#include "engine/device/LocalClock.h"

namespace game {

class DataUser {
  public:
    // Day stamp of the first start-up.
    std::int64_t First_open = engine::device::LocalClock::Today();
    // Kept in the record; nothing changes them.
    int Count_ss = 0;
    int Day_active = 0;
    // How often the home screen's popup cadence reached its try-a-mode step.
    int Count_show_try_mode = 0;

    template <class V>
    void Reflect(V& v) {
        v("First_open", First_open);
        v("Count_ss", Count_ss);
        v("Day_active", Day_active);
        v("Count_show_try_mode", Count_show_try_mode);
    }
};

}  // namespace game
