#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// The memory of a collider named by a Ref is still there (it may be destroyed but not yet freed).
bool Present(const Ref<Collider>& r) {
    return r.controlBlock() && r.controlBlock()->object != nullptr;
}

// A component as a behaviour, remembered per dynamic type: a dynamic_cast on every contact of
// every step would cost more than the step's own bookkeeping.
Behaviour* AsBehaviour(Component* c) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*c);
    for (const auto& [t, isBehaviour] : known)
        if (t == type) return isBehaviour ? static_cast<Behaviour*>(c) : nullptr;
    Behaviour* b = dynamic_cast<Behaviour*>(c);
    known.emplace_back(type, b != nullptr);
    return b;
}

// Never destroyed: a world (and its tracker) may outlive the statics made after the runtime.
std::vector<const ContactTracker*>& Trackers() {
    static auto* all = new std::vector<const ContactTracker*>();
    return *all;
}

}  // namespace

ContactTracker::ContactTracker() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        // A partner destroyed outside the physics step (from Update, a routine, a tween) is
        // freed at the end of its frame, before the contact phase that tells the other party
        // of its Exit; it stays until then.
        Runtime::AddMemoryHold([](const Component& c) {
            auto* collider = dynamic_cast<const Collider*>(&c);
            if (!collider) return false;
            for (const ContactTracker* t : Trackers())
                if (t->Names(*collider)) return true;
            return false;
        });
    }
    Trackers().push_back(this);
}

ContactTracker::~ContactTracker() {
    std::erase(Trackers(), this);
}

bool ContactTracker::Names(const Collider& c) const {
    for (const Pair& p : previous_)
        if (p.c[0] == &c || p.c[1] == &c) return true;
    return false;
}

void ContactTracker::CollectTargets(GameObject& g) {
    for (const auto& c : g.components())
        if (Behaviour* b = AsBehaviour(c.get()); b && b->IsAlive()) targets_.push_back(b);
}

