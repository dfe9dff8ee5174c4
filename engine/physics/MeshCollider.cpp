#include "engine/physics/MeshCollider.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

physics::ShapeDef MeshCollider::shape(const Vec3& scale) const {
  std::vector<Vec3> scaled;
  scaled.reserve(vertices.size());
  for (const Vec3& v : vertices) scaled.push_back(v * scale);
  std::vector<uint32_t> indices;
  indices.reserve(triangles.size());
  for (int i : triangles) indices.push_back(i < 0 ? UINT32_MAX : static_cast<uint32_t>(i));
  return physics::ShapeDef::triangleMesh(std::move(scaled), std::move(indices));
}

// The data is read when the mesh is built; only its counts are watched for changes.
Vec3 MeshCollider::sizeKey() const {
  return Vec3(static_cast<float>(vertices.size()), static_cast<float>(triangles.size()), 0.0f);
}

void MeshCollider::describe(ClassInfo<MeshCollider>& c) {
  describeCommon(c);
  c.field("vertices", &MeshCollider::vertices);
  c.field("triangles", &MeshCollider::triangles);
}

}  // namespace halvaro
