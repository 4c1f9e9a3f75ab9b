#include "game/play/MoveingPlatform.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void MoveingPlatform::RegisterType() {
    engine::Registry::Register<MoveingPlatform>("MoveingPlatform")
        .Method("CallStart", &MoveingPlatform::CallStart)
        .Method("CallDestroy", &MoveingPlatform::CallDestroy);
}

void MoveingPlatform::CallStart() {
    engine::log::DebugText("MoveingPlatform.CallStart()");
}

void MoveingPlatform::CallDestroy() {
    engine::log::DebugText("MoveingPlatform.CallDestroy()");
}

}  // namespace game
