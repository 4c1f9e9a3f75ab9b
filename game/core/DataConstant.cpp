/*
 * Registers the constants component by name, with nothing to reflect.
 */
#include "game/core/DataConstant.h"

#include "engine/core/Registry.h"

namespace game {

void DataConstant::RegisterType() {
    engine::Registry::Register<DataConstant>("DataConstant");
}

}  // namespace game
