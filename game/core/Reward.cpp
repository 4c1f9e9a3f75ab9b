/*
 * Ties Reward's two members to their names, rewardType and value.
 */
#include "game/core/Reward.h"

namespace game {

void Reward::Fields(engine::StructFields<Reward>& f) {
    f.Field("rewardType", &Reward::rewardType).Field("value", &Reward::value);
}

}  // namespace game
