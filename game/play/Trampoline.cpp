#include "game/play/Trampoline.h"

#include "engine/core/Registry.h"

namespace game {

void Trampoline::RegisterType() {
    engine::Registry::Register<Trampoline>("Trampoline");
}

}  // namespace game
