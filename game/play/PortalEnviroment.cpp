#include "game/play/PortalEnviroment.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void PortalEnviroment::RegisterType() {
    engine::Registry::Register<PortalEnviroment>("PortalEnviroment")
        .Method("Init", &PortalEnviroment::Init)
        .Method("DestroyPortal", &PortalEnviroment::DestroyPortal);
}

void PortalEnviroment::Init() {
    engine::log::DebugText("PortalEnviroment.Init()");
}

void PortalEnviroment::DestroyPortal() {
    engine::log::DebugText("PortalEnviroment.DestroyPortal()");
}

}  // namespace game
