// The convex hull of a set of points in the object's frame.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace halvaro {

class ConvexCollider : public Collider {
 public:
  std::vector<Vec3> points;  // metres; at least 4, not all in one plane

  static void describe(ClassInfo<ConvexCollider>& c);

 protected:
  physics::ShapeDef shape(const Vec3& scale) const override;
  Vec3 sizeKey() const override;
};

}  // namespace halvaro
