/*
 * Swaps and removes the three parts of a ball's skin on behalf of the visual that owns them. Parts
 * holds references, so Change and Release can take it by value and still work on the visual's own
 * fields.
 */
#include "game/play/SkinMount.h"

#include "engine/math/Rotation.h"

namespace game {

namespace {

using engine::math::Vec3;

// Skin parts sit on their mounts turned a quarter left.
const Vec3 kPartEuler(0.0f, -90.0f, 0.0f);

void Mount(const engine::Ref<engine::GameObject>& part, const engine::Ref<engine::Transform>& mount) {
    if (!part) return;
    engine::Transform& t = part->transform();
    // The parent is set before the local pose, which would otherwise be zeroed against the old
    // parent. Without a mount the part keeps its parent and is centred there.
    if (mount) t.SetParent(mount, true);
    t.setLocalPosition(Vec3(0.0f));
    t.setLocalRotation(engine::math::Euler(kPartEuler));
}

void SwitchOff(const engine::Ref<engine::GameObject>& part) {
    if (part && part->activeSelf()) part->SetActive(false);
}

void Detach(const engine::Ref<engine::GameObject>& part) {
    // A part that is on itself but sits under a switched-off parent also counts as off, and stays
    // attached.
    if (!part || !part->activeInHierarchy()) return;
    part->transform().SetParent(nullptr, true);
    part->SetActive(false);
}

}  // namespace

void SkinMount::Change(const BallObject& ballObject, Parts parts, Mounts mounts) {
    // The old parts go off first, because the assignments below overwrite the only references to
    // them held here.
    SwitchOff(parts.objBody);
    SwitchOff(parts.objCore);
    SwitchOff(parts.objTire);
    parts.objBody = ballObject.objBody;
    parts.objCore = ballObject.objCore;
    parts.objTire = ballObject.objTire;
    Mount(parts.objTire, mounts.parentTire);
    Mount(parts.objBody, mounts.parentBody);
    Mount(parts.objCore, mounts.parentCore);
}

void SkinMount::Release(Parts parts) {
    Detach(parts.objBody);
    Detach(parts.objCore);
    Detach(parts.objTire);
}

}  // namespace game
