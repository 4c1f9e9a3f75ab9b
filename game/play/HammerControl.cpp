#include "game/play/HammerControl.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void HammerControl::RegisterType() {
    engine::Registry::Register<HammerControl>("HammerControl")
        .Method("CallStart", &HammerControl::CallStart)
        .Method("CallDestroy", &HammerControl::CallDestroy);
}

void HammerControl::CallStart() {
    engine::log::DebugText("HammerControl.CallStart()");
}

void HammerControl::CallDestroy() {
    engine::log::DebugText("HammerControl.CallDestroy()");
}

}  // namespace game
