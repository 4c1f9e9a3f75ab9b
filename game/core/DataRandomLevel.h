#pragma once
// DataRandomLevel: the random-level bags ("data_random_level"). Each bag lists the piece numbers of
// its kind not drawn since it was last filled, in the order the earlier draws left.
#include <vector>

namespace game {

class DataRandomLevel {
  public:
    std::vector<int> IdStartMap;
    std::vector<int> IdMiddleMap;
    std::vector<int> IdEndleMap;
    std::vector<int> IdBonusMap;

    template <class V>
    void Reflect(V& v) {
        v("IdStartMap", IdStartMap);
        v("IdMiddleMap", IdMiddleMap);
        v("IdEndleMap", IdEndleMap);
        v("IdBonusMap", IdBonusMap);
    }
};

}  // namespace game
