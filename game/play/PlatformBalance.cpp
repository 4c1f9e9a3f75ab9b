#include "game/play/PlatformBalance.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void PlatformBalance::RegisterType() {
    engine::Registry::Register<PlatformBalance>("PlatformBalance").Method("Init", &PlatformBalance::Init);
}

void PlatformBalance::Init() {
    engine::log::DebugText("PlatformBalance.Init()");
}

}  // namespace game
