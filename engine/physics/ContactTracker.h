#pragma once
// Bridge-internal: the contact and trigger pairs of a world, from one step to the next. After a
// step it gathers the collider pairs with a contact point at distance <= 0, keeps those the pair
// rules and the layer matrix allow, sorts them by creation id and diffs them with the previous
// step's pairs: new ones Enter, kept ones Stay, gone ones Exit.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;

class ContactTracker {
  public:
    // Gathers the pairs of the step just taken and delivers their callbacks.
    void Run(btCollisionDispatcher& dispatcher);
    void Clear() { previous_.clear(); }

  private:
    struct Pair {
        uint64_t lo = 0, hi = 0;  // creation ids, lo < hi
        bool trigger = false;
        Collider* c[2] = {nullptr, nullptr};
        Ref<Collider> ref[2];
        bool notified[2] = {false, false};  // the side was told Enter
        std::vector<ContactPoint> points;   // seen from side 0: on side 1's surface
        std::vector<math::Vec3> onSide0;    // the same points on side 0's surface
        math::Vec3 impulse{0.0f};           // on side 0

        bool operator<(const Pair& o) const {
            if (lo != o.lo) return lo < o.lo;
            if (hi != o.hi) return hi < o.hi;
            return trigger < o.trigger;
        }
        bool SameKey(const Pair& o) const { return lo == o.lo && hi == o.hi && trigger == o.trigger; }
    };
    enum class Kind { Enter, Stay, Exit };

    void Gather(btCollisionDispatcher& dispatcher, std::vector<Pair>& out);
    void Deliver(Pair& p, int side, Kind kind);

    std::vector<Pair> previous_;
};

}  // namespace engine
