#include "game/play/DestroyFollowVelocity.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void DestroyFollowVelocity::RegisterType() {
    engine::Registry::Register<DestroyFollowVelocity>("DestroyFollowVelocity")
        .Method("Init", &DestroyFollowVelocity::Init);
}

void DestroyFollowVelocity::Init() {
    engine::log::DebugText("DestroyFollowVelocity.Init()");
}

}  // namespace game
