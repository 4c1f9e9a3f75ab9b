/*
 * Registers the type without fields, since its values are compile-time constants.
 */
#include "game/play/ConfigParams.h"

#include "engine/core/Registry.h"

namespace game {

void ConfigParams::RegisterType() {
    engine::Registry::Register<ConfigParams>("ConfigParams");
}

}  // namespace game
