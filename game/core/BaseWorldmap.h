#pragma once
// BaseWorldmap: one entry of the world catalogue, set with the scene; not saved. The environment
// portal takes the ids to be the table's positions 0, 1, 2 ...
#include <string>

#include "engine/core/Registry.h"
#include "game/core/Currency.h"

namespace game {

struct BaseWorldmap {
    // World 0 is the one every player owns.
    int id = 0;
    Currency currency = Currency::coin;
    // Coins for a coin price, rewarded ads for an ads price.
    float value = 0;
    // The world's picture in the selection screen and when given as a reward (sprite names).
    std::string sprAva;
    std::string sprRw;
    // The world's sky (a sky material's name).
    std::string materialSkyBox;

    static void Fields(engine::StructFields<BaseWorldmap>& f);
};

}  // namespace game
