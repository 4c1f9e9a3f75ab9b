#pragma once
// Physics: the world-wide settings (gravity, the layer collision matrix, defaults) and the scene
// queries. Queries search every loaded scene; triggers are hit unless told otherwise.
#include <concepts>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Anything with `origin` and `direction` (the render module's Ray among them).
template <class R>
concept RayLike = requires(const R& r) {
    { r.origin } -> std::convertible_to<math::Vec3>;
    { r.direction } -> std::convertible_to<math::Vec3>;
};

class Physics {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // World settings.
    static math::Vec3 gravity();
    static void setGravity(const math::Vec3& g);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);
    static const PhysicMaterial& defaultMaterial();
    static void setDefaultMaterial(const PhysicMaterial& m);
    static float defaultMaxAngularVelocity();
    static void setDefaultMaxAngularVelocity(float radiansPerSecond);

    // The layer collision matrix (symmetric; everything collides by default). Layers outside
    // 0..31 throw std::out_of_range.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers that `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);

    // Closest hit along a ray (the direction need not be unit length; a zero direction hits nothing).
    static bool Raycast(const math::Vec3& origin, const math::Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const math::Vec3& origin, const math::Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    template <RayLike R>
    static bool Raycast(const R& ray, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
    }
    template <RayLike R>
    static bool Raycast(const R& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
    }
    // Every hit along a ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const math::Vec3& origin, const math::Vec3& direction,
                                              float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    template <RayLike R>
    static std::vector<RaycastHit> RaycastAll(
        const R& ray, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
    }
    // A sphere swept along a ray: the first collider it would touch. Colliders the sphere already
    // overlaps at its start are not reported.
    static bool SphereCast(const math::Vec3& origin, float radius, const math::Vec3& direction,
                           RaycastHit& hit, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside a sphere, in creation order.
    static std::vector<Ref<Collider>> OverlapSphere(
        const math::Vec3& center, float radius, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const math::Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Back to the defaults: gravity (0, -9.81, 0), everything collides, triggers hit, default
    // material, spin cap 7. Installed as a runtime reset hook.
    static void Reset();

    // Bumped whenever the layer matrix changes, so the worlds refilter their pairs.
    static uint64_t matrixVersion();

    // Internal: a hit record for a live collider (used by the queries).
    static RaycastHit MakeHit(Collider& c, const math::Vec3& point, const math::Vec3& normal, float distance);
};

}  // namespace engine
