/*
 * Gathers the geometry of many draws into shared vertex and index arrays, placed in world space on
 * the CPU, so that items of equal state can go out in one draw call. A second, position-only pair
 * of arrays does the same for shadow casters. begin empties both pairs, add and addCaster fill
 * them, and upload and uploadCasters send them to GL. Triangles facing away from camera_ or sun_
 * are dropped on the way, so those must be set before anything is added.
 */
#include "engine/render/backend/DrawBatcher.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

namespace halvaro::render {

namespace {
// m * (p, 1), summed in the order glm sums it (so the same bits), in a form the
// compiler inlines: tens of thousands of vertices a frame.
struct Placement {
  glm::vec3 c0, c1, c2, c3;
  // Keeps only x, y and z of each column, so the matrix must be affine; a projection would lose
  // its w.
  explicit Placement(const glm::mat4& m) : c0(m[0]), c1(m[1]), c2(m[2]), c3(m[3]) {}
  glm::vec3 operator()(glm::vec3 p) const { return (c0 * p.x + c1 * p.y) + (c2 * p.z + c3); }
};

// The two overloads let appendFacing work on full vertices and on bare shadow positions alike.
glm::vec3 positionOf(const Vertex& v) { return v.position; }
glm::vec3 positionOf(const glm::vec3& p) { return p; }

// Faces nearer than this to edge-on (the sine of the angle, about 0.6 degrees) are
// left to GL, whose rounding may see them either way.
constexpr float kEdgeOn = 0.01f;
}  // namespace

// viewer is a point when w is 1 and a direction towards the viewer when w is 0; all zeros keeps
// every triangle. Positions must already be placed in the viewer's space. Indices are moved from
// the mesh's numbering to the shared array's: with firstVertex 100 and base 40, index 103 reads
// position 3 and is written as 43.
template <typename Position>
void DrawBatcher::appendFacing(const Position* positions, const uint32_t* indices, uint32_t count, uint32_t firstVertex,
                               uint32_t base, glm::vec4 viewer, std::vector<uint32_t>* out) {
  const glm::vec3 eye(viewer);
  const bool keepAll = viewer.w == 0 && eye == glm::vec3(0);
  for (uint32_t i = 0; i + 2 < count; i += 3) {
    const uint32_t ia = indices[i] - firstVertex, ib = indices[i + 1] - firstVertex, ic = indices[i + 2] - firstVertex;
    if (!keepAll) {
      const glm::vec3 a = positionOf(positions[ia]);
      // Taken from placed positions, so a mirroring model reverses the facing here just as it does
      // for GL. Counter-clockwise triangles face the viewer.
      const glm::vec3 n = glm::cross(positionOf(positions[ib]) - a, positionOf(positions[ic]) - a);
      const glm::vec3 toViewer = eye - a * viewer.w;
      const float facing = glm::dot(n, toViewer);
      // Compares squares to avoid two square roots; the sign test must come first, as squaring
      // loses it. A triangle without area has facing 0 and is kept.
      if (facing < 0 && facing * facing > kEdgeOn * kEdgeOn * glm::dot(n, n) * glm::dot(toViewer, toViewer)) continue;
    }
    out->insert(out->end(), {base + ia, base + ib, base + ic});
  }
}

// Mesh and model are left out because append bakes them into the vertices. Light counts are
// compared before the lists, so std::equal reads only entries in use on both sides, and the same
// lights in another order count as different.
bool DrawItem::sameState(const DrawItem& o) const {
  // Materials by value: renderers with their own look of the same colours draw as one.
  return (material == o.material || *material == *o.material) && mode == o.mode && worldUv == o.worldUv &&
         noCull == o.noCull && lightCount == o.lightCount && std::equal(lights, lights + lightCount, o.lights);
}

// Needs a current GL context. Each attribute pointer records the array buffer bound at that
// moment, and the index buffer binding is stored in the vertex array itself, so both buffers are
// bound after the vertex array and before the pointers are set.
DrawBatcher::DrawBatcher()
    : vbo_(GL_ARRAY_BUFFER), ibo_(GL_ELEMENT_ARRAY_BUFFER), shadowVbo_(GL_ARRAY_BUFFER), shadowIbo_(GL_ELEMENT_ARRAY_BUFFER) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.name());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.name());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glGenVertexArrays(1, &shadowVao_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_.name());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIbo_.name());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glBindVertexArray(0);
}

DrawBatcher::~DrawBatcher() {
  const GLuint vaos[2] = {vao_, shadowVao_};
  glDeleteVertexArrays(2, vaos);
}

// Keeps pointers to the line arrays, not copies: they must stay alive and unchanged until the last
// add of the frame.
void DrawBatcher::begin(const std::vector<Vertex>& lineVertices, const std::vector<uint32_t>& lineIndices) {
  lineVertices_ = &lineVertices;
  lineIndices_ = &lineIndices;
  vertices_.clear();
  indices_.clear();
  shadowPositions_.clear();
  shadowIndices_.clear();
}