bool ContactTracker::Heard(const Collider& c) {
    if (c.gameObject().mayHaveBehaviours()) return true;
    return c.body_ && c.body_->gameObject().mayHaveBehaviours();
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
    touches_.clear();
    std::swap(unheard_, unheardBefore_);
    unheard_.clear();
    uint32_t order = 0;
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        int n = man->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& pt = man->getContactPoint(i);
            if (pt.getDistance() > 0.0f) continue;
            Collider* c0 = PhysicsWorld::ColliderOf(o0, pt.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Rigidbody* b0 = c0->body_;
            Rigidbody* b1 = c1->body_;
            if (b0 && b0 == b1) continue;
            // The pair rules: trigger events need a body on one side (kinematic counts);
            // collision events need a dynamic body on one side; the layer matrix filters both.
            bool trigger = c0->isTrigger_ || c1->isTrigger_;
            if (trigger) {
                if (!b0 && !b1) continue;
            } else {
                bool d0 = b0 && !b0->kinematicInWorld_;
                bool d1 = b1 && !b1->kinematicInWorld_;
                if (!d0 && !d1) continue;
            }
            if (Physics::GetIgnoreLayerCollision(c0->gameObject().layer, c1->gameObject().layer)) continue;

            bool swap = c0->GetInstanceID() > c1->GetInstanceID();
            // A pair nobody can hear tells no one: only its name is kept, so that a listener
            // joining while it lasts hears it stay, as it would have had it been tracked.
            if (!Heard(*c0) && !Heard(*c1)) {
                uint64_t id0 = c0->GetInstanceID(), id1 = c1->GetInstanceID();
                unheard_.push_back({swap ? id1 : id0, swap ? id0 : id1, trigger});
                continue;
            }
            Touch t;
            t.c[0] = swap ? c1 : c0;
            t.c[1] = swap ? c0 : c1;
            t.lo = t.c[0]->GetInstanceID();
            t.hi = t.c[1]->GetInstanceID();
            t.trigger = trigger;
            t.order = order++;
            // Bullet's normal points from body 1 toward body 0.
            math::Vec3 onA = ToGlm(pt.getPositionWorldOnA()), onB = ToGlm(pt.getPositionWorldOnB());
            t.onSide0 = swap ? onB : onA;
            t.onSide1 = swap ? onA : onB;
            t.normal = swap ? -ToGlm(pt.m_normalWorldOnB) : ToGlm(pt.m_normalWorldOnB);
            t.separation = pt.getDistance();
            t.impulse = pt.getAppliedImpulse();
            touches_.push_back(t);
        }
    }
    std::sort(touches_.begin(), touches_.end());
    std::sort(unheard_.begin(), unheard_.end());
    unheard_.erase(std::unique(unheard_.begin(), unheard_.end()), unheard_.end());
    current_.clear();
    for (size_t i = 0; i < touches_.size(); ++i) {
        const Touch& t = touches_[i];
        if (current_.empty() || current_.back().lo != t.lo || current_.back().hi != t.hi ||
            current_.back().trigger != t.trigger) {
            Pair p;
            p.lo = t.lo;
            p.hi = t.hi;
            p.trigger = t.trigger;
            p.c[0] = t.c[0];
            p.c[1] = t.c[1];
            p.first = i;
            current_.push_back(std::move(p));
        }
        Pair& p = current_.back();
        ++p.count;
        p.impulse += t.normal * t.impulse;
    }
    // A pair kept from the last step takes over its Refs; only new pairs make theirs (each copy
    // of a Ref costs an atomic count, twice over).
    size_t i = 0;
    for (Pair& p : current_) {
        while (i < previous_.size() && previous_[i] < p) ++i;
        if (i < previous_.size() && !(p < previous_[i])) {
            p.ref[0] = std::move(previous_[i].ref[0]);
            p.ref[1] = std::move(previous_[i].ref[1]);
            ++i;
        } else {
            p.ref[0] = Ref<Collider>(p.c[0]);
            p.ref[1] = Ref<Collider>(p.c[1]);
            if (std::binary_search(unheardBefore_.begin(), unheardBefore_.end(), Key{p.lo, p.hi, p.trigger}))
                p.unheard = p.notified[0] = p.notified[1] = true;
        }
    }
}

void ContactTracker::Run(btCollisionDispatcher& dispatcher) {
    Gather(dispatcher);
    auto live = [](const Pair& p, int side) { return p.ref[side].alive() && p.c[side]->live_; };
    auto enterOrStay = [&](Pair& p, bool stay) {
        // A collider switched off by an earlier callback of this phase raises nothing more. Once
        // a pair's Enter has begun it reaches both parties, whatever the first one did (a coin
        // that switches itself off must not hide the touch from the ball); the Exit follows at
        // the next contact phase.
        if (!live(p, 0) || !live(p, 1)) return;
        for (int side = 0; side < 2; ++side) {
            Kind kind = stay && p.notified[side] ? Kind::Stay : Kind::Enter;
            if (kind == Kind::Stay && (!live(p, 0) || !live(p, 1))) return;
            Deliver(p, side, kind, true);
            p.notified[side] = true;
        }
    };

    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            Pair& p = previous_[i++];
            for (int side = 0; side < 2; ++side)
                if (p.notified[side] && live(p, side)) Deliver(p, side, Kind::Exit, false);
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            Pair& p = current_[j++];
            enterOrStay(p, p.unheard);
        } else {
            Pair& p = current_[j++];
            p.notified[0] = previous_[i].notified[0];
            p.notified[1] = previous_[i].notified[1];
            ++i;
            enterOrStay(p, true);
        }
    }
    std::swap(previous_, current_);
}

