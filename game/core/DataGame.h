#pragma once
// DataGame: the progress record ("data_game"): level, lives, tickets, keys, coins, skips and the
// window of three generated levels around the current one. Members are stored in this order.
#include "game/core/StructMapRnd.h"

namespace game {

class DataGame {
  public:
    // Follows LevelCurrent whenever the level advances or is set for a test.
    int LevelUnlock = 0;
    // Index of the level the player is on, from 0.
    int LevelCurrent = 0;
    // Lives, 0 to 5. A new player has none: checkpoints hand them out.
    int CountBall = 0;
    // Lucky-wheel tickets.
    int CountTicket = 0;
    // Keys, 0 to 3; three open the key chest.
    int CountKey = 0;
    int Coin = 0;
    // Skips to the next checkpoint used so far.
    int CountSkip = 0;
    // Generated levels at LevelCurrent - 1, LevelCurrent and LevelCurrent + 1.
    StructMapRnd PreviousLevelRnd;
    StructMapRnd CurrentLevelRnd;
    StructMapRnd NextLevelRnd;

    template <class V>
    void Reflect(V& v) {
        v("LevelUnlock", LevelUnlock);
        v("LevelCurrent", LevelCurrent);
        v("CountBall", CountBall);
        v("CountTicket", CountTicket);
        v("CountKey", CountKey);
        v("Coin", Coin);
        v("CountSkip", CountSkip);
        v("PreviousLevelRnd", PreviousLevelRnd);
        v("CurrentLevelRnd", CurrentLevelRnd);
        v("NextLevelRnd", NextLevelRnd);
    }
};

}  // namespace game
