#include "engine/physics/TerrainCollider.h"

#include <cmath>

#include "engine/scene/ClassInfo.h"

namespace halvaro {

physics::ShapeDef TerrainCollider::shape(const Vec3& scale) const {
  std::vector<float> scaled;
  scaled.reserve(heights.size());
  for (float h : heights) scaled.push_back(h * scale.y);
  return physics::ShapeDef::heightField(columns, rows, cellSize * std::fabs(scale.x), std::move(scaled));
}

// The heights are read when the terrain is built; only its grid is watched for changes.
Vec3 TerrainCollider::sizeKey() const {
  return Vec3(static_cast<float>(columns), static_cast<float>(rows), cellSize);
}

void TerrainCollider::describe(ClassInfo<TerrainCollider>& c) {
  describeCommon(c);
  c.field("columns", &TerrainCollider::columns);
  c.field("rows", &TerrainCollider::rows);
  c.field("cellSize", &TerrainCollider::cellSize);
  c.field("heights", &TerrainCollider::heights);
}

}  // namespace halvaro
