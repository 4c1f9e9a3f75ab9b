#include "game/play/BulletBallSpawner2.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void BulletBallSpawner2::RegisterType() {
    engine::Registry::Register<BulletBallSpawner2>("BulletBallSpawner2")
        .Method("Init", &BulletBallSpawner2::Init);
}

void BulletBallSpawner2::Init() {
    engine::log::DebugText("BulletBallSpawner2.Init()");
}

}  // namespace game
