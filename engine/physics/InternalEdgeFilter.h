#pragma once
// Bridge-internal: drops contacts with the inner edges of flush tiles. A ball rolling from one
// box onto the next, flush with it, meets the second box's edge a little before it reaches its
// face; left alone, that edge contact (its normal tilted against the motion) kicks the ball up.
// When a body rests on a face of one collider and also touches another collider at a point that
// lies on a face of that collider coplanar with the first one, the edge is inside one flat
// surface and its contact is dropped before the solver sees it.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

class InternalEdgeFilter {
  public:
    void Run(btDispatcher& dispatcher);

  private:
    struct Touch {
        btPersistentManifold* manifold;
        int point;
        const btCollisionObject* mover;  // the dynamic party
        const btCollisionObject* ground;
        btVector3 normal;  // toward the mover
        btVector3 where;   // on the ground's surface
        bool face;
    };
    std::vector<Touch> touches_;  // kept between steps to save allocations
    std::vector<std::pair<btPersistentManifold*, int>> drop_;
};

}  // namespace engine::physics_detail
