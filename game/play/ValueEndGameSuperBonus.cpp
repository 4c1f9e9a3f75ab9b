#include "game/play/ValueEndGameSuperBonus.h"

#include "engine/core/Registry.h"

namespace game {

void ValueEndGameSuperBonus::RegisterType() {
    engine::Registry::Register<ValueEndGameSuperBonus>("ValueEndGameSuperBonus")
        .Field("value", &ValueEndGameSuperBonus::value)
        .Field("delayTime", &ValueEndGameSuperBonus::delayTime);
}

}  // namespace game
