/*
 * Prepares a debris body in Init, then checks its vertical speed on every update. Init may run
 * again, because AddRig keeps a body that is already set.
 */
#include "game/play/DestroyFollowVelocity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace game {

namespace {
// Falling this fast or faster, debris is past saving.
constexpr float kFatalFall = -70.0f;
}  // namespace

void DestroyFollowVelocity::RegisterType() {
    using D = DestroyFollowVelocity;
    engine::Registry::Register<D>("DestroyFollowVelocity")
        .Field("rig", &D::rig)
        .Field("maxAngular", &D::maxAngular)
        .Field("mass", &D::mass)
        .Method("Init", &D::Init)
        .Method("AddRig", &D::AddRig);
}

void DestroyFollowVelocity::Init() {
    setEnabled(true);
    AddRig();
    if (!rig) return;
    // A local x scale of 2 with mass 3 gives a body of mass 6.
    if (mass != -1.0f) rig->setMass(transform().localScale().x * mass);
    if (maxAngular != -1.0f) rig->setMaxAngularVelocity(maxAngular);
}

void DestroyFollowVelocity::AddRig() {
    if (!rig) rig = GetComponent<engine::Rigidbody>();
}

void DestroyFollowVelocity::Update() {
    // The velocity is signed: -70 and -80 destroy the object, while rising at 80 does not.
    if (rig && rig->velocity().y <= kFatalFall) Object::Destroy(gameObject());
}

}  // namespace game
