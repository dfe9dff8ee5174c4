/*
 * Keeps meshes in GPU buffers and hands out ids that are slot number plus one, leaving 0 for no
 * mesh. create measures the mesh, uploads its images, vertices and indices, and fills a freed slot
 * before growing the list. A vertex array name of 0 marks a free slot, which is what destroy and
 * get check.
 */
#include "engine/render/backend/MeshStore.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstddef>

namespace halvaro::render {

MeshStore::~MeshStore() {
  for (GpuMesh& m : meshes_) release(m);
}

// Resetting the slot drops the CPU copies and sets vao to 0, so releasing it again does nothing.
void MeshStore::release(GpuMesh& m) {
  if (!m.vao) return;
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  for (TextureId t : m.ownTextures) textures_.destroy(t);
  m = GpuMesh{};
}

MeshId MeshStore::create(const MeshData& data) {
  assert(!data.vertices.empty() && !data.indices.empty() && "a mesh needs vertices and triangles");
  GpuMesh m;
  data.bounds(&m.center, &m.radius);
  m.triangles = static_cast<uint32_t>(data.indices.size() / 3);
  m.vertexCount = static_cast<uint32_t>(data.vertices.size());
  // Textures are made in image order, so a submesh's imageIndex also indexes ownTextures.
  for (const ImageData& img : data.images) m.ownTextures.push_back(textures_.create(img, {}));
  // Finds the span between the lowest and highest vertex used: indices 4, 7, 5 give firstVertex 4
  // and vertexCount 4, counting the unused 6. An empty range gives 0 and 0.
  auto vertexRange = [&](uint32_t first, uint32_t count, GpuSubmesh* g) {
    uint32_t lo = UINT32_MAX, hi = 0;
    for (uint32_t i = first; i < first + count; ++i) {
      assert(data.indices[i] < data.vertices.size() && "index past the vertices");
      lo = std::min(lo, data.indices[i]);
      hi = std::max(hi, data.indices[i]);
    }
    g->firstVertex = count ? lo : 0;
    g->vertexCount = count ? hi - lo + 1 : 0;
  };
  if (data.submeshes.empty()) {
    GpuSubmesh g{0, static_cast<uint32_t>(data.indices.size()), 0, 0, Material{}};
    vertexRange(g.firstIndex, g.indexCount, &g);
    m.submeshes.push_back(g);
  } else {
    for (const Submesh& s : data.submeshes) {
      assert(s.firstIndex + s.indexCount <= data.indices.size());
      GpuSubmesh g{s.firstIndex, s.indexCount, 0, 0, s.material};
      vertexRange(g.firstIndex, g.indexCount, &g);
      // Without a valid image number the material keeps the texture it came with.
      if (s.imageIndex >= 0 && s.imageIndex < static_cast<int>(m.ownTextures.size()))
        g.material.texture = m.ownTextures[s.imageIndex];
      m.submeshes.push_back(g);
    }
  }
  if (data.vertices.size() <= kBatchVertexLimit) {
    m.vertices = data.vertices;
    m.indices = data.indices;
  }
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(Vertex), data.vertices.data(), GL_STATIC_DRAW);
  // Bound while the vertex array is, which records it as the mesh's index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t), data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);

  MeshId id;
  // Ids are reused, so a caller must forget an id once it is destroyed: it may later name another
  // mesh.
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
    meshes_[id - 1] = std::move(m);
  } else {
    meshes_.push_back(std::move(m));
    id = static_cast<MeshId>(meshes_.size());
  }
  return id;
}

void MeshStore::destroy(MeshId id) {
  // Ignoring a free slot keeps a second destroy from putting the same id in free_ twice, which
  // would give two meshes one slot.
  if (id == 0 || id > meshes_.size() || !meshes_[id - 1].vao) return;
  release(meshes_[id - 1]);
  free_.push_back(id);
}

// Only the id is stored, so the proxy remains a mesh of its own and is not freed along with this
// one.
void MeshStore::setShadowProxy(MeshId id, MeshId proxy) {
  assert(get(id) && get(proxy));
  meshes_[id - 1].shadowProxy = proxy;
}

// The pointer leads into meshes_, so do not keep it across create, which may move the elements.
const GpuMesh* MeshStore::get(MeshId id) const {
  if (id == 0 || id > meshes_.size() || !meshes_[id - 1].vao) return nullptr;
  return &meshes_[id - 1];
}

}  // namespace halvaro::render
