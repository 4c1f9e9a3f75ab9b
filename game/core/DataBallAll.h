#pragma once
// DataBallAll: the ball record ("data_ball"): the selected ball, the state of every ball by id in
// catalogue order, and the shop's red dot. Members are stored in this order.
#include <cstdint>

#include "engine/device/LocalClock.h"
#include "game/core/DataBall.h"
#include "game/core/Dictionary.h"

namespace game {

class DataBallAll {
  public:
    // Id of the selected ball; it stays in the catalogue.
    int IndexBall = 0;
    Dictionary<int, DataBall> Data;
    // The red dot on the shop button: set on the first start-up of a day and by an unlock, cleared
    // when the shop closes.
    bool IsNoti = false;
    // Day stamp of the last red-dot refresh.
    std::int64_t LastDate = engine::device::LocalClock::Today();

    template <class V>
    void Reflect(V& v) {
        v("IndexBall", IndexBall);
        v("Data", Data);
        v("IsNoti", IsNoti);
        v("LastDate", LastDate);
    }
};

}  // namespace game
