// A mesh on the CPU side: vertices, triangles and submeshes, each submesh with the
// material it is drawn with unless an instance gives another.
#pragma once

#include <string>
#include <vector>

#include "engine/render/backend/FrameTypes.h"

namespace halvaro::render {

struct Vertex {
  glm::vec3 position;  // metres, mesh space
  glm::vec3 normal;    // unit length
  glm::vec2 uv;        // primitives: metres along the surface, so textures keep their scale
};

struct Submesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Material material;   // its default look
  int imageIndex = -1; // into MeshData::images: the default material's texture
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
  std::vector<Submesh> submeshes; // empty: one submesh over every index
  std::vector<ImageData> images;  // textures the submeshes refer to (glTF)

  // Appends another mesh's submeshes, its vertices moved by `transform`.
  void append(const MeshData& other, const glm::mat4& transform = glm::mat4(1));
  // Moves the vertices from `firstVertex` on: positions by m, normals by its inverse transpose.
  void transform(size_t firstVertex, const glm::mat4& m);
  // Bounding sphere of the vertices, mesh space.
  void bounds(glm::vec3* center, float* radius) const;
};

}  // namespace halvaro::render
