#include "game/play/PlatformHinge.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void PlatformHinge::RegisterType() {
    engine::Registry::Register<PlatformHinge>("PlatformHinge")
        .Method("OnLevelReady", &PlatformHinge::OnLevelReady);
}

void PlatformHinge::OnLevelReady() {
    engine::log::DebugText("PlatformHinge.OnLevelReady()");
}

}  // namespace game
