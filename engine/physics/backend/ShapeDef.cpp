/*
 * Builds shape descriptions and checks them as two separate steps. The factories store their
 * arguments over the default fields without testing them, so a bad size goes unnoticed until
 * validate is called. That function tests the shared fields first, then those of the shape's own
 * type, and returns the message for the first failure.
 */
#include "engine/physics/backend/ShapeDef.h"

#include <cmath>

namespace halvaro::physics {

namespace {

// Layer, trigger flag and userId keep their defaults here, so a caller sets them on the returned
// value.
ShapeDef withPose(ShapeType type, const Pose& localPose) {
  ShapeDef s;
  s.type = type;
  s.localPose = localPose;
  return s;
}

}  // namespace

ShapeDef ShapeDef::box(const Vec3& halfExtents, const Pose& localPose) {
  ShapeDef s = withPose(ShapeType::Box, localPose);
  s.halfExtents = halfExtents;
  return s;
}

ShapeDef ShapeDef::sphere(float radius, const Pose& localPose) {
  ShapeDef s = withPose(ShapeType::Sphere, localPose);
  s.radius = radius;
  return s;
}

ShapeDef ShapeDef::capsule(float radius, float height, const Pose& localPose) {
  ShapeDef s = withPose(ShapeType::Capsule, localPose);
  s.radius = radius;
  s.height = height;
  return s;
}

ShapeDef ShapeDef::cylinder(float radius, float height, const Pose& localPose) {
  ShapeDef s = withPose(ShapeType::Cylinder, localPose);
  s.radius = radius;
  s.height = height;
  return s;
}

// The vector is taken by value and moved on, so a caller that passes a temporary or moves its own
// avoids copying the points.
ShapeDef ShapeDef::convexHull(std::vector<Vec3> points, const Pose& localPose) {
  ShapeDef s = withPose(ShapeType::ConvexHull, localPose);
  s.points = std::move(points);
  return s;
}

ShapeDef ShapeDef::triangleMesh(std::vector<Vec3> points, std::vector<uint32_t> indices,
                                const Pose& localPose) {
  ShapeDef s = withPose(ShapeType::TriangleMesh, localPose);
  s.points = std::move(points);
  s.indices = std::move(indices);
  return s;
}

ShapeDef ShapeDef::heightField(int columns, int rows, float cellSize, std::vector<float> heights,
                               const Pose& localPose) {
  ShapeDef s = withPose(ShapeType::HeightField, localPose);
  s.columns = columns;
  s.rows = rows;
  s.cellSize = cellSize;
  s.heights = std::move(heights);
  return s;
}

std::string validate(const ShapeDef& s) {
  if (s.layer < 0 || s.layer >= kLayerCount) return "layer must be 0..31";
  if (!isFinite(s.localPose.position)) return "localPose.position must be finite";
  if (s.isTrigger && s.isConcave()) return "isTrigger needs a convex shape (not a mesh or height field)";
  switch (s.type) {
    case ShapeType::Box:
      // The finite test is needed beside the comparisons, since NaN <= 0 is false and would pass
      // them.
      if (!isFinite(s.halfExtents) || s.halfExtents.x <= 0 || s.halfExtents.y <= 0 || s.halfExtents.z <= 0)
        return "halfExtents must be > 0 on every axis";
      break;
    case ShapeType::Sphere:
      // Negating the comparison also refuses NaN, which radius <= 0 would let through.
      if (!(s.radius > 0)) return "radius must be > 0";
      break;
    case ShapeType::Capsule:
    case ShapeType::Cylinder:
      if (!(s.radius > 0)) return "radius must be > 0";
      if (!(s.height > 0)) return "height must be > 0";
      break;
    case ShapeType::ConvexHull:
      if (s.points.size() < 4) return "points must hold at least 4 points";
      for (const Vec3& p : s.points)
        if (!isFinite(p)) return "points must be finite";
      break;
    case ShapeType::TriangleMesh:
      // Empty is tested separately because 0 % 3 is 0; 7 indices fail with remainder 1.
      if (s.indices.empty() || s.indices.size() % 3 != 0) return "indices must hold 3 per triangle";
      // With 4 points the valid indices are 0 to 3. An empty points list fails at the first index.
      for (uint32_t i : s.indices)
        if (i >= s.points.size()) return "indices must refer to points (index " + std::to_string(i) + ")";
      break;
    case ShapeType::HeightField:
      // Two samples per axis make one cell. This also rules out negative counts before the casts
      // to size_t below.
      if (s.columns < 2 || s.rows < 2) return "columns and rows must be at least 2";
      if (!(s.cellSize > 0)) return "cellSize must be > 0";
      // Widening before multiplying avoids int overflow: 50000 by 50000 is 2.5 billion. A grid of
      // 3 columns and 2 rows needs exactly 6 heights.
      if (s.heights.size() != static_cast<size_t>(s.columns) * static_cast<size_t>(s.rows))
        return "heights must hold columns * rows values";
      break;
  }
  return "";
}

}  // namespace halvaro::physics
