/*
 * Applies the developer setting at two moments: waking shows or hides the tools object, and the
 * start refreshes the recording only when the setting is on. An unset reference just skips its
 * step.
 */
#include "game/core/DeveloperTools.h"

#include "engine/core/Registry.h"
#include "engine/services/Settings.h"
#include "game/play/TutorialRecordControl.h"

namespace game {

void DeveloperTools::RegisterType() {
    engine::Registry::Register<DeveloperTools>("DeveloperTools")
        .Field("tools", &DeveloperTools::tools)
        .Field("recordControl", &DeveloperTools::recordControl);
}

void DeveloperTools::Awake() {
    if (tools) tools->SetActive(engine::services::Settings::Current().developerTools);
}

void DeveloperTools::Start() {
    if (recordControl && engine::services::Settings::Current().developerTools)
        recordControl->RefreshRecording();
}

}  // namespace game
