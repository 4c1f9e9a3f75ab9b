#include "game/core/DeveloperTools.h"

#include "engine/core/Registry.h"
#include "engine/services/Settings.h"

namespace game {

void DeveloperTools::RegisterType() {
    engine::Registry::Register<DeveloperTools>("DeveloperTools").Field("tools", &DeveloperTools::tools);
}

void DeveloperTools::Awake() {
    if (tools) tools->SetActive(engine::services::Settings::Current().developerTools);
}

}  // namespace game