void DrawBatcher::append(const DrawItem& d) {
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  if (!d.mesh) {
    // Items without a mesh are copied as they stand: their model matrix is not applied, so their
    // vertices must already be in world space.
    vertices_.insert(vertices_.end(), lineVertices_->begin() + d.firstVertex,
                     lineVertices_->begin() + d.firstVertex + d.vertexCount);
    for (uint32_t i = d.firstIndex; i < d.firstIndex + d.indexCount; ++i)
      indices_.push_back(base + (*lineIndices_)[i] - d.firstVertex);
    return;
  }
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 halves
  // a normal's x. Lengths are not restored here.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
  const Placement place(d.model);
  const Vertex* src = d.mesh->vertices.data() + d.firstVertex;
  vertices_.resize(base + d.vertexCount);
  Vertex* dst = vertices_.data() + base;
  for (uint32_t i = 0; i < d.vertexCount; ++i) {
    dst[i].position = place(src[i].position);
    dst[i].normal = nm * src[i].normal;
    dst[i].uv = src[i].uv;
  }
  const uint32_t* idx = d.mesh->indices.data() + d.firstIndex;
  // Both sides of these can be seen, so no triangle may be dropped by its facing.
  if (d.noCull) {
    for (uint32_t i = 0; i < d.indexCount; ++i) indices_.push_back(base + idx[i] - d.firstVertex);
    return;
  }
  // Only indices are dropped; the vertices of hidden triangles stay in the array, unused.
  appendFacing(dst, idx, d.indexCount, d.firstVertex, base, camera_, &indices_);
}

// With merge on, an item joins the first group of equal state and so is drawn ahead of items that
// came between them. Where drawing order matters, merge must be off, which gives each item its own
// batch. The batches are built from pointers into items, which must outlive their use.
void DrawBatcher::add(const std::vector<DrawItem>& items, bool merge, std::vector<DrawBatch>* out) {
  // Group first (in the order of each group's first item), then write each group's
  // vertices in one run. The scratch lists keep their memory from frame to frame.
  size_t groups = 0;
  direct_.clear();
  order_.clear();
  for (const DrawItem& d : items) {
    // Without vertices on the CPU there is nothing to merge, so such a mesh is marked direct and
    // keeps its own index range.
    if (d.mesh && d.mesh->vertices.empty()) {
      direct_.push_back(&d);
      // Direct items are stored as negative numbers from -1 down, leaving 0 free for the first
      // group; -o - 1 below turns -1 back into index 0.
      order_.push_back(-static_cast<int>(direct_.size()));
      continue;
    }
    bool joined = false;
    if (merge)
      for (size_t g = 0; g < groups; ++g)
        if (groups_[g].front()->sameState(d)) {
          groups_[g].push_back(&d);
          joined = true;
          break;
        }
    if (!joined) {
      if (groups == groups_.size()) groups_.emplace_back();
      groups_[groups].clear();
      groups_[groups].push_back(&d);
      order_.push_back(static_cast<int>(groups++));
    }
  }
  for (int o : order_) {
    if (o < 0) {
      const DrawItem* d = direct_[-o - 1];
      out->push_back({d, true, d->firstIndex, d->indexCount});
      continue;
    }
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    for (const DrawItem* d : groups_[o]) append(*d);
    // The count is what append really wrote, which culling can bring down to 0.
    out->push_back({groups_[o].front(), false, first, static_cast<uint32_t>(indices_.size()) - first});
  }
}

// Returns false, adding nothing, when the mesh has no vertices on the CPU. Otherwise the whole
// mesh is placed, hence the firstVertex of 0 below.
bool DrawBatcher::addCaster(const GpuMesh& mesh, const glm::mat4& model) {
  if (mesh.vertices.empty()) return false;
  const uint32_t base = static_cast<uint32_t>(shadowPositions_.size());
  shadowPositions_.resize(base + mesh.vertices.size());
  glm::vec3* dst = shadowPositions_.data() + base;
  const Placement place(model);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) dst[i] = place(mesh.vertices[i].position);
  appendFacing(dst, mesh.indices.data(), static_cast<uint32_t>(mesh.indices.size()), 0, base, sun_, &shadowIndices_);
  return true;
}

void DrawBatcher::uploadCasters() {
  // An index buffer binding belongs to the bound vertex array, so the matching one is bound while
  // its buffers are filled.
  glBindVertexArray(shadowVao_);
  shadowVbo_.upload(shadowPositions_.data(), shadowPositions_.size() * sizeof(glm::vec3));
  shadowIbo_.upload(shadowIndices_.data(), shadowIndices_.size() * sizeof(uint32_t));
  glBindVertexArray(0);
}

void DrawBatcher::upload() {
  glBindVertexArray(vao_);
  vbo_.upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
  ibo_.upload(indices_.data(), indices_.size() * sizeof(uint32_t));
  glBindVertexArray(0);
}

}  // namespace halvaro::render
