#include "engine/physics/ContactTracker.h"

#include <algorithm>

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

void CollectBehaviours(GameObject& g, std::vector<Ref<Behaviour>>& out) {
    for (const auto& c : g.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive()) out.emplace_back(b);
}

}  // namespace

void ContactTracker::Gather(btCollisionDispatcher& dispatcher, std::vector<Pair>& out) {
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        if (man->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        int n = man->getNumContacts();
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& pt = man->getContactPoint(i);
            if (pt.getDistance() > 0.0f) continue;
            Collider* c0 = PhysicsWorld::ColliderOf(o0, pt.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Rigidbody* b0 = c0->body_;
            Rigidbody* b1 = c1->body_;
            if (b0 && b0 == b1) continue;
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
            Pair p;
            p.c[0] = swap ? c1 : c0;
            p.c[1] = swap ? c0 : c1;
            p.lo = p.c[0]->GetInstanceID();
            p.hi = p.c[1]->GetInstanceID();
            p.trigger = trigger;
            if (!trigger) {
                // Bullet's normal points from body 1 toward body 0; side 0 is the lower id.
                math::Vec3 normal = ToGlm(pt.m_normalWorldOnB);
                if (swap) normal = -normal;
                // Each receiver is given the point on the other party's surface.
                math::Vec3 onA = ToGlm(pt.getPositionWorldOnA()), onB = ToGlm(pt.getPositionWorldOnB());
                ContactPoint cp;
                cp.point = swap ? onA : onB;
                cp.normal = normal;
                cp.separation = pt.getDistance();
                p.points.push_back(cp);
                p.onSide0.push_back(swap ? onB : onA);
                p.impulse = normal * pt.getAppliedImpulse();
            }
            out.push_back(std::move(p));
        }
    }
    std::stable_sort(out.begin(), out.end());
    // One entry per pair: points and impulses of every manifold point together.
    size_t w = 0;
    for (size_t r = 0; r < out.size(); ++r) {
        if (w > 0 && out[w - 1].SameKey(out[r])) {
            Pair& into = out[w - 1];
            into.points.insert(into.points.end(), out[r].points.begin(), out[r].points.end());
            into.onSide0.insert(into.onSide0.end(), out[r].onSide0.begin(), out[r].onSide0.end());
            into.impulse += out[r].impulse;
            continue;
        }
        if (w != r) out[w] = std::move(out[r]);
        ++w;
    }
    out.resize(w);
    for (Pair& p : out) {
        p.ref[0] = Ref<Collider>(p.c[0]);
        p.ref[1] = Ref<Collider>(p.c[1]);
        for (ContactPoint& cp : p.points) {
            cp.thisCollider = p.ref[0];
            cp.otherCollider = p.ref[1];
        }
    }
}

void ContactTracker::Run(btCollisionDispatcher& dispatcher) {
    std::vector<Pair> current;
    Gather(dispatcher, current);
    std::vector<Pair> previous = std::move(previous_);
    previous_.clear();

    auto live = [](const Pair& p, int side) { return p.ref[side].alive() && p.c[side]->live_; };
    auto enterOrStay = [&](Pair& p, bool stay) {
        for (int side = 0; side < 2; ++side) {
            // A collider switched off by an earlier callback raises nothing more.
            if (!live(p, 0) || !live(p, 1)) return;
            Deliver(p, side, stay && p.notified[side] ? Kind::Stay : Kind::Enter);
            p.notified[side] = true;
        }
    };

    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            Pair& p = previous[i++];
            for (int side = 0; side < 2; ++side)
                if (p.notified[side] && live(p, side)) Deliver(p, side, Kind::Exit);
        } else if (i == previous.size() || current[j] < previous[i]) {
            enterOrStay(current[j++], false);
        } else {
            Pair& p = current[j++];
            p.notified[0] = previous[i].notified[0];
            p.notified[1] = previous[i].notified[1];
            ++i;
            enterOrStay(p, true);
        }
    }
    previous_ = std::move(current);
}

void ContactTracker::Deliver(Pair& p, int side, Kind kind) {
    Collider& me = *p.c[side];
    const Ref<Collider>& otherRef = p.ref[1 - side];
    bool present = Present(otherRef);
    Collider* other = present ? p.c[1 - side] : nullptr;

    std::vector<Ref<Behaviour>> targets;
    CollectBehaviours(me.gameObject(), targets);
    if (me.body_ && &me.body_->gameObject() != &me.gameObject())
        CollectBehaviours(me.body_->gameObject(), targets);
    if (targets.empty()) return;

    // A callback that switches either party off ends the delivery of this event.
    auto stillOn = [&] {
        if (kind == Kind::Exit) return p.ref[side].alive() && me.live_;
        return p.ref[0].alive() && p.ref[1].alive() && p.c[0]->live_ && p.c[1]->live_;
    };

    if (p.trigger) {
        if (!other) return;  // its memory is gone: there is nothing to name
        const char* name = kind == Kind::Enter  ? "OnTriggerEnter"
                           : kind == Kind::Stay ? "OnTriggerStay"
                                                : "OnTriggerExit";
        for (auto& t : targets) {
            if (!t.alive() || !stillOn()) break;
            Behaviour& b = *t.get();
            Runtime::Guard(b, name, [&] {
                if (kind == Kind::Enter)
                    b.OnTriggerEnter(*other);
                else if (kind == Kind::Stay)
                    b.OnTriggerStay(*other);
                else
                    b.OnTriggerExit(*other);
            });
        }
        return;
    }

    Collision col;
    col.collider = otherRef;
    Rigidbody* myBody = me.body_;
    Rigidbody* otherBody = other && otherRef.alive() ? other->body_ : nullptr;
    if (other && otherRef.alive()) {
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
    if (kind != Kind::Exit) {
        float sign = side == 0 ? 1.0f : -1.0f;
        col.impulse = sign * p.impulse;
        col.contacts = p.points;
        if (side == 1)
            for (size_t k = 0; k < col.contacts.size(); ++k) {
                ContactPoint& cp = col.contacts[k];
                cp.point = p.onSide0[k];
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
    }
    const char* name = kind == Kind::Enter  ? "OnCollisionEnter"
                       : kind == Kind::Stay ? "OnCollisionStay"
                                            : "OnCollisionExit";
    for (auto& t : targets) {
        if (!t.alive() || !stillOn()) break;
        Behaviour& b = *t.get();
        Runtime::Guard(b, name, [&] {
            if (kind == Kind::Enter)
                b.OnCollisionEnter(col);
            else if (kind == Kind::Stay)
                b.OnCollisionStay(col);
            else
                b.OnCollisionExit(col);
        });
    }
}

}  // namespace engine
