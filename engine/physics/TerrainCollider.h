// Static ground as a grid of heights: heights[row * columns + column] is the height at
// x = column * cellSize, z = row * cellSize in the object's frame. Like a mesh, only
// where no body owns it.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace halvaro {

class TerrainCollider : public Collider {
 public:
  int columns = 2, rows = 2;
  Checked<Bound::Positive> cellSize = 1.0f;  // metres
  std::vector<float> heights{0, 0, 0, 0};    // metres, columns * rows of them

  static void describe(ClassInfo<TerrainCollider>& c);

 protected:
  physics::ShapeDef shape(const Vec3& scale) const override;
  Vec3 sizeKey() const override;
};

}  // namespace halvaro
