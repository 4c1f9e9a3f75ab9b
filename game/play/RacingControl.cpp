#include "game/play/RacingControl.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void RacingControl::RegisterType() {
    engine::Registry::Register<RacingControl>("RacingControl")
        .Method("Play", &RacingControl::Play)
        .Method("ClearData", &RacingControl::ClearData);
}

void RacingControl::Init(engine::Transform* /*trs*/, int indexMap_) {
    engine::log::DebugText("RacingControl.Init(" + std::to_string(indexMap_) + ")");
}

void RacingControl::Play() {
    engine::log::DebugText("RacingControl.Play()");
}

void RacingControl::ClearData() {
    engine::log::DebugText("RacingControl.ClearData()");
}

}  // namespace game
