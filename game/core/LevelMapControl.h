#pragma once
// LevelMapControl: one playable course piece, on the root of its object tree. It knows where
// the ball starts and where the piece ends (the gate that closes it stands 2.5 back from that
// anchor), where a skip lands and where the ball comes back after a mini map, and lists its
// checkpoints in course order.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class ObjectCheckPoint;

class LevelMapControl : public engine::Behaviour {
  public:
    static void RegisterType();

    // posMiniMap when set, else posStart.
    engine::Ref<engine::Transform> GetPosMiniMap() const;

    engine::Ref<engine::Transform> posStart;
    engine::Ref<engine::Transform> posEnd;
    engine::Ref<engine::Transform> posPosEndCheckPoint;
    engine::Ref<engine::Transform> posMiniMap;
    std::vector<engine::Ref<ObjectCheckPoint>> objectCheckPoints;
};

}  // namespace game
