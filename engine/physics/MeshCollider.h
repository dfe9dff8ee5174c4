// A static triangle mesh (ground, ramps, platforms). Only where no body owns it: under
// a body it is left out, with a warning.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace halvaro {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;  // metres, in the object's frame
  std::vector<int> triangles;  // three vertex indices per triangle

  static void describe(ClassInfo<MeshCollider>& c);

 protected:
  physics::ShapeDef shape(const Vec3& scale) const override;
  Vec3 sizeKey() const override;
};

}  // namespace halvaro
