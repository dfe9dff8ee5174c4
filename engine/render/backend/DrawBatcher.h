// Merges the draws of a frame that share their state (material, light set, mode)
// into few large draws over one world-space vertex stream, and the shadow casters
// into one position stream. On software GL each draw costs ~25 us, so a yard of 250
// parts drawn one by one would spend most of its frame there. Needs the GL context.
#pragma once

#include <vector>

#include "engine/render/backend/MeshStore.h"
#include "engine/render/backend/SceneShaders.h"
#include "engine/render/backend/StreamBuffer.h"

namespace halvaro::render {

// One thing to draw: a submesh placed by a model matrix, or a range of the line stream.
struct DrawItem {
  const GpuMesh* mesh = nullptr;  // null: vertices of the line stream, already in world space
  uint32_t firstIndex = 0, indexCount = 0;
  uint32_t firstVertex = 0, vertexCount = 0;
  const Material* material = nullptr;
  glm::mat4 model{1};
  glm::vec3 center{0};  // bounding sphere, world space
  float radius = 0;
  float depth = 0;      // view distance of the centre
  SurfaceMode mode = SurfaceMode::Lit;
  bool worldUv = false;  // texture from world x, z
  bool noCull = false;
  bool lit = true;       // takes the point and spot lights
  int lightCount = 0;
  uint32_t lights[kMaxLightsPerDraw] = {};  // indices into the frame's visible lights (any number of them)

  bool sameState(const DrawItem& o) const;
};

struct DrawBatch {
  const DrawItem* item = nullptr;  // its state (material, lights, ...)
  bool direct = false;             // drawn from the mesh's own buffers with item->model
  uint32_t firstIndex = 0, indexCount = 0;
};

class DrawBatcher {
 public:
  DrawBatcher();
  ~DrawBatcher();
  DrawBatcher(const DrawBatcher&) = delete;
  DrawBatcher& operator=(const DrawBatcher&) = delete;

  // Starts a frame; line draws read their vertices from these.
  void begin(const std::vector<Vertex>& lineVertices, const std::vector<uint32_t>& lineIndices);
  // Where the two passes look from, as homogeneous points: w = 1 a camera at xyz,
  // w = 0 a parallel view along xyz (pointing back towards the viewer); w = 0 and no xyz
  // keeps every triangle. Faces turned clearly away from it are left out of the streams
  // (culled items only): GL would cull them anyway, but only after shading and setting
  // them up on the calling thread, while the rasteriser's threads wait.
  void setViewers(glm::vec4 camera, glm::vec4 sun) { camera_ = camera, sun_ = sun; }
  // Batches of `items` in their order; with `merge`, items of equal state join the
  // batch of the first of them (for opaque draws, where order only helps early depth).
  void add(const std::vector<DrawItem>& items, bool merge, std::vector<DrawBatch>* out);
  // A shadow caster: the mesh's triangles that may face the sun. Returns false when the
  // mesh is too big to merge (the caller draws all of it by itself).
  bool addCaster(const GpuMesh& mesh, const glm::mat4& model);
  // Sends the casters' stream to the GPU; call after the last addCaster of the frame.
  void uploadCasters();
  // Sends the draws' stream to the GPU; call after the last add of the frame.
  void upload();

  unsigned vao() const { return vao_; }
  unsigned shadowVao() const { return shadowVao_; }
  uint32_t shadowIndexCount() const { return static_cast<uint32_t>(shadowIndices_.size()); }
  uint32_t vertexCount() const { return static_cast<uint32_t>(vertices_.size()); }
  uint32_t shadowVertexCount() const { return static_cast<uint32_t>(shadowPositions_.size()); }

 private:
  void append(const DrawItem& d);
  // The triangles of `indices` that may face `viewer`, onto `out`: index i is vertex
  // positions[i - firstVertex], written as base + i - firstVertex.
  template <typename Position>
  static void appendFacing(const Position* positions, const uint32_t* indices, uint32_t count, uint32_t firstVertex,
                           uint32_t base, glm::vec4 viewer, std::vector<uint32_t>* out);
  glm::vec4 camera_{0}, sun_{0};
  const std::vector<Vertex>* lineVertices_ = nullptr;
  const std::vector<uint32_t>* lineIndices_ = nullptr;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<glm::vec3> shadowPositions_;
  std::vector<uint32_t> shadowIndices_;
  std::vector<std::vector<const DrawItem*>> groups_;  // scratch; only the first groups of a call are in use
  std::vector<const DrawItem*> direct_;               // scratch
  std::vector<int> order_;                            // scratch: group index, or -(direct index + 1)
  unsigned vao_ = 0, shadowVao_ = 0;
  StreamBuffer vbo_, ibo_, shadowVbo_, shadowIbo_;
};

}  // namespace halvaro::render
