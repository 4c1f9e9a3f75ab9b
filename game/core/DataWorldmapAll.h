#pragma once
// DataWorldmapAll: the world record ("data_worldmap"): the selected world, the state of every world
// by id in stored order (new worlds at the end), the red dot and the world the environment portal
// showed last. Members are stored in this order.
#include <cstdint>

#include "engine/device/LocalClock.h"
#include "game/core/DataWorldmap.h"
#include "game/core/Dictionary.h"

namespace game {

class DataWorldmapAll {
  public:
    int IndexWorldmap = 0;
    Dictionary<int, DataWorldmap> Data;
    // The red dot on the world button: set on the first start-up of a day and by an unlock,
    // cleared when the selection screen closes.
    bool IsNoti = false;
    // Day stamp of the last red-dot refresh.
    std::int64_t LastDate = engine::device::LocalClock::Today();
    int IndexLast = 0;

    template <class V>
    void Reflect(V& v) {
        v("IndexWorldmap", IndexWorldmap);
        v("Data", Data);
        v("IsNoti", IsNoti);
        v("LastDate", LastDate);
        v("IndexLast", IndexLast);
    }
};

}  // namespace game
