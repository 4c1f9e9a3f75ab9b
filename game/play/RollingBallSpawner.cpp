#include "game/play/RollingBallSpawner.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void RollingBallSpawner::RegisterType() {
    engine::Registry::Register<RollingBallSpawner>("RollingBallSpawner")
        .Method("Init", &RollingBallSpawner::Init);
}

void RollingBallSpawner::Init() {
    engine::log::DebugText("RollingBallSpawner.Init()");
}

}  // namespace game
