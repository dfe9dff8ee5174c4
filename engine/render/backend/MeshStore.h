// The GPU meshes of a renderer, by MeshId. Needs the GL context current.
#pragma once

#include <vector>

#include "engine/render/backend/MeshData.h"
#include "engine/render/backend/TextureStore.h"

namespace halvaro::render {

// Meshes up to this many vertices keep a copy on the CPU, so that the renderer can
// merge many small parts into one draw (each draw costs ~25 us on llvmpipe).
constexpr uint32_t kBatchVertexLimit = 8192;

struct GpuSubmesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  uint32_t firstVertex = 0;  // the vertices its triangles use
  uint32_t vertexCount = 0;
  Material material;
};

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  std::vector<GpuSubmesh> submeshes;
  std::vector<Vertex> vertices;   // CPU copy, small meshes only (else empty)
  std::vector<uint32_t> indices;
  std::vector<TextureId> ownTextures;  // the mesh's images, freed with it
  MeshId shadowProxy = 0;              // fewer triangles for the shadow map (0: itself)
  glm::vec3 center{0};                 // bounding sphere, mesh space
  float radius = 0;
  uint32_t triangles = 0;
  uint32_t vertexCount = 0;
};

class MeshStore {
 public:
  explicit MeshStore(TextureStore& textures) : textures_(textures) {}
  ~MeshStore();
  MeshStore(const MeshStore&) = delete;
  MeshStore& operator=(const MeshStore&) = delete;

  // Uploads the mesh and its images. The mesh must have vertices and triangles.
  MeshId create(const MeshData& mesh);
  void destroy(MeshId id);
  // Draws `proxy` in place of `id` into the shadow map.
  void setShadowProxy(MeshId id, MeshId proxy);
  const GpuMesh* get(MeshId id) const;

 private:
  void release(GpuMesh& m);
  TextureStore& textures_;
  std::vector<GpuMesh> meshes_;  // index = id - 1; vao 0 = free
  std::vector<MeshId> free_;
};

}  // namespace halvaro::render
