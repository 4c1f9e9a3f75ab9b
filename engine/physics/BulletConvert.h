#pragma once
// Bridge-internal: conversions between the engine's glm values and Bullet's. Includes Bullet, so
// only engine/physics sources include it.
#include <btBulletDynamicsCommon.h>

#include "engine/math/Types.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const math::Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline math::Vec3 ToGlm(const btVector3& v) {
    return math::Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const math::Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline math::Quat ToGlm(const btQuaternion& q) {
    return math::Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const math::Vec3& p, const math::Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace engine::physics_detail
