// A ray through Bullet's broadphase whose narrow phase is solved in closed form where
// the shape allows: boxes, and compounds made only of boxes (the ground, road pieces and
// chassis the wheels meet). Every other shape, and a ray that starts inside a box, goes
// to Bullet's own test of that object. Hits reach the result callback as Bullet's would,
// with the compound child's index and the normal in world space.
#pragma once

#include <btBulletCollisionCommon.h>

namespace halvaro::physics {

class AnalyticRay : public btBroadphaseRayCallback {
 public:
  AnalyticRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);
  bool process(const btBroadphaseProxy* proxy) override;

 private:
  void test(const btCollisionObject& object);
  btVector3 from_, to_;
  btCollisionWorld::RayResultCallback& result_;
};

}  // namespace halvaro::physics