void ContactTracker::Deliver(Pair& p, int side, Kind kind, bool current) {
    Collider& me = *p.c[side];
    GameObject* bodyObject = me.body_ ? &me.body_->gameObject() : nullptr;
    if (!me.gameObject().mayHaveBehaviours() && !(bodyObject && bodyObject->mayHaveBehaviours())) return;
    const Ref<Collider>& otherRef = p.ref[1 - side];
    Collider* other = Present(otherRef) ? p.c[1 - side] : nullptr;

    targets_.clear();
    CollectTargets(me.gameObject());
    if (me.body_ && &me.body_->gameObject() != &me.gameObject()) CollectTargets(me.body_->gameObject());
    if (targets_.empty()) return;
    // The callbacks may start other deliveries' bookkeeping; keep this list to ourselves.
    std::vector<Behaviour*> targets;
    targets.swap(targets_);

    // A callback that switches either party off ends the delivery of a Stay, and one that
    // switches the receiver off ends its Exit; an Enter reaches every live behaviour.
    auto stillOn = [&] {
        if (kind == Kind::Enter) return true;
        if (kind == Kind::Exit) return p.ref[side].alive() && me.live_;
        return p.ref[0].alive() && p.ref[1].alive() && p.c[0]->live_ && p.c[1]->live_;
    };

    if (p.trigger) {
        if (other) {
            const char* name = kind == Kind::Enter  ? "OnTriggerEnter"
                               : kind == Kind::Stay ? "OnTriggerStay"
                                                    : "OnTriggerExit";
            for (Behaviour* b : targets) {
                if (!b->IsAlive() || !stillOn()) break;
                Runtime::Guard(*b, name, [&] {
                    if (kind == Kind::Enter)
                        b->OnTriggerEnter(*other);
                    else if (kind == Kind::Stay)
                        b->OnTriggerStay(*other);
                    else
                        b->OnTriggerExit(*other);
                });
            }
        }
        targets.swap(targets_);
        return;
    }

    Collision col;
    col.collider = otherRef;
    Rigidbody* myBody = me.body_;
    // A party switched off or destroyed is still named (its Refs test absent when destroyed).
    Rigidbody* otherBody = other ? other->body_ : nullptr;
    if (other) {
        if (otherBody) {
            col.rigidbody = Ref<Rigidbody>(otherBody);
            col.gameObject = Ref<GameObject>(otherBody->gameObject());
            col.transform = Ref<Transform>(otherBody->transform());
        } else {
            col.gameObject = Ref<GameObject>(other->gameObject());
            col.transform = Ref<Transform>(other->transform());
        }
    }
    math::Vec3 mine = myBody ? myBody->preStepVelocity_ : math::Vec3(0.0f);
    math::Vec3 theirs = otherBody ? otherBody->preStepVelocity_ : math::Vec3(0.0f);
    col.relativeVelocity = theirs - mine;
    if (current) {
        float sign = side == 0 ? 1.0f : -1.0f;
        col.impulse = sign * p.impulse;
        col.contacts.reserve(p.count);
        for (size_t k = p.first; k < p.first + p.count; ++k) {
            const Touch& t = touches_[k];
            ContactPoint cp;
            // Each receiver is given the point on the other party's surface.
            cp.point = side == 0 ? t.onSide1 : t.onSide0;
            cp.normal = sign * t.normal;
            cp.separation = t.separation;
            cp.thisCollider = p.ref[side];
            cp.otherCollider = otherRef;
            col.contacts.push_back(std::move(cp));
        }
    }
    const char* name = kind == Kind::Enter  ? "OnCollisionEnter"
                       : kind == Kind::Stay ? "OnCollisionStay"
                                            : "OnCollisionExit";
    for (Behaviour* b : targets) {
        if (!b->IsAlive() || !stillOn()) break;
        Runtime::Guard(*b, name, [&] {
            if (kind == Kind::Enter)
                b->OnCollisionEnter(col);
            else if (kind == Kind::Stay)
                b->OnCollisionStay(col);
            else
                b->OnCollisionExit(col);
        });
    }
    targets.swap(targets_);
}

}  // namespace engine
