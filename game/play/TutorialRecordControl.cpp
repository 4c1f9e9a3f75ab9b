#include "game/play/TutorialRecordControl.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void TutorialRecordControl::RegisterType() {
    engine::Registry::Register<TutorialRecordControl>("TutorialRecordControl")
        .Method("OnRec", &TutorialRecordControl::OnRec);
}

void TutorialRecordControl::OnRec() {
    engine::log::DebugText("TutorialRecordControl.OnRec()");
}

}  // namespace game
