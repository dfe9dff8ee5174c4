// One shape of a body: its geometry, its pose in the body's frame, its layer, and
// whether it is a trigger volume. A body is the compound of its shapes.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/backend/PhysicsTypes.h"

namespace halvaro::physics {

enum class ShapeType {
  Box,
  Sphere,
  Capsule,       // axis along local Y
  Cylinder,      // axis along local Y
  ConvexHull,    // the hull of `points`
  TriangleMesh,  // static bodies only: `points` and `indices`, three per triangle
  HeightField,   // static bodies only: a grid of heights, see below
};

struct ShapeDef {
  ShapeType type = ShapeType::Box;
  Pose localPose;                     // in the body's own frame
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // Box, metres
  float radius = 0.5f;                // Sphere, Capsule, Cylinder, metres
  float height = 2.0f;                // Capsule (tip to tip) and Cylinder, metres
  std::vector<Vec3> points;           // ConvexHull, TriangleMesh vertices
  std::vector<uint32_t> indices;      // TriangleMesh
  // HeightField: heights[row * columns + column] is the local y at
  // x = column * cellSize, z = row * cellSize.
  int columns = 0, rows = 0;
  float cellSize = 1.0f;
  std::vector<float> heights;

  int layer = 0;           // 0..31
  bool isTrigger = false;  // reports TriggerEnter, never pushes (convex shapes only)
  uint64_t userId = 0;     // opaque to the world; handed back in hits and events

  static ShapeDef box(const Vec3& halfExtents, const Pose& localPose = {});
  static ShapeDef sphere(float radius, const Pose& localPose = {});
  static ShapeDef capsule(float radius, float height, const Pose& localPose = {});
  static ShapeDef cylinder(float radius, float height, const Pose& localPose = {});
  static ShapeDef convexHull(std::vector<Vec3> points, const Pose& localPose = {});
  static ShapeDef triangleMesh(std::vector<Vec3> points, std::vector<uint32_t> indices,
                               const Pose& localPose = {});
  static ShapeDef heightField(int columns, int rows, float cellSize, std::vector<float> heights,
                              const Pose& localPose = {});

  bool isConcave() const { return type == ShapeType::TriangleMesh || type == ShapeType::HeightField; }
};

// "" when the shape can be built, else what is wrong, naming the field.
std::string validate(const ShapeDef& shape);

}  // namespace halvaro::physics
