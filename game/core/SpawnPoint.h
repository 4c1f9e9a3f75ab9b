#pragma once
// SpawnPoint: the scene-wide start marker "SpawnPoint", found or created on first use. The run
// moves it to where the ball starts (flagged as a level start); the ball is put back there and
// the camera looks along it. Checkpoints do not move it: they become the ball's own respawn point.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace game {

class SpawnPoint : public engine::Behaviour {
  public:
    static void RegisterType();

    // Finds the marker, or creates it at the origin when the scene has none.
    static void Init();
    static engine::Ref<SpawnPoint> GetInstance();
    static engine::Ref<engine::GameObject> GetGameObject();
    static void SetPosition(const engine::math::Vec3& pos, bool isAtLevelStart);
    static void SetRotation(const engine::math::Quat& rot);
    // While set, a respawn of the run restarts the level and resets the world.
    static bool& isLevelStart();
};

}  // namespace game
