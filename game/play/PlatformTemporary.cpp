#include "game/play/PlatformTemporary.h"

#include "engine/core/Registry.h"

namespace game {

void PlatformTemporary::RegisterType() {
    engine::Registry::Register<PlatformTemporary>("PlatformTemporary");
}

}  // namespace game
