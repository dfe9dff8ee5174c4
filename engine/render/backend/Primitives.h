// Procedural meshes by name and size, as scene files declare them. Sizes are in
// metres; each primitive is centred on its origin.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/backend/MeshData.h"

namespace halvaro::render {

enum class PrimitiveKind { Box, RoundedBox, Cylinder, Tube, Sphere, Capsule, Cone, Plane, Wheel };

struct PrimitiveDesc {
  PrimitiveKind kind = PrimitiveKind::Box;
  // Box, rounded box: full extents x, y, z. Plane: x and z (y ignored).
  // Cylinder, tube, cone, capsule: diameter in x and z, height along y.
  // Sphere: diameter x (the others ignored). Wheel: diameter in y and z, width along x (the axle).
  glm::vec3 size{1, 1, 1};
  float cornerRadius = 0.1f;  // rounded box, metres
  float wall = 0.1f;          // tube: wall thickness, metres
  float rimRatio = 0.62f;     // wheel: rim diameter over tyre diameter
  int segments = 24;          // around the round primitives
};

// The names scene files use: "box", "roundedBox", "cylinder", "tube", "sphere",
// "capsule", "cone", "plane", "wheel".
bool primitiveFromName(std::string_view name, PrimitiveKind* kind);
std::vector<std::string> primitiveNames();

// Builds the mesh. The wheel has two submeshes: 0 the rim (light metal), 1 the tyre
// (black rubber); the others one submesh with a white default material.
MeshData makePrimitive(const PrimitiveDesc& desc);

// The same shape with fewer triangles, for drawing into the shadow map.
MeshData makeShadowProxy(const PrimitiveDesc& desc);

}  // namespace halvaro::render
