#pragma once
// The coin-offer rule that the ball and the world catalogues share: a locked coin price that the
// player's coins fall short of by at most a tenth. Worked in single precision, so 900 coins
// against a price of 1000 (exactly 0.1 short) qualifies, and a price already affordable does not.
#include "game/core/DataGameManager.h"

namespace game {

inline bool IsCoinOffer(float price, float coins) {
    return price > coins && (price - coins) / price <= 0.1f;
}

// The player's coins, as the rule reads them; none without a progress record.
inline float PlayerCoins() {
    auto progress = DataGameManager::Instance();
    return progress ? static_cast<float>(progress->GetCoin()) : 0.0f;
}

}  // namespace game
