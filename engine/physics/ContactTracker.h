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

class Behaviour;
class Collider;
class GameObject;

class ContactTracker {
  public:
    ContactTracker();
    ~ContactTracker();
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    // Gathers the pairs of the step just taken and delivers their callbacks.
    void Run(btCollisionDispatcher& dispatcher);
    void Clear() {
        previous_.clear();
        current_.clear();
        unheard_.clear();
        unheardBefore_.clear();
    }

  private:
    // One manifold point, as seen from the pair's lower id (side 0).
    struct Touch {
        uint64_t lo, hi;
        bool trigger;
        uint32_t order;  // keeps the points of a pair in manifold order
        Collider* c[2];
        math::Vec3 onSide0, onSide1, normal;  // normal toward side 0
        float separation, impulse;
        bool operator<(const Touch& o) const {
            if (lo != o.lo) return lo < o.lo;
            if (hi != o.hi) return hi < o.hi;
            if (trigger != o.trigger) return trigger < o.trigger;
            return order < o.order;
        }
    };
    struct Pair {
        uint64_t lo = 0, hi = 0;  // creation ids, lo < hi
        bool trigger = false;
        Collider* c[2] = {nullptr, nullptr};
        Ref<Collider> ref[2];
        bool notified[2] = {false, false};  // the side was told Enter
        bool unheard = false;               // it went on last step, with nobody listening
        size_t first = 0, count = 0;        // its touches (this step only)
        math::Vec3 impulse{0.0f};           // on side 0

        bool operator<(const Pair& o) const {
            if (lo != o.lo) return lo < o.lo;
            if (hi != o.hi) return hi < o.hi;
            return trigger < o.trigger;
        }
    };
    // A pair by name alone.
    struct Key {
        uint64_t lo, hi;
        bool trigger;
        auto operator<=>(const Key&) const = default;
    };
    enum class Kind { Enter, Stay, Exit };

    // Whether a pair of the last step names `c`: its memory must stay until the Exit it gives
    // the other party at the next contact phase.
    bool Names(const Collider& c) const;
    // Whether a behaviour may listen to the collider's touches: one on its object or its body's.
    static bool Heard(const Collider& c);
    void Gather(btCollisionDispatcher& dispatcher);
    void Deliver(Pair& p, int side, Kind kind, bool current);
    void CollectTargets(GameObject& g);

    std::vector<Touch> touches_;
    std::vector<Pair> current_, previous_;
    std::vector<Key> unheard_, unheardBefore_;  // pairs nobody listens to, this step and the last
    std::vector<Behaviour*> targets_;
};

}  // namespace engine
