// A ray through Bullet's broadphase that tests only what can answer it. In a compound,
// children on layers the ray ignores are skipped (the rest are visited in the order of
// the compound's own tree, as Bullet visits them). With `analytic`, the narrow phase is
// solved in closed form where the shape allows: boxes, and compounds made only of boxes
// (the ground, road pieces and chassis the wheels meet); every other shape, and a ray
// that starts inside a box, goes to Bullet's own test. Hits reach the result callback as
// Bullet's would, with the compound child's index and the normal in world space.
#pragma once

#include <btBulletCollisionCommon.h>

namespace halvaro::physics {

// A closest-hit callback that also says which compound children can give a hit at all.
class RayFilter : public btCollisionWorld::RayResultCallback {
 public:
  virtual bool wantsChild(const btCollisionObject& object, int child) const = 0;
};

class AnalyticRay : public btBroadphaseRayCallback {
 public:
  AnalyticRay(const btVector3& from, const btVector3& to, RayFilter& result, bool analytic);
  bool process(const btBroadphaseProxy* proxy) override;

 private:
  void test(const btCollisionObject& object);
  // Bullet's test of each wanted child of a compound.
  void testChildren(const btCollisionObject& object, const btCompoundShape& compound);
  btVector3 from_, to_;
  btTransform fromT_, toT_;
  RayFilter& result_;
  bool analytic_;
};

}  // namespace halvaro::physics
