#pragma once
// PortalEnviroment: a see-through gate between the selected world and the next one, set up when its
// piece is placed. Two cameras stand where the game camera rig stands and draw, each under its own
// world's sky, into one render texture that the portal's surface shows; only the camera of the far
// side is on. After all other per-frame work it tests whether the rig passed through the portal's
// plane (a collider on the "Portal" layer below the portal) since the previous frame: each passage
// flips the side, switches the scene's sky and the snow, and selects and stores the world it leads
// into. A portal that belongs to a mini-map entry is removed when play comes back from the mini map.
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"

namespace game {

class PortalEnviroment : public engine::Behaviour {
  public:
    static void RegisterType();

    // The crossing test's layer: only colliders on it are seen by the ray.
    static constexpr int kPortalLayer = 25;

    // Active, on the side of the selected world, showing the next world; the cameras at the rig.
    // The render texture is made at the first call and kept.
    void Init();
    // Removes the portal when it belongs to a mini-map entry; any other portal stays.
    void DestroyPortal();

    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    // The render texture's name ("" before the first Init), for the dump.
    std::string r1Name() const { return r1 ? r1->name() : std::string(); }
    const std::shared_ptr<engine::RenderTexture>& RenderTexture() const { return r1; }

    // Draws with the next world's sky; on while direction is 0.
    engine::Ref<engine::Camera> cam1;
    // Draws with the sky of the world selected at set-up; on while direction is 1.
    engine::Ref<engine::Camera> cam2;
    // The portal surface: its own material's "_MainTex" shows the render texture (shared materials
    // are read-only, and two portals must not show each other's picture).
    engine::Ref<engine::Renderer> m1;
    engine::Ref<engine::Skybox> sk1;
    engine::Ref<engine::Skybox> sk2;
    // The world selected at set-up, and the world shown through the portal then.
    int MSk1 = 0;
    int MSk2 = 0;
    // 0: the rig is on the side of world MSk1; 1: it has crossed into MSk2.
    int direction = 0;
    bool isActive = false;
    engine::Ref<engine::Transform> trsCam;
    engine::Ref<engine::AudioSource> aud;
    bool isMiniMap = false;

  private:
    // Both cameras at the rig; the camera of the side the rig is not on switched on.
    void FollowRig();
    // Whether a ray hit along the segment belongs to this portal's own plane.
    bool CrossedOwnPlane(const engine::math::Vec3& from, const engine::math::Vec3& to) const;
    // The scene sky of a world; a world the catalogue lacks keeps the sky as it is (logged).
    static void SetSceneSky(int world);

    std::shared_ptr<engine::RenderTexture> r1;
    // Set by Init: the level chain sets pieces up before it places the camera for the new course,
    // so the first test after Init only takes the rig's position; that jump is no passage.
    bool placing = false;
};

}  // namespace game
