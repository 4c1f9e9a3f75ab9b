/*
 * Switches a gate between its closed and open looks and arms its finish trigger. Init leaves the
 * trigger off, SetCurrent arms it, and either CallFinish or SetPrevious disarms it again. The
 * references may be unset, and each is tested before use.
 */
#include "game/core/FinishGate.h"

#include "engine/core/Registry.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

// Compares the object's own flag, so an object already in the wanted state gets no further
// SetActive call.
void SetActiveIfDifferent(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

}  // namespace

void FinishGate::RegisterType() {
    engine::Registry::Register<FinishGate>("FinishGate")
        .Field("ring1", &FinishGate::ring1)
        .Field("ring2", &FinishGate::ring2)
        .Field("ring3", &FinishGate::ring3)
        .Field("objBoxCollider", &FinishGate::objBoxCollider)
        .Field("parSystem", &FinishGate::parSystem)
        .Field("col", &FinishGate::col)
        .Method("SetCurrent", &FinishGate::SetCurrent)
        .Method("SetPrevious", &FinishGate::SetPrevious)
        .Method("CallFinish", &FinishGate::CallFinish);
}

void FinishGate::Init(bool isLock, engine::Transform* trs) {
    ShowLock(isLock);
    PlaceAtEnd(transform(), trs);
    if (col) col->setEnabled(false);
}

void FinishGate::SetCurrent() {
    if (col) col->setEnabled(true);
}

// Closes the gate behind the player: the rings and the blocker return and the trigger goes off,
// even if CallFinish never ran.
void FinishGate::SetPrevious() {
    ShowLock(true);
    if (col) col->setEnabled(false);
}

void FinishGate::CallFinish() {
    // Disarmed at once, so one pass cannot finish twice.
    if (col) col->setEnabled(false);
    if (parSystem) parSystem->Play();
}

void FinishGate::PlaceAtEnd(engine::Transform& t, const engine::Transform* trs) {
    if (!trs) {
        t.SetPositionAndRotation(engine::math::Vec3(0.0f), engine::math::IdentityQuat());
        return;
    }
    // Forward is read after the turn, so it is the anchor's own.
    t.setRotation(trs->rotation());
    // An anchor at z 100 facing along +z puts the gate at z 97.5. The offset follows the anchor's
    // forward, so it also holds on turned pieces.
    t.setPosition(trs->position() - 2.5f * t.forward());
}

void FinishGate::ShowLock(bool locked) {
    SetActiveIfDifferent(ring1, locked);
    SetActiveIfDifferent(ring2, locked);
    SetActiveIfDifferent(ring3, locked);
    SetActiveIfDifferent(objBoxCollider, locked);
}

}  // namespace game
