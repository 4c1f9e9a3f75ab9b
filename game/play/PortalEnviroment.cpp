/*
 * Runs a portal whose surface shows the world on its far side, and notices when the camera rig
 * passes through. Init reads the two worlds, wires both cameras to one texture and resets the
 * side. After that, LateUpdate compares the rig's position with the place where the cameras were
 * left, flips the side on a crossing, and then moves the cameras to the rig. The cameras thus
 * double as the memory of the rig's last position, so the test has to come before the move.
 */
#include "game/play/PortalEnviroment.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "game/core/DataWorldmapManager.h"
#include "game/core/GameManager.h"
#include "game/play/OrbitCamera.h"

namespace game {

namespace {

// The sky material of a world; null (logged once per call) when the catalogue lacks the world.
std::shared_ptr<const engine::Material> WorldSky(int world) {
    // A missing manager is treated like a missing world. Both failures, no entry and no loadable
    // material, give null, and the callers then leave the present sky alone.
    auto worlds = DataWorldmapManager::Instance();
    const BaseWorldmap* entry = worlds ? worlds->BaseWorldDic().Find(world) : nullptr;
    if (!entry) {
        engine::log::Warn("PortalEnviroment: no world {} in the catalogue; the sky stays as it is", world);
        return nullptr;
    }
    auto sky = engine::Resources::Load<engine::Material>(entry->materialSkyBox);
    if (!sky) engine::log::Warn("PortalEnviroment: world {} has no sky '{}'", world, entry->materialSkyBox);
    return sky;
}

void SetCameraSky(const engine::Ref<engine::Skybox>& skybox, int world) {
    if (!skybox) return;
    if (auto sky = WorldSky(world)) skybox->setMaterial(std::move(sky));
}

// Called for both cameras in each LateUpdate that runs to its end, so SetActive is reached only
// when the state really changes.
void Activate(const engine::Ref<engine::Camera>& cam, bool on) {
    if (cam && cam->gameObject().activeSelf() != on) cam->gameObject().SetActive(on);
}

void PlaceAt(const engine::Ref<engine::Camera>& cam, const engine::Transform& rig) {
    if (cam) cam->transform().SetPositionAndRotation(rig.position(), rig.rotation());
}

}  // namespace

void PortalEnviroment::RegisterType() {
    using P = PortalEnviroment;
    engine::Registry::Register<P>("PortalEnviroment")
        .Field("cam1", &P::cam1)
        .Field("cam2", &P::cam2)
        .Field("m1", &P::m1)
        .Field("sk1", &P::sk1)
        .Field("sk2", &P::sk2)
        .Field("MSk1", &P::MSk1)
        .Field("MSk2", &P::MSk2)
        .Field("direction", &P::direction)
        .Field("isActive", &P::isActive)
        .Field("trsCam", &P::trsCam)
        .ReadOnly("r1", &P::r1Name)
        .Field("aud", &P::aud)
        .Field("isMiniMap", &P::isMiniMap)
        .Method("Init", &P::Init)
        .Method("DestroyPortal", &P::DestroyPortal);
}

void PortalEnviroment::Init() {
    isActive = true;
    if (auto rig = OrbitCamera::GetInstance()) trsCam = engine::Ref<engine::Transform>(rig->transform());
    direction = 0;
    if (auto worlds = DataWorldmapManager::Instance()) {
        MSk1 = worlds->GetCurrentSkybox();
        MSk2 = worlds->GetNextSkyBox();
    }
    // The skies are crosswise on purpose: cam1 is on while the rig is in MSk1 and so draws MSk2,
    // and cam2 the reverse.
    SetCameraSky(sk1, MSk2);
    SetCameraSky(sk2, MSk1);
    if (cam1) cam1->nearClipPlane = 0.01f;
    if (cam2) cam2->nearClipPlane = 0.01f;
    // Sized from the screen at the first call. A later Init reuses the texture with its old size.
    if (!r1)
        r1 = std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), 32,
                                                     engine::RenderTextureFormat::ARGB32);
    if (cam1) cam1->setTargetTexture(r1);
    if (cam2) cam2->setTargetTexture(r1);
    if (m1) m1->material().SetTexture("_MainTex", r1);
    // Places the cameras at once and, with direction back at 0, switches cam1 on and cam2 off.
    FollowRig();
    placing = true;
}

void PortalEnviroment::DestroyPortal() {
    if (isMiniMap) engine::Object::Destroy(gameObject());
}

void PortalEnviroment::LateUpdate() {
    if (!isActive || !trsCam) return;
    // cam1 still stands where the rig was at the last FollowRig, even while it is switched off,
    // because both cameras are moved there. The ray therefore runs backwards, from the rig's
    // present position to its former one.
    if (!placing && cam1 && CrossedOwnPlane(trsCam->position(), cam1->transform().position())) {
        auto worlds = DataWorldmapManager::Instance();
        if (direction == 1) {
            direction = 0;
            SetSceneSky(MSk1);
            if (worlds) worlds->SelectWorlmap(MSk1, MSk2);
        } else {
            direction = 1;
            SetSceneSky(MSk2);
            if (worlds) worlds->SelectWorlmap(MSk2, MSk2);
        }
        if (auto manager = GameManager::Instance()) manager->ChangeSnow();
    }
    // Cleared only after a frame that got past the checks above, so an Init without a rig keeps
    // the first real comparison suppressed.
    placing = false;
    FollowRig();
}

// The sound depends on the ball entering the trigger, not on the rig's crossing, so the two can
// happen in different frames.
void PortalEnviroment::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name == "TheBall" && aud) aud->Play();
}

void PortalEnviroment::OnDestroy() {
    // Null when Init never ran. Release has to come first, since reset gives up the pointer.
    if (r1) {
        r1->Release();
        r1.reset();
    }
}

void PortalEnviroment::FollowRig() {
    if (trsCam) {
        PlaceAt(cam1, *trsCam);
        PlaceAt(cam2, *trsCam);
    }
    // Both cameras draw into the same texture, so one is on at a time; otherwise they would draw
    // over each other.
    Activate(cam1, direction == 0);
    Activate(cam2, direction == 1);
}

// Every portal sees every crossing of any layer-25 plane; only a hit on a plane below this portal
// means the rig passed through this one. A ray that starts inside the plane (the rig's frame step
// ended within its thickness) is no passage yet: the step out of it decides, so a passage that
// pauses on the plane counts once instead of twice.
bool PortalEnviroment::CrossedOwnPlane(const engine::math::Vec3& from, const engine::math::Vec3& to) const {
    const float distance = engine::math::Distance(from, to);
    // A rig that has not moved gives no direction to normalize.
    if (distance <= engine::math::kNormalizeEpsilon) return false;
    // Takes all hits rather than the nearest, since another portal's plane may lie in front of
    // this one. Example: the rig goes from 3 to 5 through a plane between 3.9 and 4.1; the ray
    // starts at 5 and hits at distance 0.9, which counts. Had the step ended at 4.0, inside the
    // plane, a hit at distance 0 would not count, and the next step out would.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, engine::math::Normalize(to - from), distance, 1u << kPortalLayer,
                                     engine::QueryTriggerInteraction::Collide))
        if (hit.distance > 0.0f && hit.collider && hit.collider->transform().IsChildOf(transform()))
            return true;
    return false;
}

void PortalEnviroment::SetSceneSky(int world) {
    if (auto sky = WorldSky(world)) engine::RenderSettings::setSkybox(std::move(sky));
}

}  // namespace game
