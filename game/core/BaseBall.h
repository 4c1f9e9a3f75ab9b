#pragma once
// BaseBall: one entry of the ball catalogue, set with the scene; not saved. Its five templates
// live in the packaged folder "Ball/{namePath}".
#include <string>

#include "engine/core/Registry.h"
#include "game/core/Currency.h"

namespace game {

// The ball's class in the shop; no rule of the game depends on it.
enum class TypeBall { classic = 0, adorable = 1, legendary = 2 };

struct BaseBall {
    // Unique; ball 0 is the one every player owns.
    int id = 0;
    Currency currency = Currency::coin;
    // Coins for a coin price, rewarded ads for an ads price.
    float value = 0;
    std::string namePath;
    // The shop's picture of the ball (a sprite name).
    std::string imgAvatar;
    std::string nameBall;
    TypeBall typeBall = TypeBall::classic;

    static void Fields(engine::StructFields<BaseBall>& f);
};

}  // namespace game
