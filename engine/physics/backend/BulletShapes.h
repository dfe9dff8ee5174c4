// Bullet collision shapes built from ShapeDefs, and the mass properties of a set of
// shapes (internal to the physics layer).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/backend/ShapeDef.h"

namespace halvaro::physics {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;  // TriangleMesh: Bullet keeps a pointer to it
  std::vector<float> heights;            // HeightField: Bullet reads these in place
  btTransform offset = btTransform::getIdentity();  // Bullet shape's frame in the def's frame
  float volume = 0.0f;                   // m³, for sharing mass between shapes
  btVector3 centroid{0, 0, 0};           // in the def's frame
};

// Asserts that validate(def) is empty.
BuiltShape buildShape(const ShapeDef& def);

struct MassProperties {
  btVector3 centerOfMass{0, 0, 0};  // body-local
  btVector3 inertia{1, 1, 1};       // kg·m², diagonal about the centre of mass in body axes
};

// Mass shared by volume over the solid shapes; `centerOfMass` overrides the centroid.
MassProperties massProperties(const std::vector<ShapeDef>& defs, const std::vector<BuiltShape>& built,
                              float mass, const std::optional<btVector3>& centerOfMass);

}  // namespace halvaro::physics
