// Conversions between our glm values and Bullet's (internal to the physics layer).
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/backend/PhysicsTypes.h"

namespace halvaro::physics {

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
// Bullet takes w last.
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }

inline Vec3 toGlm(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// glm takes w first. Passing Bullet's order straight through would turn the identity into a half
// turn about Z.
inline Quat toGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
// The quaternion is extracted from a matrix, so its sign may differ from the one put in, though
// the rotation is the same.
inline Pose toPose(const btTransform& t) { return Pose{toGlm(t.getOrigin()), toGlm(t.getRotation())}; }

inline btTransform translation(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

}  // namespace halvaro::physics
