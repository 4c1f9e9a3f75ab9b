#pragma once
// Reward: one reward of the level-progress track: coins, a ball or a world, with its value (the
// coins, the ball's id or the world's id).
#include "engine/core/Registry.h"

namespace game {

enum class RewardType { coin = 0, ball = 1, world_map = 2 };

struct Reward {
    RewardType rewardType = RewardType::coin;
    float value = 0;

    static void Fields(engine::StructFields<Reward>& f);
};

}  // namespace game
