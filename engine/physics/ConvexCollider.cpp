/*
 * Hands the points, scaled to the object, to the backend as a convex hull.
 */
#include "engine/physics/ConvexCollider.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

physics::ShapeDef ConvexCollider::shape(const Vec3& scale) const {
  std::vector<Vec3> scaled;
  scaled.reserve(points.size());
  for (const Vec3& p : points) scaled.push_back(p * scale);
  return physics::ShapeDef::convexHull(std::move(scaled));
}

// Stands in for the whole list when changes are checked: points (1,2,3) and (0,1,0) give (2, 4,
// 3).
Vec3 ConvexCollider::sizeKey() const {
  Vec3 sum(0.0f);
  for (const Vec3& p : points) sum += p;
  return Vec3(static_cast<float>(points.size()), sum.x + sum.z, sum.y);
}

void ConvexCollider::describe(ClassInfo<ConvexCollider>& c) {
  describeCommon(c);
  c.field("points", &ConvexCollider::points);
}

}  // namespace halvaro
